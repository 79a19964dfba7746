// The date, time and formatting built-ins (of the SysUtils and DateUtils groups, and the
// reading of a date by a format).
#include "core/DateFormat.h"
#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/FormatText.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/lib/LibGroups.h"

using namespace Qt::StringLiterals;
using namespace formatsettings;

namespace {

// The clock is read on each call, so a script running over New Year sees the year change.
qint32 currentYear()
{
  return DecodeDateTime(NowDateTime()).Year;
}
// DateOf drops the time of day, so the result is midnight and two calls on the same day compare
// equal.
double today()
{
  return DateOf(NowDateTime());
}
QString shortDateText(double value)
{
  return FormatDateTime(kShortDateFormat, value);
}
QString longTimeText(double value)
{
  return FormatDateTime(kLongTimeFormat, value);
}
double encodeDateTime(qint32 year, qint32 month, qint32 day, qint32 hour, qint32 minute, qint32 second, qint32 msec)
{
  // The braces fill the parts by position. All seven are qint32, so two swapped arguments would
  // still compile and give a wrong moment.
  return EncodeDateTime({year, month, day, hour, minute, second, msec});
}

// --- DateUtils: parts, and the first and last moments of periods ---
// One part of a value (YearOf, MonthOf, ...).
template <qint32 TDateParts::*Part> qint32 partOf(double value)
{
  // The member pointer is a template argument, so each part gets a function of its own whose
  // address can be registered below. The whole value is decoded even though one field is kept.
  return DecodeDateTime(value).*Part;
}
double startOfTheYear(double value)
{
  return EncodeDate(partOf<&TDateParts::Year>(value), 1, 1);
}
// The end is the last millisecond inside the year, not the next midnight: any moment of 2024 gives
// 31 December 2024, 23:59:59.999. The other period ends here follow the same rule.
double endOfTheYear(double value)
{
  return encodeDateTime(partOf<&TDateParts::Year>(value), 12, 31, 23, 59, 59, 999);
}
double startOfTheMonth(double value)
{
  const TDateParts p = DecodeDateTime(value);
  // EncodeDate takes no time, so the time of day in value is lost and the result is the month's
  // first midnight.
  return EncodeDate(p.Year, p.Month, 1);
}
double endOfTheMonth(double value)
{
  const TDateParts p = DecodeDateTime(value);
  // The year is passed along with the month because February depends on it: 10 February 2024 ends
  // on the 29th, 10 February 2023 on the 28th.
  return encodeDateTime(p.Year, p.Month, DaysInAMonth(p.Year, p.Month), 23, 59, 59, 999);
}
// Weeks start on Monday.
double startOfTheWeek(double value)
{
  // DayOfTheWeek counts Monday as 1, so a Monday moves back by 0 and a Sunday by 6. Wednesday 15
  // May 2024 is day 3 and goes back 2 days, to Monday the 13th.
  return DateOf(value) - (DayOfTheWeek(value) - 1);
}
double endOfTheWeek(double value)
{
  // The days are added to the date value before it is split into parts, so a week may run into the
  // next month or year: Wednesday 31 July 2024 plus 7 - 3 = 4 days is Sunday 4 August.
  const TDateParts p = DecodeDateTime(DateOf(value) + (7 - DayOfTheWeek(value)));
  return encodeDateTime(p.Year, p.Month, p.Day, 23, 59, 59, 999);
}
qint32 daysInAYear(qint32 year)
{
  // The length of February decides: 29 days in 2024 give 366, 28 in 2023 give 365.
  return DaysInAMonth(year, 2) == 29 ? 366 : 365;
}
qint32 daysInYear(double value)
{
  return daysInAYear(partOf<&TDateParts::Year>(value));
}
qint32 daysInMonth(double value)
{
  const TDateParts p = DecodeDateTime(value);
  return DaysInAMonth(p.Year, p.Month);
}

} // namespace

