// The built-ins of the SysUtils group: its text and number routines (the date, time and
// formatting routines register in BuiltinDates.cpp).
//
// Fixed settings: "." decimal separator, "," thousands separator, "$" currency written before
// the amount, a negative amount as "-$1.00".
// Decisions where the run-time library leaves room:
// - AnsiQuotedStr, declared with the text alone, quotes with '"' (QuotedStr uses "'").
// - CompareText and SameText fold only ASCII letters; the Ansi variants fold every letter.
#include "core/Exception.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/lib/LibGroups.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The most significant digits a double carries; larger precisions add only noise.
constexpr qint32 kMaxPrecision = 17;
// The most exponent digits and decimals FloatToStrF writes, as the run-time library caps them.
constexpr qint32 kMaxExponentDigits = 4;
constexpr qint32 kMaxDecimals = 18;
// The widest IntToHex pads to: no one reads a longer number, and a script's typo in Digits
// must not exhaust memory.
constexpr qint32 kMaxHexDigits = 1024;

// FloatToStrF's format codes, in the run-time library's order.
enum class TFloatFormat : qint32 { General, Exponent, Fixed, Number, Currency };

void abortOperation()
{
  throw EAbort(u"Operation aborted"_s);
}
QString ansiLowerCase(const QString& s)
{
  return s.toLower();
}
QString ansiUpperCase(const QString& s)
{
  return s.toUpper();
}
bool sameStr(const QString& s1, const QString& s2)
{
  return s1 == s2;
}
bool ansiSameText(const QString& s1, const QString& s2)
{
  return s1.compare(s2, Qt::CaseInsensitive) == 0;
}
QString quoted(const QString& s, QChar quote)
{
  QString out = quote;
  for (QChar c : s) {
    if (c == quote)
      out += quote;
    out += c;
  }
  return out + quote;
}
QString ansiQuotedStr(const QString& s)
{
  return quoted(s, u'"');
}
QString quotedStr(const QString& s)
{
  return quoted(s, u'\'');
}
QString changeFileExt(const QString& fileName, const QString& extension)
{
  qsizetype dot = fileName.size();
  for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
    const QChar c = fileName.at(i);
    if (c == u'/' || c == u'\\' || c == u':')
      break;
    if (c == u'.') {
      dot = i;
      break;
    }
  }
  return fileName.left(dot) + extension;
}
QChar asciiUpper(QChar c)
{
  return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c;
}
qint32 compareText(const QString& s1, const QString& s2)
{
  const qsizetype n = qMin(s1.size(), s2.size());
  for (qsizetype i = 0; i < n; ++i) {
    const qint32 d = qint32(asciiUpper(s1.at(i)).unicode()) - qint32(asciiUpper(s2.at(i)).unicode());
    if (d != 0)
      return d;
  }
  return qint32(s1.size() - s2.size());
}
bool sameText(const QString& s1, const QString& s2)
{
  return s1.size() == s2.size() && compareText(s1, s2) == 0;
}
QString floatText(double value)
{
  return ::floatToStr(value);
}

// The digits before the decimal point grouped by three with ",".
QString groupThousands(const QString& fixed)
{
  const qsizetype point = fixed.indexOf(u'.');
  QString whole = point < 0 ? fixed : fixed.left(point);
  const QString rest = point < 0 ? QString() : fixed.mid(point);
  for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
    whole.insert(i, u',');
  return whole + rest;
}

QString exponentForm(double value, qint32 precision, qint32 digits)
{
  const QString raw = QString::number(value, 'e', precision - 1); // "-1.2346e+03"
  const qsizetype e = raw.indexOf(u'e');
  const QChar sign = raw.at(e + 1);
  QString exponent = raw.mid(e + 2);
  while (exponent.size() > 1 && exponent.startsWith(u'0'))
    exponent.remove(0, 1);
  while (exponent.size() < digits)
    exponent.prepend(u'0');
  return raw.left(e).toUpper() + u'E' + sign + exponent;
}

