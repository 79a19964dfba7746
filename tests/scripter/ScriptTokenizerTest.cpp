// The tokenizer: token dumps of the lexical edge cases, error texts with their line and unit
// suffixes, tolerant mode, lines and positions, and the scope stack.
#include "scripter/ScriptTokenizer.h"

#include "core/ScriptException.h"
#include "scripter/ScriptUnit.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using enum TScriptTokenType;
using enum TReservedType;

namespace {

// Indexed by the number of the token type, so the order here must follow the enumeration exactly;
// the dumps below would otherwise print the wrong names.
constexpr std::array<const char*, 27> kTokenTypeNames = {
    "ttReserved", "ttDelimiter",   "ttParamdiv", "ttAssign", "ttOperation",   "ttRange",        "ttBool",
    "ttBoolOp",   "ttVar",         "ttStr",      "ttNum",    "ttInt",         "ttBracket",      "ttCloseBr",
    "ttSquare",   "ttCloseSquare", "ttFunc",     "ttRef",    "ttAddress",     "ttBoolValue",    "ttVarType",
    "ttTypePref", "ttMethod",      "ttComment",  "ttSpace",  "ttGenericLeft", "ttGenericRight",
};

// Indexed by the number of the reserved type in the same way; the scope stack is printed through
// this table too.
constexpr std::array<const char*, 55> kReservedTypeNames = {
    "rtNone",
    "rtAbstract",
    "rtArray",
    "rtClass",
    "rtObject",
    "rtBegin",
    "rtBreak",
    "rtCase",
    "rtConst",
    "rtContinue",
    "rtEnd",
    "rtExcept",
    "rtVar",
    "rtExit",
    "rtElse",
    "rtFor",
    "rtFinally",
    "rtFunc",
    "rtIf",
    "rtThen",
    "rtTry",
    "rtRaise",
    "rtProc",
    "rtWhile",
    "rtTo",
    "rtDownto",
    "rtDo",
    "rtRepeat",
    "rtUntil",
    "rtOf",
    "rtOn",
    "rtProgram",
    "rtUnit",
    "rtUses",
    "rtInterface",
    "rtImplementation",
    "rtInitialization",
    "rtExternal",
    "rtConstructor",
    "rtDestructor",
    "rtOverload",
    "rtOverride",
    "rtPrivate",
    "rtProtected",
    "rtPublic",
    "rtPublished",
    "rtVirtual",
    "rtStatic",
    "rtRecord",
    "rtType",
    "rtProperty",
    "rtParallel",
    "rtPacked",
    "rtBracket",
    "rtGeneric",
};
// These two stop the build when an enumeration grows or shrinks without its table. They compare
// sizes only, so two entries that change places must be caught by the dumps.
static_assert(int(ttGenericRight) + 1 == int(kTokenTypeNames.size()));
static_assert(int(rtGeneric) + 1 == int(kReservedTypeNames.size()));

// Control characters and non-ASCII shown as escapes, so expectations stay readable.
QString escaped(const QString& text)
{
  QString out;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\r')
      out += u"\\r";
    else if (u == u'\n')
      out += u"\\n";
    else if (u == u'\t')
      out += u"\\t";
    else if (u < 32 || u >= 127)
      out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QChar(u'0'));
    else
      out += c;
  }
  return out;
}

// "type(reserved) name [as written]": numbers by value, strings quoted, blanks bare. Built
// as QString (GCC 12 misjudges chains of std::string + under -Wrestrict).
QString dumpText(const TScriptToken& token)
{
  QString out = QLatin1StringView(kTokenTypeNames[size_t(token.TokenType)]);
  // Kinds without a reserved type leave the parentheses out, which keeps the common tokens short.
  if (token.ReservedType != rtNone)
    out += u'(' + QLatin1StringView(kReservedTypeNames[size_t(token.ReservedType)]) + u')';
  // Numbers show their value, not their spelling: "$FF" is printed as "ttInt 255". The shortest
  // form of a double is used, the fewest digits that still read back as the same number. A blank
  // shows its type alone, so its length and characters are not checked by a dump.
  switch (token.TokenType) {
  case ttInt: return out + u' ' + QString::number(token.AsInt64);
  case ttNum: return out + u' ' + QString::number(token.AsNumber, 'g', QLocale::FloatingPointShortest);
  case ttStr: return out + u" \"" + escaped(token.Name) + u'"';
  case ttSpace: return out;
  default: break;
  }
  // A plain ":=" has an empty name and prints as "ttAssign", while "+=" has the name "+" and
  // prints as "ttAssign +".
  if (!token.Name.isEmpty())
    out += u' ' + escaped(token.Name);
  // The spelling is added only for kinds whose name is folded to lower case. An assignment also
  // differs from its source text, "+" against "+=", but that is no matter of casing and would only
  // clutter the dump.
  if (token.OriginalName != token.Name
      && (token.TokenType == ttVar || token.TokenType == ttFunc || token.TokenType == ttReserved
          || token.TokenType == ttVarType))
    out += u" [" + escaped(token.OriginalName) + u']';
  return out;
}

// Every token of text joined by " | "; an error ends the dump with " ! " and its message.
std::string dumpAll(TScriptTokenizer& tokenizer)
{
  // Tokens read before an error stay in the dump, so an expectation shows how far reading got as
  // well as what stopped it. When the very first token fails, the text starts with " ! ".
  QStringList tokens;
  QString error;
  try {
    while (tokenizer.NextToken())
      tokens << dumpText(tokenizer.Token);
  } catch (const EHtScriptException& e) {
    error = u" ! " + escaped(e.message());
  }
  return QString(tokens.join(u" | ") + error).toStdString();
}

std::string dumpAll(const QString& text)
{
  TScriptTokenizer tokenizer(text);
  return dumpAll(tokenizer);
}

// Lists the stack from the outermost scope to the innermost.
std::string scopeNames(const TScriptTokenizer& tokenizer)
{
  QStringList names;
  for (TReservedType scope : tokenizer.ScopeStack())
    names << QLatin1StringView(kReservedTypeNames[size_t(scope)]);
  return names.join(u' ').toStdString();
}

// The input ends at its first zero character, so texts that contain one are passed to dumpAll as a
// QString instead.
struct TDumpCase {
  const char16_t* input;
  const char* expected;
};

