// Conversions of values between kinds, and text forms: see VariantConvert.h.
#include "core/VariantConvert.h"

#include "core/StrUtils.h"
#include "core/VariantErrors.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr double kTwoPow63 = 9223372036854775808.0;
// Both powers are exact as doubles, whereas the largest 64-bit integers are not, so the range
// checks exclude these powers instead of including the maximum.
constexpr double kTwoPow64 = 18446744073709551616.0;
constexpr qint64 kCurrencyScale = 10000;
constexpr qint64 kMillisecondsPerDay = 86400000;
// The largest currency magnitude, as a real.
constexpr double kCurrencyMax = 922337203685477.5807;

// The days of 0001-01-01 and 9999-12-31: dates outside are written as numbers of days.
constexpr double kFirstDay = -693593.0;
constexpr double kLastDay = 2958465.0;

bool writableAsDate(double days)
{
  // The upper bound takes in the whole last day: 2958465.75 is still a date, 2958466 is written as
  // a number.
  return std::isfinite(days) && days >= kFirstDay && days < kLastDay + 1.0;
}

// 1899-12-30, day 0 of a date-time.
QDate dateBase()
{
  return QDate(1899, 12, 30);
}

// A real rounded half to even as a 64-bit integer; the bits of a value of 2^63 .. 2^64 when
// allowUnsigned. Throws the cast error for values beyond.
qint64 realToInt64(double value, TVarType from, TVarType to, bool allowUnsigned)
{
  const double rounded = roundHalfEven(value);
  // The lower bound is included because -2^63 fits, the upper one is not. Negative values pass
  // with allowUnsigned too and keep their signed bits.
  if (!std::isfinite(rounded) || rounded < -kTwoPow63 || rounded >= (allowUnsigned ? kTwoPow64 : kTwoPow63))
    varCastError(from, to);
  // A value from 2^63 on does not fit qint64, and casting it directly would be undefined; it goes
  // through quint64, and the caller casts the bits back to unsigned.
  if (rounded >= kTwoPow63)
    return qint64(quint64(rounded));
  return qint64(rounded);
}

// Currency scaled value rounded half to even to a whole number.
qint64 currencyToInt64(qint64 scaled)
{
  // Division truncates toward zero and the rest keeps the sign. 25000 (2.5) gives whole 2 and
  // twice 10000, a tie with an even whole, so 2; 35000 gives 4 and -15000 gives -2. The direction
  // comes from rest because whole can be 0, as for -6000, which gives -1.
  qint64 whole = scaled / kCurrencyScale;
  const qint64 rest = scaled % kCurrencyScale;
  const qint64 twice = 2 * (rest < 0 ? -rest : rest);
  if (twice > kCurrencyScale || (twice == kCurrencyScale && (whole % 2) != 0))
    whole += rest < 0 ? -1 : 1;
  return whole;
}

// The integer (or its 64 bits) a value holds, for a conversion to the integer kind `to`.
qint64 toInt64(const TVariant& value, TVarType to)
{
  const TVarType code = value.type();
  // Stored integers are returned without a range check, so a UInt64 hands over its bits. A range
  // gives its packed bounds: 1..2 becomes 4294967298.
  if (isIntegerVarType(code) || code == varRange)
    return value.rawInt();
  switch (code) {
  case varEmpty: return 0;
  // True is -1, all bits set, so converting it to Byte gives 255.
  case varBoolean: return value.rawBool() ? -1 : 0;
  case varSingle:
  case varDouble:
  case varDate: return realToInt64(value.rawDouble(), code, to, to == varUInt64);
  case varCurrency: return currencyToInt64(value.rawCurrency());
  // Only the address survives; converting the number back to an object gives a value without a
  // serial.
  case varObject: return qint64(value.objectAddress());
  case varOleStr:
  case varUString:
  case varString: {
    const std::optional<TTextNumber> number = readTextNumber(varToString(value));
    if (!number)
      varCastError(code, to);
    // '7' is taken as it is, while '2.5' and '1e3' are reals and go through the rounding and range
    // check, giving 2 and 1000.
    return number->isInteger ? number->integer : realToInt64(number->real, code, to, to == varUInt64);
  }
  default: varCastError(code, to);
  }
}

