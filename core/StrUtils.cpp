// String utilities: see StrUtils.h.
#include "core/StrUtils.h"

#include "core/Exception.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <type_traits>

namespace {

// 1970-01-01 00:00 as a TDateTime, and the seconds of a day.
constexpr double kUnixEpochDays = 25569.0;
constexpr double kSecondsPerDay = 86400.0;
// 2^63 as a double: the first value above the qint64 range.
constexpr double kTwoPow63 = 9223372036854775808.0;

} // namespace

double roundHalfEven(double x)
{
  const double floor = std::floor(x);
  const double diff = x - floor;
  if (diff < 0.5)
    return floor;
  if (diff > 0.5)
    return floor + 1.0;
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

namespace {

// The integer reader of the header: blanks, sign, decimal or "$"-hexadecimal digits, nothing
// after them. std::nullopt when the text is not such a number or does not fit TSigned.
template <typename TSigned> std::optional<TSigned> readInteger(QStringView text)
{
  using TUnsigned = std::make_unsigned_t<TSigned>;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && text[i] == u' ')
    ++i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  unsigned base = 10;
  if (i < n && text[i] == u'$') {
    base = 16;
    ++i;
  }
  if (i == n)
    return std::nullopt;

  // Decimal: the magnitude of the signed range; hexadecimal: the whole unsigned width.
  const auto signedMax = static_cast<TUnsigned>(std::numeric_limits<TSigned>::max());
  const TUnsigned limit = base == 16 ? std::numeric_limits<TUnsigned>::max() : signedMax + (negative ? 1 : 0);
  TUnsigned value = 0;
  for (; i < n; ++i) {
    const char16_t c = text[i].unicode();
    unsigned digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return std::nullopt;
    if (value > (limit - digit) / base)
      return std::nullopt;
    value = value * base + digit;
  }
  if (negative)
    value = TUnsigned(0) - value;
  return static_cast<TSigned>(value); // modular: "$FFFFFFFF" is -1
}

bool isNicknameSeparator(QChar c)
{
  return c == u'-' || c == u'_' || c == u'.';
}

bool isNicknameWhiteSpace(QChar c)
{
  const char16_t u = c.unicode();
  if ((u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0)
    return true;
  const QChar::Category category = c.category();
  return category == QChar::Separator_Line || category == QChar::Separator_Paragraph
         || category == QChar::Separator_Space;
}

} // namespace

std::optional<qint64> tryStrToInt64(QStringView text)
{
  return readInteger<qint64>(text);
}

// --- Splitting and joining ---------------------------------------------------------------

QStringList explode(const QString& separator, const QString& s, qint32 limit)
{
  if (s.isEmpty() || limit < 0)
    return {};
  if (separator.isEmpty())
    return {s};
  QStringList result;
  qsizetype pos = 0;
  for (;;) {
    const qsizetype found = s.indexOf(separator, pos);
    if (found < 0 || (limit >= 1 && result.size() >= limit - 1)) {
      result.append(s.mid(pos));
      break;
    }
    result.append(s.mid(pos, found - pos));
    pos = found + separator.size();
    if (pos >= s.size()) { // the separator ended s
      result.append(QString());
      break;
    }
  }
  return result;
}

QString implode(const QString& glue, const QStringList& pieces)
{
  return pieces.join(glue);
}

QString strBefore(const QString& str, const QString& sub)
{
  const qsizetype at = sub.isEmpty() ? -1 : str.indexOf(sub);
  return at < 0 ? str : str.left(at);
}

QString strAfter(const QString& str, const QString& sub)
{
  const qsizetype at = sub.isEmpty() ? -1 : str.indexOf(sub);
  return at < 0 ? str : str.mid(at + sub.size());
}

// --- Membership --------------------------------------------------------------------------

bool strInArray(const QString& text, const QStringList& array)
{
  const QString key = trimText(text).toLower();
  return std::any_of(
      array.cbegin(), array.cend(), [&key](const QString& item) { return trimText(item).toLower() == key; });
}

bool cardinalInArray(quint32 value, const QList<quint32>& array)
{
  return array.contains(value);
}

// --- Numbers -----------------------------------------------------------------------------

std::optional<qint32> tryStrToInt(QStringView text)
{
  return readInteger<qint32>(text);
}

qint32 strToIntDefault(const QString& text, qint32 def)
{
  return readInteger<qint32>(text).value_or(def);
}

qint64 extractInt64(const QString& text)
{
  // Dropping leading characters one at a time is quadratic over a long run of blanks, since
  // each try skips the whole run again. Every suffix that starts inside such a run reads the
  // same as the suffix after it, so one try covers the run and the first character after it.
  const QStringView view(text);
  const qsizetype n = view.size();
  qsizetype i = 0;
  while (i < n) {
    if (const auto value = readInteger<qint64>(view.mid(i)))
      return *value;
    if (view[i] == u' ') {
      while (i < n && view[i] == u' ')
        ++i;
    }
    ++i;
  }
  return 0;
}

qint32 minInt(qint32 a, qint32 b)
{
  return std::min(a, b);
}

qint64 pow2(qint32 n)
{
  if (n < 0)
    return 0;
  if (n <= 62)
    return qint64(1) << n;
  if (n == 63) {
    const double value = roundHalfEven(std::exp(63 * std::numbers::ln2));
    return value >= kTwoPow63 ? std::numeric_limits<qint64>::max() : static_cast<qint64>(value);
  }
  return std::numeric_limits<qint64>::max();
}

qint32 versionToNumber(const QString& text)
{
  const QStringList parts = explode(QStringLiteral("."), text);
  if (parts.size() != 4)
    return 0;
  quint32 result = 0; // unsigned so that spilling parts wrap instead of overflowing
  for (const QString& part : parts) {
    const std::optional<qint32> value = readInteger<qint32>(part);
    if (!value)
      throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(part));
    result = (result << 8) + static_cast<quint32>(*value);
  }
  return static_cast<qint32>(result);
}