void checkDumps(std::initializer_list<TDumpCase> cases)
{
  // The escaped input is printed with a failure, since many rows differ only in blanks or
  // characters that do not show.
  for (const TDumpCase& c : cases)
    EXPECT_EQ(dumpAll(QString::fromUtf16(c.input)), c.expected) << escaped(QString::fromUtf16(c.input)).toStdString();
}

TEST(ScriptTokenizerTest, AssignmentsOperatorsAndSigns)
{
  // A sign becomes part of a number when the token before it cannot end an operand: after "(",
  // "[", ",", a comparison or another sign. After a name, as in "x-1", it is an operation, and it
  // is one after the word "then" too. In "a - -1" the first sign subtracts and the second belongs
  // to the number. A leading plus vanishes in the value, so "+3" is 3.
  checkDumps({
      {u"a:=b", "ttVar a | ttAssign | ttVar b"},
      {u"a += 1", "ttVar a | ttSpace | ttAssign + | ttSpace | ttInt 1"},
      {u"a-=b*=c", "ttVar a | ttAssign - | ttVar b | ttAssign * | ttVar c"},
      // "/=" is no token: a division and a comparison.
      {u"a/=b", "ttVar a | ttOperation / | ttBool = | ttVar b"},
      {u"x-1", "ttVar x | ttOperation - | ttInt 1"},
      {u"(-1", "ttBracket ( | ttInt -1"},
      {u"then -1", "ttReserved(rtThen) then | ttSpace | ttOperation - | ttInt 1"},
      {u"a - -1", "ttVar a | ttSpace | ttOperation - | ttSpace | ttInt -1"},
      {u"f(1,-2.5,+3)",
       "ttFunc f | ttBracket ( | ttInt 1 | ttParamdiv , | ttNum -2.5 | ttParamdiv , | ttInt 3 | ttCloseBr )"},
      {u"[-.5", "ttSquare [ | ttNum -0.5"},
      {u"x = -3", "ttVar x | ttSpace | ttBool = | ttSpace | ttInt -3"},
      {u"a and -b", "ttVar a | ttSpace | ttBoolOp and | ttSpace | ttOperation - | ttVar b"},
      // A sign before "." is a number only when a digit follows.
      {u"(-.x", "ttBracket ( | ttOperation - | ttMethod . | ttVar x"},
      {u"a*b@d^", "ttVar a | ttOperation * | ttVar b | ttAddress @ | ttVar d | ttRef ^"},
      {u"a&b", "ttVar a | ttVar b"}, // "&" before a name escapes it
      {u"a:b;c,d", "ttVar a | ttTypePref : | ttVar b | ttDelimiter ; | ttVar c | ttParamdiv , | ttVar d"},
      {u"& x", "ttOperation & | ttSpace | ttVar x"},
  });
}

TEST(ScriptTokenizerTest, Comparisons)
{
  // The pairs "<>", ">=", "<=", "==", "=>" and ">>" are single tokens, but "<<" and "=<" fall
  // apart into two.
  checkDumps({
      {u"a<>b", "ttVar a | ttBool <> | ttVar b"},
      {u"a>=b<=c", "ttVar a | ttBool >= | ttVar b | ttBool <= | ttVar c"},
      {u"a==b=>c>>d", "ttVar a | ttBool == | ttVar b | ttBool => | ttVar c | ttBool >> | ttVar d"},
      {u"a<<b", "ttVar a | ttBool < | ttBool < | ttVar b"},
      {u"a=<b", "ttVar a | ttBool = | ttBool < | ttVar b"},
  });
}

TEST(ScriptTokenizerTest, Numbers)
{
  // A point followed by a second point is left for the range, so "1..10" is three tokens. Seven
  // digits of a fraction count and the rest are read over: 3.123456789 gives 3.1234567. An "e"
  // without digits is given back and starts a name. A decimal integer beyond 64 bits becomes a
  // double, whereas a hexadecimal one keeps its low 64 bits, so sixteen F digits give -1. Binary
  // digits end at the first other digit: "%102" is 2, then a new number 2.
  checkDumps({
      {u"1..10", "ttInt 1 | ttRange .. | ttInt 10"},
      {u"(-1..5", "ttBracket ( | ttInt -1 | ttRange .. | ttInt 5"},
      {u"1.5", "ttNum 1.5"},
      {u".5", "ttNum 0.5"},
      {u"3.123456789", "ttNum 3.1234567"},
      {u"2.", "ttNum 2"},
      {u"1.foo", "ttNum 1 | ttVar foo"},
      {u"1e3", "ttNum 1000"},
      {u"2.5E-2", "ttNum 0.025"},
      {u"7e+2", "ttNum 700"},
      {u"1e", "ttInt 1 | ttVar e"},
      {u"1e+x", "ttInt 1 | ttVar e | ttOperation + | ttVar x"},
      // Exponents from 300 up (from 38 up after a leading point) are dropped.
      {u"1e299", "ttNum 1e+299"},
      {u"1e300", "ttNum 1"},
      {u"1e-400", "ttNum 1"},
      {u"1e99999999999", "ttNum 1"},
      {u".5e37", "ttNum 5e+36"},
      {u".5e38", "ttNum 0.5"},
      {u"9223372036854775807", "ttInt 9223372036854775807"},
      {u"9223372036854775808", "ttNum 9223372036854776000"},
      {u"(-9223372036854775807", "ttBracket ( | ttInt -9223372036854775807"},
      {u"123456789012345678901234567890", "ttNum 1.2345678901234568e+29"},
      {u"$FF", "ttInt 255"},
      {u"$ff00", "ttInt 65280"},
      {u"$", "ttInt 0"},
      {u"$FFFFFFFFFFFFFFFF", "ttInt -1"},
      {u"$1FFFFFFFFFFFFFFFF", "ttInt -1"},
      {u"$FG", "ttInt 15 | ttVar g [G]"},
      {u"%101", "ttInt 5"},
      {u"%102", "ttInt 2 | ttInt 2"},
      {u"% 1", "ttInt 0 | ttSpace | ttInt 1"},
  });
  // Integers past every double end as infinity, and long fractions cost no precision.
  EXPECT_EQ(dumpAll(u"1"_s + QString(400, u'0')), "ttNum inf");
  // Thousands of digits must neither fail nor be cut to a finite number.
  EXPECT_EQ(dumpAll(u"1"_s + QString(5000, u'0')), "ttNum inf");
  // The 5000 nines are read to their end as one token, but only seven of them reach the value.
  EXPECT_EQ(dumpAll(u"0."_s + QString(5000, u'9')), "ttNum 0.9999999");
}

