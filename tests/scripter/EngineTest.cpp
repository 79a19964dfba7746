// The engine as its hosts see it: creation from the global engine, calling routines and
// reading their var parameters, variables, evaluation, registration and declarations.
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptUnit.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

// A parsed engine over text.
std::unique_ptr<THtScriptParser> parsed(const QString& text)
{
  // The constructor only takes the text; `Run` parses it and executes the main block. A script
  // error in either step leaves through here to the test. A test that has to register routines,
  // set variables or switch modes before parsing builds its engine by hand instead.
  auto engine = std::make_unique<THtScriptParser>(text);
  engine->Run();
  return engine;
}

// The message of the script error body raises.
template <typename Body> std::string scriptError(Body&& body)
{
  // Only `EHtScriptException` is turned into text; an exception of another type passes through and
  // fails the test that called.
  try {
    body();
  } catch (const EHtScriptException& e) {
    return e.message().toStdString();
  }
  // A body that raises nothing yields this marker, so a missing error shows up as a plain mismatch
  // in the caller's comparison.
  return "<no error>";
}

// The order of the steps is the test: the engine is built between the two `SetVar` calls, so it
// takes the 5 and computes 5 + 1 = 6. The later 9 does not reach it, and its own assignment does
// not reach the global engine. Variable names are found whatever their case.
TEST(EngineTest, CopiesTheGlobalVariablesAndSeesItself)
{
  THtScriptGlobal* global = GetScriptGlobal();
  global->SetVar(u"engineTestShared"_s, TVariant(qint32(5)));
  THtScriptParser engine(u"engineTestShared := engineTestShared + 1;"_s);
  global->SetVar(u"engineTestShared"_s, TVariant(qint32(9)));
  engine.Run();
  EXPECT_EQ(engine.GetVar(u"EngineTestShared"_s), TVariant(qint32(6)));
  EXPECT_EQ(global->GetVar(u"engineTestShared"_s), TVariant(qint32(9)));
  // The engine is reachable from its own script as the object `scripter`.
  EXPECT_EQ(engine.GetObj(u"scripter"_s), &engine);
  // Reading a variable that does not exist gives null and raises nothing.
  EXPECT_TRUE(engine.GetVar(u"absent"_s).isNull());
}

TEST(EngineTest, RunFunctionTakesDefaultsAndIgnoresExtraArguments)
{
  // The result encodes both arguments in its digits. One argument gives 1 * 10 + 5 = 15 with the
  // default for `b`; three arguments give 1 * 10 + 2 = 12, the third being dropped.
  const auto engine = parsed(u"function F(a: integer; b: integer = 5): integer; begin result := a * 10 + b; end;"_s);
  TScriptFunc* f = engine->FindFunction(u"f"_s);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(engine->RunFunction(f, {TVariant(qint32(1))}), TVariant(qint32(15)));
  EXPECT_EQ(engine->RunFunction(u"F"_s, {TVariant(qint32(1)), TVariant(qint32(2)), TVariant(qint32(3))}),
            TVariant(qint32(12)));
  EXPECT_EQ(scriptError([&] { engine->RunFunction(u"G"_s, {}); }), "Function G not found at line 0 \r\n");
}

TEST(EngineTest, RunFunctionIfExistsNeedsAParsedScript)
{
  THtScriptParser engine(u"function F: integer; begin result := 3; end;"_s);
  // Before `Run` the engine cannot tell a missing routine from one it has not parsed yet, so it
  // raises instead of answering null.
  EXPECT_EQ(scriptError([&] { engine.RunFunctionIfExists(u"F"_s, {}); }), "Script is not parsed at line 0 \r\n");
  engine.Run();
  EXPECT_EQ(engine.RunFunctionIfExists(u"F"_s, {}), TVariant(qint32(3)));
  // Once the script is parsed, a missing routine gives null here, where `RunFunction` raises.
  EXPECT_TRUE(engine.RunFunctionIfExists(u"G"_s, {}).isNull());
}

