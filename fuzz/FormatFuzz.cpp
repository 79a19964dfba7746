// Fuzz target of the formatting routines: Format, FormatFloat and FormatDateTime take their
// format from scripts, the date readers their text from anywhere. Each may raise
// EConvertError, nothing else; a date written with the short format must read back.
//
// Input: one selector byte, eight bytes of a number, then the format or text as UTF-8.
#include "core/DateFormat.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/FormatSettings.h"
#include "core/FormatText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool condition)
{
  if (!condition)
    std::abort();
}

template <typename Body> void allowConvertError(Body&& body)
{
  try {
    body();
  } catch (const EConvertError&) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 9)
    return 0;
  double number = 0;
  std::memcpy(&number, data + 1, sizeof number);
  qint64 integer = 0;
  std::memcpy(&integer, data + 1, sizeof integer);
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 9), qsizetype(size - 9));
  switch (data[0] % 5) {
  case 0:
    allowConvertError([&] {
      FormatText(text, {TVariant(number), TVariant(integer), TVariant(qint32(integer)), TVariant(text), TVariant()});
    });
    break;
  case 1: allowConvertError([&] { FormatFloat(text, number); }); break;
  case 2: allowConvertError([&] { FormatDateTime(text, number); }); break;
  case 3:
    allowConvertError([&] { ReadDateTime(text); });
    allowConvertError([&] { ReadDateByFormat(text, QStringLiteral("dd.mm.yyyy hh:nn:ss")); });
    break;
  default:
    // A date written by a format reads back by it.
    if (std::isfinite(number) && number >= kMinDateTime && number < kMaxDateTime) {
      const double date = DateOf(number);
      const QString written = FormatDateTime(formatsettings::kShortDateFormat, date);
      require(ReadDate(written) == date);
      allowConvertError([&] { ReadDateByFormat(text, text); });
    }
    break;
  }
  return 0;
}
