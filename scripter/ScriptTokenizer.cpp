// The tokenizer: one token per call and the parsers' error routine.
//
// Reading guide: NextToken frames every token (positions, last token, last significant
// type); readToken dispatches on the first character to the readers below it. Literals are
// read in ScriptTokenizerLiterals.cpp, the scope stack and its rules live in
// ScriptTokenizerScope.cpp.
#include "scripter/ScriptTokenizer.h"
#include "scripter/ScriptTokenizer_p.h"

#include "core/ScriptException.h"
#include "core/StrUtils.h"
#include "scripter/ReservedWords.h"
#include "scripter/ScriptUnit.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using enum TScriptTokenType;
using enum TReservedType;
using namespace tokenizer_chars;

namespace {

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

// Texts over characters of static storage: a copy or a release of one counts no references
// (the texts a token makes or shares do, with an atomic operation each), and they live as
// long as the program, so a parser may keep them as it keeps any token text.
QString staticText(const char16_t* data, qsizetype size)
{
  return QString::fromRawData(reinterpret_cast<const QChar*>(data), size);
}

// The reserved words' texts, over the table's own characters.
const QString& reservedText(const TReservedRec& word)
{
  static const std::array<QString, kReservedWordCount> texts = [] {
    std::array<QString, kReservedWordCount> made;
    const auto words = ReservedWords();
    for (size_t i = 0; i < made.size(); ++i)
      made[i] = staticText(words[i].Name.data(), qsizetype(words[i].Name.size()));
    return made;
  }();
  return texts[size_t(&word - ReservedWords().data())];
}

// Blank runs of the usual shapes, as static texts: up to kStaticIndent spaces, alone or after
// one line break (CR LF or LF). Each is a part of kBreakIndent.
constexpr qsizetype kStaticIndent = 32;
constexpr char16_t kBreakIndent[] = u"\r\n                                ";
static_assert(std::size(kBreakIndent) == 2 + kStaticIndent + 1);

// The static text of run when it has one of those shapes; nullptr otherwise.
const QString* staticBlankRun(QStringView run)
{
  // Row 0: spaces alone; row 1: LF and spaces; row 2: CR LF and spaces. Column: the spaces.
  static const std::array<std::array<QString, kStaticIndent + 1>, 3> texts = [] {
    std::array<std::array<QString, kStaticIndent + 1>, 3> made;
    for (qsizetype row = 0; row < 3; ++row)
      for (qsizetype spaces = 0; spaces <= kStaticIndent; ++spaces)
        made[size_t(row)][size_t(spaces)] = staticText(kBreakIndent + 2 - row, row + spaces);
    return made;
  }();
  qsizetype row = 0;
  if (run[0] == u'\n')
    row = 1;
  else if (run[0] == u'\r' && run.size() >= 2 && run[1] == u'\n')
    row = 2;
  const qsizetype spaces = run.size() - row;
  if (spaces > kStaticIndent)
    return nullptr;
  for (qsizetype i = row; i < run.size(); ++i)
    if (run[i] != u' ')
      return nullptr;
  return &texts[size_t(row)][size_t(spaces)];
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
  for (;;) {
    skipBlanks();
    if (!NextToken())
      return false;
    if (Token.TokenType != ttComment && Token.TokenType != ttSpace)
      return true;
  }
}

// A run of blanks that a token surely follows is passed over without a token of its own:
// NextNonSpace would drop that token at once, and every trace of it the tokenizer keeps
// (LastToken, the last significant type) comes out the same. Where the run ends the text,
// or what follows could be an unexpected symbol, the run is read as a token, so that the
// token left standing at the end and the frame of a skipped symbol stay those of the run.
// Inlined into NextNonSpace, its one caller.
[[gnu::always_inline]] inline void TScriptTokenizer::skipBlanks() noexcept
{
  if (fPos >= fEnd || !startsBlank(fData[fPos]))
    return;
  qint32 lines = 0;
  const qint32 end = blankRunEnd(fPos, lines);
  if (end >= fEnd || !surelyStartsToken(fData[end]))
    return;
  fPos = end;
  Line += lines;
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

// The texts of the symbols, shared: a token's Name then costs no allocation. Inlined into
// setSymbol, its one caller.
[[gnu::always_inline]] inline QString TScriptTokenizer::symbolText(qint32 length) const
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
  copyText(Token.OriginalName, Token.Name);
  fPos += length;
}

// Inlined into NextToken, its one caller, which it runs for every token.
[[gnu::always_inline]] inline bool TScriptTokenizer::readToken()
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

// The end of the run of blanks from pos, adding its line breaks to lines: CR LF counts one
// line, and so does LF CR (the generated room and game programs break their lines so), a lone
// CR or LF one line. Inlined into its two callers: every blank run passes here.
[[gnu::always_inline]] inline qint32 TScriptTokenizer::blankRunEnd(qint32 pos, qint32& lines) const noexcept
{
  while (pos < fEnd) {
    const char16_t c = fData[pos];
    // Spaces first: most blanks are the spaces of an indentation or between tokens.
    if (c == u' ') {
      ++pos;
      continue;
    }
    if (!isBlank(c))
      break;
    ++pos;
    if (c == u'\n' || c == u'\r') {
      ++lines;
      if (charAt(pos) == (c == u'\n' ? u'\r' : u'\n'))
        ++pos;
    }
  }
  return pos;
}

void TScriptTokenizer::readSpace()
{
  const qint32 start = fPos;
  fPos = blankRunEnd(fPos, Line);
  Token.TokenType = ttSpace;
  Token.Name = spaceText(start);
  Token.OriginalName = Token.Name;
}

// Runs of blanks repeat (one blank, a line break and an indentation): the last few texts
// are kept and shared, static ones for the usual shapes (staticBlankRun).
QString TScriptTokenizer::spaceText(qint32 start)
{
  const QStringView run(fData + start, fPos - start);
  if (run.size() == 1 && run[0] == u' ')
    return QStringLiteral(" ");
  for (const QString& known : fSpaceTexts)
    if (sameText(run, known))
      return known;
  const QString* fixed = staticBlankRun(run);
  QString text = fixed ? *fixed : run.toString();
  fSpaceTexts[fNextSpaceText] = text;
  fNextSpaceText = (fNextSpaceText + 1) % fSpaceTexts.size();
  return text;
}

// The entry of the name from start to fPos among the recent names. The hash picks a pair of
// entries; a text found in neither takes the first, whose text moves to the second, so the
// pair keeps the two texts used last. Inlined into readName, its one caller.
[[gnu::always_inline]] inline const TScriptTokenizer::TSharedTexts& TScriptTokenizer::sharedTexts(qint32 start,
                                                                                                  size_t hash)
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
  made.reserved = FindReservedWord(made.folded);
  made.writtenFolded = made.written == made.folded;
  return made;
}

