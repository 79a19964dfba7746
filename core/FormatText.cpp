// Format and FormatFloat over the fixed regional settings (see FormatText.h).
#include "core/FormatText.h"

#include "core/Exception.h"
#include "core/FloatDigits.h"
#include "core/FormatSettings.h"
#include "core/ObjectValue.h"
#include "core/ValueSize.h"
#include "core/VariantConvert.h"

#include <cmath>

using namespace Qt::StringLiterals;
using namespace formatsettings;

namespace {

// The run-time library's error texts show at most this much of the format.
constexpr qsizetype kErrorFormatLength = 31;
// Widths and precisions beyond this are refused as invalid: no text needs them, and they
// would make a script allocate without bound.
constexpr qint32 kMaxWidth = 1 << 20;
// Reals of more integer digits than this are written in the general format by f, n and m.
constexpr qint32 kMaxFixedDigits = 18;
// Defaults of the precision of e and g, and of f and n.
constexpr qint32 kDefaultSignificant = 15;
constexpr qint32 kDefaultDecimals = 2;

[[noreturn]] void invalidFormat(const QString& format)
{
  throw EConvertError(u"Format '%1' invalid or incompatible with argument"_s.arg(format.left(kErrorFormatLength)));
}

[[noreturn]] void missingArgument(const QString& format)
{
  throw EConvertError(u"No argument for format '%1'"_s.arg(format.left(kErrorFormatLength)));
}

bool isFloatArgument(TVarType code)
{
  return code == varSingle || code == varDouble || code == varCurrency || code == varDate;
}

// The integer digits of d (at least "0"), with thousands separators when asked.
QString integerPart(const TFloatDigits& d, bool separators)
{
  QString out;
  for (qint32 power = qMax(d.Exponent, 1) - 1; power >= 0; --power) {
    out += QChar(d.DigitAt(power));
    if (separators && power > 0 && power % 3 == 0)
      out += kThousandSeparator;
  }
  return out;
}

QString fractionPart(const TFloatDigits& d, qint32 decimals)
{
  QString out;
  for (qint32 k = 1; k <= decimals; ++k)
    out += QChar(d.DigitAt(-k));
  return out;
}

// The fixed text of value with decimals digits after the point (none: no point).
QString fixedText(double value, qint32 decimals, bool separators, bool& negative)
{
  const TFloatDigits d = FloatDigitsFixed(value, decimals);
  negative = d.Negative && !d.IsZero();
  QString out = integerPart(d, separators);
  if (decimals > 0)
    out += kDecimalSeparator + fractionPart(d, decimals);
  return out;
}

QString exponentText(qint32 exponent, qint32 minDigits, bool forceSign)
{
  QString out = exponent < 0 ? u"-"_s : forceSign ? u"+"_s : QString();
  return out + QString::number(std::abs(exponent)).rightJustified(minDigits, u'0');
}

// Format's e: precision significant digits, exponent with sign and at least three digits.
QString scientificText(double value, qint32 precision)
{
  const TFloatDigits d = FloatDigitsSignificant(value, precision);
  QString out = d.Negative && !d.IsZero() ? u"-"_s : QString();
  out += QChar(d.IsZero() ? '0' : d.Digits[0]);
  if (precision > 1) {
    out += kDecimalSeparator;
    for (qint32 k = 1; k < precision; ++k)
      out += QChar(k < d.Digits.size() ? d.Digits[k] : '0');
  }
  return out + u'E' + exponentText(d.IsZero() ? 0 : d.Exponent - 1, 3, true);
}

QString specialText(double value)
{
  return std::isnan(value) ? u"NAN"_s : value < 0 ? u"-INF"_s : u"INF"_s;
}

// One real by the type letter (e f g n m) and the precision (-1: the default).
QString realText(char16_t type, double value, qint32 precision)
{
  if (!std::isfinite(value))
    return specialText(value);
  if (type == u'e')
    return scientificText(value, precision < 0 ? kDefaultSignificant : qBound(1, precision, 18));
  if (type == u'g')
    return FormatGeneral(value, precision < 0 ? kDefaultSignificant : qBound(1, precision, 18), 0);
  if (std::abs(value) >= std::pow(10.0, kMaxFixedDigits))
    return FormatGeneral(value, kDefaultSignificant, 0);
  const qint32 decimals =
      qMin(precision < 0 ? (type == u'm' ? kCurrencyDecimals : kDefaultDecimals) : precision, kMaxFixedDigits);
  bool negative = false;
  const QString digits = fixedText(value, decimals, type != u'f', negative);
  if (type == u'm')
    return (negative ? u"-"_s : QString()) + kCurrencyString + digits;
  return negative ? u'-' + digits : digits;
}

// An integer argument's text by d, u or x with the least number of digits.
QString integerText(char16_t type, const TVariant& arg, qint32 precision)
{
  const bool wide = arg.type() == varInt64 || arg.type() == varUInt64;
  const qint64 number = arg.rawInt();
  QString digits;
  bool negative = false;
  if (type == u'd' && arg.type() != varUInt64) {
    negative = number < 0;
    digits = QString::number(negative ? quint64(0) - quint64(number) : quint64(number));
  } else {
    const quint64 bits = wide ? quint64(number) : quint64(quint32(number));
    digits = type == u'x' ? QString::number(bits, 16).toUpper() : QString::number(bits);
  }
  if (precision > digits.size())
    digits = digits.rightJustified(precision, u'0');
  return negative ? u'-' + digits : digits;
}

// Reads the argument list of one Format call in order, from a placeholder's index on.
class TFormatArgs {
public:
  TFormatArgs(const QString& format, const QList<TVariant>& args) : fFormat(format), fArgs(args) {}
  void Seek(qint64 index)
  {
    if (index < 0 || index >= fArgs.size())
      missingArgument(fFormat);
    fNext = index;
  }
  const TVariant& Next()
  {
    if (fNext >= fArgs.size())
      missingArgument(fFormat);
    return fArgs[fNext++];
  }

private:
  const QString& fFormat;
  const QList<TVariant>& fArgs;
  qsizetype fNext = 0;
};

// The text of one placeholder's argument by its type letter.
QString argumentText(const QString& format, char16_t type, const TVariant& arg, qint32 precision)
{
  const TVarType code = arg.type();
  switch (type) {
  case u'd':
  case u'u':
  case u'x':
    if (!arg.isInteger())
      invalidFormat(format);
    return integerText(type, arg, precision);
  case u'e':
  case u'f':
  case u'g':
  case u'n':
  case u'm':
    if (!isFloatArgument(code))
      invalidFormat(format);
    return realText(type, code == varCurrency ? double(arg.rawCurrency()) / 10000.0 : arg.rawDouble(), precision);
  case u'p':
    if (!arg.isObject() && !arg.isInteger())
      invalidFormat(format);
    return QString::number(arg.isObject() ? quint64(arg.objectAddress()) : arg.rawUInt(), 16)
        .toUpper()
        .rightJustified(16, u'0');
  case u's': {
    if (code == varInteger || code == varInt64 || (isFloatArgument(code) && code != varDate))
      invalidFormat(format);
    const QString text = varToString(arg);
    return precision >= 0 ? text.left(precision) : text;
  }
  default: invalidFormat(format);
  }
}

// A number of a placeholder, or "*" for the next argument (an integer); -1 when absent.
qint32 readNumber(const QString& format, qsizetype& i, TFormatArgs& args)
{
  if (i < format.size() && format[i] == u'*') {
    ++i;
    const TVariant& arg = args.Next();
    if (!arg.isInteger())
      invalidFormat(format);
    return qint32(qBound(qint64(-1), arg.rawInt(), qint64(kMaxWidth)));
  }
  qint64 value = -1;
  while (i < format.size() && format[i].isDigit() && format[i].unicode() < 128) {
    value = (value < 0 ? 0 : value) * 10 + (format[i].unicode() - u'0');
    if (value > kMaxWidth)
      invalidFormat(format);
    ++i;
  }
  return qint32(value);
}

} // namespace

