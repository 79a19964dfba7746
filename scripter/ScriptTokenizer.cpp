// The tokenizer: one token per call, the scope stack, and the parsers' error routine.
//
// Reading guide: NextToken frames every token (positions, last token, last significant
// type); readToken dispatches on the first character to the readers below it; the scope
// rules of reserved words and ";" come last.
#include "scripter/ScriptTokenizer.h"

#include "core/ScriptException.h"
#include "core/StrUtils.h"
#include "scripter/ReservedWords.h"
#include "scripter/ScriptUnit.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using enum TScriptTokenType;
using enum TReservedType;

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

constexpr char16_t kNoBreakSpace = 0x00A0;
constexpr char16_t kByteOrderMark = 0xFEFF;

bool isDigit(char16_t c) noexcept
{
  return c >= u'0' && c <= u'9';
}

int hexValue(char16_t c) noexcept
{
  if (c >= u'0' && c <= u'9')
    return c - u'0';
  if (c >= u'a' && c <= u'f')
    return c - u'a' + 10;
  if (c >= u'A' && c <= u'F')
    return c - u'A' + 10;
  return -1;
}

// A run of blanks starts at TAB, LF, CR, space or U+00A0 and goes on over every character
// up to 32 (NUL excepted, it ends the text) and U+00A0.
bool startsBlank(char16_t c) noexcept
{
  return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == kNoBreakSpace;
}

bool isBlank(char16_t c) noexcept
{
  return (c != 0 && c <= 32) || c == kNoBreakSpace;
}

// The first character of a name: A-Z, a-z, "_", or any character from 128 but U+00A0.
bool isNameStart(char16_t c) noexcept
{
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= 128 && c != kNoBreakSpace);
}

bool isNameChar(char16_t c) noexcept
{
  return isNameStart(c) || isDigit(c);
}

// Equal texts, compared here rather than in Qt: the texts the tokenizer compares are short
// and mostly differ in length.
bool sameText(QStringView view, const QString& text) noexcept
{
  if (view.size() != text.size())
    return false;
  const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
  for (qsizetype i = 0; i < view.size(); ++i)
    if (view.utf16()[i] != data[i])
      return false;
  return true;
}

// The multiplier of the hash that picks a text's entry among the recent texts.
constexpr size_t kTextHashMultiplier = 31;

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

} // namespace

QString FormatErrorText(const QString& format, std::initializer_list<TErrorArg> args)
{
  QString text;
  text.reserve(format.size() + 16);
  auto next = args.begin();
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == u'%' && i + 1 < format.size()) {
      const QChar directive = format[i + 1];
      if (directive == u'%') {
        text += u'%';
        ++i;
        continue;
      }
      if ((directive == u's' || directive == u'd') && next != args.end()) {
        text += next->text();
        ++next;
        ++i;
        continue;
      }
    }
    text += c;
  }
  return text;
}

TScriptTokenizer::TScriptTokenizer(const QString& text, TObject* parser) : fText(text), fParser(parser)
{
  fData = reinterpret_cast<const char16_t*>(fText.constData());
  const qsizetype nul = fText.indexOf(QChar(u'\0'));
  const qsizetype end = nul < 0 ? fText.size() : nul;
  fEnd = qint32(qMin<qsizetype>(end, kMaxTextLength));
  if (fEnd > 0 && fData[0] == kByteOrderMark)
    fPos = 1;
  if (fEnd >= kSharedTextsMinLength)
    fSharedTexts = std::make_unique<std::array<TSharedTexts, kSharedTextEntries>>();
}

void TScriptTokenizer::RestorePos(qint32 position) noexcept
{
  if (fStopped)
    return;
  fPos = qBound(0, position, fEnd);
  if (fPos < fEnd)
    Empty = false;
}

void TScriptTokenizer::Stop() noexcept
{
  fStopped = true;
  fPos = fEnd;
  Empty = true;
}

bool TScriptTokenizer::NextNonSpace()
{
  bool read;
  do
    read = NextToken();
  while (read && (Token.TokenType == ttComment || Token.TokenType == ttSpace));
  return read;
}