TEST(EngineTest, RunFunctionRetagsAnObjectPassedAsAnAddress)
{
  const auto engine = parsed(u"function Same(o: TObject): TObject; begin result := o; end;"_s);
  TObject object;
  // The address goes in as a plain 64-bit integer without an object tag. The parameter is declared
  // as `TObject`, and the value that comes back from the routine is tagged as an object again.
  const TVariant address(qint64(reinterpret_cast<quintptr>(&object)));
  const TVariant result = engine->RunFunction(u"Same"_s, {address});
  EXPECT_TRUE(result.isObject());
  EXPECT_EQ(VarToObject(result), &object);
}

TEST(EngineTest, RunVarFunctionCopiesVarParametersBack)
{
  // With `b` = 2 the routine leaves `a` at 1 + 2 = 3 and `o` at nil, and skips the division. With
  // `b` = 0 it reaches `1 div b` and raises after both var parameters were assigned.
  const auto engine = parsed(u"const none = nil; procedure P(var a: integer; b: integer; var o: TObject);"
                             u"begin a := a + b; o := none; if b = 0 then x := 1 div b; end;"_s);
  TObject object;
  QList<TVariant> params{TVariant(qint32(1)), TVariant(qint32(2)), VarFromObject(&object)};
  engine->RunVarFunction(u"P"_s, params);
  EXPECT_EQ(params[0], TVariant(qint32(3)));
  // `b` is passed by value, so its slot keeps what the host put there.
  EXPECT_EQ(params[1], TVariant(qint32(2)));
  EXPECT_EQ(VarToObject(params[2]), nullptr);

  // Also when the routine raised: the slots hold what the routine left in them.
  QList<TVariant> failing{TVariant(qint32(1)), TVariant(qint32(0)), VarFromObject(&object)};
  // The expectation is the broad `std::exception`, so the test does not depend on which type the
  // division by zero is raised as.
  EXPECT_THROW(engine->RunVarFunction(u"P"_s, failing), std::exception);
  EXPECT_EQ(failing[0], TVariant(qint32(1)));
}

TEST(EngineTest, EvaluateReadsVariablesAndEvaluatesText)
{
  const auto engine = parsed(u"x := 41;"_s);
  // A bare variable name, an expression over a variable and an expression of constants go through
  // the same call. The name is matched without regard to case.
  EXPECT_EQ(engine->Evaluate(u"X"_s), TVariant(qint32(41)));
  EXPECT_EQ(engine->Evaluate(u"x + 1"_s), TVariant(qint32(42)));
  EXPECT_EQ(engine->Evaluate(u"1+2"_s), TVariant(qint32(3)));
  // Only the line suffix is compared, which leaves the wording of the syntax error free to change.
  const std::string error = scriptError([&] { engine->Evaluate(u"1 +* )"_s); });
  EXPECT_TRUE(error.ends_with(" at line 1")) << error;
}

// A native routine that calls back into the engine while a script routine is still running. With a
// single argument, `params[top]` is that argument; its text is evaluated where the calling routine
// stands, so the caller's locals are in reach.
void magicEvalHere(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32, TVariant& res)
{
  res = engine->Evaluate(varToStr(params[size_t(top)]->GetValue()));
}

TEST(EngineTest, EvaluateInsideARoutineSeesItsLocals)
{
  // `parsed` cannot be used here: `EvalHere` has to be registered before `Run` parses the text
  // that calls it. For an argument of 3 the inner text gives 3 * 5 = 15, and the routine adds 1 to
  // make 16.
  const auto engine = std::make_unique<THtScriptParser>(
      u"function F(a: integer): integer; var b: integer; begin b := 5; result := EvalHere('a * b') + 1; end;"_s);
  // Registration returns the routine's record, and the result type is set on it separately, still
  // before the parse.
  engine->RegisterMagicFunc(u"EvalHere"_s, magicEvalHere, 1, u"function EvalHere(s: string): variant"_s)->ResultType =
      varVariant;
  engine->Run();
  EXPECT_EQ(engine->RunFunction(u"F"_s, {TVariant(qint32(3))}), TVariant(qint32(16)));
}