double toDouble(const TVariant& value, TVarType to)
{
  const TVarType code = value.type();
  // The unsigned payload needs its own read: through rawInt, 2^63 and above would turn negative.
  if (code == varUInt64)
    return double(value.rawUInt());
  if (isIntegerVarType(code))
    return double(value.rawInt());
  switch (code) {
  case varEmpty: return 0.0;
  case varBoolean: return value.rawBool() ? -1.0 : 0.0;
  case varSingle:
  case varDouble:
  case varDate: return value.rawDouble();
  case varCurrency: return double(value.rawCurrency()) / double(kCurrencyScale);
  case varOleStr:
  case varUString:
  case varString: {
    const QString text = varToString(value);
    // A number is tried before a date, so '2024' converted to Date is a count of days, not a year.
    // Date texts are read for the Date target alone: '2024-01-31' converted to Double throws.
    if (const std::optional<TTextNumber> number = readTextNumber(text))
      return number->asDouble();
    if (to == varDate)
      if (const std::optional<double> date = readTextDate(text))
        return *date;
    varCastError(code, to);
  }
  // Null, arrays, objects and ranges end here; toInt64 does accept the last two.
  default: varCastError(code, to);
  }
}

// Appends the digits of value (up to 2^63) to text, zero-padded to width.
QString paddedNumber(qint64 value, int width)
{
  return QString::number(value).rightJustified(width, u'0');
}

} // namespace

QString varTypeAsText(TVarType code)
{
  // The mask removes the flag, so the recursion ends after one step: 0x2003 gives "Array Integer".
  if (code & varArray)
    return u"Array "_s + varTypeAsText(TVarType(code & varTypeMask));
  switch (code) {
  case varEmpty: return u"Empty"_s;
  case varNull: return u"Null"_s;
  case varSmallint: return u"Smallint"_s;
  case varInteger: return u"Integer"_s;
  case varSingle: return u"Single"_s;
  case varDouble: return u"Double"_s;
  case varCurrency: return u"Currency"_s;
  case varDate: return u"Date"_s;
  case varOleStr: return u"OleStr"_s;
  case varDispatch: return u"Dispatch"_s;
  case varExtended: return u"Error"_s;
  case varBoolean: return u"Boolean"_s;
  case varVariant: return u"Variant"_s;
  case varUnknown: return u"Unknown"_s;
  case 14: return u"Decimal"_s;
  case varShortInt: return u"ShortInt"_s;
  case varByte: return u"Byte"_s;
  case varWord: return u"Word"_s;
  case varLongWord: return u"LongWord"_s;
  case varInt64: return u"Int64"_s;
  case varUInt64: return u"UInt64"_s;
  case varObject: return u"Object"_s;
  case varRange: return u"Range"_s;
  case varString: return u"String"_s;
  case 257: return u"Any"_s;
  case varUString: return u"UnicodeString"_s;
  // Codes without a name are shown in at least four hexadecimal digits: 15 gives "$000F".
  default: return u"$"_s + QString::number(code, 16).toUpper().rightJustified(4, u'0');
  }
}

void varCastError(TVarType from, TVarType to)
{
  throw EVariantTypeCastError(
      u"Could not convert variant of type (%1) into type (%2)"_s.arg(varTypeAsText(from), varTypeAsText(to)));
}

void varInvalidCast()
{
  throw EVariantTypeCastError(u"Invalid variant type conversion"_s);
}