// ---------------------------------------------------------------------------------------
// Scopes

TReservedType TScriptTokenizer::GetScope(qint32 levelsUp) const noexcept
{
  const qint64 index = qint64(fScopeStack.size()) - 1 + levelsUp;
  if (index < 0 || index >= qint64(fScopeStack.size()))
    return rtUnit;
  return fScopeStack[size_t(index)];
}

void TScriptTokenizer::PushScope(TReservedType value)
{
  fScopeStack.push_back(value);
  fScope = value;
  if (value == rtBracket)
    ++fBracketScopes;
}

void TScriptTokenizer::PopScope() noexcept
{
  if (fScopeStack.empty())
    return;
  if (fScopeStack.back() == rtBracket)
    --fBracketScopes;
  fScopeStack.pop_back();
  fScope = fScopeStack.empty() ? rtUnit : fScopeStack.back();
}

// ")" and "]": the scopes opened inside the bracket end with it.
void TScriptTokenizer::closeBracket() noexcept
{
  if (fBracketScopes == 0)
    return;
  while (fScope != rtBracket)
    PopScope();
  PopScope();
}

// ---------------------------------------------------------------------------------------
// Errors

void TScriptTokenizer::RaiseError(const QString& format, std::initializer_list<TErrorArg> args, qint32 sourcePos)
{
  QString text = FormatErrorText(format, args);
  text += QStringLiteral(" at line %1").arg(qint64(Line) + 1);
  if (ScriptUnit && ScriptUnit->ScriptUnitName() != u"Program")
    text += u" unit " + ScriptUnit->ScriptUnitName();
  if (OnError && OnError(*this, text))
    return;
  EHtScriptException error(text);
  error.Sender = fParser;
  error.SourcePos = sourcePos == -1 ? Position() : sourcePos;
  error.Line = Line + 1;
  error.ScriptUnit = ScriptUnit;
  if (ScriptUnit)
    error.LastLineText = ScriptUnit->GetLine(Line);
  throw error;
}

void TScriptTokenizer::RaiseErrorMsg(const QString& message)
{
  QString escaped = message;
  escaped.replace(u'%', QStringLiteral("%%"));
  RaiseError(escaped);
}

void TScriptTokenizer::RaiseErrorAtToken(const QString& format)
{
  RaiseError(format, {Token.OriginalName});
}

// ---------------------------------------------------------------------------------------
// Tokens

bool TScriptTokenizer::NextToken()
{
  // 1. The end of the text.
  if (fPos >= fEnd) {
    Empty = true;
    return false;
  }
  const qint32 frameStart = Token.StartPos;
  const qint32 frameEnd = Token.EndPos;
  const qint32 frameLine = Token.Line;
  const TReservedType frameReserved = Token.ReservedType;
  // 2. The last token, blanks skipped. Its texts are exchanged rather than copied: every
  // reader sets both texts of the new token anyway.
  fTextsStale = Token.TokenType != ttSpace;
  if (fTextsStale) {
    LastToken.Name.swap(Token.Name);
    LastToken.OriginalName.swap(Token.OriginalName);
    LastToken.TokenType = Token.TokenType;
    LastToken.StartPos = Token.StartPos;
    LastToken.EndPos = Token.EndPos;
    LastToken.Line = Token.Line;
    LastToken.ReservedType = Token.ReservedType;
    LastToken.AsNumber = Token.AsNumber;
    LastToken.AsInt64 = Token.AsInt64;
  }
  // Every reader sets the type, texts and values of the token; an unexpected symbol (in
  // tolerant mode) is skipped and reading starts over, and when only skipped symbols were
  // left the current token stays as it was.
  for (;;) {
    // 3. The frame of the new token.
    Token.StartPos = fPos + 1;
    Token.EndPos = fPos + 1;
    Token.Line = Line;
    Token.ReservedType = rtNone;
    // 4. The token itself.
    if (readToken())
      break;
    if (fPos >= fEnd) {
      Token.StartPos = frameStart;
      Token.EndPos = frameEnd;
      Token.Line = frameLine;
      Token.ReservedType = frameReserved;
      Empty = true;
      return false;
    }
  }
  // 5. Its last character.
  Token.EndPos = fPos;
  // 6. The last significant token.
  if (Token.TokenType != ttComment && Token.TokenType != ttSpace) {
    LastTokenType = Token.TokenType;
    LastReservedType = Token.ReservedType;
  }
  return true;
}

