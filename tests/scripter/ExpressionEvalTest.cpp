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

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A plain object of the program for the object cases.
class TFoo : public TObject {};
class TBar : public TObject {};

int gMarks = 0;

void mark(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant& res)
{
  ++gMarks;
  res = TVariant(true);
}

void boom(THtScriptParser*, TScriptStack&, qint32, qint32, TVariant&)
{
  throw EHtScriptException(u"boom"_s);
}

// An engine over text with the variables and routines the cases use.
struct TEngine {
  TFoo foo1, foo2;
  TBar bar;
  std::unique_ptr<THtScriptParser> engine;

  explicit TEngine(const QString& text) : engine(std::make_unique<THtScriptParser>(text))
  {
    engine->RegisterMagicFunc(u"mark"_s, &mark, 0, u"function mark: boolean"_s)->ResultType = varBoolean;
    engine->RegisterMagicFunc(u"boom"_s, &boom, -1, u"function boom: integer"_s)->ResultType = varInteger;
    engine->RegisterClass(u"TFoo"_s);
    engine->RegisterClass(u"TBar"_s);
    engine->SetVar(u"s"_s, TVariant(u"4"_s));
    engine->SetVar(u"n"_s, TVariant::null());
    engine->SetVar(u"d"_s, TVariant::date(100.0));
    engine->SetVar(u"t"_s, TVariant(true));
    engine->SetVar(u"lw"_s, TVariant(quint32(4000000000u)));
    engine->SetVar(u"o1"_s, VarFromObject(&foo1));
    engine->SetVar(u"o1b"_s, VarFromObject(&foo1));
    engine->SetVar(u"o2"_s, VarFromObject(&foo2));
    engine->SetVar(u"ob"_s, VarFromObject(&bar));
    engine->SetVar(u"none"_s, VarFromObject(nullptr)); // a nil object (the constant nil reads as 0)
    engine->SetVar(u"arr"_s, TVariant::array(varVariant, {TVariant(10), TVariant(u"x"_s), TVariant(30)}));
  }

  TVariant eval()
  {
    engine->Tokenizer->NextNonSpace();
    TScriptExpression expression(engine.get());
    expression.ParseExpressionItems(engine.get());
    return expression.Calc();
  }
};

TVariant eval(const QString& text)
{
  TEngine e(text);
  return e.eval();
}

struct TValueCase {
  const char16_t* input;
  TVariant expected;
};

class ExpressionValues : public testing::TestWithParam<TValueCase> {};