TEST(ScriptTokenizerTest, StringsAndCharacterCodes)
{
  checkDumps({
      {u"'it''s'", "ttStr \"it's\""},
      {u"''", "ttStr \"\""},
      {u"''''", "ttStr \"'\""},
      {u"#13#10", "ttStr \"\\r\\n\""},
      {u"'a'#13", "ttStr \"a\" | ttStr \"\\r\""},
      {u"'a''b'", "ttStr \"a'b\""},
      {u"'a' 'b'", "ttStr \"a\" | ttSpace | ttStr \"b\""},
      {u"#$41#66#0", "ttStr \"AB\\u0000\""},
      {u"#65535", "ttStr \"\\uffff\""},
      {u"'line\nbreak'", "ttStr \"line\\nbreak\""},
      {u"'\u00e9\U0001F600'", "ttStr \"\\u00e9\\ud83d\\ude00\""},
      {u"'abc", " ! Unterminated string at line 1"},
      {u"x\n'ab\ncd", "ttVar x | ttSpace ! Unterminated string at line 2"},
      {u"#70000", " ! Char index (70000) out of range (#0..#65535) at line 1"},
      {u"#$1F600", " ! Char index (128512) out of range (#0..#65535) at line 1"},
      {u"#99999999999999999999999", " ! Char index (200376420520689663) out of range (#0..#65535) at line 1"},
      {u"x#y", "ttVar x ! Unexpected symbol # at line 1"},
      {u"#$x", " ! Unexpected symbol # at line 1"},
  });
}

TEST(ScriptTokenizerTest, NamesAndReservedWords)
{
  // After a point a reserved word is a plain name, even with blanks and comments between, and "&"
  // before it has the same effect. A name is a function name only when "(" follows directly: "Foo
  // (" is a variable, and so is "Foo(*c*)", where the parenthesis opens a comment. A reserved word
  // or type name keeps its kind before "(". The long s of U+017F folds to "s", so the text with it
  // is the type word set. A "$" before "(" is a function name, but before a comment it is the
  // number 0.
  checkDumps({
      {u"Begin", "ttReserved(rtBegin) begin [Begin]"},
      {u"BEGIN begin", "ttReserved(rtBegin) begin [BEGIN] | ttSpace | ttReserved(rtBegin) begin"},
      {u"obj.end", "ttVar obj | ttMethod . | ttVar end"},
      {u"obj. {c} Begin", "ttVar obj | ttMethod . | ttSpace | ttComment {c} | ttSpace | ttVar begin [Begin]"},
      {u"&begin", "ttVar begin"},
      {u"&Begin(", "ttFunc begin [Begin] | ttBracket ("},
      {u"&12", "ttVar 12"},
      {u"Foo (", "ttVar foo [Foo] | ttSpace | ttBracket ("},
      {u"Foo(", "ttFunc foo [Foo] | ttBracket ("},
      {u"if(", "ttReserved(rtIf) if | ttBracket ("},
      {u"Integer(x)", "ttVarType integer [Integer] | ttBracket ( | ttVar x | ttCloseBr )"},
      {u"Foo(*c*)", "ttVar foo [Foo] | ttComment (*c*)"},
      {u"$(", "ttFunc jquery [$] | ttBracket ("},
      {u"$(*c*)", "ttInt 0 | ttComment (*c*)"},
      {u"index in inline", "ttVar index | ttSpace | ttOperation in | ttSpace | ttReserved inline"},
      {u"x True not", "ttVar x | ttSpace | ttBoolValue true | ttSpace | ttBoolOp not"},
      {u"_x9 a_B", "ttVar _x9 | ttSpace | ttVar a_b [a_B]"},
      // The one rule for names is Unicode simple case folding.
      {u"\u0394\u0395\u039b\u03a4\u0391",
       "ttVar \\u03b4\\u03b5\\u03bb\\u03c4\\u03b1 [\\u0394\\u0395\\u039b\\u03a4\\u0391]"},
      {u"Stra\u00dfe", "ttVar stra\\u00dfe [Stra\\u00dfe]"},
      {u"\u017fet", "ttVarType set [\\u017fet]"},
      {u"\u00e9t\u00e9", "ttVar \\u00e9t\\u00e9"},
      {u"\U00010400x", "ttVar \\ud801\\udc28x [\\ud801\\udc00x]"}, // a pair of surrogates folds as one
      // U+00A0 is a blank and ends a name; a lone surrogate is a name character.
      {u"a\u00a0b", "ttVar a | ttSpace | ttVar b"},
      {u"x\xd800y", "ttVar x\\ud800y"},
  });
}

TEST(ScriptTokenizerTest, CommentsBlanksAndTheEndOfTheText)
{
  // An open comment runs to the end of the text without an error, unlike an open string. In "(*)"
  // the star serves both ends, so the comment is complete. A control character counts as a blank
  // only inside a run that a real blank began; alone it is an unexpected symbol. A byte-order mark
  // is dropped at the start and is a name character anywhere else.
  checkDumps({
      {u"{ open", "ttComment { open"},
      {u"{a}b", "ttComment {a} | ttVar b"},
      {u"(*)x", "ttComment (*) | ttVar x"},
      {u"(* a *) b", "ttComment (* a *) | ttSpace | ttVar b"},
      {u"(* open", "ttComment (* open"},
      {u"(*", "ttComment (*"},
      {u"// c\r\nx", "ttComment // c | ttSpace | ttVar x"},
      {u"a//", "ttVar a | ttComment //"},
      {u" \t\r\n\u00a0\u0001x", "ttSpace | ttVar x"},
      {u"", ""},
      {u"\ufeffa", "ttVar a"},
      {u"a\ufeff", "ttVar a\\ufeff"},
      {u"a ? b", "ttVar a | ttSpace ! Unexpected symbol ? at line 1"},
      {u"\u0001", " ! Unexpected symbol \\u0001 at line 1"},
      {u"}", " ! Unexpected symbol } at line 1"},
  });
  // The first NUL ends the text.
  EXPECT_EQ(dumpAll(u"a\0'b"_s), "ttVar a");
  // A text of a single NUL has no tokens, as the empty one.
  EXPECT_EQ(dumpAll(QString(QChar(u'\0'))), "");
}