TEST(EngineTest, DeclarationTextsLinesAndDescriptions)
{
  // Three ways a comment can stand before a routine: on the line above, as a block on the same
  // line, and not at all.
  const auto declared =
      parsed(u"// adds two numbers\nfunction Add(a, b: integer): integer;\nbegin result := a + b; end;\n"
             u"{ block }  procedure Other; begin end;\nprocedure Plain; begin end;"_s);
  TScriptFunc* add = declared->FindFunction(u"add"_s);
  ASSERT_NE(add, nullptr);
  // The description keeps its comment marks, for the line comment here as for the block comment
  // below.
  EXPECT_EQ(add->Description, u"// adds two numbers"_s);
  EXPECT_EQ(add->Declaration, u"function Add(a, b: integer): integer;"_s);
  EXPECT_EQ(add->DeclarationLine, 1);
  // Neither parameter has a default, so both are required.
  EXPECT_EQ(add->MinParamCount, 2);
  EXPECT_EQ(add->ResultType, varInteger);
  EXPECT_EQ(declared->FindFunction(u"other"_s)->Description, u"{ block }"_s);
  EXPECT_EQ(declared->FindFunction(u"plain"_s)->Description, QString());
}

TEST(EngineTest, RegisterFuncCallsTheNativeCaller)
{
  THtScriptParser engine(u"r := Twice(21);"_s);
  // The declaration is passed without its leading keyword; the stored text gains `function` in
  // front. Registration has to come before `Run`, because the main block already calls `Twice`.
  TScriptFunc* twice = engine.RegisterFunc(
      u"Twice(X: integer): integer"_s,
      [](TObject*, TScriptStack& params, qint32 top, qint32, TVariant& res) {
        res = TVariant(qint32(varToInteger(params[size_t(top)]->GetValue()) * 2));
      },
      nullptr,
      true,
      false,
      false);
  EXPECT_EQ(twice->Declaration, u"function Twice(X: integer): integer"_s);
  EXPECT_TRUE(twice->IsExternal);
  engine.Run();
  EXPECT_EQ(engine.GetVar(u"r"_s), TVariant(qint32(42)));
  // Unlike a routine written in script, which ignores extra arguments, a native one refuses a
  // count that does not match its declaration. The error adds the declaration and a call trace
  // after the message.
  EXPECT_EQ(
      scriptError([&] {
        engine.RunFunction(twice, {TVariant(qint32(1)), TVariant(qint32(2))});
      }),
      "Parameter count mismatch for function twice\r\nfunction Twice(X: integer): integer at line 0 \r\nTwice [0]\r\n");
}

// A magic routine's registration gives a count, not a declaration: the host's call reads a
// parameter record for each argument all the same.
TEST(EngineTest, RunFunctionCallsAMagicRoutineWithItsCountOfArguments)
{
  // The same routine is called twice, from the script with 1 + 2 + 3 = 6 and from the host with 4
  // + 5 + 6 = 15, so both paths have to lay out the arguments alike.
  THtScriptParser engine(u"r := Sum3(1, 2, 3);"_s);
  TScriptFunc* sum = engine.RegisterMagicFunc(
      u"Sum3"_s,
      [](THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant& res) {
        // The arguments lie downwards from `top`: for a count of 3 the loop reads `top`, `top - 1`
        // and `top - 2`. Indexing upwards would leave the call's own arguments.
        qint32 total = 0;
        for (qint32 i = 0; i < count; ++i)
          total += varToInteger(params[size_t(top - i)]->GetValue());
        res = TVariant(total);
      },
      3,
      u"function Sum3(a, b, c): integer"_s);
  engine.Run();
  EXPECT_EQ(engine.GetVar(u"r"_s), TVariant(qint32(6)));
  EXPECT_EQ(engine.RunFunction(sum, {TVariant(qint32(4)), TVariant(qint32(5)), TVariant(qint32(6))}),
            TVariant(qint32(15)));
}

