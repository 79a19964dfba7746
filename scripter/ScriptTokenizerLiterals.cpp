// The tokenizer's readers of literals: decimal and radix numbers, character codes and quoted
// texts.
#include "scripter/ScriptTokenizer.h"
#include "scripter/ScriptTokenizer_p.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using enum TScriptTokenType;
using namespace tokenizer_chars;

namespace {

// Only the first digits of a fraction count; the rest are read and dropped.
constexpr int kMaxFractionDigits = 7;
// Exponents are applied only below these magnitudes (a number written with a leading point
// has the smaller one), so no exponent makes a literal infinite.
constexpr int kMaxExponent = 300;
constexpr int kMaxLeadingPointExponent = 38;
// Exponent digits stop accumulating here; any larger exponent is dropped anyway.
constexpr int kExponentSaturation = 100000;
// Character codes are UTF-16 code units.
constexpr quint64 kMaxCharCode = 0xFFFF;

// Digits beyond these are replaced by a power of ten; the result is infinite long before.
constexpr qint32 kMaxConvertedDigits = 400;

// The value of a run of decimal digits as the nearest double (infinity when too large).
double decimalToDouble(const char16_t* digits, qint32 count)
{
  const qint32 kept = qMin(count, kMaxConvertedDigits);
  std::string text(size_t(kept), '0');
  for (qint32 i = 0; i < kept; ++i)
    text[size_t(i)] = char(digits[i]);
  if (count > kept)
    text += 'e' + std::to_string(count - kept);
  return std::strtod(text.c_str(), nullptr);
}

double powerOfTen(int exponent)
{
  return std::pow(10.0, exponent);
}

// The texts of one-digit numbers, the usual literals of loops and conditions, over
// characters of static storage: a token of one costs no allocation, and a copy or a release
// of it counts no references, yet a parser may keep it as it keeps any token text.
QString digitText(char16_t digit)
{
  static constexpr char16_t kDigits[] = u"0123456789";
  return QString::fromRawData(reinterpret_cast<const QChar*>(kDigits + (digit - u'0')), 1);
}

} // namespace

// A decimal number from fPos (a digit, or "." and a digit); start is where its sign, if
// any, was. Integers accumulate in 64 bits and go on in floating point on overflow; "."
// followed by "." ends the number (1..5 is a range).
void TScriptTokenizer::readNumber(bool negative, qint32 start)
{
  qint64 integer = 0;
  double real = 0;
  bool floating = false;
  const bool leadingPoint = fData[fPos] == u'.';
  const qint32 digitsStart = fPos;
  while (fPos < fEnd && isDigit(fData[fPos])) {
    const int digit = fData[fPos++] - u'0';
    qint64 grown;
    if (__builtin_mul_overflow(integer, 10, &grown) || __builtin_add_overflow(grown, digit, &grown)) {
      floating = true;
      break;
    }
    integer = grown;
  }
  if (floating) {
    // Too large for 64 bits: the whole digit run, converted once so that it rounds right.
    while (fPos < fEnd && isDigit(fData[fPos]))
      ++fPos;
    real = decimalToDouble(fData + digitsStart, fPos - digitsStart);
  }
  if (charAt(fPos) == u'.' && charAt(fPos + 1) != u'.') {
    ++fPos;
    if (!floating) {
      real = double(integer);
      floating = true;
    }
    qint64 fraction = 0;
    int fractionDigits = 0;
    while (fPos < fEnd && isDigit(fData[fPos])) {
      if (fractionDigits < kMaxFractionDigits) {
        fraction = fraction * 10 + (fData[fPos] - u'0');
        ++fractionDigits;
      }
      ++fPos;
    }
    if (fractionDigits > 0) {
      // Integer part and fraction joined before the one division, so that 3.1234567 is
      // the double nearest to it.
      const double scale = powerOfTen(fractionDigits);
      real = (real * scale + double(fraction)) / scale;
    }
  }
  const char16_t e = charAt(fPos);
  const char16_t afterE = charAt(fPos + 1);
  if ((e == u'e' || e == u'E')
      && (isDigit(afterE) || ((afterE == u'+' || afterE == u'-') && isDigit(charAt(fPos + 2))))) {
    fPos += 1;
    bool negativeExponent = false;
    if (fData[fPos] == u'+' || fData[fPos] == u'-') {
      negativeExponent = fData[fPos] == u'-';
      ++fPos;
    }
    int exponent = 0;
    while (fPos < fEnd && isDigit(fData[fPos])) {
      exponent = qMin(exponent * 10 + (fData[fPos] - u'0'), kExponentSaturation);
      ++fPos;
    }
    if (!floating) {
      real = double(integer);
      floating = true;
    }
    if (exponent < (leadingPoint ? kMaxLeadingPointExponent : kMaxExponent))
      real = negativeExponent ? real / powerOfTen(exponent) : real * powerOfTen(exponent);
  }
  if (floating) {
    Token.TokenType = ttNum;
    Token.AsNumber = negative ? -real : real;
    Token.AsInt64 = 0;
  } else {
    Token.TokenType = ttInt;
    Token.AsInt64 = negative ? -integer : integer;
    Token.AsNumber = double(Token.AsInt64);
  }
  Token.Name = fPos - start == 1 && isDigit(fData[start]) ? digitText(fData[start]) : slice(start, fPos);
  copyText(Token.OriginalName, Token.Name);
}