TEST(ScriptTokenizerTest, DottedNamesAfterRoutineWordsAndInUses)
{
  // Directly after a routine word, and throughout a uses clause, a name takes its dotted parts
  // with it as one token. The ";" ends the clause: in "uses a; b.c" the later name falls into
  // three tokens again. A point with no name after it is not swallowed, as "procedure T.;" shows.
  checkDumps({
      {u"procedure TFoo.Bar;", "ttReserved(rtProc) procedure | ttSpace | ttVar tfoo.bar [TFoo.Bar] | ttDelimiter ;"},
      {u"function A.B.C(", "ttReserved(rtFunc) function | ttSpace | ttFunc a.b.c [A.B.C] | ttBracket ("},
      {u"constructor T.Create", "ttReserved(rtConstructor) constructor | ttSpace | ttVar t.create [T.Create]"},
      {u"operator X.Y", "ttReserved(rtFunc) operator | ttSpace | ttVar x.y [X.Y]"},
      {u"uses a.b, C.D;",
       "ttReserved(rtUses) uses | ttSpace | ttVar a.b | ttParamdiv , | ttSpace | ttVar c.d [C.D] | ttDelimiter ;"},
      {u"uses a; b.c",
       "ttReserved(rtUses) uses | ttSpace | ttVar a | ttDelimiter ; | ttSpace | ttVar b | ttMethod . | ttVar c"},
      {u"x.y", "ttVar x | ttMethod . | ttVar y"},
      {u"procedure T.;", "ttReserved(rtProc) procedure | ttSpace | ttVar t [T] | ttMethod . | ttDelimiter ;"},
  });
}

TEST(ScriptTokenizerTest, GenericBracketsConsumeNothing)
{
  // The ttGenericLeft and ttGenericRight tokens only mark the place; the "<" or ">" itself follows
  // as an ordinary comparison token, so a reader must expect both. The marks appear in a type
  // declaration and in the ancestor list of a class. In "if a<b then" the same character stays a
  // plain comparison.
  checkDumps({
      {u"type TList<T> = class",
       "ttReserved(rtType) type | ttSpace | ttVar tlist [TList] | ttGenericLeft < | ttBool < | ttVar t [T] | "
       "ttGenericRight > | "
       "ttBool > | ttSpace | ttBool = | ttSpace | ttReserved(rtClass) class"},
      {u"x = class(TList<integer>)",
       "ttVar x | ttSpace | ttBool = | ttSpace | ttReserved(rtClass) class | ttBracket ( | ttVar tlist [TList] | "
       "ttGenericLeft < | ttBool < | ttVarType integer | ttGenericRight > | ttBool > | ttCloseBr )"},
      {u"if a<b then",
       "ttReserved(rtIf) if | ttSpace | ttVar a | ttBool < | ttVar b | ttSpace | ttReserved(rtThen) then"},
  });
}

// The error text, its suffixes and the fields of the exception.
TEST(ScriptTokenizerTest, ErrorSuffixesAndExceptionFields)
{
  struct TCase {
    const char16_t* unitName; // nullptr: no unit
    const char* expected;
  };
  // Only the exact spelling "Program" leaves the unit out of the message; "program" in lower case
  // is named like any other unit.
  const TCase cases[] = {
      {nullptr, "Unexpected symbol ? at line 2"},
      {u"Program", "Unexpected symbol ? at line 2"},
      {u"program", "Unexpected symbol ? at line 2 unit program"},
      {u"util", "Unexpected symbol ? at line 2 unit util"},
      {u"demo", "Unexpected symbol ? at line 2 unit demo"},
  };
  // The "?" is at position 11: "a :=" takes 1 to 4, CR LF 5 and 6, two blanks 7 and 8, then "b"
  // and a blank. CR LF counts as two positions but one line.
  const QString text = u"a :=\r\n  b ? c\nd"_s;
  for (const TCase& c : cases) {
    // Stands in for an engine; the tokenizer passes it on as the exception's sender, and the test
    // compares its address.
    TObject engine;
    // The line text in the exception comes from the unit, so without a unit it is empty even
    // though the tokenizer has the whole text.
    THtScriptUnit unit(c.unitName ? QString::fromUtf16(c.unitName) : QString(), text);
    TScriptTokenizer tokenizer(text, &engine);
    if (c.unitName)
      tokenizer.ScriptUnit = &unit;
    try {
      while (tokenizer.NextToken()) {
      }
      // The loop above can leave only by reaching the end, which would mean the "?" was accepted.
      ADD_FAILURE() << "no error";
    } catch (const EHtScriptException& e) {
      EXPECT_EQ(e.message().toStdString(), c.expected);
      EXPECT_EQ(e.Sender, &engine);
      // An exception counts lines from 1, a token's own Line from 0.
      EXPECT_EQ(e.Line, 2);
      EXPECT_EQ(e.SourcePos, 11); // the "?", 1-based
      EXPECT_EQ(e.ScriptUnit, c.unitName ? &unit : nullptr);
      EXPECT_EQ(e.LastLineText, c.unitName ? u"  b ? c"_s : QString());
    }
  }
}