TEST(EngineTest, RegisterFuncRefusesANameTheGlobalEngineHas)
{
  // The global engine lives for the whole test process: register once, however often the
  // case runs (--gtest_repeat).
  static const bool registered = [] {
    // The empty callback is enough, since the test is about the name and does not call the
    // routine.
    GetScriptGlobal()->RegisterFunc(
        u"EngineTestAbs(X: double): double"_s,
        [](TObject*, TScriptStack&, qint32, qint32, TVariant&) {},
        nullptr,
        true,
        false,
        false);
    return true;
  }();
  ASSERT_TRUE(registered);
  THtScriptParser engine;
  // A fresh engine refuses the name although it registered nothing itself, because the global
  // engine's routines count as taken names too. The message is compared whole, including the two
  // spaces before `at line`.
  EXPECT_EQ(scriptError([&] {
              engine.RegisterFunc(
                  u"EngineTestAbs(X: double): double"_s,
                  [](TObject*, TScriptStack&, qint32, qint32, TVariant&) {},
                  nullptr,
                  true,
                  false,
                  false);
            }),
            "Error registering function EngineTestAbs(X: double): double: Duplicate function declaration: "
            "EngineTestAbs  at line 1");
}

TEST(EngineTest, ProgramNameRenamesTheMainUnit)
{
  // The name from the program header is stored in lower case, and the main unit takes it over.
  // Lookup ignores case, and the default name `Program` stops finding the unit.
  const auto engine = parsed(u"program Demo;\nx := 1;"_s);
  EXPECT_EQ(engine->ProgramName(), u"demo"_s);
  EXPECT_EQ(engine->MainUnit->ScriptUnitName(), u"demo"_s);
  EXPECT_EQ(engine->UnitbyName(u"DEMO"_s), engine->MainUnit);
  EXPECT_EQ(engine->UnitbyName(u"Program"_s), nullptr);
  // Renaming from the host has to move the unit to its new name as well, while the count of units
  // stays at one.
  engine->SetProgramName(u"Other"_s);
  EXPECT_EQ(engine->UnitbyName(u"other"_s), engine->MainUnit);
  ASSERT_EQ(engine->UnitCount(), 1);
  EXPECT_EQ(engine->GetUnit(0), engine->MainUnit);
  // An index past the last unit gives null instead of failing.
  EXPECT_EQ(engine->GetUnit(1), nullptr);
}

TEST(EngineTest, HostCallsAreBoundedByTheCallDepth)
{
  // The recursion has no end condition, so only the engine's bound on call depth can stop it.
  const auto engine = parsed(u"function Down(n: integer): integer; begin result := Down(n + 1); end;"_s);
  std::string message;
  // The large stack lets the call-depth bound be reached before native stack space runs out. The
  // error is caught inside the lambda, so only its text has to come out.
  runOnLargeStack([&] { message = scriptError([&] { engine->RunFunction(u"Down"_s, {TVariant(qint32(0))}); }); });
  // The trace starts at the outermost call, with index 0. Only its beginning is compared, so the
  // test does not depend on the depth that was reached.
  EXPECT_TRUE(message.starts_with("Stack overflow at line 1 \r\nProgram.Down [0]\r\nProgram.Down [1]\r\n"))
      << message.substr(0, 80);
  // Unwinding from the error has to take back each level of depth that was counted, or later calls
  // would start with less room.
  EXPECT_EQ(evalContext().CallDepth, 0);
}

TEST(EngineTest, DeepCallsOnAnOrdinaryThreadStopBeforeTheNativeStackRunsOut)
{
  // Every call nests 480 blocks; well below the call-depth bound the native stack of an
  // ordinary thread (not one of runOnLargeStack) would be gone, so the engine stops first.
  QString body;
  // The blocks are opened and closed in equal number around one recursive call, so the text parses
  // normally and the cost falls on native stack space per call.
  for (int i = 0; i < 480; ++i)
    body += u"begin "_s;
  body += u"if n > 0 then Down(n - 1);"_s;
  for (int i = 0; i < 480; ++i)
    body += u" end;"_s;
  const auto engine = parsed(u"procedure Down(n: integer); begin "_s + body + u" end;"_s);
  std::string message;
  // The argument counts down to 0, so without the engine's check the recursion would end by
  // itself. `scriptError` has to sit inside the thread function, since an exception that leaves it
  // would terminate the process.
  std::thread worker([&] { message = scriptError([&] { engine->RunFunction(u"Down"_s, {TVariant(qint32(1990))}); }); });
  worker.join();
  EXPECT_TRUE(message.starts_with("Stack overflow at line 1 ")) << message.substr(0, 80);
  // The same engine still runs calls that fit.
  std::thread again([&] { engine->RunFunction(u"Down"_s, {TVariant(qint32(3))}); });
  // This second call is not wrapped in `scriptError`: if the earlier overflow had left the engine
  // unable to run, the exception would end the process instead of passing unnoticed.
  again.join();
}

