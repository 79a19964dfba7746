// The expression compiler: late binding, the warnings of the tolerant-mode type walk, the
// static result type, and the type compatibility rule.
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptTokenizer.h"
#include "scripter/ScriptUnit.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks what the expression compiler finds out about an expression, mostly without running it.
// The helper compile parses a text in tolerant mode and walks its types, leaving messages in the
// engine's main unit and the static result type in TCompiled, and the tests read one or the other.
// A separate test parses without that walk and runs the expression, to show that a routine may be
// registered after the call to it was parsed. The last tables call the type rules of
// TScriptExpression directly with numeric type codes and need no engine.
class TFoo : public TObject {};

// The order of the members matters: they are destroyed from the last to the first, so the
// expression goes before the engine it was built with, and the engine before the object its
// variable o refers to.
struct TCompiled {
  TFoo foo;
  std::unique_ptr<THtScriptParser> engine;
  std::unique_ptr<TScriptExpression> expression;
  THtTypeStackItem result;
};

// Parses and compiles text in tolerant mode, with o a variable declared of class TFoo.
std::unique_ptr<TCompiled> compile(const QString& text)
{
  // Allocated on the heap because the engine is given the address of foo; handing the pointer back
  // to the caller does not move the object.
  auto c = std::make_unique<TCompiled>();
  c->engine = std::make_unique<THtScriptParser>(text);
  // Has to be set before parsing, or a syntax error would be thrown and there would be nothing
  // left to compile.
  c->engine->TolerantMode = true;
  c->engine->SetObj(u"o"_s, &c->foo, u"TFoo"_s);
  // Moves the tokenizer to the first token, where ParseExpressionItems expects to start.
  c->engine->Tokenizer->NextNonSpace();
  c->expression = std::make_unique<TScriptExpression>(c->engine.get());
  c->expression->ParseExpressionItems(c->engine.get());
  c->expression->Compile(&c->result);
  return c;
}

// Flattens the recorded messages into one line that a table row can hold, in the order they were
// recorded and with " | " between them. An expression without messages gives an empty text.
QString warnings(const TCompiled& c)
{
  QStringList texts;
  const THtScriptWarnings& list = c.engine->MainUnit->Warnings();
  for (qsizetype i = 0; i < list.Count(); ++i) {
    const THtScriptWarning& w = list.Item(i);
    // The prefix keeps the severity in the comparison, so a message that changes from error to
    // warning fails its row.
    texts << (w.Type == THtWarningType::swtError ? u"E:"_s : u"W:"_s) + w.Message;
  }
  return texts.join(u" | "_s);
}

struct TWarningCase {
  const char* name;
  const char16_t* input;
  const char16_t* warnings;
};

// GoogleTest finds this overload through the namespace of the row type, so it must stay in the
// same namespace as the struct.
void PrintTo(const TWarningCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.input, row.warnings);
}

class CompilerWarnings : public testing::TestWithParam<TWarningCase> {};

TEST_P(CompilerWarnings, Recorded)
{
  const TWarningCase& c = GetParam();
  EXPECT_EQ(warnings(*compile(QString::fromUtf16(c.input))), QString::fromUtf16(c.warnings))
      << QString::fromUtf16(c.input).toStdString();
}

// Operand types that cannot be added count as errors, while names that cannot be found are only
// warnings, since they may still be bound at run time. The wording for a text operand is the same
// whether the other side is an integer or a real.
INSTANTIATE_TEST_SUITE_P(
    Table,
    CompilerWarnings,
    testing::Values(
        TWarningCase{"SumOfIntegers", u"1 + 2", u""},
        TWarningCase{"StringPlusInteger", u"'a' + 1", u"E:Addition is not applicable to string and integer"},
        TWarningCase{"FloatPlusString", u"1.5 + 'a'", u"E:Addition is not applicable to string and integer"},
        TWarningCase{"ObjectPlusInteger", u"o + 1", u"E:Addition is not applicable to objects"},
        TWarningCase{"MissingOperand", u"1 +", u"E:Expression expected"},
        TWarningCase{"UnknownFunction", u"nosuch(1)", u"W:Function nosuch not found"},
        TWarningCase{"MemberOfABoolean", u"true.x", u"W:No ordinal helper for type Boolean"},
        TWarningCase{"UnknownMethod", u"o.Caption", u"W:Method Caption not found in class TFoo"},
        TWarningCase{"UnknownClassMethod", u"TFoo.Create", u"W:Method Create not found in class TFoo"},
        TWarningCase{"ArrayElementPlusInteger", u"[1, 2][0] + 1", u""},
        // A parse error in tolerant mode is a warning, and the walk still runs.
        TWarningCase{"ParseErrorInTolerantMode", u"(1 + 2", u"E:) expected at line 1"}),
    test_rows::TNameFrom<&TWarningCase::name>());

// The walk also folds constants: 1 + 2 carries the value 3 along with its type. A joined text is
// typed varString, an array literal lists one type for each element, and a bare class name has the
// class reference type instead of the object type.
TEST(ExpressionCompiler, ResultTypeAndConstant)
{
  auto sum = compile(u"1 + 2"_s);
  EXPECT_EQ(sum->result.VarType, varInteger);
  EXPECT_EQ(sum->result.ConstValue, TVariant(3));
  auto text = compile(u"'a' + 'b'"_s);
  EXPECT_EQ(text->result.VarType, varString);
  EXPECT_EQ(text->result.ConstValue, TVariant(u"ab"_s));
  auto object = compile(u"o"_s);
  EXPECT_EQ(object->result.VarType, varObject);
  // Stops the test here if no class was found, because the next line reads through the pointer.
  ASSERT_NE(object->result.ClassType, nullptr);
  EXPECT_EQ(object->result.ClassType->Declaration, u"TFoo"_s);
  auto array = compile(u"[1, 'x']"_s);
  EXPECT_EQ(array->result.ArrayTypes.size(), 2u);
  auto cls = compile(u"TFoo"_s);
  EXPECT_EQ(cls->result.VarType, kClassRefType);
}