// A reserved word's texts: its static text as Name, and as OriginalName when it is written
// as folded. Inlined into readName, its one caller.
[[gnu::always_inline]] inline void
TScriptTokenizer::setReservedTexts(const TReservedRec& word, bool writtenFolded, const QString& written)
{
  copyText(Token.Name, reservedText(word));
  copyText(Token.OriginalName, writtenFolded ? Token.Name : written);
}

// A name: case-folded in Name, as written in OriginalName. Escaped names ("&" already
// read) and names after "." are never reserved; a name in a uses clause or right after a
// routine word takes the ".name" parts that follow; a name directly followed by "(" is a
// call. Inlined into the token reader: most tokens are names.
[[gnu::always_inline]] inline void TScriptTokenizer::readName(bool escaped)
{
  const qint32 start = fPos;
  size_t hash = 0;
  while (fPos < fEnd && isNameChar(fData[fPos]))
    hash = hash * kTextHashMultiplier + fData[fPos++];
  const bool mayBeReserved = !escaped && LastTokenType != ttMethod;
  const TReservedRec* word = nullptr;
  if (fSharedTexts) {
    // The entry knows its reserved word: a repeated name is not looked up again.
    const TSharedTexts& texts = sharedTexts(start, hash);
    word = mayBeReserved ? texts.reserved : nullptr;
    if (word) {
      setReservedTexts(*word, texts.writtenFolded, texts.written);
    } else {
      copyText(Token.OriginalName, texts.written);
      copyText(Token.Name, texts.folded);
    }
  } else {
    Token.OriginalName = slice(start, fPos);
    Token.Name = foldCase(Token.OriginalName);
    if (mayBeReserved)
      word = FindReservedWord(Token.Name);
  }
  Token.TokenType = ttVar;
  if (word) {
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