TEST(EngineTest, ThreadsCallingOneRoutineKeepTheirOwnCells)
{
  // The engine lock lets one thread at a time run script code; each call still has its own
  // frame, so the results never mix.
  const auto engine = parsed(u"function Fib(n: integer): integer; var a, b: integer;"
                             u"begin if n < 2 then exit(n); a := Fib(n - 1); b := Fib(n - 2); result := a + b; end;"_s);
  // The results are sized before the threads start, so each thread writes to its own element and
  // the vector is not reallocated under them.
  std::vector<std::thread> threads;
  std::vector<TVariant> results(4);
  // `i` is captured by value because the loop goes on changing it while the threads run.
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] { results[size_t(i)] = engine->RunFunction(u"Fib"_s, {TVariant(qint32(10 + i))}); });
  // The joins come before the results are read, which makes the threads' writes visible here.
  for (std::thread& thread : threads)
    thread.join();
  // In `Fib`, `a` has to survive the call that computes `b`. If calls shared these cells, the
  // inner call would overwrite `a` and the sum would be wrong even on one thread; Fib(10) = 55
  // needs both halves intact.
  EXPECT_EQ(results[0], TVariant(qint32(55)));
  EXPECT_EQ(results[1], TVariant(qint32(89)));
  EXPECT_EQ(results[2], TVariant(qint32(144)));
  EXPECT_EQ(results[3], TVariant(qint32(233)));
}

TEST(EngineTest, SetObjDeclaresTheVariableAsAnObject)
{
  // Giving a class name makes the variable an object of that class, and the class can then be
  // found in the engine under any case of its name.
  THtScriptParser engine;
  TObject object;
  engine.SetObj(u"thing"_s, &object, u"TThing"_s);
  TExVariable* thing = engine.Vars->GetVariable(u"thing"_s, false);
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->DataType(), varObject);
  ASSERT_NE(engine.FindClass(u"tthing"_s), nullptr);
  EXPECT_EQ(thing->DataClass(), engine.FindClass(u"TThing"_s));
  // Null without a class name leaves the variable declared but with data type 0, and reading it as
  // an object gives null.
  engine.SetObj(u"empty"_s, nullptr);
  EXPECT_EQ(engine.Vars->GetVariable(u"empty"_s, false)->DataType(), 0);
  EXPECT_EQ(engine.GetObj(u"empty"_s), nullptr);
}

} // namespace

