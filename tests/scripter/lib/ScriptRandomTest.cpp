// The scripts' random generator: a seed replays its draws through Random, and every draw
// lies in the range the run-time library gives for its argument.
#include "scripter/lib/ScriptRandom.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// Seeds from C++ but draws through a script's Random, so equal texts show that the script function
// uses the generator that TScriptRandom::Seed sets.
QString drawsAfterSeed(quint32 seed)
{
  TScriptRandom::Seed(seed);
  THtScriptParser engine(u"s := ''; for i := 1 to 20 do s := s + string(Random(1000)) + ',';"_s);
  engine.Run();
  return engine.GetVar(u"s"_s).rawStr();
}

TEST(ScriptRandom, ASeedReplaysItsDraws)
{
  const QString first = drawsAfterSeed(7);
  // The second call seeds again; draws that merely went on from the first call would differ.
  EXPECT_EQ(first, drawsAfterSeed(7));
  EXPECT_NE(first, drawsAfterSeed(8));
}

// Both low and high are inclusive.
struct TRangeCase {
  const char* name;
  qint32 range, low, high;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TRangeCase.
void PrintTo(const TRangeCase& row, std::ostream* out)
{
  *out << "Random(" << row.range << ") in " << row.low << ".." << row.high;
}

class ScriptRandomRange : public testing::TestWithParam<TRangeCase> {};

TEST_P(ScriptRandomRange, DrawsStayInTheRange)
{
  const TRangeCase c = GetParam();
  // A fixed seed keeps the coverage check below from depending on chance between runs.
  TScriptRandom::Seed(1);
  std::set<qint32> seen;
  for (int i = 0; i < 500; ++i) {
    const qint32 v = TScriptRandom::Next(c.range);
    ASSERT_GE(v, c.low) << c.range;
    ASSERT_LE(v, c.high) << c.range;
    seen.insert(v);
  }
  // A small range is covered whole.
  if (qint64(c.high) - c.low < 10) {
    // The asserts above keep out strays, so the count alone proves coverage: -4..0 needs 0 + 4 + 1
    // = 5 distinct values.
    EXPECT_EQ(qint64(seen.size()), qint64(c.high) - c.low + 1) << c.range;
  }
}

constexpr qint32 kMin = std::numeric_limits<qint32>::min();
constexpr qint32 kMax = std::numeric_limits<qint32>::max();

// The argument itself is never drawn, except 0. MinInt has no positive counterpart in qint32, so
// negating it would overflow.
INSTANTIATE_TEST_SUITE_P(Ranges,
                         ScriptRandomRange,
                         testing::Values(TRangeCase{"Zero", 0, 0, 0},
                                         TRangeCase{"One", 1, 0, 0},
                                         TRangeCase{"Five", 5, 0, 4},
                                         TRangeCase{"MinusFive", -5, -4, 0},
                                         TRangeCase{"MaxInt", kMax, 0, kMax - 1},
                                         TRangeCase{"MinInt", kMin, kMin + 1, 0}),
                         test_rows::TNameFrom<&TRangeCase::name>());

} // namespace
