// The creation states of a screen on the virtual main loop: the state after each step the
// queue runs, on the road of a start and of a restart, and the rules of Start and its
// parameters.
#include "tests/TestRowName.h"
#include "tests/screens/base/ScreenFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace screen_test;
using S = TInterfaceCreationState;

// Steps screens through their creation states by running the main loop's queue one call at a time
// or draining it. Start and Restart only set a state and leave the work to queued calls, so a test
// can look between the steps. Trace lines show what each step did, and the last suite checks,
// without a screen, how one value becomes a parameter array.
class ScreenStatesTest : public TScreenFixture {};

// One row: what the test does (nothing: the queue runs one call), the state after it and the
// lines the trace gained.
struct TStateRow {
  const char* Name;
  std::function<void(TTestScreen&)> Action;
  S State;
  // Only the lines this row added, not the whole trace.
  QStringList NewTrace;
};

TEST_F(ScreenStatesTest, EachStepMovesTheStateAlongTheStartAndRestartRoads)
{
  TTestScreen& s = *screen();
  // Runs exactly one queued call. A failed ASSERT leaves only this lambda, so the row's state and
  // trace checks still run.
  const auto step = [this](TTestScreen&) { ASSERT_TRUE(loop().runOne()); };
  // The rows share one screen and depend on their order, each beginning in the state the row
  // before it left. A restart goes from icsRestart straight to icsCompiled: it has no
  // icsPreCompile step and no load line, because the script is run again without being loaded
  // again.
  const std::vector<TStateRow> rows = {
      {"created", [](TTestScreen&) {}, S::icsInitialization, {}},
      {"start", [](TTestScreen& x) { x.Start(u"three_lines"_s, TVariantDynArray{TVariant(1)}); }, S::icsStart, {}},
      {"start step loads", step, S::icsPreCompile, {u"load three_lines"_s}},
      {"compile and run", step, S::icsCompiled, {u"running in 8"_s, u"ran"_s}},
      {"compiled step", step, S::icsDone, {}},
      {"done step", step, S::icsDone, {u"initialized"_s, u"show"_s}},
      {"restart", [](TTestScreen& x) { x.Restart(); }, S::icsRestart, {}},
      {"restart runs again", step, S::icsCompiled, {u"running in 11"_s, u"ran"_s}},
      {"compiled step again", step, S::icsDone, {}},
      {"done step again", step, S::icsDone, {u"initialized"_s, u"show"_s}},
  };
  for (const TStateRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // Taken before the action, so that mid(before) below yields just the lines the action added.
    const qsizetype before = trace().size();
    row.Action(s);
    EXPECT_EQ(int(s.ICS()), int(row.State));
    EXPECT_EQ(trace().mid(before), row.NewTrace);
  }
  // The last done step must leave nothing queued, or the screen would go on working after icsDone.
  EXPECT_FALSE(loop().hasImmediateWork());
  // Restart takes no parameters; those of the first Start must survive it.
  EXPECT_EQ(s.Params(), TVariantDynArray{TVariant(1)});
}

TEST_F(ScreenStatesTest, TwoStartsBeforeTheQueueRunsLoadTheSecondWithItsParameters)
{
  TTestScreen& s = *screen();
  s.Start(u"first"_s, TVariantDynArray{TVariant(1)});
  s.Start(u"three_lines"_s, TVariantDynArray{TVariant(2)});
  drain();
  // The first name must never be loaded: the queued step reads the name and parameters when it
  // runs, and by then the second Start has replaced them.
  EXPECT_EQ(trace().filter(u"load"_s), QStringList{u"load three_lines"_s});
  EXPECT_EQ(s.Params(), TVariantDynArray{TVariant(2)});
}

TEST_F(ScreenStatesTest, StartWhileStartingPostsNothingMore)
{
  TTestScreen& once = *screen();
  once.Start(u"three_lines"_s, TVariantDynArray());
  // drain() returns how many calls it ran. The queue is empty afterwards, so the count for the
  // second screen below starts from nothing.
  const int callsOnce = drain();
  TTestScreen& twice = *screen();
  twice.Start(u"three_lines"_s, TVariantDynArray());
  twice.Start(u"three_lines"_s, TVariantDynArray());
  EXPECT_EQ(drain(), callsOnce);
}

TEST_F(ScreenStatesTest, TheStartNameIsTrimmedAndLowerCased)
{
  TTestScreen& s = *screen();
  s.Start(u" Login "_s, TVariantDynArray());
  // The queue has not run here, so Start itself must normalise the name.
  EXPECT_EQ(s.StartName(), u"login"_s);
}

TEST_F(ScreenStatesTest, StartByNameWhileOfflineOnlySwitchesOfflineOff)
{
  TTestScreen& s = *screen();
  s.Start(u"three_lines"_s, TVariantDynArray{TVariant(7)});
  drain();
  setOffline(true);
  const qsizetype before = trace().size();
  // This overload takes no parameters. While offline it is used up by switching offline off:
  // nothing is queued, and the state and start name stay as they were.
  s.Start(u"other"_s);
  EXPECT_FALSE(offline());
  EXPECT_FALSE(loop().hasImmediateWork());
  EXPECT_EQ(int(s.ICS()), int(S::icsDone));
  EXPECT_EQ(s.StartName(), u"three_lines"_s);
  // Offline off: the name starts with the parameters the screen has.
  s.Start(u"three_lines"_s);
  drain();
  EXPECT_EQ(trace().mid(before).filter(u"load"_s), QStringList{u"load three_lines"_s});
  // The 7 comes from the first Start, since neither call by name passed any parameters.
  EXPECT_EQ(s.Params(), TVariantDynArray{TVariant(7)});
}

struct TParamsRow {
  const char* Name;
  TVariant Value;
  TVariantDynArray Params;
};
void PrintTo(const TParamsRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ScreenParamsTest : public testing::TestWithParam<TParamsRow> {};

// Null gives no parameters, and 5 gives the single parameter 5. An array of variants is spread
// into its elements, while an array of another element type stays whole as one parameter.
TEST_P(ScreenParamsTest, AValueBecomesTheParameterArray)
{
  EXPECT_EQ(TCustomInterf::ParamsOf(GetParam().Value), GetParam().Params);
}

// Its element type is varInteger, not varVariant, so its two numbers must arrive as one parameter
// rather than two.
const TVariant kTypedArray = TVariant::array(varInteger, {TVariant(1), TVariant(2)});

INSTANTIATE_TEST_SUITE_P(Values,
                         ScreenParamsTest,
                         testing::Values(TParamsRow{"null", TVariant::null(), {}},
                                         TParamsRow{"one_value", TVariant(5), {TVariant(5)}},
                                         TParamsRow{"array_of_variants",
                                                    TVariant::array(varVariant, {TVariant(u"a"_qs), TVariant(true)}),
                                                    {TVariant(u"a"_qs), TVariant(true)}},
                                         TParamsRow{"typed_array", kTypedArray, {kTypedArray}}),
                         test_rows::TNameFrom<&TParamsRow::Name>());

} // namespace
