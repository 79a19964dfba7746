// Global routines published from C++ functions: scalar and var parameters, open-array
// parameters and array results, as scripts pass and receive them.
#include "scripter/FunctionBuilder.h"
#include "core/Exception.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Plain C++ functions are published to a script engine through RegisterFunction, each with a
// script declaration that states its parameter and result types, and short scripts then call them.
// The ran helper registers them on a new engine, runs the text and hands the engine back, so that
// a case can read what the script left in r. The table compares r with an expected value, and the
// last test checks the error for an argument that is not an array.
qint32 countOf(const QStringList& items)
{
  return qint32(items.size());
}
QString joined(const QStringList& items, const QString& separator)
{
  return items.join(separator);
}
QStringList splitted(const QString& text)
{
  return text.split(u',');
}
double sumOf(const QList<double>& values)
{
  double sum = 0;
  for (double v : values)
    sum += v;
  return sum;
}
QList<qint32> doubled(const QList<qint32>& values)
{
  QList<qint32> out;
  for (qint32 v : values)
    out.append(2 * v);
  return out;
}
void bump(qint32& x, qint32 by)
{
  x += by;
}

std::unique_ptr<THtScriptParser> ran(const QString& text)
{
  auto engine = std::make_unique<THtScriptParser>(text);
  RegisterFunction<&countOf>(*engine, u"CountOf(Items: array of string): integer"_s);
  RegisterFunction<&joined>(*engine, u"Joined(Items: array of string; Separator: string): string"_s);
  RegisterFunction<&splitted>(*engine, u"Splitted(Text: string): array of string"_s);
  RegisterFunction<&sumOf>(*engine, u"SumOf(Values: array of double): double"_s);
  RegisterFunction<&doubled>(*engine, u"Doubled(Values: array of integer): array of integer"_s);
  // The default of By exists only in this declaration, since bump itself has none. From r = 5,
  // Bump(r, 2) gives 7 and Bump(r) adds the declared 1, giving 8.
  RegisterFunction<&bump>(*engine, u"Bump(var X: integer; By: integer = 1)"_s);
  // The functions have to be registered by now, because the text that runs here calls them by
  // name.
  engine->Run();
  return engine;
}

struct TCase {
  const char* name;
  const char16_t* script; // sets r
  TVariant expected;
};

void PrintTo(const TCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.script, row.expected);
}

class FunctionBuilder : public testing::TestWithParam<TCase> {};

TEST_P(FunctionBuilder, GivesR)
{
  const auto engine = ran(QString::fromUtf16(GetParam().script));
  const TVariant r = engine->GetVar(u"r"_s);
  EXPECT_TRUE(r == GetParam().expected) << QString::fromUtf16(GetParam().script).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    FunctionBuilder,
    testing::Values(
        // An open array sees indexes 0 .. 2 of a script array of three elements.
        TCase{"OpenArrayOfThreeTexts", u"r := CountOf(['a', 'b', 'c']);", TVariant(qint32(3))},
        TCase{"OpenArrayOfMixedValues", u"r := Joined(['a', 2, 'c'], '-');", TVariant(u"a-2-c"_s)},
        TCase{"NullAsAnEmptyOpenArray", u"r := CountOf(Null);", TVariant(qint32(0))},
        TCase{"OpenArrayOfNumbers", u"r := SumOf([1, 2.5, '3']);", TVariant(6.5)},
        // Array results have indexes 0 .. length - 1 and elements of their kind.
        TCase{"ArrayResultOfTexts", u"a := Splitted('x,y,z'); r := a[2] + a[0];", TVariant(u"zx"_s)},
        TCase{"ArrayResultOfIntegers", u"a := Doubled([1, 2, 3]); r := a[0] + a[1] + a[2];", TVariant(qint32(12))},
        // A var parameter comes back; a left-out default is passed.
        TCase{"VarParameterAndLeftOutDefault", u"r := 5; Bump(r, 2); Bump(r);", TVariant(qint32(8))}),
    test_rows::TNameFrom<&TCase::name>());

TEST(FunctionBuilderErrors, ANonArrayForAnArrayParameterIsRefused)
{
  try {
    ran(u"r := CountOf(5);"_s);
    // FAIL records the failure and returns from the test without throwing, so the handler below is
    // not entered.
    FAIL() << "no error";
  } catch (const Exception& e) {
    // Only the beginning is compared, so text after it in the message does not matter.
    EXPECT_TRUE(e.message().startsWith(u"Variant is not an array"_s)) << e.message().toStdString();
  }
}

} // namespace