// Tries the exact forms first, since a double cannot hold every 64-bit integer: '9007199254740993'
// would lose its last digit as a real. Text around which only blanks stand is accepted; an empty
// one gives no number.
std::optional<TTextNumber> readTextNumber(QStringView text)
{
  const QStringView body = trimmedView(text);
  if (body.isEmpty())
    return std::nullopt;
  if (const std::optional<qint64> integer = tryStrToInt64(body))
    return TTextNumber{true, false, *integer, 0.0};
  // These upper-case spellings are the ones floatToStr writes, so the special values can be read
  // back from their text.
  if (body == u"NAN")
    return TTextNumber{false, false, 0, std::numeric_limits<double>::quiet_NaN()};
  if (body == u"INF" || body == u"-INF")
    return TTextNumber{false, false, 0, (body[0] == u'-' ? -1.0 : 1.0) * std::numeric_limits<double>::infinity()};
  // A decimal above the signed range that still fits 64 bits keeps every digit.
  if (body.size() <= 20 && std::all_of(body.begin(), body.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
    bool ok = false;
    // The largest quint64, 18446744073709551615, has 20 digits. A greater number of 20 digits
    // fails here and is read as a real below.
    const quint64 value = body.toULongLong(&ok);
    if (ok)
      return TTextNumber{true, true, qint64(value), 0.0};
  }

  // A real: [sign] digits [. digits] [(e|E) [sign] digits], at least one digit before the
  // exponent. Checked here, so that "inf", "nan" and hexadecimal floats stay texts.
  QByteArray latin;
  latin.reserve(body.size());
  qsizetype i = 0;
  const qsizetype n = body.size();
  // The sign is kept apart from the digits because std::from_chars does not accept a leading plus.
  bool negative = false;
  if (body[i] == u'+' || body[i] == u'-') {
    negative = body[i] == u'-';
    ++i;
  }
  qsizetype digits = 0;
  for (; i < n && body[i] >= u'0' && body[i] <= u'9'; ++i, ++digits)
    latin.append(char(body[i].unicode()));
  if (i < n && body[i] == u'.') {
    latin.append('.');
    for (++i; i < n && body[i] >= u'0' && body[i] <= u'9'; ++i, ++digits)
      latin.append(char(body[i].unicode()));
  }
  // digits counts both sides of the point, so '.5' and '5.' are numbers while '.' and '-' are not.
  if (digits == 0)
    return std::nullopt;
  if (i < n && (body[i] == u'e' || body[i] == u'E')) {
    latin.append('e');
    ++i;
    if (i < n && (body[i] == u'+' || body[i] == u'-'))
      latin.append(char(body[i++].unicode()));
    qsizetype exponentDigits = 0;
    for (; i < n && body[i] >= u'0' && body[i] <= u'9'; ++i, ++exponentDigits)
      latin.append(char(body[i].unicode()));
    // '1e' and '1e+' stay texts. Without this check std::from_chars would read the 1 and stop
    // before the exponent, and the text would pass as 1.
    if (exponentDigits == 0)
      return std::nullopt;
  }
  // One character left over, as in '12abc' or '1 000', makes the whole text no number.
  if (i != n)
    return std::nullopt;
  double real = 0.0;
  const auto result = std::from_chars(latin.constData(), latin.constData() + latin.size(), real);
  if (result.ec == std::errc::result_out_of_range)
    real = std::numeric_limits<double>::infinity(); // 1e999: a real too large is infinite
  else if (result.ec != std::errc())
    return std::nullopt;
  return TTextNumber{false, false, 0, negative ? -real : real};
}

std::optional<double> readTextDate(QStringView text)
{
  const QString trimmed = trimmedView(text).toString();
  if (trimmed.isEmpty())
    return std::nullopt;
  // A plain number is already a count of days, so '2.5' needs no date format.
  if (const std::optional<TTextNumber> number = readTextNumber(trimmed))
    return number->asDouble();

  QString datePart = trimmed;
  QString timePart;
  // The first space separates date and time, or else the first 'T'. A text with neither but with a
  // colon is a time alone on day 0: '12:00' gives 0.5.
  qsizetype split = trimmed.indexOf(u' ');
  if (split < 0)
    split = trimmed.indexOf(u'T');
  if (split >= 0) {
    datePart = trimmed.left(split);
    timePart = trimmed.mid(split + 1).trimmed();
  } else if (trimmed.contains(u':')) {
    datePart.clear();
    timePart = trimmed;
  }

  double days = 0.0;
  if (!datePart.isEmpty()) {
    const QDate date = QDate::fromString(datePart, u"yyyy-MM-dd"_s);
    if (!date.isValid())
      return std::nullopt;
    // Day 0 is the base date, so '1900-01-01' gives 2.
    days = double(dateBase().daysTo(date));
  }
  if (!timePart.isEmpty()) {
    QTime time;
    for (const QString& format : {u"HH:mm:ss.zzz"_s, u"HH:mm:ss"_s, u"HH:mm"_s}) {
      time = QTime::fromString(timePart, format);
      if (time.isValid())
        break;
    }
    if (!time.isValid())
      return std::nullopt;
    const double fraction = double(time.msecsSinceStartOfDay()) / double(kMillisecondsPerDay);
    // Before day 0 the time is subtracted, because dateTimeToStr takes the magnitude of the
    // fraction as the time: '1899-12-29 06:00' gives -1.25. Adding would give -0.75, which reads
    // back as 1899-12-30 18:00.
    days = days < 0 ? days - fraction : days + fraction;
  }
  return days;
}

qint64 varToInt64(const TVariant& value)
{
  return toInt64(value, varInt64);
}

// Passing varUInt64 as the target lets toInt64 accept reals up to 2^64, such as 1e19; the cast
// reads the returned bits as unsigned.
quint64 varToUInt64(const TVariant& value)
{
  return quint64(toInt64(value, varUInt64));
}

qint32 varToInteger(const TVariant& value)
{
  // Keeps the low 32 bits and reports no overflow: 4294967297 gives 1, and 2147483648 gives
  // -2147483648.
  return qint32(quint32(quint64(toInt64(value, varInteger))));
}

double varToDouble(const TVariant& value)
{
  return toDouble(value, varDouble);
}

double varToDate(const TVariant& value)
{
  return toDouble(value, varDate);
}

// Returns the scaled form, so True gives -10000, which is -1.
qint64 varToCurrency(const TVariant& value)
{
  switch (value.type()) {
  case varCurrency: return value.rawCurrency();
  case varEmpty: return 0;
  case varBoolean: return value.rawBool() ? -kCurrencyScale : 0;
  default: break;
  }
  // Integers are scaled without a detour through double, which would lose digits above 2^53.
  // UInt64 is left out because rawInt would show its upper half as negative; it takes the path
  // through double.
  if (value.isInteger() && value.type() != varUInt64) {
    const qint64 whole = value.rawInt();
    // The limits are divided beforehand because the product itself could overflow: 922337203685477
    // is the largest whole number accepted.
    if (whole > std::numeric_limits<qint64>::max() / kCurrencyScale
        || whole < std::numeric_limits<qint64>::min() / kCurrencyScale)
      varCastError(value.type(), varCurrency);
    return whole * kCurrencyScale;
  }
  const double real = toDouble(value, varCurrency);
  if (!std::isfinite(real) || std::fabs(real) > kCurrencyMax)
    varCastError(value.type(), varCurrency);
  return qint64(roundHalfEven(real * double(kCurrencyScale)));
}

bool varToBoolean(const TVariant& value)
{
  const TVarType code = value.type();
  switch (code) {
  case varEmpty: return false;
  case varBoolean: return value.rawBool();
  case varSingle:
  case varDouble:
  case varDate: return value.rawDouble() != 0.0;
  case varCurrency: return value.rawCurrency() != 0;
  case varOleStr:
  case varUString:
  case varString: {
    const QString text = varToString(value);
    // The two words match in any case but are not trimmed. After them a number decides, so '0.0'
    // is False and '-2' True, while 'yes' or an empty text throws.
    if (text.compare(u"true"_s, Qt::CaseInsensitive) == 0)
      return true;
    if (text.compare(u"false"_s, Qt::CaseInsensitive) == 0)
      return false;
    if (const std::optional<TTextNumber> number = readTextNumber(text))
      return number->isInteger ? number->integer != 0 : number->real != 0.0;
    varCastError(code, varBoolean);
  }
  default:
    if (value.isInteger())
      return value.rawInt() != 0;
    varCastError(code, varBoolean);
  }
}

QString varToString(const TVariant& value)
{
  const TVarType code = value.type();
  switch (code) {
  case varEmpty: return QString();
  case varOleStr:
  case varUString: return value.rawStr();
  case varString: return QString::fromUtf8(value.rawBytes());
  case varBoolean: return value.rawBool() ? u"True"_s : u"False"_s;
  case varUInt64: return QString::number(value.rawUInt());
  // Seven digits suit a single, whose stored double carries noise beyond them: 0.1 is held as
  // about 0.10000000149 and still prints "0.1".
  case varSingle: return floatToStr(value.rawDouble(), 7);
  case varDouble: return floatToStr(value.rawDouble(), 15);
  case varCurrency: return currToStr(value.rawCurrency());
  case varDate: return dateTimeToStr(value.rawDouble());
  default:
    if (value.isInteger())
      return QString::number(value.rawInt());
    varCastError(code, varUString);
  }
}

// Differs from varToString in Null alone, which gives an empty text here and throws there.
QString varToStr(const TVariant& value)
{
  if (value.isNull())
    return QString();
  return varToString(value);
}

QByteArray varToAnsiString(const TVariant& value)
{
  // The bytes are returned untouched; a round trip through QString would replace sequences that
  // are not valid UTF-8.
  if (value.type() == varString)
    return value.rawBytes();
  // varToString would refuse Null as well, but its message would name UnicodeString as the target
  // instead of String.
  if (value.isNull())
    varCastError(varNull, varString);
  return varToString(value).toUtf8();
}

TVariant varAsType(const TVariant& value, TVarType code)
{
  const TVarType from = value.type();
  // The last three codes are declared types that no value carries, so the value comes back with
  // its own code; a caller must not expect the result's type to equal code.
  if (from == code || code == varVariant || code == varUnknown || code == varExtended)
    return value;
  if (code == varEmpty)
    return TVariant();
  if (code == varNull)
    return TVariant::null();
  // Null is refused before the array branch, so the message names Null and the target.
  if (from == varNull)
    varCastError(varNull, code);
  if (code & varArray) {
    // Bits outside the array flag and the type mask are refused, as is a value that is not an
    // array.
    if (!value.isArray() || (code & ~varArray & ~varTypeMask) != 0)
      varInvalidCast();
    const TVarType element = TVarType(code & varTypeMask);
    // The list is a copy, so the source stays as it was even if one item fails to convert and
    // throws halfway.
    QList<TVariant> items = value.items();
    if (element != varVariant && element != varEmpty)
      for (TVariant& item : items)
        item = varAsType(item, element);
    return TVariant::array(element, std::move(items));
  }
  if (value.isArray() && code != varObject && code != varRange)
    varCastError(from, code);
  switch (code) {
  // The integer targets below 64 bits keep the low bits without an error: 300 as Byte gives 44,
  // 40000 as Smallint gives -25536.
  case varSmallint: return TVariant::smallint(qint16(toInt64(value, code)));
  case varShortInt: return TVariant::shortInt(qint8(toInt64(value, code)));
  case varByte: return TVariant::byte(quint8(toInt64(value, code)));
  case varWord: return TVariant::word(quint16(toInt64(value, code)));
  case varInteger: return TVariant(qint32(quint32(quint64(toInt64(value, code)))));
  case varLongWord: return TVariant(quint32(quint64(toInt64(value, code))));
  case varInt64: return TVariant(toInt64(value, code));
  case varUInt64: return TVariant(quint64(toInt64(value, code)));
  case varSingle: return TVariant::single(float(toDouble(value, code)));
  case varDouble: return TVariant(toDouble(value, code));
  case varDate: return TVariant::date(toDouble(value, code));
  case varCurrency: return TVariant::currencyScaled(varToCurrency(value));
  case varBoolean: return TVariant(varToBoolean(value));
  case varOleStr: return TVariant::oleStr(varToString(value));
  case varUString: return TVariant(varToString(value));
  case varString: return TVariant::ansiString(varToAnsiString(value));
  case varObject:
    // An Empty value has payload 0, so it becomes the object value with address 0.
    if (from == varEmpty || value.isInteger())
      return TVariant::objectAddress(quintptr(value.rawInt()));
    varCastError(from, code);
  case varRange: varCastError(from, code);
  default: varInvalidCast();
  }
}

QString floatToStr(double value, int precision)
{
  if (std::isnan(value))
    return u"NAN"_s;
  if (std::isinf(value))
    return value < 0 ? u"-INF"_s : u"INF"_s;
  // Catches negative zero too, which would otherwise print with a minus sign.
  if (value == 0.0)
    return u"0"_s;

  // The significant digits and the decimal exponent of the first one, rounded to precision.
  // (std::to_chars: printf would take the decimal separator of the C library's locale.)
  char buffer[64];
  // One digit before the point and precision - 1 after it make exactly precision significant
  // digits. The text needs up to precision + 7 characters, for sign, point and an exponent such as
  // e-308, so precision must be at least 1 and small enough for the buffer.
  const std::to_chars_result end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
  const QByteArray text(buffer, end.ptr - buffer);
  const bool negative = text.startsWith('-');
  const qsizetype ePos = text.indexOf('e');
  // 1234.5 arrives as 1.23450000000000e+03 and leaves, after the trailing zeros are cut, the
  // digits 12345 and the exponent 3.
  QByteArray digits = text.mid(negative ? 1 : 0, ePos - (negative ? 1 : 0));
  digits.replace(".", "");
  const int exponent = text.mid(ePos + 1).toInt();
  while (digits.size() > 1 && digits.endsWith('0'))
    digits.chop(1);

  QString result = negative ? u"-"_s : QString();
  // Plain notation covers exponents from -4 to precision - 1: 0.0001 stays as it is, 0.00001
  // becomes "1E-5", and 1e15 with 15 digits becomes "1E15".
  if (exponent < -4 || exponent >= precision) {
    result += QChar(digits[0]);
    if (digits.size() > 1)
      result += u'.' + QString::fromLatin1(digits.mid(1));
    result += u'E' + QString::number(exponent);
    return result;
  }
  // The exponent gives the zeros after the point: 0.05 has exponent -2, so one zero precedes the
  // 5.
  if (exponent < 0)
    return result + u"0."_s + QString(-exponent - 1, u'0') + QString::fromLatin1(digits);
  const qsizetype integerDigits = exponent + 1;
  // Puts back the zeros cut above: 100 is left as digit 1 with exponent 2 and gets two zeros.
  if (digits.size() <= integerDigits)
    return result + QString::fromLatin1(digits) + QString(integerDigits - digits.size(), u'0');
  return result + QString::fromLatin1(digits.left(integerDigits)) + u'.'
         + QString::fromLatin1(digits.mid(integerDigits));
}

QString currToStr(qint64 scaled)
{
  const bool negative = scaled < 0;
  // Negating as unsigned also works for the lowest qint64, which has no positive counterpart.
  const quint64 magnitude = negative ? quint64(0) - quint64(scaled) : quint64(scaled);
  QString result = negative ? u"-"_s : QString();
  result += QString::number(magnitude / kCurrencyScale);
  quint64 fraction = magnitude % kCurrencyScale;
  if (fraction != 0) {
    // The padding keeps the zeros after the point: 120500 leaves the fraction 500, which becomes
    // "0500" and then "05", giving "12.05" and not "12.5".
    QString decimals = QString::number(fraction).rightJustified(4, u'0');
    while (decimals.endsWith(u'0'))
      decimals.chop(1);
    result += u'.' + decimals;
  }
  return result;
}

QString dateToStr(double days)
{
  if (!writableAsDate(days))
    return floatToStr(days);
  // Truncation toward zero fits the way negative dates store their time: -1.25 belongs to day -1,
  // 1899-12-29, where rounding down would give the day before.
  const QDate date = dateBase().addDays(qint64(std::trunc(days)));
  return paddedNumber(date.year(), 4) + u'-' + paddedNumber(date.month(), 2) + u'-' + paddedNumber(date.day(), 2);
}

QString dateTimeToStr(double days)
{
  if (!writableAsDate(days))
    return floatToStr(days);
  // The time of day is the fraction's magnitude (negative dates count back by whole days
  // and forward by the time), rounded to the millisecond; whole seconds are shown.
  qint64 ms = qint64(std::llround(std::fabs(days - std::trunc(days)) * double(kMillisecondsPerDay)));
  double whole = std::trunc(days);
  // Rounding can fill the whole day: 1.9999999999 gives 86400000 ms, which would print as
  // 24:00:00, so it becomes day 2 with no time, "1900-01-01".
  if (ms >= kMillisecondsPerDay) {
    ms -= kMillisecondsPerDay;
    whole += days < 0 ? -1.0 : 1.0;
  }
  QString result = dateToStr(whole);
  const qint64 seconds = ms / 1000;
  // Midnight is written as the date alone: 2 gives "1900-01-01", 2.5 gives "1900-01-01 12:00:00".
  if (seconds != 0)
    result += u' ' + paddedNumber(seconds / 3600, 2) + u':' + paddedNumber(seconds / 60 % 60, 2) + u':'
              + paddedNumber(seconds % 60, 2);
  return result;
}
