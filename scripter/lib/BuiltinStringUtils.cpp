// The built-ins of the string routines (the string classes register with the class library).
//
// Decisions where the text leaves room:
// - HtEncodeUrl writes every byte of the UTF-8 form except A-Z a-z 0-9 "-._~" as "%XX".
// - HTMLEncode writes & < > " as entities; HTMLEncodeAttr also ' and the tab and line-break
//   characters, so that the value stays one attribute line. A NewLength of 0 or more cuts the
//   text to that many characters before encoding, so that no entity is ever cut in half.
#include "core/Base64.h"
#include "core/FormatSettings.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/StrCrc32.h"
#include "scripter/lib/LibGroups.h"

#include <QUrl>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Fractional digits iStrToFloat takes into account; later ones are read and dropped.
constexpr qint32 kMaxFractionDigits = 8;
// The smallest exponent iStrToFloat refuses (the value is then 0).
constexpr qint32 kExponentLimit = 17;

// A char parameter's character: a text's first one, a number's code.
QChar charOf(const TVariant& c)
{
  if (c.isString()) {
    const QString text = varToStr(c);
    return text.isEmpty() ? QChar() : text.at(0);
  }
  return QChar(char16_t(varToInteger(c)));
}

// An empty start never matches (the run-time library's rule, which scripts rely on).
bool startsWith(const QString& s, const QString& start)
{
  return !start.isEmpty() && s.startsWith(start);
}
bool endsWith(const QString& s, const QString& end)
{
  return s.endsWith(end);
}
qint32 findChar(const TVariant& c, const QString& s, qint32 start)
{
  if (s.isEmpty() || start > s.size())
    return 0;
  const qsizetype at = s.indexOf(charOf(c), qMax(start, 1) - 1);
  return at < 0 ? 0 : qint32(at + 1);
}
bool blankString(const QString& s)
{
  return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c <= u' '; });
}
QString htEncodeUrl(const QString& s)
{
  return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

QString htmlEncoded(const QString& s, qint32 newLength, bool attribute)
{
  const QString text = newLength >= 0 ? s.left(newLength) : s;
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
    case u'&': out += u"&amp;"_s; break;
    case u'<': out += u"&lt;"_s; break;
    case u'>': out += u"&gt;"_s; break;
    case u'"': out += u"&quot;"_s; break;
    case u'\'':
    case u'\t':
    case u'\n':
    case u'\r':
      if (attribute)
        out += u"&#%1;"_s.arg(c.unicode());
      else
        out += c;
      break;
    default: out += c;
    }
  }
  return out;
}
QString htmlEncode(const QString& s, qint32 newLength)
{
  return htmlEncoded(s, newLength, false);
}
QString htmlEncodeAttr(const QString& s, qint32 newLength)
{
  return htmlEncoded(s, newLength, true);
}
QString colorHex(quint32 color)
{
  return QString::number(color & 0xFFFFFFu, 16).rightJustified(6, u'0');
}
QString htmlColorToHex(qint64 color)
{
  return colorHex(quint32(color));
}
// A colour below FF000000 carries its top byte as two more digits.
QString htmlColorToStr(qint64 color)
{
  const quint32 c = quint32(color);
  QString out = u'#' + colorHex(c);
  if (c < 0xFF000000u)
    out += QString::number(c >> 24, 16).rightJustified(2, u'0');
  return out;
}
quint32 calcStrCrc32(const QString& s)
{
  return CalcStrCrc32(s);
}