QString LeaveOnlyNumbers(const QString& text)
{
  QString result;
  result.reserve(text.size());
  for (const QChar c : text) {
    if (c >= u'0' && c <= u'9')
      result.append(c);
  }
  return result;
}

bool isNumberStr(const QString& text)
{
  if (text.isEmpty())
    return false;
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
    if (c.unicode() < 0x80)
      return c >= u'0' && c <= u'9';
    const QChar::Category category = c.category();
    return category == QChar::Number_DecimalDigit || category == QChar::Number_Letter
           || category == QChar::Number_Other;
  });
}

QString bytesToHex(const void* data, qsizetype count)
{
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const unsigned char*>(data);
  QString result(count * 2, Qt::Uninitialized);
  QChar* out = result.data();
  for (qsizetype i = 0; i < count; ++i) {
    *out++ = QLatin1Char(kDigits[bytes[i] >> 4]);
    *out++ = QLatin1Char(kDigits[bytes[i] & 0x0F]);
  }
  return result;
}

// --- Booleans ----------------------------------------------------------------------------

quint8 BoolToByte(bool flag)
{
  return flag ? 1 : 0;
}

// --- Texts -------------------------------------------------------------------------------

QString trimRightSpaces(const QString& text)
{
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == u' ')
    --end;
  return text.left(end);
}

QStringView trimmedView(QStringView text)
{
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= 0x20)
    ++begin;
  while (end > begin && text[end - 1].unicode() <= 0x20)
    --end;
  return text.sliced(begin, end - begin);
}

// Sixteen characters are tested at a time, as two blocks of eight in the compiler's portable
// vector type (SSE2 or NEON lanes), against CR and LF exactly; the first lane that holds one
// is found from the lane mask, whose lanes lie in memory order in its two 64-bit halves.
const char16_t* findLineBreak(const char16_t* p, const char16_t* const end)
{
  static_assert(std::endian::native == std::endian::little, "lane order of the mask halves");
  using TLanes = quint16 __attribute__((vector_size(16)));
  constexpr qsizetype kLanes = sizeof(TLanes) / sizeof(char16_t);
  constexpr int kLaneBits = 16;
  const TLanes cr = {u'\r', u'\r', u'\r', u'\r', u'\r', u'\r', u'\r', u'\r'};
  const TLanes lf = {u'\n', u'\n', u'\n', u'\n', u'\n', u'\n', u'\n', u'\n'};
  const auto breaks = [&](const char16_t* at) {
    TLanes block;
    std::memcpy(&block, at, sizeof block);
    return TLanes((block == cr) | (block == lf));
  };
  // The first break in a block whose mask is not all clear.
  const auto firstIn = [](const char16_t* at, TLanes hit) {
    quint64 halves[2];
    std::memcpy(halves, &hit, sizeof halves);
    return halves[0] != 0 ? at + std::countr_zero(halves[0]) / kLaneBits
                          : at + kLanes / 2 + std::countr_zero(halves[1]) / kLaneBits;
  };
  for (; end - p >= 2 * kLanes; p += 2 * kLanes) {
    const TLanes first = breaks(p);
    const TLanes second = breaks(p + kLanes);
    quint64 any[2];
    const TLanes both = first | second;
    std::memcpy(any, &both, sizeof any);
    if ((any[0] | any[1]) == 0)
      continue;
    quint64 low[2];
    std::memcpy(low, &first, sizeof low);
    return (low[0] | low[1]) != 0 ? firstIn(p, first) : firstIn(p + kLanes, second);
  }
  if (end - p >= kLanes) {
    const TLanes hit = breaks(p);
    quint64 halves[2];
    std::memcpy(halves, &hit, sizeof halves);
    if ((halves[0] | halves[1]) != 0)
      return firstIn(p, hit);
    p += kLanes;
  }
  // The last few characters, one by one.
  for (; p < end; ++p)
    if (*p == u'\r' || *p == u'\n')
      return p;
  return end;
}

QString trimText(const QString& text)
{
  const QStringView trimmed = trimmedView(text);
  return trimmed.size() == text.size() ? text : trimmed.toString();
}