// The tokenizer's own errors: the token's range so far goes with them (an error handler
// records it), at least the character in question.
void TScriptTokenizer::raiseLexicalError(const QString& format, std::initializer_list<TErrorArg> args)
{
  // A reader that fails before setting the texts leaves the token's own texts, as they were
  // before the read began.
  if (fTextsStale) {
    Token.Name = LastToken.Name;
    Token.OriginalName = LastToken.OriginalName;
    fTextsStale = false;
  }
  Token.EndPos = qMax(fPos, Token.StartPos);
  RaiseError(format, args);
}

// The texts of the symbols, shared: a token's Name then costs no allocation.
QString TScriptTokenizer::symbolText(qint32 length) const
{
  const char16_t c = fData[fPos];
  if (length == 1)
    switch (c) {
    case u';': return QStringLiteral(";");
    case u',': return QStringLiteral(",");
    case u'(': return QStringLiteral("(");
    case u')': return QStringLiteral(")");
    case u'[': return QStringLiteral("[");
    case u']': return QStringLiteral("]");
    case u'.': return QStringLiteral(".");
    case u':': return QStringLiteral(":");
    case u'@': return QStringLiteral("@");
    case u'^': return QStringLiteral("^");
    case u'+': return QStringLiteral("+");
    case u'-': return QStringLiteral("-");
    case u'*': return QStringLiteral("*");
    case u'/': return QStringLiteral("/");
    case u'&': return QStringLiteral("&");
    case u'<': return QStringLiteral("<");
    case u'=': return QStringLiteral("=");
    case u'>': return QStringLiteral(">");
    default: break;
    }
  if (length == 2)
    switch (c << 16 | fData[fPos + 1]) {
    case u':' << 16 | u'=': return QStringLiteral(":=");
    case u'+' << 16 | u'=': return QStringLiteral("+=");
    case u'-' << 16 | u'=': return QStringLiteral("-=");
    case u'*' << 16 | u'=': return QStringLiteral("*=");
    case u'.' << 16 | u'.': return QStringLiteral("..");
    case u'<' << 16 | u'=': return QStringLiteral("<=");
    case u'<' << 16 | u'>': return QStringLiteral("<>");
    case u'=' << 16 | u'=': return QStringLiteral("==");
    case u'=' << 16 | u'>': return QStringLiteral("=>");
    case u'>' << 16 | u'=': return QStringLiteral(">=");
    case u'>' << 16 | u'>': return QStringLiteral(">>");
    default: break;
    }
  return slice(fPos, fPos + length);
}

void TScriptTokenizer::setSymbol(TScriptTokenType type, qint32 length)
{
  Token.TokenType = type;
  Token.Name = symbolText(length);
  Token.OriginalName = Token.Name;
  fPos += length;
}