TEST(ScriptTokenizerTest, RaiseErrorFormsForTheParsers)
{
  // Two line breaks put Foo on the third line, the line that the messages below carry.
  TScriptTokenizer tokenizer(u"\n\nFoo bar"_s);
  tokenizer.NextNonSpace();
  // Runs a call that should raise and returns its message, or "no error" when nothing came, so
  // that a missing error fails the comparison.
  const auto messageOf = [&](auto raise) {
    try {
      raise();
    } catch (const EHtScriptException& e) {
      return e.message().toStdString();
    }
    return std::string("no error");
  };
  EXPECT_EQ(messageOf([&] { tokenizer.RaiseError(u"Variable '%s' not declared"_s, {u"x"_s}); }),
            "Variable 'x' not declared at line 3");
  EXPECT_EQ(messageOf([&] {
              // Placeholders take the arguments in order and "%%" gives one percent sign. The
              // unknown "%x" and the last "%s", for which no argument is left, stay as written.
              tokenizer.RaiseError(u"%d%% of %s, %x %s"_s, {qint32(50), u"a"_s});
            }),
            "50% of a, %x %s at line 3");
  // This form does no formatting, so a percent sign in a ready message is kept.
  EXPECT_EQ(messageOf([&] { tokenizer.RaiseErrorMsg(u"100% %s"_s); }), "100% %s at line 3");
  // The token is put in as written in the source, Foo, not as its folded name.
  EXPECT_EQ(messageOf([&] { tokenizer.RaiseErrorAtToken(u"Operation expected but %s found"_s); }),
            "Operation expected but Foo found at line 3");
  tokenizer.NextNonSpace();
  // The given position lies past the end of the text. It goes into the exception as it is, while
  // the line still comes from the current token. The message does not show the position, so the
  // call is repeated below to read the field.
  EXPECT_EQ(messageOf([&] { tokenizer.RaiseError(u"x"_s, {}, 42); }), "x at line 3");
  try {
    tokenizer.RaiseError(u"x"_s, {}, 42);
  } catch (const EHtScriptException& e) {
    EXPECT_EQ(e.SourcePos, 42);
  }
  // An empty text reports position 1 and line 1.
  TScriptTokenizer empty(QString{});
  try {
    empty.RaiseErrorMsg(u"Unexpected token %s"_s);
  } catch (const EHtScriptException& e) {
    // The placeholder stays, because this form takes the text as it is.
    EXPECT_EQ(e.message(), u"Unexpected token %s at line 1"_s);
    EXPECT_EQ(e.SourcePos, 1);
    EXPECT_EQ(e.Line, 1);
  }
}

// With a handler that drops errors, reading goes on: an unexpected symbol is skipped, a
// character code keeps its low 16 bits, an unterminated string ends the text.
TEST(ScriptTokenizerTest, TolerantModeGoesOn)
{
  TScriptTokenizer tokenizer(u"a ? b #70000 }\n'open"_s);
  std::vector<std::string> messages;
  std::vector<qint32> tokenLines;
  // The answer true means that the error is dealt with and reading may go on.
  tokenizer.OnError = [&](TScriptTokenizer& sender, const QString& message) {
    EXPECT_EQ(&sender, &tokenizer);
    messages.push_back(message.toStdString());
    return true;
  };
  // A dropped "?" does not join the blanks around it, so two blank tokens follow each other. The
  // code 70000 keeps its low 16 bits: 70000 - 65536 = 4464, which is hexadecimal 1170.
  EXPECT_EQ(dumpAll(tokenizer),
            "ttVar a | ttSpace | ttSpace | ttVar b | ttSpace | ttStr \"\\u1170\" | ttSpace | ttSpace | ttStr \"open\"");
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Unexpected symbol ? at line 1",
                                      "Char index (70000) out of range (#0..#65535) at line 1",
                                      "Unexpected symbol } at line 1",
                                      "Unterminated string at line 2"}));
  // The open string took the rest of the text, so the reader is at its end.
  EXPECT_TRUE(tokenizer.Empty);
  // The handler sees the range of the offending text; a text that ends in skipped symbols
  // leaves the last token current.
  TScriptTokenizer trailing(u"ab ?!"_s);
  std::vector<std::pair<qint32, qint32>> ranges;
  // While the handler runs, the current token frames the offending text: "?" is position 4 and "!"
  // position 5, with both ends included. A handler may rely on that to mark the place.
  trailing.OnError = [&](TScriptTokenizer& sender, const QString&) {
    ranges.emplace_back(sender.Token.StartPos, sender.Token.EndPos);
    return true;
  };
  EXPECT_EQ(dumpAll(trailing), "ttVar ab | ttSpace");
  EXPECT_EQ(ranges, (std::vector<std::pair<qint32, qint32>>{{4, 4}, {5, 5}}));
  // The frames of the skipped symbols are undone once the text ends: the blank at position 3 is
  // current again, and the last token is still the name before it.
  EXPECT_EQ(trailing.Token.TokenType, ttSpace);
  EXPECT_EQ(trailing.Token.StartPos, 3);
  EXPECT_EQ(trailing.Token.EndPos, 3);
  EXPECT_EQ(trailing.LastToken.Name, u"ab"_s);
  EXPECT_TRUE(trailing.Empty);
  // A handler that declines lets the error raise.
  TScriptTokenizer strict(u"?"_s);
  // Declining must have the same effect as having no handler.
  strict.OnError = [](TScriptTokenizer&, const QString&) { return false; };
  EXPECT_THROW(strict.NextToken(), EHtScriptException);
}

// Lines count from 0: CR LF, CR and LF in blanks, LF alone in strings and comments.
TEST(ScriptTokenizerTest, LinesAndPositions)
{
  TScriptTokenizer tokenizer(u"a\r\nb\rc\nd {x\ny} 'p\nq' (*\r\n*) e"_s);
  struct TExpected {
    const char* name;
    qint32 line, start, end;
  };
  const TExpected expected[] = {
      {"a", 0, 1, 1},
      {"b", 1, 4, 4},
      {"c", 2, 6, 6},
      {"d", 3, 8, 8},
      {"{x\ny}", 3, 10, 14},
      {"p\nq", 4, 16, 20},
      {"(*\r\n*)", 5, 22, 27},
      {"e", 6, 29, 29},
  };
  for (const TExpected& want : expected) {
    // Only blanks are passed over here; the comments are among the expected tokens, which is why
    // NextNonSpace would not do.
    do
      ASSERT_TRUE(tokenizer.NextToken());
    while (tokenizer.Token.TokenType == ttSpace);
    EXPECT_EQ(tokenizer.Token.Name.toStdString(), want.name);
    EXPECT_EQ(tokenizer.Token.Line, want.line) << want.name;
    EXPECT_EQ(tokenizer.Token.StartPos, want.start) << want.name;
    EXPECT_EQ(tokenizer.Token.EndPos, want.end) << want.name;
  }
  EXPECT_EQ(tokenizer.Line, 6);
  // At the end of the text the call answers false and sets Empty, but it does not clear the
  // current token.
  EXPECT_FALSE(tokenizer.NextNonSpace());
  EXPECT_TRUE(tokenizer.Empty);
  EXPECT_EQ(tokenizer.Token.Name, u"e"_s); // the last token stays current

  // A leading byte-order mark counts as a position.
  TScriptTokenizer marked(u"\ufeffx"_s);
  // The mark is no token, yet the "x" after it is at position 2, so positions still match the text
  // that was handed in.
  marked.NextToken();
  EXPECT_EQ(marked.Token.StartPos, 2);
}

