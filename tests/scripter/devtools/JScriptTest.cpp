// The JavaScript translation: expressions as texts, a routine's exact form, the failures,
// and small programs whose translation, run by node, ends with the same value as the
// interpreter's run.
#include "scripter/devtools/JScript.h"
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/devtools/JScriptText.h"
#include "tests/ProgramRun.h"

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QString js(const QString& expression)
{
  return AsJScript(*TScriptExpression::CreateAndParse(expression), QString(), QString());
}

TEST(JScriptTest, ExpressionsKeepTheScriptsMeaning)
{
  const struct {
    const char16_t* script;
    const char16_t* js;
  } kCases[] = {
      {u"x div 2", u"(x / 2|0)"},
      {u"a mod b", u"a%b"},
      {u"not ok", u"!ok"},
      {u"not (a = b)", u"!(a == b)"},
      {u"(a + b) * c", u"(a + b) * c"},
      {u"a * (b + c)", u"a * (b + c)"},
      {u"a - (b - c)", u"a - (b - c)"},
      {u"a - b - c", u"a - b - c"},
      // JavaScript binds && looser than ==: the script's grouping is kept by brackets.
      {u"(a and b) = c", u"(a && b) == c"},
      {u"(x > 1) and (y <> 2)", u"x > 1 && y !== 2"},
      {u"x in [1, 2]", u"[1, 2].includes(x)"},
      {u"x shl 2 + 1", u"(x << 2) + 1"}, // << binds looser than + in JavaScript
      {u"-x * 2", u" -x * 2"},
      {u"2.5 + 1.125", u"2.5 + 1.125"},
      {u"New + 1", u"xnew + 1"},
      {u"s[i + 1]", u"s[i + 1]"},
      {u"if a then 1 else 2", u"(a ? 1 : 2)"},
      {u"case d of 1: 'Mon'; 2: 'Tue'; else '?' end", u"(($case) => $case == 1 ? 'Mon' : $case == 2 ? 'Tue' : '?')(d)"},
      {u"''", u"''"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(js(QString::fromUtf16(c.script)), QString::fromUtf16(c.js)) << QString::fromUtf16(c.script).toStdString();
}

TEST(JScriptTest, AsStringListsThePostfixItems)
{
  EXPECT_EQ(TScriptExpression::CreateAndParse(u"a + 1.5 * 2"_s)->AsString(), u"1.5 2 eoMul eoPlus "_s);
  EXPECT_EQ(TScriptExpression::CreateAndParse(u"(s = 'x') or not true"_s)->AsString(), u"x eoEq -1 eoNot eoOr "_s);
}

TEST(JScriptTest, StringLiteralsStayOneToken)
{
  const struct {
    QString text;
    const char16_t* literal;
  } kCases[] = {
      {u"say \"hi\""_s, uR"('say \"hi\"')"},
      {u"it's"_s, uR"('it\'s')"},
      {u"a\\b"_s, uR"('a\\b')"},
      {u"tab\there"_s, uR"('tab\there')"},
      {u"two\r\nlines"_s, uR"('two\r\nlines')"},
      {u"sep\u2028par\u2029"_s, uR"('sep\u2028par\u2029')"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(u"'"_s + JsEscape(c.text) + u"'"_s, QString::fromUtf16(c.literal));
  // Through the expression, from script text.
  EXPECT_EQ(js(u"'it''s'"_s), uR"('it\'s')"_s);
}

TEST(JScriptTest, OperationsWithoutJavaScriptFormFail)
{
  for (const QString& script : {u"@x"_s}) {
    try {
      (void)js(script);
      ADD_FAILURE() << script.toStdString();
    } catch (const Exception& e) {
      EXPECT_EQ(e.message(), u"Object is not supported in JS"_s);
    }
  }
}

TEST(JScriptTest, FunctionHasParametersResultBodyAndReturn)
{
  THtScriptParser engine(u"function Add(A, b: integer): integer; begin result := A + b; end; begin end"_s);
  engine.Parse();
  EXPECT_EQ(AsJScript(*engine.FindFunction(u"Add"_s), false),
            u"function Add(a, b){\r\n  var result;\r\n  result = a + b;\r\n  return result;\r\n}"_s);
}

TEST(JScriptTest, LocalInitialValuesAreLiterals)
{
  THtScriptParser engine(
      u"procedure P; var n: integer = 3; f: double = 1.5; s: string = 'it''s'; b: boolean = true; begin end; begin end"_s);
  engine.Parse();
  EXPECT_EQ(AsJScript(*engine.FindFunction(u"P"_s), true),
            u"var n = 3;\r\n  var f = 1.5;\r\n  var s = 'it\\'s';\r\n  var b = true;\r\n  ;\r\n"_s);
}

// The script's final value of r and node's printout of the translation's r.
struct TNodeRun {
  QString interpreter;
  QString node;
};

// Definitions the translated programs call that JavaScript lacks.
const char kPrelude[] = "function IntToStr(x) { return String(x); }\n"
                        "var Exception = { Create(m) { return new Error(m); } };\n";

TNodeRun runBoth(const QString& script, const QString& nodePath)
{
  TNodeRun run;
  {
    THtScriptParser engine(script);
    engine.Run();
    run.interpreter = varToStr(engine.GetVar(u"r"_s));
  }
  THtScriptParser engine(script);
  const QString program = QString::fromLatin1(kPrelude) + AsJScript(engine) + u"\nconsole.log(String(r));\n"_s;
  const TProgramRun node = runProgram(nodePath, {u"-e"_s, program});
  if (node.ExitCode != 0)
    run.node = u"node failed: "_s + QString::fromUtf8(node.Errors) + u"\n"_s + program;
  else
    run.node = QString::fromUtf8(node.Output).trimmed();
  return run;
}

TEST(JScriptTest, TranslatedProgramsComputeWhatTheInterpreterComputes)
{
  const QString nodePath = QStandardPaths::findExecutable(u"node"_s);
  if (nodePath.isEmpty())
    GTEST_SKIP() << "node is not installed";
  const char16_t* const kScripts[] = {
      // Routines, recursion, exit with a value, if/else.
      uR"(function Fib(n: integer): integer;
begin
  if n < 2 then exit(n);
  result := Fib(n - 1) + Fib(n - 2);
end;
var r: string;
begin
  r := IntToStr(Fib(15));
end)",
      // Mutual recursion: a call written before its routine is declared, in another case.
      uR"(var r: string;
function A(n: integer): integer;
begin
  result := b(n - 1) + 1;
end;
function B(n: integer): integer;
begin
  if n = 0 then result := 10 else result := a(n);
end;
begin
  r := IntToStr(a(3));
end)",
      // Counting loops both ways with an end evaluated once, while, repeat, break, continue.
      uR"(var i, n, s: integer; r: string;
begin
  s := 0; n := 5;
  for i := 1 to n do begin n := 2; s := s + i; end;
  for i := 10 downto 1 do begin if i mod 2 = 0 then continue; if i < 4 then break; s := s * 2 + i; end;
  i := 0;
  while i < 3 do i += 1;
  repeat i := i + 10 until i > 40;
  r := IntToStr(s) + ',' + IntToStr(i);
end)",
      // case with several labels, else, a break from a case branch inside a loop.
      uR"(var i: integer; r: string;
begin
  r := '';
  for i := 1 to 9 do
    case i of
      1, 2: r := r + 'a';
      3: r := r + 'b';
      7: break;
    else
      r := r + 'c'
    end;
end)",
      // for ... in over an array and a text with their indexes.
      uR"(var x, k, a: variant; r: string;
begin
  r := '';
  a := [10, 20, 30];
  for x in a index k do r := r + IntToStr(k) + ':' + IntToStr(x) + ' ';
  a := 'ab';
  for x in a index k do r := r + IntToStr(k) + x;
end)",
      // try: except with the exception variable, a bare re-raise, finally with exit.
      uR"(var r: string; n: integer;
procedure Inner;
begin
  try
    raise Exception.Create('boom');
  except
    r := r + 'inner ';
    raise;
  end;
end;
function Fin: integer;
begin
  try
    result := 1;
    exit;
  finally
    r := r + 'finally ';
  end;
end;
begin
  r := '';
  try
    Inner();
  except
    on E: Exception do r := r + 'outer ';
  end;
  n := Fin();
  r := r + IntToStr(n);
end)",
      // Inline if and case, strings with quotes and line breaks, div, mod, not, xor.
      uR"(var n: integer; r: string;
begin
  n := 7;
  r := (if n mod 2 = 1 then 'odd' else 'even') + (case n div 3 of 1: '-one'; 2: '-two'; else '-many' end);
  r := r + #13#10 + 'it''s "q"' + IntToStr(n div 2) + IntToStr(-n mod 4);
  if not (n > 8) and (n <> 3) then r := r + '!';
end)",
  };
  for (const char16_t* script : kScripts) {
    const TNodeRun run = runBoth(QString::fromUtf16(script), nodePath);
    EXPECT_EQ(run.node.toStdString(), run.interpreter.toStdString()) << QString::fromUtf16(script).toStdString();
  }
}

} // namespace