// A number read the same way whatever the settings: blanks, an optional sign, digits, "." or
// "," and digits, an optional exponent "E"/"e" with an optional "-"; the whole text or 0.
double iStrToFloat(const QString& s)
{
  const qsizetype n = s.size();
  qsizetype i = 0;
  while (i < n && s.at(i) <= u' ')
    ++i;
  auto isDigit = [&](qsizetype k) { return k < n && s.at(k) >= u'0' && s.at(k) <= u'9'; };
  QString number; // rebuilt in the C form, then read exactly
  if (i < n && (s.at(i) == u'+' || s.at(i) == u'-'))
    number += s.at(i++);
  bool sawDigit = false;
  for (; isDigit(i); ++i, sawDigit = true)
    number += s.at(i);
  number += u'.';
  if (i < n && (s.at(i) == u'.' || s.at(i) == u',')) {
    ++i;
    for (qint32 taken = 0; isDigit(i); ++i, sawDigit = true)
      if (taken++ < kMaxFractionDigits)
        number += s.at(i);
  }
  if (!sawDigit)
    return 0;
  qint32 exponent = 0;
  if (i < n && (s.at(i) == u'e' || s.at(i) == u'E')) {
    ++i;
    const bool negative = i < n && s.at(i) == u'-';
    if (negative)
      ++i;
    qint64 magnitude = 0;
    for (; isDigit(i); ++i)
      magnitude = qMin<qint64>(magnitude * 10 + (s.at(i).unicode() - u'0'), kExponentLimit);
    if (!negative && magnitude >= kExponentLimit)
      return 0;
    exponent = qint32(negative ? -magnitude : magnitude);
  }
  if (i != n)
    return 0;
  return QString(number + u"0e"_s + QString::number(exponent)).toDouble();
}

const std::array<const char16_t*, 7> kDayNames = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"};

QString monthNameEn(qint32 month)
{
  return formatsettings::LongMonthName(month);
}
QString dayNameEn(qint32 day)
{
  return day >= 1 && day <= 7 ? QString::fromUtf16(kDayNames[size_t(day - 1)]) : QString();
}
// One byte per character: the low byte of each UTF-16 code unit.
QList<quint8> stringToBytes(const QString& s)
{
  QList<quint8> bytes;
  bytes.reserve(s.size());
  for (QChar c : s)
    bytes.append(quint8(c.unicode() & 0xFF));
  return bytes;
}
QList<quint8> base64DecodeToBytes(const QString& s)
{
  const QByteArray decoded = base64Decode(QStringView(s));
  return QList<quint8>(decoded.cbegin(), decoded.cend());
}

} // namespace

void RegisterStringUtils(THtScriptGlobal& global)
{
  RegisterFunction<&startsWith>(global, u"AnsiStartsWith(s, start: string): boolean"_s);
  RegisterFunction<&startsWith>(global, u"StartsWith(s, start: string): boolean"_s);
  RegisterFunction<&endsWith>(global, u"AnsiEndsWith(s, start: string): boolean"_s);
  RegisterFunction<&endsWith>(global, u"EndsWith(s, start: string): boolean"_s);
  RegisterFunction<&findChar>(global, u"FindChar(c: char; s: string; Start: integer = 1): integer"_s);
  RegisterFunction<&blankString>(global, u"BlankString(s: hstring): boolean"_s);
  RegisterFunction<&htEncodeUrl>(global, u"HtEncodeUrl(s: hstring): hstring"_s);
  RegisterFunction<&htmlEncode>(global, u"HTMLEncode(s: hstring; NewLength : integer = -1): string"_s);
  RegisterFunction<&htmlEncodeAttr>(global, u"HTMLEncodeAttr(s: hstring; NewLength : integer = -1): string"_s);
  RegisterFunction<&htmlColorToHex>(global, u"HTMLColortoHex(Color: cardinal): string"_s);
  RegisterFunction<&htmlColorToStr>(global, u"HTMLColortoStr(Color: cardinal): string"_s);
  RegisterFunction<&calcStrCrc32>(global, u"CalcStrCrc32(s: string): cardinal"_s);
  RegisterFunction<&iStrToFloat>(global, u"iStrToFloat(s: string): double"_s);
  RegisterFunction<&monthNameEn>(global, u"MonthNameEn(Month: integer): string;"_s);
  RegisterFunction<&dayNameEn>(global, u"DayNameEn(Month: integer): string;"_s);
  RegisterFunction<&stringToBytes>(global, u"StringtoBytes(const s: string): TBytes"_s);
  RegisterFunction<&base64DecodeToBytes>(global, u"Base64DecodetoBytes(const s: string): TBytes"_s);
}