// The compile-time type stack has a fixed limit that 70 arguments exceed. The range error is
// thrown even in tolerant mode and is not turned into a warning.
TEST(ExpressionCompiler, TypeStackIsBounded)
{
  QString args;
  for (int i = 0; i < 70; ++i)
    args += (i ? u", "_s : QString()) + QString::number(i);
  EXPECT_THROW(compile(u"nosuch("_s + args + u")"_s), ERangeError);
}

TEST(ExpressionCompiler, CallsBindToRoutinesDeclaredLater)
{
  THtScriptParser engine(u"later(1)"_s);
  engine.Tokenizer->NextNonSpace();
  TScriptExpression expression(&engine);
  expression.ParseExpressionItems(&engine);
  // Item 1 holds the call. Parsing leaves it unbound, which makes the later registration
  // meaningful.
  EXPECT_EQ(expression.GetItem(1).Func, nullptr);
  TScriptFunc* later = engine.RegisterMagicFunc(
      u"later"_s,
      [](THtScriptParser*, TScriptStack&, qint32, qint32, TVariant& res) { res = TVariant(42); },
      1,
      u"function later(a)"_s);
  later->ResultType = varInteger;
  EXPECT_EQ(expression.Calc(), TVariant(42));
  // Calc looks the routine up by name and keeps what it found in the item.
  EXPECT_EQ(expression.GetItem(1).Func, later);
}

// Holds raw type codes, with the declared side first. The rule is not symmetric, so swapping the
// two fields changes the meaning of a row.
struct TCompatCase {
  const char* name;
  qint32 expected;
  qint32 actual;
  bool compatible;
};

void PrintTo(const TCompatCase& row, std::ostream* out)
{
  *out << row.expected << " <- " << row.actual << (row.compatible ? " compatible" : " incompatible");
}

class TypeCompatibility : public testing::TestWithParam<TCompatCase> {};

TEST_P(TypeCompatibility, Rule)
{
  const TCompatCase& c = GetParam();
  // Both class arguments are null, so the answer depends on the type codes alone.
  EXPECT_EQ(TScriptExpression::TypeCompatible(c.expected, c.actual, nullptr, nullptr), c.compatible)
      << c.expected << " <- " << c.actual;
}

// Integer kinds accept each other but no real number, and a double refuses an integer in turn. An
// object accepts an integer or Empty, which can stand for an address or for nil. Arrays match
// whatever their elements are. The unknown type is accepted by a string yet refuses even itself.
INSTANTIATE_TEST_SUITE_P(Table,
                         TypeCompatibility,
                         testing::Values(TCompatCase{"IntegerTakesInt64", 3, 20, true},
                                         TCompatCase{"IntegerTakesVariant", 3, 12, true},
                                         TCompatCase{"IntegerRefusesDouble", 3, 5, false},
                                         TCompatCase{"DoubleRefusesInteger", 5, 3, false},
                                         TCompatCase{"DoubleTakesExtended", 5, 10, true},
                                         TCompatCase{"DateTakesDate", 7, 7, true},
                                         TCompatCase{"DateRefusesDouble", 7, 5, false},
                                         TCompatCase{"UnicodeStringTakesOleStr", 258, 8, true},
                                         TCompatCase{"StringTakesUnknown", 256, 13, true},
                                         TCompatCase{"UnicodeStringRefusesInteger", 258, 3, false},
                                         TCompatCase{"BooleanTakesBoolean", 11, 11, true},
                                         TCompatCase{"BooleanRefusesInteger", 11, 3, false},
                                         TCompatCase{"VariantTakesObject", 12, 22, true},
                                         TCompatCase{"ObjectTakesInteger", 22, 3, true},
                                         TCompatCase{"ObjectTakesEmpty", 22, 0, true},
                                         TCompatCase{"ObjectRefusesUnicodeString", 22, 258, false},
                                         TCompatCase{"RecordTakesObject", 36, 22, true},
                                         TCompatCase{"ArrayTakesAnotherArray", 8195, 8450, true},
                                         TCompatCase{"ArrayRefusesInteger", 8195, 3, false},
                                         TCompatCase{"UnknownRefusesUnknown", 13, 13, false}),
                         test_rows::TNameFrom<&TCompatCase::name>());

// Dates, booleans and variants do not count as numeric although they can take part in arithmetic.
// The string codes are a set and not a range: 256 and 258 belong to it, 257 does not.
TEST(TypeKinds, NumericAndText)
{
  for (qint32 code : {2, 3, 4, 5, 6, 10, 16, 17, 18, 19, 20, 21})
    EXPECT_TRUE(TScriptExpression::IsNumericType(code)) << code;
  for (qint32 code : {0, 1, 7, 8, 11, 12, 22, 256, 258})
    EXPECT_FALSE(TScriptExpression::IsNumericType(code)) << code;
  for (qint32 code : {8, 72, 74, 256, 258})
    EXPECT_TRUE(TScriptExpression::IsStringType(code)) << code;
  for (qint32 code : {3, 12, 257, 22})
    EXPECT_FALSE(TScriptExpression::IsStringType(code)) << code;
}

} // namespace