bool TScriptTokenizer::readToken()
{
  const char16_t c = fData[fPos];
  const char16_t next = charAt(fPos + 1);
  if (startsBlank(c)) {
    readSpace();
    return true;
  }
  if (isNameStart(c)) {
    readName(false);
    return true;
  }
  if (isDigit(c)) {
    readNumber(false, fPos);
    return true;
  }
  switch (c) {
  case u'#': return readCharCodes();
  case u'$':
    if (next == u'(' && charAt(fPos + 2) != u'*') {
      setSymbol(ttFunc, 1);
      Token.Name = QStringLiteral("jquery");
      return true;
    }
    readRadixNumber(16);
    return true;
  case u'%': readRadixNumber(2); return true;
  case u'&':
    if (isNameChar(next)) {
      ++fPos;
      readName(true);
    } else {
      setSymbol(ttOperation, 1);
    }
    return true;
  case u'\'': readString(); return true;
  case u'(':
    if (next == u'*') {
      readParenComment();
      return true;
    }
    setSymbol(ttBracket, 1);
    PushScope(rtBracket);
    return true;
  case u')':
    setSymbol(ttCloseBr, 1);
    closeBracket();
    return true;
  case u'*':
  case u'+':
  case u'-':
    if (next == u'=') {
      setSymbol(ttAssign, 2);
      Token.Name = QString(QChar(c));
      return true;
    }
    if (c != u'*' && (isDigit(next) || (next == u'.' && isDigit(charAt(fPos + 2))))) {
      switch (LastTokenType) {
      case ttParamdiv:
      case ttAssign:
      case ttOperation:
      case ttBool:
      case ttBoolOp:
      case ttBracket:
      case ttSquare: {
        const qint32 start = fPos++;
        readNumber(c == u'-', start);
        return true;
      }
      default: break;
      }
    }
    setSymbol(ttOperation, 1);
    return true;
  case u',': setSymbol(ttParamdiv, 1); return true;
  case u'.':
    if (isDigit(next))
      readNumber(false, fPos);
    else if (next == u'.')
      setSymbol(ttRange, 2);
    else
      setSymbol(ttMethod, 1);
    return true;
  case u'/':
    if (next == u'/')
      readLineComment();
    else
      setSymbol(ttOperation, 1);
    return true;
  case u':':
    if (next == u'=') {
      setSymbol(ttAssign, 2);
      Token.Name.clear();
    } else {
      setSymbol(ttTypePref, 1);
    }
    return true;
  case u';':
    setSymbol(ttDelimiter, 1);
    applyDelimiterScope();
    return true;
  case u'<':
  case u'=':
  case u'>': readComparison(); return true;
  case u'@': setSymbol(ttAddress, 1); return true;
  case u'[':
    setSymbol(ttSquare, 1);
    PushScope(rtBracket);
    return true;
  case u']':
    setSymbol(ttCloseSquare, 1);
    closeBracket();
    return true;
  case u'^': setSymbol(ttRef, 1); return true;
  case u'{': readBraceComment(); return true;
  default: break;
  }
  // Any other character below 128.
  raiseLexicalError(QStringLiteral("Unexpected symbol %s"), {QChar(c)});
  ++fPos;
  return false;
}

void TScriptTokenizer::countLines(qint32 from, qint32 to) noexcept
{
  for (qint32 i = from; i < to; ++i)
    if (fData[i] == u'\n')
      ++Line;
}

// Blanks: CR LF counts one line, a lone CR or LF one line.
void TScriptTokenizer::readSpace()
{
  const qint32 start = fPos;
  while (fPos < fEnd && isBlank(fData[fPos])) {
    const char16_t c = fData[fPos++];
    if (c == u'\n')
      ++Line;
    else if (c == u'\r') {
      ++Line;
      if (charAt(fPos) == u'\n')
        ++fPos;
    }
  }
  Token.TokenType = ttSpace;
  Token.Name = spaceText(start);
  Token.OriginalName = Token.Name;
}

// Runs of blanks repeat (one blank, a line break and an indentation): the last few texts
// are kept and shared.
QString TScriptTokenizer::spaceText(qint32 start)
{
  const QStringView run(fData + start, fPos - start);
  if (run.size() == 1 && run[0] == u' ')
    return QStringLiteral(" ");
  for (const QString& known : fSpaceTexts)
    if (sameText(run, known))
      return known;
  QString text = run.toString();
  fSpaceTexts[fNextSpaceText] = text;
  fNextSpaceText = (fNextSpaceText + 1) % fSpaceTexts.size();
  return text;
}