void RegisterSysUtilsDates(THtScriptGlobal& global)
{
  RegisterFunction<&currentYear>(global, u"CurrentYear: integer"_s);
  RegisterFunction<&today>(global, u"Date(): TDateTime"_s);
  RegisterFunction<&shortDateText>(global, u"DateToStr(DateTime: TDateTime): string"_s);
  RegisterFunction<&DayOfWeek>(global, u"DayOfWeek(Date: TDateTime): integer"_s);
  RegisterFunction<&EncodeDate>(global, u"EncodeDate(Year, Month, Day: integer): TDateTime"_s);
  RegisterFunction<&EncodeTime>(global, u"EncodeTime(Hour, Min, Sec, s100: integer): TDateTime"_s);
  RegisterFunction<&FormatDateTime>(global, u"FormatDateTime(Format: string; Value: TDateTime): string"_s);
  RegisterFunction<&FormatFloat>(global, u"FormatFloat(Format: string; Value: extended): string"_s);
  RegisterFunction<&IncMonth>(global, u"IncMonth(Date: TDateTime; NumberOfMonths: Integer): TDateTime"_s);
  RegisterFunction<&NowDateTime>(global, u"Now(): TDateTime"_s);
  RegisterFunction<&ReadTime>(global, u"StrToTime(s: string): TDateTime"_s);
  RegisterFunction<&ReadDate>(global, u"StrToDate(s: string): TDateTime"_s);
  RegisterFunction<&ReadDateTime>(global, u"StrToDateTime(s: string): TDateTime"_s);
  RegisterFunction<&longTimeText>(global, u"TimetoStr(t: TDateTime): string"_s);
  // The default format is part of the declaration text. In it the minutes are nn, since mm already
  // stands for the month.
  RegisterFunction<&ReadDateByFormat>(global,
                                      u"StrToDateFmt(s: string; format : string ='dd.mm.yyyy hh:nn:ss'): TDateTime"_s);
}

void RegisterDateUtils(THtScriptGlobal& global)
{
  RegisterFunction<&partOf<&TDateParts::Year>>(global, u"YearOf(AValue: TDateTime): Word"_s);
  RegisterFunction<&partOf<&TDateParts::Month>>(global, u"MonthOf(AValue: TDateTime): Word"_s);
  // The week is not one of the decoded parts read through partOf, so WeekOfTheYear works it out
  // from the value.
  RegisterFunction<&WeekOfTheYear>(global, u"WeekOf(AValue: TDateTime): Word"_s);
  RegisterFunction<&partOf<&TDateParts::Day>>(global, u"DayOf(AValue: TDateTime): Word"_s);
  RegisterFunction<&partOf<&TDateParts::Hour>>(global, u"HourOf(AValue: TDateTime): Word"_s);
  RegisterFunction<&partOf<&TDateParts::Minute>>(global, u"MinuteOf(AValue: TDateTime): Word"_s);
  RegisterFunction<&partOf<&TDateParts::Second>>(global, u"SecondOf(AValue: TDateTime): Word"_s);
  RegisterFunction<&partOf<&TDateParts::MSec>>(global, u"MillisecondOf(AValue: TDateTime): Word;"_s);
  RegisterFunction<&startOfTheYear>(global, u"StartOfTheYear(const AValue: TDateTime): TDateTime"_s);
  RegisterFunction<&endOfTheYear>(global, u"EndOfTheYear(const AValue: TDateTime): TDateTime"_s);
  RegisterFunction<&startOfTheMonth>(global, u"StartOfTheMonth(const AValue: TDateTime): TDateTime"_s);
  RegisterFunction<&endOfTheMonth>(global, u"EndOfTheMonth(const AValue: TDateTime): TDateTime"_s);
  RegisterFunction<&startOfTheWeek>(global, u"StartOfTheWeek(const AValue: TDateTime): TDateTime"_s);
  RegisterFunction<&endOfTheWeek>(global, u"EndOfTheWeek(const AValue: TDateTime): TDateTime"_s);
  RegisterFunction<&daysInYear>(global, u"DaysInYear(AValue: TDateTime): Word"_s);
  // Takes the year number itself, while DaysInYear above takes a date and reads the year from it.
  // DaysInMonth and DaysInAMonth differ in the same way.
  RegisterFunction<&daysInAYear>(global, u"DaysInAYear(AYear: Word): Word"_s);
  RegisterFunction<&daysInMonth>(global, u"DaysInMonth(AValue: TDateTime): Word"_s);
  RegisterFunction<&DaysInAMonth>(global, u"DaysInAMonth(AYear, AMonth: Word): Word"_s);
  RegisterFunction<&MonthsBetween>(global, u"MonthsBetween(const ANow, AThen: TDateTime): Integer"_s);
}