TEST_P(ExpressionValues, KindAndValue)
{
  const TValueCase& c = GetParam();
  EXPECT_EQ(eval(QString::fromUtf16(c.input)), c.expected) << QString::fromUtf16(c.input).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    OperatorTable,
    ExpressionValues,
    testing::Values(
        // "+": 32-bit integers wrap; reals; texts read leniently beside numbers, joined beside texts.
        TValueCase{u"2147483647 + 1", TVariant(qint32(-2147483647 - 1))},
        TValueCase{u"2147483647 + 1.0", TVariant(2147483648.0)},
        TValueCase{u"1.5 + 1", TVariant(2.5)},
        TValueCase{u"'10' + 5", TVariant(15.0)},
        TValueCase{u"'10' + '5'", TVariant(u"105"_s)},
        TValueCase{u"'abc' + 1", TVariant(1.0)},
        TValueCase{u"'1,5' + 1", TVariant(2.5)},
        TValueCase{u"d + 1", TVariant::date(101.0)},
        TValueCase{u"1 + d", TVariant::date(101.0)},
        TValueCase{u"lw + 1", TVariant(quint32(4000000001u))},
        TValueCase{u"lw + 300000000", TVariant(qint64(4300000000LL))},
        TValueCase{u"x + 1", TVariant(1)},
        // "-", "*", "/", div, mod.
        TValueCase{u"10 - s", TVariant(6.0)},
        TValueCase{u"(-2147483646) - 3", TVariant(qint32(2147483647))},
        TValueCase{u"d - 1", TVariant::date(99.0)},
        TValueCase{u"'3' * 2", TVariant(6.0)},
        TValueCase{u"65536 * 65536", TVariant(0)},
        TValueCase{u"7 / 2", TVariant(3.5)},
        TValueCase{u"'7' / 2", TVariant(3.5)},
        TValueCase{u"7 div 2", TVariant(3)},
        TValueCase{u"7 mod 3", TVariant(1)},
        // Prefix operators nest.
        TValueCase{u"not not true", TVariant(true)},
        TValueCase{u"- -5", TVariant(5)},
        TValueCase{u"-s", TVariant(-4.0)},
        TValueCase{u"not 0", TVariant(-1)},
        // Logic.
        TValueCase{u"true and false", TVariant(false)},
        TValueCase{u"6 and 3", TVariant(2)},
        TValueCase{u"6 or 3", TVariant(7)},
        TValueCase{u"false or 1", TVariant(true)},
        TValueCase{u"true xor true", TVariant(false)},
        TValueCase{u"1 shl 4", TVariant(16)},
        // Comparisons, Null and objects.
        TValueCase{u"n = 0", TVariant(false)},
        TValueCase{u"n <> 0", TVariant(true)},
        TValueCase{u"0 = n", TVariant(false)},
        TValueCase{u"o1 = o1b", TVariant(true)},
        TValueCase{u"o1 = o2", TVariant(false)},
        TValueCase{u"o1 <> o2", TVariant(true)},
        TValueCase{u"nil = 0", TVariant(true)},
        TValueCase{u"o1 = 0", TVariant(false)},
        TValueCase{u"2 < 10", TVariant(true)},
        TValueCase{u"'b' >= 'a'", TVariant(true)},
        // Sets and ranges.
        TValueCase{u"4 in [1, 3..5]", TVariant(true)},
        TValueCase{u"2 in [1, 3..5]", TVariant(false)},
        TValueCase{u"'c' in ['a'..'f']", TVariant(true)},
        TValueCase{u"'g' in ['a'..'f']", TVariant(false)},
        TValueCase{u"5 not in [1, 2]", TVariant(true)},
        TValueCase{u"'a'..'c'", TVariant::range(97, 99)},
        TValueCase{u"2..5", TVariant::range(2, 5)},
        // "is" with a type code or a class.
        TValueCase{u"5 is integer", TVariant(true)},
        TValueCase{u"'a' is integer", TVariant(false)},
        TValueCase{u"s is TFoo", TVariant(false)},
        TValueCase{u"o1 is TFoo", TVariant(true)},
        TValueCase{u"ob is TFoo", TVariant(false)},
        // Elements and characters.
        TValueCase{u"arr[0]", TVariant(10)},
        TValueCase{u"arr[2] + 1", TVariant(31)},
        TValueCase{u"'abc'", TVariant(u"abc"_s)},
        TValueCase{u"s[1]", TVariant(u"4"_s)},
        TValueCase{u"[1, 2][1]", TVariant(2)},
        // Literals by size.
        TValueCase{u"2147483647", TVariant(qint32(2147483647))},
        TValueCase{u"4294967295", TVariant(quint32(4294967295u))},
        TValueCase{u"4294967296", TVariant(qint64(4294967296LL))}));

TEST(ExpressionEval, CastByClassNameKeepsTheArgument)
{
  TEngine e(u"TFoo(o1)"_s);
  const TVariant value = e.eval();
  EXPECT_EQ(liveObjectOf(value), &e.foo1);
  EXPECT_EQ(liveObjectOf(e.engine->GetVar(u"o1"_s)), &e.foo1);
}

TEST(ExpressionEval, SubtractionLeavesItsOperandsAlone)
{
  TEngine e(u"10 - s"_s);
  e.eval();
  EXPECT_EQ(e.engine->GetVar(u"s"_s), TVariant(u"4"_s));
}

TEST(ExpressionEval, OrEvaluatesBothSides)
{
  gMarks = 0;
  EXPECT_EQ(eval(u"t or mark()"_s), TVariant(true));
  EXPECT_EQ(gMarks, 1);
}

struct TErrorCase {
  const char16_t* input;
  const char16_t* message; // the start of the message (the call-stack text follows)
};

class ExpressionRunErrors : public testing::TestWithParam<TErrorCase> {};