// The entry of the name from start to fPos among the recent names. The hash picks a pair of
// entries; a text found in neither takes the first, whose text moves to the second, so the
// pair keeps the two texts used last.
const TScriptTokenizer::TSharedTexts& TScriptTokenizer::sharedTexts(qint32 start, size_t hash)
{
  // The top bits of the hash multiplied by the golden ratio: they depend on every character.
  static_assert(std::has_single_bit(kSharedTextEntries));
  constexpr int kShift = 64 - std::countr_zero(kSharedTextEntries);
  std::array<TSharedTexts, kSharedTextEntries>& table = *fSharedTexts;
  const size_t first = size_t((quint64(hash) * 0x9E3779B97F4A7C15ULL) >> kShift) & ~size_t(1);
  const QStringView text(fData + start, fPos - start);
  if (sameText(text, table[first].written))
    return table[first];
  if (sameText(text, table[first + 1].written))
    return table[first + 1];
  table[first + 1] = std::move(table[first]);
  TSharedTexts& made = table[first];
  made.written = slice(start, fPos);
  made.folded = foldCase(made.written);
  return made;
}

// A name: case-folded in Name, as written in OriginalName. Escaped names ("&" already
// read) and names after "." are never reserved; a name in a uses clause or right after a
// routine word takes the ".name" parts that follow; a name directly followed by "(" is a
// call.
void TScriptTokenizer::readName(bool escaped)
{
  const qint32 start = fPos;
  size_t hash = 0;
  while (fPos < fEnd && isNameChar(fData[fPos]))
    hash = hash * kTextHashMultiplier + fData[fPos++];
  if (fSharedTexts) {
    const TSharedTexts& texts = sharedTexts(start, hash);
    Token.OriginalName = texts.written;
    Token.Name = texts.folded;
  } else {
    Token.OriginalName = slice(start, fPos);
    Token.Name = foldCase(Token.OriginalName);
  }
  Token.TokenType = ttVar;
  if (!escaped && LastTokenType != ttMethod)
    if (const TReservedRec* word = FindReservedWord(Token.Name)) {
      Token.TokenType = word->TT;
      Token.ReservedType = word->RT;
      if (word->TT == ttReserved)
        applyReservedScope(word->RT);
      return;
    }
  const bool dotted = fScope == rtUses || LastReservedType == rtFunc || LastReservedType == rtProc
                      || LastReservedType == rtConstructor || LastReservedType == rtDestructor;
  if (dotted)
    while (charAt(fPos) == u'.' && isNameStart(charAt(fPos + 1))) {
      const qint32 partStart = ++fPos;
      while (fPos < fEnd && isNameChar(fData[fPos]))
        ++fPos;
      const QString part = slice(partStart, fPos);
      Token.OriginalName += u'.' + part;
      Token.Name += u'.' + foldCase(part);
    }
  if (charAt(fPos) == u'(' && charAt(fPos + 1) != u'*')
    Token.TokenType = ttFunc;
}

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
  Token.Name = slice(start, fPos);
  Token.OriginalName = Token.Name;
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

// Comments end at their closing mark or, left open, at the end of the text (no error).
void TScriptTokenizer::readBraceComment()
{
  const qint32 start = fPos++;
  while (fPos < fEnd && fData[fPos] != u'}')
    ++fPos;
  countLines(start, fPos);
  if (fPos < fEnd)
    ++fPos;
  Token.TokenType = ttComment;
  Token.Name = slice(start, fPos);
  Token.OriginalName = Token.Name;
}

// "(*" to "*)"; the "*" of the opening pair may close it too, so "(*)" is a comment.
void TScriptTokenizer::readParenComment()
{
  const qint32 start = fPos;
  fPos += 1;
  while (fPos < fEnd && !(fData[fPos] == u'*' && charAt(fPos + 1) == u')'))
    ++fPos;
  countLines(start, fPos);
  fPos = qMin(fPos + 2, fEnd);
  Token.TokenType = ttComment;
  Token.Name = slice(start, fPos);
  Token.OriginalName = Token.Name;
}

