// Evaluation of expressions: the operator table over the value kinds, calls, casts, the
// errors of Calc, and the run stack after errors.
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "scripter/ExVariable.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptTokenizer.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A plain object of the program for the object cases.
class TFoo : public TObject {};
// Not related to TFoo, so that the class test on ob has something to refuse.
class TBar : public TObject {};

// Counts the calls of mark across the whole program, so a test that reads it must reset it first.
int gMarks = 0;

void mark(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant& res)
{
  ++gMarks;
  res = TVariant(true);
}

// Throws before it sets a result, so the caller has to unwind with its arguments still on the run
// stack.
void boom(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant&)
{
  throw EHtScriptException(u"boom"_s);
}

// An engine over text with the variables and routines the cases use.
struct TEngine {
  // Declared before the engine and so destroyed after it: the engine's variables hold the
  // addresses of these objects.
  TFoo foo1, foo2;
  TBar bar;
  std::unique_ptr<THtScriptParser> engine;

  // Prepares everything before the text is parsed. Building the engine only stores the text, so
  // routines, classes and variables added here are known by the time eval starts.
  explicit TEngine(const QString& text) : engine(std::make_unique<THtScriptParser>(text))
  {
    engine->RegisterMagicFunc(u"mark"_s, &mark, 0, u"function mark: boolean"_s)->ResultType = varBoolean;
    // The count of -1 lets the table call boom with any number of arguments, while mark is
    // registered with 0.
    engine->RegisterMagicFunc(u"boom"_s, &boom, -1, u"function boom: integer"_s)->ResultType = varInteger;
    engine->RegisterClass(u"TFoo"_s);
    engine->RegisterClass(u"TBar"_s);
    engine->SetVar(u"s"_s, TVariant(u"4"_s));
    engine->SetVar(u"n"_s, TVariant::null());
    engine->SetVar(u"d"_s, TVariant::date(100.0));
    engine->SetVar(u"t"_s, TVariant(true));
    // Above the largest signed 32-bit integer, so the cases that use it show whether unsigned
    // values keep their kind.
    engine->SetVar(u"lw"_s, TVariant(quint32(4000000000u)));
    engine->SetVar(u"o1"_s, VarFromObject(&foo1));
    // A second variable with the same object, to show that comparing objects compares identity and
    // not the variable they come from.
    engine->SetVar(u"o1b"_s, VarFromObject(&foo1));
    engine->SetVar(u"o2"_s, VarFromObject(&foo2));
    engine->SetVar(u"ob"_s, VarFromObject(&bar));
    engine->SetVar(u"none"_s, VarFromObject(nullptr)); // a nil object (the constant nil reads as 0)
    engine->SetVar(u"arr"_s, TVariant::array(varVariant, {TVariant(10), TVariant(u"x"_s), TVariant(30)}));
  }

  // Parsing moves the engine's tokenizer through the text, so a test calls this once for each
  // engine it builds.
  TVariant eval()
  {
    engine->Tokenizer->NextNonSpace();
    TScriptExpression expression(engine.get());
    expression.ParseExpressionItems(engine.get());
    return expression.Calc();
  }
};

// The engine and its objects are gone when this returns. A case whose result is an object must
// build its own TEngine and look at the result while that is alive.
TVariant eval(const QString& text)
{
  TEngine e(text);
  return e.eval();
}

struct TValueCase {
  const char* name;
  const char16_t* input;
  TVariant expected;
};

void PrintTo(const TValueCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.input, row.expected);
}

class ExpressionValues : public testing::TestWithParam<TValueCase> {};

TEST_P(ExpressionValues, KindAndValue)
{
  const TValueCase& c = GetParam();
  EXPECT_EQ(eval(QString::fromUtf16(c.input)), c.expected) << QString::fromUtf16(c.input).toStdString();
}

