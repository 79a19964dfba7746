// TScriptTokenizer, the lexer of the script language: reads one token per call from the
// UTF-16 text of a program, a unit or a declaration, counts lines, classifies names against
// the reserved words, keeps a stack of syntactic scopes, and is the one error routine of
// every parser of the interpreter (RaiseError).
//
// Deviations from the plain reading of the rules, each for soundness:
// - Every token sets OriginalName to its text as written (names without their escaping
//   "&"), so messages about the current token never name an earlier one.
// - A name ends at U+00A0, which is a blank everywhere else.
// - "+" or "-" starts a signed number only before a digit, or before "." and a digit.
// - An exponent needs a digit after "e" (and after its sign); "1e" is a number and a name.
// - A character code needs a digit: "#" alone, or "#$" without a hexadecimal digit, is an
//   unexpected symbol.
// - A name followed by "(*" is no call: the "(" opens a comment. The same holds for "$(*".
// - ")" and "]" with no open bracket on the scope stack leave the stack as it is.
// - RestorePos clears Empty when the restored position lies before the end, unless the
//   reading was stopped (Stop).
#pragma once

#include "core/Object.h"

#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class THtScriptUnit;
struct TReservedRec;

// Token types, in their fixed order.
enum class TScriptTokenType : quint8 {
  ttReserved,     // a reserved word of kind reserved
  ttDelimiter,    // ";"
  ttParamdiv,     // ","
  ttAssign,       // ":=" (Name empty), "+=", "-=", "*=" (Name "+", "-", "*")
  ttOperation,    // "+", "-", "*", "/", "&", div, mod, shl, shr, xor, is, in
  ttRange,        // ".."
  ttBool,         // "<", "=", ">", "<=", "<>", "==", "=>", ">=", ">>"
  ttBoolOp,       // and, or, not
  ttVar,          // a name
  ttStr,          // a string literal or a run of character codes
  ttNum,          // a floating number (AsNumber)
  ttInt,          // an integer (AsInt64)
  ttBracket,      // "("
  ttCloseBr,      // ")"
  ttSquare,       // "["
  ttCloseSquare,  // "]"
  ttFunc,         // a name directly followed by "("; also "$(" (Name "jquery")
  ttRef,          // "^"
  ttAddress,      // "@"
  ttBoolValue,    // true, false
  ttVarType,      // a type word
  ttTypePref,     // ":"
  ttMethod,       // "."
  ttComment,      // a comment, Name its whole text with delimiters
  ttSpace,        // a run of blanks
  ttGenericLeft,  // "<" opening a generic argument list (consumes nothing)
  ttGenericRight, // ">" closing it (consumes nothing)
};

// What a reserved word means to the parsers, and the scopes of the scope stack, in their
// fixed order. rtBracket and rtGeneric are scope markers no word carries; rtUnit doubles as
// the scope of an empty stack; no word carries rtArray.
enum class TReservedType : quint8 {
  rtNone,
  rtAbstract,
  rtArray,
  rtClass,
  rtObject,
  rtBegin,
  rtBreak,
  rtCase,
  rtConst,
  rtContinue,
  rtEnd,
  rtExcept,
  rtVar,
  rtExit,
  rtElse,
  rtFor,
  rtFinally,
  rtFunc,
  rtIf,
  rtThen,
  rtTry,
  rtRaise,
  rtProc,
  rtWhile,
  rtTo,
  rtDownto,
  rtDo,
  rtRepeat,
  rtUntil,
  rtOf,
  rtOn,
  rtProgram,
  rtUnit,
  rtUses,
  rtInterface,
  rtImplementation,
  rtInitialization,
  rtExternal,
  rtConstructor,
  rtDestructor,
  rtOverload,
  rtOverride,
  rtPrivate,
  rtProtected,
  rtPublic,
  rtPublished,
  rtVirtual,
  rtStatic,
  rtRecord,
  rtType,
  rtProperty,
  rtParallel,
  rtPacked,
  rtBracket,
  rtGeneric,
};

// The part of a program or unit the parser is in.
enum class THtTokenizerParseBlock : quint8 {
  tpbMain,
  tpbInterface,
  tpbImplementation,
  tpbInitialization,
  tpbFinalization,
};

