// The colour enumeration, the colour routines and the gender constants as scripts see them.
#include "tests/appcore/AppCoreScriptFixture.h"

#include "core/VariantConvert.h"
#include "tests/TestRowName.h"

using namespace Qt::StringLiterals;

namespace {

// Evaluates one script expression per row and compares the outcome with the row's expected value.
// The test wraps the expression in a one-line program that assigns it to r, runs that on a new
// engine from the shared fixture and reads r back. The type of the expected value picks the
// comparison, text or integer. A separate test at the end covers calls that pass no argument,
// where an error text is expected instead of a value.
struct TExpressionCase {
  const char16_t* expression; // names its row
  TVariant expected;
};

// googletest finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as the row type; elsewhere a failing row would no longer be printed through it.
void PrintTo(const TExpressionCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.expression, row.expected);
}

class ColorExpressions : public testing::TestWithParam<TExpressionCase> {};

TEST_P(ColorExpressions, GiveTheirValue)
{
  const QString expression = QString::fromUtf16(GetParam().expression);
  auto script = appcore_test::engine(u"begin r := "_s + expression + u"; end"_s);
  script->Run();
  const TVariant r = script->GetVar(u"r"_s);
  // Only text rows are compared as text. Numbers and booleans both go through varToInteger, so the
  // row expecting true checks the converted value and not that the script result is a boolean.
  if (GetParam().expected.isString())
    EXPECT_EQ(varToStr(r), varToStr(GetParam().expected)) << expression.toStdString();
  else
    EXPECT_EQ(varToInteger(r), varToInteger(GetParam().expected)) << expression.toStdString();
}

// The enumeration rows pin positions across the palette (0, 55, 118, 143, 144), so a colour
// inserted in the middle breaks the rows after it. For the low byte rule, 256 + 2 is 258, whose
// low byte is 2, the number that dark_orchid gives in the opposite direction.
INSTANTIATE_TEST_SUITE_P(NamedColors,
                         ColorExpressions,
                         testing::Values(
                             // The enumeration: palette names with capitals, one kept spelling, the default last.
                             TExpressionCase{u"clrBlack", qint32(0)},
                             TExpressionCase{u"clrLightGoldenRodYellow", qint32(55)},
                             TExpressionCase{u"clrMediumAquaMarine", qint32(118)},
                             TExpressionCase{u"clrMahogany", qint32(143)},
                             TExpressionCase{u"clrDefault", qint32(144)},
                             // Contrast: black against white; the default and values past it stay the default.
                             TExpressionCase{u"invertColor(clrBlack)", qint32(88)},
                             TExpressionCase{u"invertColor(clrBlack) = clrWhite", true},
                             TExpressionCase{u"invertColor(clrDefault)", qint32(144)},
                             TExpressionCase{u"invertColor(200)", qint32(144)},
                             // Names: case-sensitive, anything unknown is the default; only the low byte counts.
                             TExpressionCase{u"StringToColor('dark_orchid')", qint32(2)},
                             TExpressionCase{u"StringToColor('Dark_Orchid')", qint32(144)},
                             TExpressionCase{u"StringToColor('')", qint32(144)},
                             TExpressionCase{u"StringToColor('default')", qint32(144)},
                             TExpressionCase{u"ColorToString(144)", u"default"},
                             TExpressionCase{u"ColorToString(200)", u"default"},
                             TExpressionCase{u"ColorToString(clrLightGoldenRodYellow)", u"light_golden_rod_yellow"},
                             TExpressionCase{u"ColorToString(256 + 2)", u"dark_orchid"},
                             TExpressionCase{u"ColorToString(StringToColor('mahogany'))", u"mahogany"},
                             // The genders.
                             TExpressionCase{u"g_male", qint32(0)},
                             TExpressionCase{u"g_female", qint32(1)},
                             TExpressionCase{u"g_neuter", qint32(2)},
                             TExpressionCase{u"g_plural", qint32(3)},
                             TExpressionCase{u"g_yourself", qint32(4)}),
                         test_rows::TNameFrom<&TExpressionCase::expression>());

TEST(ColorRoutines, WithoutAnArgumentRaiseTheCountError)
{
  for (const char* routine : {"invertColor", "ColorToString", "StringToColor"}) {
    // The empty call stands as an operand of an addition, so the error has to come out of the
    // middle of an expression.
    auto script = appcore_test::engine(u"var r; begin r := 1 + "_s + QString::fromUtf8(routine) + u"(); end"_s);
    // The message carries the routine name in lower case although the script spells it with
    // capitals: ColorToString is reported as colortostring.
    EXPECT_EQ(appcore_test::errorOf(*script),
              "Parameter count mismatch for function " + QString::fromUtf8(routine).toLower().toStdString());
  }
}

} // namespace