// Integer sums wrap at 32 bits: 2147483647 + 1 gives -2147483648, and 65536 * 65536 gives 0. An
// unsigned sum moves to 64 bits when it no longer fits: 4000000000 + 300000000 = 4300000000. A
// text beside a number is read as a real and an unreadable one as 0, while two texts are joined.
// An unassigned variable counts as 0 inside a sum. Null does not equal 0, and a character range
// holds the character codes.
INSTANTIATE_TEST_SUITE_P(
    OperatorTable,
    ExpressionValues,
    testing::Values(
        // "+": 32-bit integers wrap; reals; texts read leniently beside numbers, joined beside texts.
        TValueCase{"IntegerPlusWraps", u"2147483647 + 1", TVariant(qint32(-2147483647 - 1))},
        TValueCase{"IntegerPlusFloat", u"2147483647 + 1.0", TVariant(2147483648.0)},
        TValueCase{"FloatPlusInteger", u"1.5 + 1", TVariant(2.5)},
        TValueCase{"NumericStringPlusInteger", u"'10' + 5", TVariant(15.0)},
        TValueCase{"StringPlusStringJoins", u"'10' + '5'", TVariant(u"105"_s)},
        TValueCase{"TextPlusIntegerReadsTheTextAsZero", u"'abc' + 1", TVariant(1.0)},
        TValueCase{"CommaDecimalStringPlusInteger", u"'1,5' + 1", TVariant(2.5)},
        TValueCase{"DatePlusInteger", u"d + 1", TVariant::date(101.0)},
        TValueCase{"IntegerPlusDate", u"1 + d", TVariant::date(101.0)},
        TValueCase{"LongWordPlusInteger", u"lw + 1", TVariant(quint32(4000000001u))},
        TValueCase{"LongWordPlusGrowsToInt64", u"lw + 300000000", TVariant(qint64(4300000000LL))},
        TValueCase{"UnassignedPlusInteger", u"x + 1", TVariant(1)},
        // "-", "*", "/", div, mod.
        TValueCase{"IntegerMinusString", u"10 - s", TVariant(6.0)},
        TValueCase{"IntegerMinusWraps", u"(-2147483646) - 3", TVariant(qint32(2147483647))},
        TValueCase{"DateMinusInteger", u"d - 1", TVariant::date(99.0)},
        TValueCase{"StringTimesInteger", u"'3' * 2", TVariant(6.0)},
        TValueCase{"IntegerTimesWraps", u"65536 * 65536", TVariant(0)},
        TValueCase{"DivisionGivesAFloat", u"7 / 2", TVariant(3.5)},
        TValueCase{"StringDividedByInteger", u"'7' / 2", TVariant(3.5)},
        TValueCase{"IntegerDiv", u"7 div 2", TVariant(3)},
        TValueCase{"IntegerMod", u"7 mod 3", TVariant(1)},
        // Prefix operators nest.
        TValueCase{"NotNests", u"not not true", TVariant(true)},
        TValueCase{"UnaryMinusNests", u"- -5", TVariant(5)},
        TValueCase{"UnaryMinusOfAString", u"-s", TVariant(-4.0)},
        TValueCase{"NotOfAnInteger", u"not 0", TVariant(-1)},
        // Logic.
        TValueCase{"BooleanAnd", u"true and false", TVariant(false)},
        TValueCase{"IntegerAnd", u"6 and 3", TVariant(2)},
        TValueCase{"IntegerOr", u"6 or 3", TVariant(7)},
        TValueCase{"BooleanOrInteger", u"false or 1", TVariant(true)},
        TValueCase{"BooleanXor", u"true xor true", TVariant(false)},
        TValueCase{"Shl", u"1 shl 4", TVariant(16)},
        // Comparisons, Null and objects.
        TValueCase{"NullEqualsZero", u"n = 0", TVariant(false)},
        TValueCase{"NullNotEqualZero", u"n <> 0", TVariant(true)},
        TValueCase{"ZeroEqualsNull", u"0 = n", TVariant(false)},
        TValueCase{"SameObjectEquals", u"o1 = o1b", TVariant(true)},
        TValueCase{"DifferentObjectsEqual", u"o1 = o2", TVariant(false)},
        TValueCase{"DifferentObjectsNotEqual", u"o1 <> o2", TVariant(true)},
        TValueCase{"NilEqualsZero", u"nil = 0", TVariant(true)},
        TValueCase{"ObjectEqualsZero", u"o1 = 0", TVariant(false)},
        TValueCase{"IntegerLess", u"2 < 10", TVariant(true)},
        TValueCase{"StringAboveOrEqual", u"'b' >= 'a'", TVariant(true)},
        // Sets and ranges.
        TValueCase{"InSetWithRange", u"4 in [1, 3..5]", TVariant(true)},
        TValueCase{"NotInSetWithRange", u"2 in [1, 3..5]", TVariant(false)},
        TValueCase{"CharacterInRange", u"'c' in ['a'..'f']", TVariant(true)},
        TValueCase{"CharacterNotInRange", u"'g' in ['a'..'f']", TVariant(false)},
        TValueCase{"NotInSet", u"5 not in [1, 2]", TVariant(true)},
        TValueCase{"CharacterRange", u"'a'..'c'", TVariant::range(97, 99)},
        TValueCase{"IntegerRange", u"2..5", TVariant::range(2, 5)},
        // "is" with a type code or a class.
        TValueCase{"IntegerIsInteger", u"5 is integer", TVariant(true)},
        TValueCase{"StringIsInteger", u"'a' is integer", TVariant(false)},
        TValueCase{"StringIsClass", u"s is TFoo", TVariant(false)},
        TValueCase{"ObjectIsItsClass", u"o1 is TFoo", TVariant(true)},
        TValueCase{"ObjectIsAnotherClass", u"ob is TFoo", TVariant(false)},
        // Elements and characters.
        TValueCase{"ArrayElement", u"arr[0]", TVariant(10)},
        TValueCase{"ArrayElementPlusInteger", u"arr[2] + 1", TVariant(31)},
        TValueCase{"StringLiteral", u"'abc'", TVariant(u"abc"_s)},
        TValueCase{"StringCharacter", u"s[1]", TVariant(u"4"_s)},
        TValueCase{"ElementOfALiteralArray", u"[1, 2][1]", TVariant(2)},
        // Literals by size.
        TValueCase{"MaxIntLiteral", u"2147483647", TVariant(qint32(2147483647))},
        TValueCase{"LongWordLiteral", u"4294967295", TVariant(quint32(4294967295u))},
        TValueCase{"Int64Literal", u"4294967296", TVariant(qint64(4294967296LL))}),
    test_rows::TNameFrom<&TValueCase::name>());