QString floatToStrF(double value, qint32 format, qint32 precision, qint32 digits)
{
  if (!std::isfinite(value))
    return ::floatToStr(value);
  precision = qBound(1, precision, kMaxPrecision);
  switch (TFloatFormat(format)) {
  case TFloatFormat::Exponent: return exponentForm(value, precision, qBound(0, digits, kMaxExponentDigits));
  case TFloatFormat::Fixed:
  case TFloatFormat::Number:
  case TFloatFormat::Currency: {
    // A number with more whole digits than the precision is written in the general format.
    if (std::fabs(value) >= std::pow(10.0, precision))
      return ::floatToStr(value, precision);
    const qint32 decimals = qBound(0, digits, kMaxDecimals);
    QString fixed = QString::number(std::fabs(value), 'f', decimals);
    // A value that rounds to zero is written without a sign.
    const bool negative =
        value < 0 && std::any_of(fixed.cbegin(), fixed.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (TFloatFormat(format) != TFloatFormat::Fixed)
      fixed = groupThousands(fixed);
    if (TFloatFormat(format) == TFloatFormat::Currency)
      fixed.prepend(u'$');
    return negative ? u'-' + fixed : fixed;
  }
  case TFloatFormat::General:
  default: return ::floatToStr(value, precision);
  }
}
QString intToStr(qint64 n)
{
  return QString::number(n);
}
QString intToHex(qint32 value, qint32 digits)
{
  return QString::number(quint32(value), 16).toUpper().rightJustified(qMin(digits, kMaxHexDigits), u'0');
}
qint32 strToInt(const QString& s)
{
  if (const std::optional<qint32> value = tryStrToInt(s))
    return *value;
  throw EConvertError(u"'%1' is not a valid integer value"_s.arg(s));
}
qint32 strToIntDef(const QString& s, qint32 def)
{
  return strToIntDefault(s, def);
}
std::optional<double> readFloat(const QString& s)
{
  if (const std::optional<TTextNumber> number = readTextNumber(s))
    return number->asDouble();
  return std::nullopt;
}
double strToFloat(const QString& s)
{
  if (const std::optional<double> value = readFloat(s))
    return *value;
  throw EConvertError(u"'%1' is not a valid floating point value"_s.arg(s));
}
double strToFloatDef(const QString& s, double def)
{
  return readFloat(s).value_or(def);
}
// "True" or "False" in any letter case, or a number (true when not 0).
bool strToBool(const QString& s)
{
  const QString text = s.trimmed();
  if (text.compare(u"true"_s, Qt::CaseInsensitive) == 0)
    return true;
  if (text.compare(u"false"_s, Qt::CaseInsensitive) == 0)
    return false;
  if (const std::optional<double> value = readFloat(text))
    return *value != 0.0;
  throw EConvertError(u"'%1' is not a valid boolean value"_s.arg(s));
}
QString trim(const QString& s)
{
  return trimText(s);
}
QString trimLeft(const QString& s)
{
  qsizetype from = 0;
  while (from < s.size() && s.at(from) <= u' ')
    ++from;
  return s.mid(from);
}
QString trimRight(const QString& s)
{
  qsizetype to = s.size();
  while (to > 0 && s.at(to - 1) <= u' ')
    --to;
  return s.left(to);
}
// The parts of s between any of the delimiter characters; an empty text has no part.
QStringList splitString(const QString& s, const QString& delimiters)
{
  QStringList parts;
  if (s.isEmpty())
    return parts;
  qsizetype start = 0;
  for (qsizetype i = 0; i < s.size(); ++i)
    if (delimiters.contains(s.at(i))) {
      parts.append(s.mid(start, i - start));
      start = i + 1;
    }
  parts.append(s.mid(start));
  return parts;
}

} // namespace

void RegisterSysUtils(THtScriptGlobal& global)
{
  RegisterFunction<&abortOperation>(global, u"Abort()"_s);
  RegisterFunction<&ansiLowerCase>(global, u"AnsiLowerCase(s: string): string"_s);
  RegisterFunction<&sameStr>(global, u"AnsiSameStr(s1, s2: string): boolean"_s);
  RegisterFunction<&ansiSameText>(global, u"AnsiSameText(s1, s2: string): boolean"_s);
  RegisterFunction<&ansiUpperCase>(global, u"AnsiUpperCase(s: string): string"_s);
  RegisterFunction<&ansiQuotedStr>(global, u"AnsiQuotedStr(s: string): string"_s);
  RegisterFunction<&changeFileExt>(global, u"ChangeFileExt(FileName, Extension: string): string"_s);
  RegisterFunction<&compareText>(global, u"CompareText(s1, s2: string): integer"_s);
  RegisterFunction<&floatText>(global, u"FloatToStr(Value: extended): string"_s);
  RegisterFunction<&floatToStrF>(
      global, u"FloatToStrF(Value: Extended; Format: integer; Precision, Digits: Integer): string"_s);
  RegisterFunction<&intToStr>(global, u"IntToStr(n: int64): string"_s);
  RegisterFunction<&intToStr>(global, u"IntToStr64(n: int64): string"_s);
  RegisterFunction<&intToHex>(global, u"IntToHex(Value: Integer; Digits: Integer): string;"_s);
  RegisterFunction<&quotedStr>(global, u"QuotedStr(s: string): string"_s);
  RegisterFunction<&strToInt>(global, u"StrToInt(s: string): integer"_s);
  RegisterFunction<&strToIntDef>(global, u"StrToIntDef(S: string; Default: Integer): Integer"_s);
  RegisterFunction<&strToFloat>(global, u"StrToFloat(S: string): Extended;"_s);
  RegisterFunction<&strToFloatDef>(global, u"StrToFloatDef(S: string; Default: Extended): Extended;"_s);
  RegisterFunction<&strToBool>(global, u"StrToBool(s: string): boolean"_s);
  RegisterFunction<&trim>(global, u"Trim(s: string): string"_s);
  RegisterFunction<&trimLeft>(global, u"TrimLeft(s: string): string"_s);
  RegisterFunction<&trimRight>(global, u"TrimRight(s: string): string"_s);
  RegisterFunction<&sameStr>(global, u"SameStr(s1, s2: string): boolean"_s);
  RegisterFunction<&sameText>(global, u"SameText(s1, s2: string): boolean"_s);
  RegisterFunction<&splitString>(global, u"SplitString(const S, Delimiters: string): array of string"_s);
}