// "$" and hexadecimal digits, "%" and binary digits: 64 bits, wrapping; no digit gives 0.
void TScriptTokenizer::readRadixNumber(int radix)
{
  const qint32 start = fPos++;
  quint64 value = 0;
  for (int digit; fPos < fEnd && (digit = hexValue(fData[fPos])) >= 0 && digit < radix; ++fPos)
    value = value * quint64(radix) + quint64(digit);
  Token.TokenType = ttInt;
  Token.AsInt64 = qint64(value);
  Token.AsNumber = double(Token.AsInt64);
  Token.Name = slice(start, fPos);
  Token.OriginalName = Token.Name;
}

// Adjacent character codes ("#13#10", "#$41") make one string. A code above 65535 is
// reported and its low 16 bits kept.
bool TScriptTokenizer::readCharCodes()
{
  const auto startsCode = [this](qint32 at) {
    const char16_t first = charAt(at + 1);
    return charAt(at) == u'#' && (isDigit(first) || (first == u'$' && hexValue(charAt(at + 2)) >= 0));
  };
  if (!startsCode(fPos)) {
    raiseLexicalError(QStringLiteral("Unexpected symbol %s"), {QChar(u'#')});
    ++fPos;
    return false;
  }
  const qint32 start = fPos;
  QString value;
  while (startsCode(fPos)) {
    ++fPos;
    quint64 code = 0;
    if (fData[fPos] == u'$') {
      ++fPos;
      for (int digit; fPos < fEnd && (digit = hexValue(fData[fPos])) >= 0; ++fPos)
        code = code * 16 + quint64(digit);
    } else {
      for (; fPos < fEnd && isDigit(fData[fPos]); ++fPos)
        code = code * 10 + quint64(fData[fPos] - u'0');
    }
    if (code > kMaxCharCode)
      raiseLexicalError(QStringLiteral("Char index (%d) out of range (#0..#65535)"), {code});
    value += QChar(char16_t(code & kMaxCharCode));
  }
  Token.TokenType = ttStr;
  Token.Name = value;
  Token.OriginalName = slice(start, fPos);
  return true;
}

// A quoted string; two quotes stand for one; line breaks are kept (LF counts a line).
void TScriptTokenizer::readString()
{
  const qint32 start = fPos++;
  QString value;
  for (;;) {
    qint32 quote = fPos;
    while (quote < fEnd && fData[quote] != u'\'')
      ++quote;
    value.append(reinterpret_cast<const QChar*>(fData + fPos), quote - fPos);
    countLines(fPos, quote);
    fPos = quote;
    if (quote == fEnd) {
      Token.TokenType = ttStr;
      Token.Name = value;
      Token.OriginalName = slice(start, fPos);
      Line = Token.Line;
      fTextsStale = false;
      raiseLexicalError(QStringLiteral("Unterminated string"));
      return;
    }
    ++fPos;
    if (charAt(fPos) != u'\'')
      break;
    value += u'\'';
    ++fPos;
  }
  Token.TokenType = ttStr;
  Token.Name = value;
  Token.OriginalName = slice(start, fPos);
}