// One token. Positions are 1-based character indexes into the text; lines count from 0.
struct TScriptToken {
  TScriptTokenType TokenType = TScriptTokenType::ttReserved;
  QString Name;         // names and dotted names case-folded; strings their value
  QString OriginalName; // the token as written
  qint32 StartPos = 0;  // first character
  qint32 EndPos = 0;    // last character consumed (StartPos - 1 for the generic brackets)
  qint32 Line = 0;      // line of the first character
  TReservedType ReservedType = TReservedType::rtNone;
  double AsNumber = 0; // ttNum, and ttInt as a double
  qint64 AsInt64 = 0;  // ttInt
};

class TScriptTokenizer;

// The engine's handler of parse errors: true drops the error and parsing goes on (tolerant
// mode), false lets it raise.
using THtScriptErrorEvent = std::function<bool(TScriptTokenizer& sender, const QString& message)>;

// One argument of an error text: inserted as text for "%s", as a decimal number for "%d".
class TErrorArg {
public:
  TErrorArg(const QString& text) : fText(text) {}
  TErrorArg(const char16_t* text) : fText(QString::fromUtf16(text)) {}
  TErrorArg(QChar c) : fText(c) {}
  TErrorArg(qint32 number) : fText(QString::number(number)) {}
  TErrorArg(qint64 number) : fText(QString::number(number)) {}
  TErrorArg(quint64 number) : fText(QString::number(number)) {}
  const QString& text() const noexcept { return fText; }

private:
  QString fText;
};

// The error text of format with args: each "%s" or "%d" takes the next argument, "%%" is one
// "%"; any other "%" sequence, or one left without an argument, stays as written.
QString FormatErrorText(const QString& format, std::initializer_list<TErrorArg> args);

class TScriptTokenizer {
public:
  // Texts are read up to this many characters, so that 1-based positions fit the 32-bit
  // fields of tokens and exceptions; a longer text reads as if it ended there.
  static constexpr qint32 kMaxTextLength = 0x7FFFFFFE;

  // A reader over text (a leading U+FEFF is skipped; the first NUL character ends the text),
  // reporting errors for parser (the engine, nullptr when none), in scope rtUnit, line 0,
  // block tpbMain. No token is read yet.
  explicit TScriptTokenizer(const QString& text, TObject* parser = nullptr);
  TScriptTokenizer(const TScriptTokenizer&) = delete;
  TScriptTokenizer& operator=(const TScriptTokenizer&) = delete;

  // Reads one token into Token; false, with Empty set, at the end of the text (Token then
  // keeps the last token read).
  bool NextToken();
  // Reads tokens until one is neither comment nor blank; the last NextToken result.
  bool NextNonSpace();

  // The reading position alone (not the line, token or scopes), to read ahead and return.
  qint32 SavePos() const noexcept { return fPos; }
  void RestorePos(qint32 position) noexcept;
  // Ends the reading for good: the tokenizer stands at the end of the text, Empty, and no
  // RestorePos reads again. Tolerant parsing stops this way when it cannot go on (the
  // nesting bound), since its errors do not unwind the parsers.
  void Stop() noexcept;
  bool Stopped() const noexcept { return fStopped; }

  // The 1-based index of the next character to read (1 for an empty text).
  qint32 Position() const noexcept { return fPos + 1; }
  // The next character to read, NUL at the end.
  QChar PeekChar() const noexcept { return QChar(charAt(fPos)); }
  const QString& Text() const noexcept { return fText; }
  TObject* Parser() const noexcept { return fParser; }

  // Scopes. GetScope(0) is the innermost, GetScope(-1) the one below it; rtUnit past
  // either end of the stack.
  TReservedType Scope() const noexcept { return fScope; }
  TReservedType GetScope(qint32 levelsUp) const noexcept;
  void PushScope(TReservedType value);
  void PopScope() noexcept;
  const std::vector<TReservedType>& ScopeStack() const noexcept { return fScopeStack; }