// "//" to the end of the line; the line break stays unread.
void TScriptTokenizer::readLineComment()
{
  const qint32 start = fPos;
  while (fPos < fEnd && fData[fPos] != u'\r' && fData[fPos] != u'\n')
    ++fPos;
  Token.TokenType = ttComment;
  Token.Name = slice(start, fPos);
  Token.OriginalName = Token.Name;
}

// "<", "=", ">": a generic bracket in a generic context (consuming nothing: the next call
// reads the same character in the new scope), else a comparison of one character or of
// two ("<=", "<>", "==", "=>", ">=", ">>").
void TScriptTokenizer::readComparison()
{
  const char16_t c = fData[fPos];
  if (c == u'<' && (fScope == rtType || (fScope == rtBracket && GetScope(-1) == rtClass))) {
    Token.TokenType = ttGenericLeft;
    Token.Name = QStringLiteral("<");
    Token.OriginalName = Token.Name;
    PushScope(rtGeneric);
    return;
  }
  if (c == u'>' && fScope == rtGeneric) {
    Token.TokenType = ttGenericRight;
    Token.Name = QStringLiteral(">");
    Token.OriginalName = Token.Name;
    PopScope();
    return;
  }
  const char16_t next = charAt(fPos + 1);
  setSymbol(ttBool, next == u'=' || next == u'>' ? 2 : 1);
}

// ---------------------------------------------------------------------------------------
// Scope rules. The stack only records structure; no error comes from it. LastTokenType and
// LastReservedType still describe the token before the current one here.

void TScriptTokenizer::applyReservedScope(TReservedType reserved)
{
  const auto popDeclarationSection = [this] {
    if (fScope == rtConst || fScope == rtVar || fScope == rtType)
      PopScope();
  };
  switch (reserved) {
  case rtClass:
  case rtObject:
  case rtRecord:
    if ((LastTokenType == ttBool || LastReservedType == rtPacked) && fScope != reserved)
      PushScope(reserved);
    break;
  case rtBegin:
  case rtExcept:
  case rtFinally: PushScope(reserved); break;
  case rtCase:
    if (fScope != rtRecord)
      PushScope(reserved);
    break;
  case rtConst:
  case rtVar:
    if (fScope == rtBracket)
      break; // parameter modifiers
    popDeclarationSection();
    PushScope(reserved);
    break;
  case rtEnd: PopScope(); break;
  case rtFunc:
  case rtProc:
  case rtConstructor:
  case rtDestructor:
    if (LastTokenType != ttBool && LastReservedType != rtTo)
      popDeclarationSection();
    PushScope(rtProc);
    break;
  case rtOf:
    if (LastReservedType == rtClass)
      PopScope();
    break;
  case rtUses: PushScope(reserved); break;
  case rtInterface:
    if (fScopeStack.empty() && ParseBlock == THtTokenizerParseBlock::tpbMain)
      ParseBlock = THtTokenizerParseBlock::tpbInterface;
    else if (LastTokenType == ttBool && fScope != rtInterface)
      PushScope(reserved);
    break;
  case rtImplementation: ParseBlock = THtTokenizerParseBlock::tpbImplementation; break;
  case rtType:
    popDeclarationSection();
    PushScope(reserved);
    break;
  default: break;
  }
}

void TScriptTokenizer::applyDelimiterScope() noexcept
{
  if (ParseBlock == THtTokenizerParseBlock::tpbInterface && fScope == rtProc) {
    PopScope();
    return;
  }
  switch (fScope) {
  case rtClass:
  case rtObject:
  case rtProc:
  case rtInterface: {
    bool ends = LastTokenType == ttCloseBr;
    switch (LastReservedType) {
    case rtClass:
    case rtObject:
    case rtFunc:
    case rtProc:
    case rtInterface:
    case rtConstructor:
    case rtDestructor: ends = true; break;
    default: break;
    }
    if (!ends && fScope == rtProc) {
      const TReservedType below = GetScope(-1);
      ends = below == rtClass || below == rtObject || below == rtInterface || below == rtRecord;
    }
    if (ends)
      PopScope();
    break;
  }
  case rtUses: PopScope(); break;
  default: break;
  }
}
