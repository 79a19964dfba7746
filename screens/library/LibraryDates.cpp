// The standard library's date routines: decodeDate and decodeTime, each working two ways by
// the number of its arguments, and the Unix time conversions.
#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "screens/library/StandardLibrary.h"
#include "screens/library/StandardLibrary_p.h"
#include "scripter/MagicArgs.h"

#include <mutex>

namespace {

// decodeDate: year, month and day encode a date; a date and three variables split one.
constexpr qint32 kEncodeDateArgs = 3;
constexpr qint32 kSplitDateArgs = 4;
// decodeTime: hour, minute, second and millisecond encode a time; a time and four variables
// split one.
constexpr qint32 kEncodeTimeArgs = 4;
constexpr qint32 kSplitTimeArgs = 5;
// What both give for any other number of arguments.
constexpr qint32 kWrongCountResult = -1;

struct TLibraryClock {
  std::mutex Lock;
  std::function<double()> Now;
};

TLibraryClock& libraryClock()
{
  static TLibraryClock clock;
  return clock;
}

double libraryNow()
{
  TLibraryClock& clock = libraryClock();
  const std::lock_guard lock(clock.Lock);
  return clock.Now ? clock.Now() : NowDateTime();
}

qint32 intArg(const TMagicArgs& args, qint32 k)
{
  return varToInteger(args.Value(k));
}

} // namespace

void setLibraryClock(std::function<double()> clock)
{
  TLibraryClock& shared = libraryClock();
  const std::lock_guard lock(shared.Lock);
  shared.Now = std::move(clock);
}

// decodeDate(year, month, day): the date, or now when the parts form no date.
// decodeDate(date, Year, Month, Day): the parts written into the three variables.
void magicDecodeDate(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  if (args.Count() == kEncodeDateArgs) {
    double date = 0;
    try {
      date = EncodeDate(intArg(args, 0), intArg(args, 1), intArg(args, 2));
    } catch (const EConvertError&) {
      date = libraryNow();
    }
    res = TVariant::date(date);
  } else if (args.Count() == kSplitDateArgs) {
    const TDateParts parts = DecodeDateTime(varToDate(args.Value(0)));
    args.Cell(1)->SetValue(TVariant(parts.Year));
    args.Cell(2)->SetValue(TVariant(parts.Month));
    args.Cell(3)->SetValue(TVariant(parts.Day));
  } else {
    res = TVariant(kWrongCountResult);
  }
}

// decodeTime(hour, min, sec, msec): the time, or 0 when the parts form no time.
// decodeTime(time, hour, min, sec, msec): the parts written into the four variables.
void magicDecodeTime(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  if (args.Count() == kEncodeTimeArgs) {
    try {
      res = TVariant::date(EncodeTime(intArg(args, 0), intArg(args, 1), intArg(args, 2), intArg(args, 3)));
    } catch (const EConvertError&) {
      res = TVariant(qint32(0));
    }
  } else if (args.Count() == kSplitTimeArgs) {
    const TDateParts parts = DecodeDateTime(varToDate(args.Value(0)));
    args.Cell(1)->SetValue(TVariant(parts.Hour));
    args.Cell(2)->SetValue(TVariant(parts.Minute));
    args.Cell(3)->SetValue(TVariant(parts.Second));
    args.Cell(4)->SetValue(TVariant(parts.MSec));
  } else {
    res = TVariant(kWrongCountResult);
  }
}

void magicDateTimeToUnix(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"datetimetounix");
  res = TVariant(DateTimeToUnix(varToDate(args.Value(0))));
}

void magicUnixToDateTime(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"unixtodatetime");
  res = TVariant::date(UnixToDateTime(varToInt64(args.Value(0))));
}