TEST(ExpressionEval, CastByClassNameKeepsTheArgument)
{
  TEngine e(u"TFoo(o1)"_s);
  const TVariant value = e.eval();
  // The cast checks the class and passes the same object on; it neither copies the object nor
  // changes the variable it came from.
  EXPECT_EQ(liveObjectOf(value), &e.foo1);
  EXPECT_EQ(liveObjectOf(e.engine->GetVar(u"o1"_s)), &e.foo1);
}

// The operand is the variable s, which holds the text '4'. Subtraction needs it as a number, and
// converting it in place would change the script's variable from text to 4.
TEST(ExpressionEval, SubtractionLeavesItsOperandsAlone)
{
  TEngine e(u"10 - s"_s);
  e.eval();
  EXPECT_EQ(e.engine->GetVar(u"s"_s), TVariant(u"4"_s));
}

// The left side is already true, yet mark still runs once: the operator has no short circuit, and
// scripts may depend on the side effects of the right side.
TEST(ExpressionEval, OrEvaluatesBothSides)
{
  gMarks = 0;
  EXPECT_EQ(eval(u"t or mark()"_s), TVariant(true));
  EXPECT_EQ(gMarks, 1);
}

struct TErrorCase {
  const char* name;
  const char16_t* input;
  const char16_t* message; // the start of the message (the call-stack text follows)
};

void PrintTo(const TErrorCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.input, row.message);
}

class ExpressionRunErrors : public testing::TestWithParam<TErrorCase> {};

TEST_P(ExpressionRunErrors, Message)
{
  const TErrorCase& c = GetParam();
  try {
    eval(QString::fromUtf16(c.input));
    FAIL() << "no error for " << QString::fromUtf16(c.input).toStdString();
  } catch (const Exception& e) {
    // Compares only the beginning, which is why some rows leave out the line number.
    EXPECT_TRUE(e.message().startsWith(QString::fromUtf16(c.message))) << e.message().toStdString();
  }
  // Checked after every row: whatever depth the error came from, the stack shared by all
  // evaluations must be back at its starting level.
  EXPECT_EQ(evalContext().RunStackCount, 0);
}