QString trimTrailingBackslashes(const QString& text)
{
  QString result = trimText(text);
  qsizetype end = result.size();
  while (end > 0 && result.at(end - 1) == u'\\')
    --end;
  result.truncate(end);
  return result;
}

namespace {

// The text with its ASCII capitals made small when it is all ASCII; otherwise the given Qt
// conversion, which agrees with this on ASCII. A text with nothing to change comes back
// shared, without a copy.
template <typename TConvert> QString lowerAsciiOr(const QString& text, TConvert convert)
{
  const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
  const qsizetype size = text.size();
  const auto isUpperAscii = [](char16_t c) { return char16_t(c - u'A') < 26; };
  // 1. The converted prefix: ASCII and no capital.
  qsizetype i = 0;
  while (i < size && data[i] < 128 && !isUpperAscii(data[i]))
    ++i;
  if (i == size)
    return text;
  // 2. A capital or a character from 128 on: the rest must still be ASCII to convert here.
  for (qsizetype j = i; j < size; ++j)
    if (data[j] >= 128)
      return convert(text);
  QString converted(size, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(converted.data());
  for (qsizetype j = 0; j < size; ++j)
    out[j] = isUpperAscii(data[j]) ? char16_t(data[j] + 32) : data[j];
  return converted;
}

} // namespace

QString foldCase(const QString& text)
{
  return lowerAsciiOr(text, [](const QString& t) { return t.toCaseFolded(); });
}

QString lowerCase(const QString& text)
{
  return lowerAsciiOr(text, [](const QString& t) { return t.toLower(); });
}

QString toSysStr(const QString& text)
{
  return text;
}

QString pathToResName(const QString& fileName)
{
  QString result = fileName;
  for (const char16_t c : {u'.', u'/', u'\\', u'-'})
    result.replace(QChar(c), u'_');
  return result.toUpper();
}

QString extractFileName(const QString& path)
{
  // The last part of the path split at "\" after every "/" became "\": the text after the
  // last separator of either kind ('' when it ends with one, all of it when there is none).
  const qsizetype last = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return path.mid(last + 1);
}

QString spaceStr(qint32 n)
{
  return n < 1 ? QString() : QString(n, u' ');
}

QString maskStr(const QString& text)
{
  return QString(text.size(), u'*');
}

QStringList sortStrings(const QStringList& array)
{
  // Sorting by the order of the UTF-16 code units gives the one result that any exchange sort
  // under that order gives too: elements that compare equal are identical texts.
  QStringList result = array;
  std::sort(result.begin(), result.end(), [](const QString& a, const QString& b) {
    return QStringView(a).compare(QStringView(b), Qt::CaseSensitive) < 0;
  });
  return result;
}

qsizetype coinLeftLength(const QString& str, const QString& templ, bool withBlank)
{
  const qsizetype n = std::min(str.size(), templ.size());
  qsizetype result = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = str.at(i);
    if (c != templ.at(i))
      break;
    if (c == u'.' || c == u'!' || c == u'?' || c == u'\u2026' || (withBlank && c == u' '))
      result = i + 2; // 1-based position just after the character
  }
  return result;
}

QString trimCoinLeft(const QString& str, const QString& templ)
{
  const qsizetype p = coinLeftLength(templ, str, true);
  return p <= 0 ? str : trimText(str.mid(p - 1));
}

QString checkNickname(const QString& text)
{
  // Longest and shortest nicknames the service accepts.
  static constexpr qsizetype kMinLength = 4;
  static constexpr qsizetype kMaxLength = 32;

  const QString name = trimText(text);
  const qsizetype length = name.size();
  const char* key = nullptr;
  int run = 0; // white-space and separator characters in a row
  for (qsizetype i = 0; i < length; ++i) {
    const QChar c = name.at(i);
    const bool separator = isNicknameSeparator(c);
    const bool white = isNicknameWhiteSpace(c);
    if (!separator && !white && !c.isLetter()) {
      key = "nickname_request";
      break;
    }
    if (separator && (i == 0 || i == length - 1)) {
      key = "simbol_begin";
      break;
    }
    run = (separator || white) ? run + 1 : 0;
    if (run > 1) {
      key = "too_many_whitespaces";
      break;
    }
  }
  if (!key && length < kMinLength)
    key = "too_short";
  if (!key && length > kMaxLength)
    key = "too_long";
  if (!key)
    return QString();
  return QString(QLatin1String(key) + QLatin1String("#nickname"));
}

// --- Dates -------------------------------------------------------------------------------

qint64 DateTimeToUnix(TDateTime value)
{
  const double seconds = roundHalfEven((value - kUnixEpochDays) * kSecondsPerDay);
  if (!std::isfinite(seconds) || seconds < -kTwoPow63 || seconds >= kTwoPow63)
    throw EConvertError(QStringLiteral("Date-time value %1 has no Unix time").arg(value, 0, 'g', 17));
  return static_cast<qint64>(seconds);
}

TDateTime UnixToDateTime(qint64 seconds)
{
  return static_cast<double>(seconds) / kSecondsPerDay + kUnixEpochDays;
}
