// The decimal digits of reals, rounded as the formatting routines round.
#include "core/FloatDigits.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Significant digits that identify every double.
constexpr qint32 kDoubleDigits = 17;

TFloatDigits exactDigits(double value)
{
  TFloatDigits result;
  if (value == 0.0)
    return result;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", kDoubleDigits - 1, value);
  const QByteArray text(buffer);
  result.Negative = text.startsWith('-');
  const qsizetype ePos = text.indexOf('e');
  result.Digits = text.mid(result.Negative ? 1 : 0, ePos - (result.Negative ? 1 : 0));
  result.Digits.replace(".", "");
  result.Exponent = std::atoi(text.constData() + ePos + 1) + 1;
  return result;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void roundAt(TFloatDigits& d, qint32 keep)
{
  if (keep < 0 || d.Digits.isEmpty()) {
    d.Digits.clear();
  } else if (keep < d.Digits.size()) {
    const bool up = d.Digits[keep] >= '5';
    d.Digits.truncate(keep);
    if (up) {
      qint32 i = keep - 1;
      while (i >= 0 && d.Digits[i] == '9')
        d.Digits[i--] = '0';
      if (i >= 0) {
        ++d.Digits[i];
      } else {
        d.Digits.prepend('1');
        ++d.Exponent;
      }
    }
  }
  while (d.Digits.endsWith('0'))
    d.Digits.chop(1);
  if (d.Digits.isEmpty())
    d.Exponent = 0;
}

} // namespace

TFloatDigits FloatDigitsSignificant(double value, qint32 significant)
{
  TFloatDigits d = exactDigits(value);
  roundAt(d, qBound(1, significant, kDoubleDigits));
  return d;
}

TFloatDigits FloatDigitsFixed(double value, qint32 decimals)
{
  TFloatDigits d = exactDigits(value);
  roundAt(d, d.Exponent + decimals);
  return d;
}