  // The one error routine of the parsers: formats the text (FormatErrorText), appends
  // " at line %d" with Line + 1 and, when ScriptUnit is set and not named exactly
  // "Program", " unit " and its name. When OnError returns true the error is dropped and
  // the call returns; otherwise it raises EHtScriptException with Sender the engine,
  // SourcePos sourcePos (-1: Position()), Line the line counted from 1, ScriptUnit the unit
  // and LastLineText the unit's text of that line.
  void RaiseError(const QString& format, std::initializer_list<TErrorArg> args = {}, qint32 sourcePos = -1);
  // RaiseError with a finished text (no "%" is interpreted).
  void RaiseErrorMsg(const QString& message);
  // RaiseError with the current token as written as the one argument.
  void RaiseErrorAtToken(const QString& format);

  THtScriptErrorEvent OnError;

  TScriptToken Token;
  TScriptToken LastToken; // the token before Token, blanks skipped, comments kept
  bool Empty = false;     // a read found the end of the text
  qint32 Line = 0;        // current line, from 0
  THtTokenizerParseBlock ParseBlock = THtTokenizerParseBlock::tpbMain;
  bool IsTemp = false;                 // the tokenizer of a unit read through "uses"
  THtScriptUnit* ScriptUnit = nullptr; // not owned
  // Type and reserved type of the last token that was neither comment nor blank.
  TScriptTokenType LastTokenType = TScriptTokenType::ttReserved;
  TReservedType LastReservedType = TReservedType::rtNone;

private:
  char16_t charAt(qint32 index) const noexcept { return index < fEnd ? fData[index] : u'\0'; }
  QString slice(qint32 from, qint32 to) const
  {
    return QString(reinterpret_cast<const QChar*>(fData + from), to - from);
  }

  // Each reads one token starting at fPos; false when nothing was produced (an unexpected
  // symbol was reported and skipped).
  bool readToken();
  void readSpace();
  qint32 blankRunEnd(qint32 pos, qint32& lines) const noexcept;
  void skipBlanks() noexcept;
  void readName(bool escaped);
  void readNumber(bool negative, qint32 start);
  void readRadixNumber(int radix);
  bool readCharCodes();
  void readString();
  void readBraceComment();
  void readParenComment();
  void readLineComment();
  void readComparison();
  void raiseLexicalError(const QString& format, std::initializer_list<TErrorArg> args = {});
  void setSymbol(TScriptTokenType type, qint32 length);
  QString symbolText(qint32 length) const;
  struct TSharedTexts;
  const TSharedTexts& sharedTexts(qint32 start, size_t hash);
  QString spaceText(qint32 start);
  void setReservedTexts(const TReservedRec& word, bool writtenFolded, const QString& written);
  void countLines(qint32 from, qint32 to) noexcept;
  void closeBracket() noexcept;
  void applyReservedScope(TReservedType reserved);
  void applyDelimiterScope() noexcept;

  QString fText;
  const char16_t* fData;
  qint32 fPos = 0;
  qint32 fEnd = 0;
  bool fStopped = false;
  TObject* fParser;
  std::vector<TReservedType> fScopeStack;
  TReservedType fScope = TReservedType::rtUnit;
  qint32 fBracketScopes = 0; // rtBracket entries in fScopeStack
  // Token's texts are still those of an earlier token, moved there when the last token took
  // the current one's (NextToken); a failing reader restores them (raiseLexicalError).
  bool fTextsStale = false;
  // Recent names, each as written and case-folded, in the pair of entries their text
  // hashes to: the tokens that repeat a name share its texts rather than making them
  // again. Only texts of at least kSharedTextsMinLength characters have the table: a
  // declaration of one line repeats no name, and a table would only cost it time.
  // Each entry also keeps what the reserved words make of the name (nullptr: no reserved
  // word) and whether it is written as folded, so that a repeated name is classified once.
  struct TSharedTexts {
    QString written;
    QString folded;
    const TReservedRec* reserved = nullptr;
    bool writtenFolded = false;
  };
  static constexpr size_t kSharedTextEntries = 128;
  static constexpr qint32 kSharedTextsMinLength = 256;
  std::unique_ptr<std::array<TSharedTexts, kSharedTextEntries>> fSharedTexts;
  // Recent texts of blank runs, shared by the tokens that repeat them.
  std::array<QString, 4> fSpaceTexts;
  size_t fNextSpaceText = 0;
};