TEST_P(ExpressionRunErrors, Message)
{
  const TErrorCase& c = GetParam();
  try {
    eval(QString::fromUtf16(c.input));
    FAIL() << "no error for " << QString::fromUtf16(c.input).toStdString();
  } catch (const Exception& e) {
    EXPECT_TRUE(e.message().startsWith(QString::fromUtf16(c.message))) << e.message().toStdString();
  }
  EXPECT_EQ(evalContext().RunStackCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         ExpressionRunErrors,
                         testing::Values(TErrorCase{u"x", u"Variable x is not initialized at line 1"},
                                         TErrorCase{u"1 +", u"Error in expression at line 1"},
                                         TErrorCase{u"nosuch(1)", u"Function nosuch not found at line 1"},
                                         TErrorCase{u"TFoo()", u"Invalid class typecast at line 1"},
                                         TErrorCase{u"TFoo(5)", u"Object instance expected"},
                                         TErrorCase{u"arr[3]", u"Array index out of range at line 1"},
                                         TErrorCase{u"arr[-1]", u"Array index out of range at line 1"},
                                         TErrorCase{u"s[2]", u"String index out of range at line 1"},
                                         TErrorCase{u"s[0]", u"String index out of range at line 1"},
                                         TErrorCase{u"t.foo", u"Object instance expected. Method: foo at line 1"},
                                         TErrorCase{u"none.foo", u"Object is nul at line 1"},
                                         TErrorCase{u"o1.foo", u"Method foo not found in class TFoo at line 1"},
                                         TErrorCase{u"1 in o1", u"No enumerator found for class TFoo at line 1"},
                                         TErrorCase{u"1 in 2", u"Variant is not an array"},
                                         TErrorCase{u"7 div 0", u"Division by zero"},
                                         TErrorCase{u"1 + boom(1, 2)", u"boom"}));

TEST(ExpressionEval, CleanRunStackAfterAnErrorInACall)
{
  TEngine e(u"1 + two(3, boom(4))"_s);
  e.engine
      ->RegisterMagicFunc(
          u"two"_s,
          [](THtScriptParser*, TScriptStack& stack, qint32 top, qint32, TVariant& res) {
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
  EXPECT_THROW(expression.Calc(), EHtScriptException);
  EXPECT_EQ(evalContext().RunStackCount, 0);
}

TEST(ExpressionEval, DeepExpressionsGrowTheStack)
{
  QString text = u"300"_s;
  for (int i = 299; i >= 1; --i)
    text = QString::number(i) + u" + ("_s + text + u")"_s;
  EXPECT_EQ(eval(text), TVariant(300 * 301 / 2));
  QString args;
  for (int i = 0; i < 200; ++i)
    args += (i ? u", "_s : QString()) + QString::number(i);
  EXPECT_EQ(eval(u"["_s + args + u"][199]"_s), TVariant(199));
}

TEST(ExpressionEval, EvaluateParsesWithAnEngineOfItsOwn)
{
  EXPECT_EQ(TScriptExpression::Evaluate(u"1 + 2 * 3"_s), TVariant(7));
  EXPECT_EQ(TScriptExpression::CreateAndParse(u"'a' + 'b'"_s)->Calc(), TVariant(u"ab"_s));
  EXPECT_THROW(TScriptExpression::CreateAndParse(u"(1"_s), EHtScriptException);
}

} // namespace

namespace {

TEST(ExpressionEval, HostBackedVariablesAreReadFresh)
{
  const std::pair<QString, TVariant> cases[] = {{u"h + 1"_s, TVariant(11)},
                                                {u"1 + h"_s, TVariant(11)},
                                                {u"h * 2 - 1"_s, TVariant(19)},
                                                {u"-h + 22"_s, TVariant(12)},
                                                {u"h"_s, TVariant(10)}};
  for (const auto& [text, expected] : cases) {
    TEngine e(text);
    e.engine->SetVar(u"h"_s, TVariant(0));
    e.engine->Events.OnGetVar = [](TExVariable& variable) {
      if (variable.Name == u"h")
        variable.FValue = TVariant(10);
    };
    EXPECT_EQ(e.eval(), expected) << text.toStdString();
  }
}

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
  EXPECT_EQ(e.engine->Vars->GetVariable(u"nosuch"_s, false), nullptr);
}

} // namespace