// An unassigned variable raises when it is the whole expression, although it counts as 0 inside a
// sum. The variable s has one character, so 1 is its only valid index, and arr has three elements
// with indexes 0 to 2. A member of a nil object and a member of a value that is no object give
// different messages.
INSTANTIATE_TEST_SUITE_P(
    Table,
    ExpressionRunErrors,
    testing::Values(TErrorCase{"UninitializedVariable", u"x", u"Variable x is not initialized at line 1"},
                    TErrorCase{"MissingOperand", u"1 +", u"Error in expression at line 1"},
                    TErrorCase{"UnknownFunction", u"nosuch(1)", u"Function nosuch not found at line 1"},
                    TErrorCase{"CastWithoutArgument", u"TFoo()", u"Invalid class typecast at line 1"},
                    TErrorCase{"CastOfAnInteger", u"TFoo(5)", u"Object instance expected"},
                    TErrorCase{"ArrayIndexPastTheEnd", u"arr[3]", u"Array index out of range at line 1"},
                    TErrorCase{"NegativeArrayIndex", u"arr[-1]", u"Array index out of range at line 1"},
                    TErrorCase{"StringIndexPastTheEnd", u"s[2]", u"String index out of range at line 1"},
                    TErrorCase{"StringIndexZero", u"s[0]", u"String index out of range at line 1"},
                    TErrorCase{"MemberOfABoolean", u"t.foo", u"Object instance expected. Method: foo at line 1"},
                    TErrorCase{"MemberOfNil", u"none.foo", u"Object is nul at line 1"},
                    TErrorCase{"UnknownMethod", u"o1.foo", u"Method foo not found in class TFoo at line 1"},
                    TErrorCase{
                        "InObjectWithoutEnumerator", u"1 in o1", u"No enumerator found for class TFoo at line 1"},
                    TErrorCase{"InInteger", u"1 in 2", u"Variant is not an array"},
                    TErrorCase{"DivByZero", u"7 div 0", u"Division by zero"},
                    TErrorCase{"ErrorInACall", u"1 + boom(1, 2)", u"boom"}),
    test_rows::TNameFrom<&TErrorCase::name>());

TEST(ExpressionEval, CleanRunStackAfterAnErrorInACall)
{
  // When boom throws, the operand 1 and the first argument 3 are already waiting on the stack, so
  // the error has to clear the values of two unfinished levels besides its own.
  TEngine e(u"1 + two(3, boom(4))"_s);
  e.engine
      ->RegisterMagicFunc(
          u"two"_s,
          [](THtScriptParser*, TScriptStack& stack, qint32 top, qint32, TVariant& res) {
            // The parameter top is the index of the last argument, so the first of two lies at top
            // - 1. Both are read through GetValue, which works for a temporary and for a
            // variable's cell alike.
            res = TVariant(varToInteger(stack[std::size_t(top - 1)]->GetValue())
                           + varToInteger(stack[std::size_t(top)]->GetValue()));
          },
          2,
          u"function two(a, b)"_s)
      ->ResultType = varInteger;
  e.engine->Tokenizer->NextNonSpace();
  TScriptExpression expression(e.engine.get());
  expression.ParseExpressionItems(e.engine.get());
  EXPECT_THROW(expression.Calc(), EHtScriptException);
  EXPECT_EQ(evalContext().RunStackCount, 0);
  // Runs the same parsed expression again to show that a failed run leaves neither it nor the
  // stack in a state that spoils the next one.
  EXPECT_THROW(expression.Calc(), EHtScriptException);
  EXPECT_EQ(evalContext().RunStackCount, 0);
}

TEST(ExpressionEval, DeepExpressionsGrowTheStack)
{
  QString text = u"300"_s;
  // Builds 1 + (2 + (... (299 + (300)))), in which each left operand waits on the stack until the
  // innermost sum is done. The total is 300 * 301 / 2 = 45150.
  for (int i = 299; i >= 1; --i)
    text = QString::number(i) + u" + ("_s + text + u")"_s;
  EXPECT_EQ(eval(text), TVariant(300 * 301 / 2));
  QString args;
  for (int i = 0; i < 200; ++i)
    args += (i ? u", "_s : QString()) + QString::number(i);
  // All 200 elements are on the stack before the array is made from them. This run stack grows as
  // needed, unlike the bounded type stack used by Compile.
  EXPECT_EQ(eval(u"["_s + args + u"][199]"_s), TVariant(199));
}

// The two static functions need no engine from the caller. They parse strictly, so the missing
// bracket is thrown by CreateAndParse itself, before anything is calculated.
TEST(ExpressionEval, EvaluateParsesWithAnEngineOfItsOwn)
{
  EXPECT_EQ(TScriptExpression::Evaluate(u"1 + 2 * 3"_s), TVariant(7));
  EXPECT_EQ(TScriptExpression::CreateAndParse(u"'a' + 'b'"_s)->Calc(), TVariant(u"ab"_s));
  EXPECT_THROW(TScriptExpression::CreateAndParse(u"(1"_s), EHtScriptException);
}

} // namespace