namespace {

// One row of the table: the test's name, a script with a single mistake to report, and the
// complete message expected, line suffix included.
struct TParseErrorCase {
  const char* Name;
  const char16_t* Text;
  const char* Message;
};

// The parse errors of declarations and statements, with their line suffix.
const TParseErrorCase kParseErrors[] = {
    {"RoutineWithoutBegin", u"procedure P; x := 1;", "begin or external expected at line 1"},
    {"RoutineWithoutEnd", u"procedure P; begin x := 1;", "end expected but ';' found at line 1"},
    {"MissingResultType", u"function F(a: integer):", "Function result type expected at line 1"},
    {"MissingDefaultValue", u"function F(a: integer = ): integer; begin end;", "Default value expected at line 1"},
    {"ParameterListNotClosed", u"function F(a: integer = 1 2", "; or ) expected at line 1"},
    {"ArrayParameterWithoutOf", u"function F(a: array integer); begin end;", "of expected at line 1"},
    {"ParameterWithoutColon", u"function F(a) x", "; or : expected at line 1"},
    {"DeclarationWithoutSemicolon", u"function F: integer x", "; expected but x found at line 1"},
    {"ExternalWithoutLibrary", u"procedure P; external;", "DLL name expected at line 1"},
    {"ExternalWithAnUnknownWord", u"procedure P; external 'lib' entry 'e';", "'name' expected at line 1"},
    {"ExternalNameNotAString", u"procedure P; external 'lib' name 5;", "DLL function name expected at line 1"},
    {"ConstantNamedByANumber", u"const 5 = 1;", "const name expected at line 1"},
    {"ConstantWithoutEquals", u"const a 1;", "= or : expected at line 1"},
    {"ConstantOfAName", u"const a = b;", "const name expected at line 1"},
    {"ConstantOfABracket", u"const a = (;", "Not a value token at line 1"},
    {"ConstantTwice", u"const a = 1; a = 2;", "Constant a already registered at line 1"},
    {"TypedConstantWithoutEquals", u"const a: integer 1;", "= expected at line 1"},
    {"VariableListStartsWithAComma", u"var , a: integer;", "Variable expected at line 1"},
    {"VariableWithoutName", u"var : integer;", "Variable name expected at line 1"},
    {"VariableWithoutSemicolon", u"var a: integer x", "; expected at line 1"},
    {"IfConditionFollowedByAValue", u"if x 1", "Operation expected but 1 found at line 1"},
    {"IfWithoutThen", u"if x do y := 1;", "then expected at line 1"},
    {"WhileWithoutDo", u"while x then y := 1;", "do expected at line 1"},
    {"ForWithoutTo", u"for i := 1 do x := 1;", "to expected at line 1"},
    {"ForWithEquals", u"for i = 1 to 2 do x := 1;", ":= expected. at line 1"},
    {"ForOverANumber", u"for 5 := 1 to 2 do x := 1;", "Variable expected at line 1"},
    {"ForInIndexNotAVariable", u"for c in 'ab' index 5 do x := 1;", "Variable expected at line 1"},
    {"RepeatWithoutUntil", u"repeat x := 1; end", "until expected at line 1"},
    {"TryWithoutExceptOrFinally", u"try x := 1; until", "except of finally expected at line 1"},
    {"OnWithoutColon", u"try x := 1; except on E Exception do end;", ": expected at line 1"},
    {"OnWithoutDo", u"try x := 1; except on E: Exception then end;", "do expected at line 1"},
    {"ExceptWithoutEnd", u"try x := 1; except x := 2;", "end expected but ';' found at line 1"},
    {"CaseWithoutOf", u"case x then 1: y := 1; end;", "of expected at line 1"},
    {"CaseLabelWithoutColon", u"case x of 1 then y := 1; end;", ": expected at line 1"},
    {"BeginWithoutEnd", u"begin x := 1;", "end expected but ';' found at line 1"},
    {"ErrorOnTheThirdLine", u"x := 1;\n\ny := 2 := 3;", "; expected but := found at line 3"},
    {"InlineIfWithoutElse", u"x := if 1 then 2 of 3;", "else expected at line 1"},
    {"InlineCaseLabelWithoutColon", u"x := case 1 of 1 then 'a'; end;", ": expected at line 1"},
};

// GoogleTest finds this overload through the argument's type and prints the script text, where it
// would otherwise dump the row's bytes.
void PrintTo(const TParseErrorCase& errorCase, std::ostream* out)
{
  *out << QString::fromUtf16(errorCase.Text).toStdString();
}

// The fixture holds no state, so each row is a test of its own and one wrong message does not hide
// the others.
class ParseErrorTest : public testing::TestWithParam<TParseErrorCase> {};

TEST_P(ParseErrorTest, ReportsTheMessageAndLine)
{
  THtScriptParser engine(QString::fromUtf16(GetParam().Text));
  EXPECT_EQ(scriptError([&] { engine.Run(); }), GetParam().Message)
      << QString::fromUtf16(GetParam().Text).toStdString();
}

// The `Name` field becomes part of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table,
                         ParseErrorTest,
                         testing::ValuesIn(kParseErrors),
                         test_rows::TNameFrom<&TParseErrorCase::Name>());