// Every token's OriginalName is its text in the source (an escaped name without its "&");
// Name is that text for blanks, comments and symbols.
TEST(ScriptTokenizerTest, TokenTextsMatchTheSource)
{
  const QString text =
      u"a := b+c;  \r\n  x[1] <> y \r\n  {c} (*d*) // e\r\n  &Begin.end 'q''r' #65 $FF .. >= 3.5 \r\n  z"_s;
  TScriptTokenizer tokenizer(text);
  while (tokenizer.NextToken()) {
    const TScriptToken& token = tokenizer.Token;
    // Positions start at 1 and include the end, hence the start less one and the length plus one.
    QString source = text.mid(token.StartPos - 1, token.EndPos - token.StartPos + 1);
    // A lone "&" is an operation and keeps its text, so the sign is removed only when a name
    // follows it.
    if (source.startsWith(u'&') && source.size() > 1)
      source.remove(0, 1);
    EXPECT_EQ(token.OriginalName, source) << token.StartPos;
    // These kinds carry a name that may differ from the source: folded, decoded or shortened.
    // Reserved words are not excepted, although their names are folded too, so a capitalised one
    // added to the text above would fail here.
    if (token.TokenType != ttVar && token.TokenType != ttStr && token.TokenType != ttInt && token.TokenType != ttNum
        && token.TokenType != ttAssign) {
      EXPECT_EQ(token.Name, source) << token.StartPos;
    }
  }
}

// Names read again share the texts of their first reading: many names in two casings, read
// twice over, each token with its own texts; and a read that fails leaves the current token
// with its own texts, whether the error is dropped or raised.
TEST(ScriptTokenizerTest, RepeatedNamesAndFailedReadsKeepTheirTexts)
{
  // 300 numbers in two casings make 600 spellings, and the second round reads them all again. Two
  // spellings of one name share the folded text but not the written one, so a mix-up between them
  // would show.
  constexpr int kNames = 300;
  QString text;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < kNames; ++i)
      text += u"Name%1 name%1 "_s.arg(i);
  TScriptTokenizer tokenizer(text);
  int mismatches = 0;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < kNames; ++i)
      for (const QString& written : {u"Name%1"_s.arg(i), u"name%1"_s.arg(i)}) {
        tokenizer.NextNonSpace();
        // Counted instead of checked one by one, so that a fault gives one failure and not up to
        // 1200.
        mismatches += tokenizer.Token.OriginalName != written || tokenizer.Token.Name != written.toLower();
      }
  EXPECT_EQ(mismatches, 0);

  TScriptTokenizer tolerant(u"x Ab?"_s);
  tolerant.OnError = [](TScriptTokenizer&, const QString&) { return true; };
  tolerant.NextNonSpace();
  tolerant.NextNonSpace();
  // The read drops the "?" and then finds nothing more. It must put "Ab" back as the current token
  // with both its texts, though it had already made "Ab" the last token as well.
  EXPECT_FALSE(tolerant.NextToken());
  EXPECT_EQ(tolerant.Token.Name, u"ab"_s);
  EXPECT_EQ(tolerant.Token.OriginalName, u"Ab"_s);
  EXPECT_EQ(tolerant.LastToken.OriginalName, u"Ab"_s);

  TScriptTokenizer strict(u"x Ab?"_s);
  strict.NextNonSpace();
  strict.NextNonSpace();
  // An exception leaves through the middle of the read, and the current token must be whole again
  // after it just as after a dropped error.
  EXPECT_THROW(strict.NextToken(), EHtScriptException);
  EXPECT_EQ(strict.Token.Name, u"ab"_s);
  EXPECT_EQ(strict.Token.OriginalName, u"Ab"_s);
}

TEST(ScriptTokenizerTest, LastTokenAndReadingAhead)
{
  TScriptTokenizer tokenizer(u"a {c} b(c"_s);
  tokenizer.NextToken(); // a
  tokenizer.NextToken(); // blank
  tokenizer.NextToken(); // comment
  // Blanks do not count as the last token, so "a" is still the one before the comment.
  EXPECT_EQ(tokenizer.LastToken.Name, u"a"_s);
  EXPECT_EQ(tokenizer.LastTokenType, ttVar);
  tokenizer.NextNonSpace();                            // b(
  EXPECT_EQ(tokenizer.LastToken.TokenType, ttComment); // comments are kept, blanks skipped
  EXPECT_EQ(tokenizer.Token.TokenType, ttFunc);
  // The "(" decided that "b" is a function name, but it was only looked at and is still to be
  // read.
  EXPECT_EQ(tokenizer.PeekChar(), u'(');
  EXPECT_EQ(tokenizer.Position(), 8); // the "(" is next

  const qint32 saved = tokenizer.SavePos();
  tokenizer.NextToken(); // (
  tokenizer.NextToken(); // c
  EXPECT_FALSE(tokenizer.NextToken());
  EXPECT_TRUE(tokenizer.Empty);
  // Going back also clears the end flag; reading then continues with the same "(" as before.
  tokenizer.RestorePos(saved);
  EXPECT_FALSE(tokenizer.Empty);
  ASSERT_TRUE(tokenizer.NextToken());
  EXPECT_EQ(tokenizer.Token.TokenType, ttBracket);
  // A position past the end is no error: the next read simply finds the end.
  tokenizer.RestorePos(1000); // clamped to the end
  EXPECT_FALSE(tokenizer.NextToken());
}

// The reader's state after a call: the current and last tokens with their frames, the line,
// the last significant type, the end flag and the next position.
std::string readerState(const TScriptTokenizer& t)
{
  // A token with its frame, as "@start-end/line", so that two readers which agree on the text but
  // not on the place still differ.
  const auto frame = [](const TScriptToken& token) -> QString {
    return dumpText(token) + QStringLiteral(" @%1-%2/%3").arg(token.StartPos).arg(token.EndPos).arg(token.Line);
  };
  return QStringLiteral("%1 | last %2 | line %3 type %4 empty %5 next %6")
      .arg(frame(t.Token), frame(t.LastToken))
      .arg(t.Line)
      .arg(int(t.LastTokenType))
      .arg(t.Empty)
      .arg(t.Position())
      .toStdString();
}