namespace {

// The host supplies h through the read hook, and the hook's value must be used wherever h stands
// in an expression. The stored 0 would show at once: h + 1 would give 1 instead of 11, and h * 2 -
// 1 would give -1 instead of 19.
TEST(ExpressionEval, HostBackedVariablesAreReadFresh)
{
  const std::pair<QString, TVariant> cases[] = {{u"h + 1"_s, TVariant(11)},
                                                {u"1 + h"_s, TVariant(11)},
                                                {u"h * 2 - 1"_s, TVariant(19)},
                                                {u"-h + 22"_s, TVariant(12)},
                                                {u"h"_s, TVariant(10)}};
  for (const auto& [text, expected] : cases) {
    TEngine e(text);
    // Creates h with a value that differs from the hook's, so a read that skips the hook gives a
    // wrong result.
    e.engine->SetVar(u"h"_s, TVariant(0));
    e.engine->Events.OnGetVar = [](TExVariable& variable) {
      // The hook serves every named variable of the engine, so it has to pick out h and leave the
      // others as they are.
      if (variable.Name == u"h")
        variable.FValue = TVariant(10);
    };
    EXPECT_EQ(e.eval(), expected) << text.toStdString();
  }
}

// The value an expression leaves on the run stack is taken off in one of two ways: a temporary
// (a computed value, a routine's result) is moved out; a variable's cell left alone is read
// with its hook, and an Empty read is an error. hooked: the value the read hook gives h.
TEST(ExpressionEval, LastValueTakenFromTemporaryOrCell)
{
  // An Empty expected value marks a row that must fail, so no row can ask for Empty as a result.
  struct TRow {
    const char* name;
    QString text;
    TVariant hooked;
    TVariant expected; // Empty: "Variable h is not initialized"
  };
  // The hook's value matters only where h is read. The routine and text rows give the same result
  // whatever it is, while the last row replaces the stored 0 with Empty and so turns a readable
  // variable into an uninitialized one.
  const TRow rows[] = {
      {"RoutineResult", u"mark()"_s, TVariant(0), TVariant(true)},
      {"IntegerTemporary", u"h + 1"_s, TVariant(10), TVariant(11)},
      {"TextTemporary", u"s + 'x'"_s, TVariant(0), TVariant(u"4x"_s)},
      {"HookedCellAlone", u"h"_s, TVariant(10), TVariant(10)},
      {"HookedTextCellAlone", u"h"_s, TVariant(u"ab"_s), TVariant(u"ab"_s)},
      {"HookedCellReadsEmpty", u"h"_s, TVariant(), TVariant()},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    TEngine e(row.text);
    e.engine->SetVar(u"h"_s, TVariant(0));
    const TVariant hooked = row.hooked;
    e.engine->Events.OnGetVar = [hooked](TExVariable& variable) {
      if (variable.Name == u"h")
        variable.FValue = hooked;
    };
    if (row.expected.isEmpty()) {
      try {
        e.eval();
        // Records the failure but stays in the loop, so the stack level is still checked for this
        // row.
        ADD_FAILURE() << "no error";
      } catch (const Exception& error) {
        EXPECT_TRUE(error.message().startsWith(u"Variable h is not initialized"_s)) << error.message().toStdString();
      }
    } else {
      EXPECT_EQ(e.eval(), row.expected);
    }
    EXPECT_EQ(evalContext().RunStackCount, 0);
  }
}

// These accessors reach the variables of the engine the expression was built with. Names ignore
// letter case, reading an unknown name gives Empty, and writing one does nothing, whereas SetVar
// of the engine creates the variable.
TEST(ExpressionEval, VariableAccessorsOfTheExpression)
{
  TEngine e(u"s"_s);
  e.engine->Tokenizer->NextNonSpace();
  TScriptExpression expression(e.engine.get());
  expression.ParseExpressionItems(e.engine.get());
  EXPECT_EQ(expression.GetVar(u"S"_s), TVariant(u"4"_s));
  EXPECT_EQ(expression.GetVar(u"nosuch"_s), TVariant());
  expression.SetVar(u"s"_s, TVariant::byte(7));
  EXPECT_EQ(e.engine->GetVar(u"s"_s), TVariant(7));
  expression.SetVar(u"nosuch"_s, TVariant(1));
  // Looks up without adding; passing true would create the very variable whose absence is being
  // checked.
  EXPECT_EQ(e.engine->Vars->GetVariable(u"nosuch"_s, false), nullptr);
}

} // namespace