TEST(EngineTest, TolerantModeTurnsParseErrorsIntoWarnings)
{
  // The stray bracket on the second line becomes one warning, and parsing picks up again after it.
  // The third line therefore still runs and sets `y` to 2. The mode has to be set before `Run`,
  // which does the parsing.
  THtScriptParser engine(u"x := 1;\n) ;\ny := 2;"_s);
  engine.TolerantMode = true;
  engine.Run();
  const THtScriptWarnings& warnings = engine.MainUnit->Warnings();
  ASSERT_EQ(warnings.Count(), 1);
  EXPECT_EQ(warnings.Item(0).Message, u"Unexpected token ) at line 2"_s);
  EXPECT_EQ(warnings.Item(0).Type, THtWarningType::swtError);
  EXPECT_EQ(engine.GetVar(u"y"_s), TVariant(qint32(2)));
}

// The evaluator's shortcuts for plain integers must leave hooked variables to the full
// path: each read of a hooked variable runs its read hook once, each write its write hook.
TEST(EngineTest, HooksRunOncePerReadAndWriteInIntegerStatements)
{
  // `h` is read once in each of the two assignments, once in the condition and once in the last
  // assignment, four reads in sum. `x` is written by the first two statements. With the hook
  // supplying 10, `x` is 11, `y` is 10, the condition 10 < 11 holds and `z` is 10 - 11 = -1.
  THtScriptParser engine(u"x := 0;\nx := h + 1;\ny := h;\nif h < 11 then z := h - x;"_s);
  // The stored 0 differs from the 10 the hook supplies, so a read that bypassed the hook would
  // also show in the results, with `x` as 1 instead of 11.
  engine.SetVar(u"h"_s, TVariant(0));
  int hReads = 0;
  int xWrites = 0;
  engine.Events.OnGetVar = [&](TExVariable& variable) {
    if (variable.Name == u"h") {
      ++hReads;
      // The hook runs before the value is taken, so what it puts in the field is what the reading
      // expression gets.
      variable.FValue = TVariant(10);
    }
  };
  engine.Events.OnSetVar = [&](TExVariable& variable) {
    if (variable.Name == u"x")
      ++xWrites;
  };
  engine.Run();
  EXPECT_EQ(hReads, 4);
  EXPECT_EQ(xWrites, 2);
  EXPECT_EQ(engine.GetVar(u"x"_s), TVariant(11));
  EXPECT_EQ(engine.GetVar(u"y"_s), TVariant(10));
  EXPECT_EQ(engine.GetVar(u"z"_s), TVariant(-1));
}

// Tolerant mode collects parse errors instead of raising them, so nothing unwinds the
// parsers: the end of the text and the nesting bound must end the parse by themselves.
TEST(EngineTest, TolerantParseEndsAtTheEndOfTheText)
{
  // The text breaks off inside several constructs at once. That `Parse` returns is the main check;
  // the warning count only confirms that the errors were collected. `Parse` is used instead of
  // `Run` because nothing needs to be executed.
  THtScriptParser engine(u"'x'function [ and= if"_s);
  engine.TolerantMode = true;
  engine.Parse();
  EXPECT_GT(engine.MainUnit->Warnings().Count(), 0);
}

TEST(EngineTest, TolerantParseEndsAtTheNestingBound)
{
  // Each repetition opens a block and an `if` without closing them, so the nesting goes well past
  // `kMaxParseNesting`, which is used here so that the text grows with the bound.
  QString text;
  for (qint32 i = 0; i < 4 * kMaxParseNesting; ++i)
    text += u"begin if x then "_s;
  THtScriptParser engine(text);
  engine.TolerantMode = true;
  engine.Parse();
  const THtScriptWarnings& warnings = engine.MainUnit->Warnings();
  bool nestingReported = false;
  // The nesting warning may stand anywhere among the others, so the whole list is searched, and
  // only the start of the message is compared because a line number follows.
  for (qsizetype i = 0; i < warnings.Count(); ++i)
    nestingReported = nestingReported || warnings.Item(i).Message.startsWith(u"Nesting too deep"_s);
  EXPECT_TRUE(nestingReported);
}

} // namespace