// NextNonSpace passes over blanks without reading them as tokens where it can; whatever it
// does, every call leaves the reader as reading token by token and dropping blanks and
// comments does, errors of tolerant mode and their frames included.
TEST(ScriptTokenizerTest, NextNonSpaceLeavesWhatTokenByTokenReadingLeaves)
{
  struct TCase {
    const char* name;
    const char16_t* text;
  };
  // Each row puts blanks before a different kind of token, because whatever follows a skipped run
  // may depend on what was remembered from before it, such as the last token or the type that
  // decides about a sign.
  const TCase cases[] = {
      {"blanks between names", u"a  b\tc"},
      {"line breaks CR LF, CR and LF", u"a\r\n  b\r c\n\n d"},
      {"no-break space", u"a\u00A0\u00A0b"},
      {"comments between blanks", u"a { x }  // y\n (* z *) b"},
      {"blanks before every symbol", u"x := ( a + b ) * c - d / e ; f [ 1 ] . g , h = i < j > k @ l ^ : m"},
      {"blanks before numbers", u"a  1  .5  -2"},
      {"blanks ending the text", u"a b  \r\n "},
      {"blanks before a skipped symbol", u"a  ?  b  ?"},
      {"blanks before character codes", u"a  #65  #  #70000 b"},
      {"blanks before strings", u"a  'b'  'open"},
      {"blanks before escapes and radix numbers", u"a  &begin  $FF  %101  $(x)"},
      {"blanks before a brace", u"a  {open"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = QString::fromUtf16(c.text);
    // Both read the same text: one through NextNonSpace, the other token by token as the model to
    // compare with.
    TScriptTokenizer skipping(text);
    TScriptTokenizer reference(text);
    std::vector<std::string> skippingErrors;
    std::vector<std::string> referenceErrors;
    const auto record = [](std::vector<std::string>& errors) {
      // The handler keeps a reference to its own list of errors, which outlives the tokenizer's
      // use of it. The frame is recorded too, so an error at the wrong place is noticed.
      return [&errors](TScriptTokenizer& sender, const QString& message) {
        errors.push_back(message.toStdString() + " @" + std::to_string(sender.Token.StartPos) + "-"
                         + std::to_string(sender.Token.EndPos));
        return true;
      };
    };
    skipping.OnError = record(skippingErrors);
    reference.OnError = record(referenceErrors);
    // The bound keeps a reader that does not reach the end from looping forever; otherwise the
    // loop ends at the break below.
    for (int call = 0; call < 64; ++call) {
      bool referenceRead;
      // Written out by hand, this is what NextNonSpace has to equal: blanks and comments are
      // dropped until another token or the end comes.
      do
        referenceRead = reference.NextToken();
      while (referenceRead && (reference.Token.TokenType == ttComment || reference.Token.TokenType == ttSpace));
      const bool skippingRead = skipping.NextNonSpace();
      // Asserted, not expected: after a first difference the two readers are out of step and later
      // comparisons would say nothing.
      ASSERT_EQ(skippingRead, referenceRead) << "call " << call;
      ASSERT_EQ(readerState(skipping), readerState(reference)) << "call " << call;
      ASSERT_EQ(skippingErrors, referenceErrors) << "call " << call;
      if (!referenceRead)
        break;
    }
  }
}

// The scope stack after reading the whole text.
TEST(ScriptTokenizerTest, ScopeRules)
{
  struct TCase {
    const char16_t* input;
    const char* scopes;
  };
  // A closing bracket does not look at the kind it closes: in "(a[b)" the ")" closes the "[". One
  // "end" finishes a record together with the case inside it. The words except and finally each
  // open a scope, and no try remains beside them. The forms "class;" and "class of" have no body
  // and open nothing, and const and var inside a parameter list start no section, while outside it
  // a new section takes the place of the one before.
  const TCase cases[] = {
      {u"(a[b", "rtBracket rtBracket"},
      {u"(a[b)", "rtBracket"},
      {u"begin ( begin )", "rtBegin"},
      {u"begin ) ]", "rtBegin"}, // no open bracket: the stack stays
      {u") end end", ""},
      {u"try except finally", "rtExcept rtFinally"},
      {u"case x of", "rtCase"},
      {u"type TFoo = class procedure A; end;", "rtType"},
      {u"type TFoo = class(TBar) end;", "rtType"},
      {u"type TFoo = class of TBar;", "rtType"},
      {u"type TFoo = class;", "rtType"},
      {u"type R = packed record case integer of end", "rtType"},
      {u"type I = interface procedure P; end;", "rtType"},
      {u"const a = 1; var b: integer; type T = integer;", "rtType"},
      {u"var a = function", "rtVar rtProc"},
      {u"for i := 0 to function", "rtProc"},
      {u"procedure P(const a: integer; var b: string);", ""},
      {u"procedure P; begin end;", "rtProc"},
      {u"uses a.b, c; x", ""},
      {u"unit u; interface procedure P; implementation", ""},
      {u"type T = class private procedure P; end;", "rtType"},
  };
  for (const TCase& c : cases) {
    TScriptTokenizer tokenizer(QString::fromUtf16(c.input));
    // Called only to read the text to its end; the dump itself is not needed.
    dumpAll(tokenizer);
    EXPECT_EQ(scopeNames(tokenizer), c.scopes) << escaped(QString::fromUtf16(c.input)).toStdString();
    // The innermost scope is the back of the stack, and an empty stack answers rtUnit, so a caller
    // need not check for it.
    EXPECT_EQ(tokenizer.Scope(), tokenizer.ScopeStack().empty() ? rtUnit : tokenizer.ScopeStack().back());
  }
}

TEST(ScriptTokenizerTest, ParseBlockAndScopeAccess)
{
  TScriptTokenizer unitText(u"unit u; interface implementation"_s);
  // Four reads reach the word interface: unit, u, the semicolon, then interface itself. The block
  // changes as soon as that word is the current token.
  unitText.NextNonSpace();
  unitText.NextNonSpace();
  unitText.NextNonSpace();
  unitText.NextNonSpace();
  EXPECT_EQ(unitText.ParseBlock, THtTokenizerParseBlock::tpbInterface);
  unitText.NextNonSpace();
  EXPECT_EQ(unitText.ParseBlock, THtTokenizerParseBlock::tpbImplementation);

  TScriptTokenizer tokenizer(QString{});
  EXPECT_EQ(tokenizer.Scope(), rtUnit);
  // Index 0 is the innermost scope and negative numbers go outward. An index beyond either end
  // answers rtUnit, as an empty stack does.
  EXPECT_EQ(tokenizer.GetScope(0), rtUnit);
  tokenizer.PushScope(rtClass);
  tokenizer.PushScope(rtBracket);
  EXPECT_EQ(tokenizer.GetScope(0), rtBracket);
  EXPECT_EQ(tokenizer.GetScope(-1), rtClass);
  EXPECT_EQ(tokenizer.GetScope(-2), rtUnit);
  EXPECT_EQ(tokenizer.GetScope(1), rtUnit);
  tokenizer.PopScope();
  tokenizer.PopScope();
  tokenizer.PopScope(); // nothing left: no effect
  EXPECT_EQ(tokenizer.Scope(), rtUnit);
}

// Number texts, the one-digit ones shared: each is its own digits, also kept after the
// tokenizer and its text are gone, as a parser keeps a literal's text.
TEST(ScriptTokenizerTest, NumberTextsOutliveTheTokenizer)
{
  QStringList kept;
  {
    // The tokenizer and the only copy of its text live inside this block. The names kept from it
    // are compared after both are destroyed, so a name that merely pointed into the text would be
    // caught.
    auto tokenizer = std::make_unique<TScriptTokenizer>(u"0 1 2 3 4 5 6 7 8 9 10 x:=-7 .5 42"_s);
    while (tokenizer->NextNonSpace())
      if (tokenizer->Token.TokenType == ttInt || tokenizer->Token.TokenType == ttNum)
        kept.append(tokenizer->Token.Name);
  }
  // Names are the digits as written: "-7" includes its sign, and ".5" gets no zero in front.
  EXPECT_EQ(kept, u"0 1 2 3 4 5 6 7 8 9 10 -7 .5 42"_s.split(u' '));
}

// Long texts read in one pass, without recursion: deep brackets, long names, strings and
// comments.
// A text long enough for the table of recent names reads as a short one does: every token of
// each row, read after a long comment, has the type, reserved type, line and texts (blanks
// included) of the same token read from the row alone. Rows repeat their names and blank runs,
// so that the second readings come from the table; blank runs take each usual shape and a few
// others.
TEST(ScriptTokenizerTest, LongTextsReadAsShortOnes)
{
  struct TRow {
    const char* name;
    QString text;
  };
  // A line break with 33 blanks after it. The row below contains it twice, so that the second one
  // has a first reading to be mixed up with.
  const QString longRun = u"\r\n"_s + QString(33, u' ');
  const TRow rows[] = {
      {"reserved words in every casing",
       u"Begin begin BEGIN begin End;end;Then then x mod Mod y DIV z integer Integer"_s},
      {"reserved words that are no reserved words",
       u"obj.end obj.End obj.end &begin &Begin &begin Begin.x function F.begin(a); function F.end"_s},
      {"blank runs of the usual shapes", u"a b  c\r\n    d\n  e\r\nf\n g b  c\r\n    d\n  e\r\nf"_s},
      {"other blank runs", u"a\t b\n\r c \r\n d"_s + longRun + u"e"_s + longRun + u"f \u00a0g\r\r h\t b\n\r c"_s},
  };
  // One comment of 302 characters makes the text long without adding a line or a name, so lines
  // stay equal and positions differ by a fixed amount.
  const QString padding = u"{"_s + QString(300, u'x') + u"}"_s;
  for (const TRow& row : rows) {
    TScriptTokenizer shortText(row.text);
    TScriptTokenizer longText(padding + row.text);
    // The padding has to be passed first; from here on both readers stand at the start of the row.
    ASSERT_TRUE(longText.NextToken()) << row.name;
    ASSERT_EQ(longText.Token.TokenType, ttComment) << row.name;
    int index = 0;
    while (shortText.NextToken()) {
      // The two are read in step. If the long text ended early, the checks below would compare
      // against a stale token.
      ASSERT_TRUE(longText.NextToken()) << row.name << " token " << index;
      const TScriptToken& expected = shortText.Token;
      const TScriptToken& token = longText.Token;
      EXPECT_EQ(token.TokenType, expected.TokenType) << row.name << " token " << index;
      EXPECT_EQ(token.ReservedType, expected.ReservedType) << row.name << " token " << index;
      EXPECT_EQ(token.Name, expected.Name) << row.name << " token " << index;
      EXPECT_EQ(token.OriginalName, expected.OriginalName) << row.name << " token " << index;
      // The padding contains no line break, so the line numbers need no correction.
      EXPECT_EQ(token.Line, expected.Line) << row.name << " token " << index;
      // Positions count from the start of the whole text, so the long one is ahead by the padding.
      EXPECT_EQ(token.StartPos, expected.StartPos + padding.size()) << row.name << " token " << index;
      ++index;
    }
    // Both must end together; a further token would mean that the long text was split differently.
    EXPECT_FALSE(longText.NextToken()) << row.name;
  }
}

TEST(ScriptTokenizerTest, LongInputs)
{
  // Deep enough that reading with one nested call for each bracket would risk the call stack.
  constexpr int kSize = 200000;
  TScriptTokenizer brackets(QString(kSize, u'('));
  int count = 0;
  while (brackets.NextToken())
    ++count;
  EXPECT_EQ(count, kSize);
  // Each open bracket is one entry on the scope stack, and none may be lost or merged.
  EXPECT_EQ(brackets.ScopeStack().size(), size_t(kSize));
  TScriptTokenizer closing(QString(kSize, u'(') + QString(kSize, u')'));
  while (closing.NextToken()) {
  }
  // As many closing brackets must bring the stack back to empty, not just near it.
  EXPECT_TRUE(closing.ScopeStack().empty());

  TScriptTokenizer name(QString(kSize, u'A'));
  ASSERT_TRUE(name.NextToken());
  // One name of this length is read whole and folded whole.
  EXPECT_EQ(name.Token.Name, QString(kSize, u'a'));
  TScriptTokenizer text(u"'"_s + QString(kSize, u'\n') + u"'"_s);
  ASSERT_TRUE(text.NextToken());
  // Lines count from 0 and each line feed in the string adds one, so the final line equals the
  // number of feeds.
  EXPECT_EQ(text.Line, kSize);
}

} // namespace