QString FormatGeneral(double value, qint32 precision, qint32 minExponentDigits)
{
  if (!std::isfinite(value))
    return specialText(value);
  const TFloatDigits d = FloatDigitsSignificant(value, precision);
  if (d.IsZero())
    return u"0"_s;
  QString out = d.Negative ? u"-"_s : QString();
  if (d.Exponent > precision || d.Exponent < -3) {
    out += QChar(d.Digits[0]);
    if (d.Digits.size() > 1)
      out += kDecimalSeparator + QString::fromLatin1(d.Digits.mid(1));
    return out + u'E' + exponentText(d.Exponent - 1, minExponentDigits, minExponentDigits > 0);
  }
  out += integerPart(d, false);
  if (d.Digits.size() > qMax(d.Exponent, 0))
    out += kDecimalSeparator + fractionPart(d, qint32(d.Digits.size()) - d.Exponent);
  return out;
}

// Each placeholder in turn: 1. "%%"; 2. index, "-", width, precision; 3. the type letter and
// its argument's text; 4. padding to the width.
QString FormatText(const QString& format, const QList<TVariant>& args)
{
  QString out;
  TFormatArgs reader(format, args);
  qsizetype i = 0;
  while (i < format.size()) {
    const qsizetype percent = format.indexOf(u'%', i);
    if (percent < 0) {
      out += QStringView(format).mid(i);
      break;
    }
    out += QStringView(format).mid(i, percent - i);
    i = percent + 1;
    if (i >= format.size())
      invalidFormat(format);
    if (format[i] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    qint32 number = readNumber(format, i, reader);
    if (i < format.size() && format[i] == u':') {
      if (number < 0)
        invalidFormat(format);
      reader.Seek(number);
      ++i;
      number = -1;
    }
    bool leftAlign = false;
    if (number < 0 && i < format.size() && format[i] == u'-') {
      leftAlign = true;
      ++i;
    }
    const qint32 width = number >= 0 ? number : readNumber(format, i, reader);
    qint32 precision = -1;
    if (i < format.size() && format[i] == u'.') {
      ++i;
      precision = qMax(readNumber(format, i, reader), 0);
    }
    if (i >= format.size())
      invalidFormat(format);
    const char16_t type = format[i].toLower().unicode();
    ++i;
    const QString text = argumentText(format, type, reader.Next(), precision);
    requireTextLength(out.size() + qMax(text.size(), qsizetype(width)));
    out += leftAlign ? text.leftJustified(width) : text.rightJustified(width);
  }
  requireTextLength(out.size());
  return out;
}
