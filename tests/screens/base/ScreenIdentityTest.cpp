// A screen's identity: its creation number and full identifier, the main screen test, the
// time zone bias, and what DestroyScript does without an engine.
#include "tests/TestRowName.h"
#include "tests/screens/base/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace screen_test;

// Checks how a screen is numbered and named, how its script is torn down, and how a time zone
// becomes a bias. The screen tests take screens from the fixture, run queued work with drain() and
// read the script's events from trace(). The bias rows call a static function, so their suite
// needs no fixture.
class ScreenIdentityTest : public TScreenFixture {};

TEST_F(ScreenIdentityTest, CreationNumbersStartAtZeroAndNameTheFullIdentifier)
{
  TTestScreen& first = *screen(u"mwnd_vynd"_s);
  TTestScreen& second = *screen(u"rcus_poker_12"_s);
  TTestScreen& third = *screen(u"dlgs_about"_s);
  EXPECT_EQ(first.InterfIDNum(), 0u);
  // The creation number is appended to the name: the second screen made has number 1, and the 12
  // before it belongs to the name.
  EXPECT_EQ(second.fullID(), u"rcus_poker_12_1"_s);
  EXPECT_EQ(third.fullID(), u"dlgs_about_2"_s);
  EXPECT_EQ(InterfaceList->Get(2), u"dlgs_about_2"_s);
}

TEST_F(ScreenIdentityTest, OnlyTheExactMainIdentifierIsTheMainScreen)
{
  EXPECT_TRUE(screen(u"mwnd_vynd"_s)->isMWNDTS());
  // The comparison is case-sensitive.
  EXPECT_FALSE(screen(u"MWND_vynd"_s)->isMWNDTS());
}

TEST_F(ScreenIdentityTest, DestroyScriptWithoutAnEngineFiresNoOnClose)
{
  TTestScreen& s = *screen();
  s.DestroyScript();
  EXPECT_EQ(trace(), QStringList());
  EXPECT_FALSE(s.DestroyedFlag());
}

TEST_F(ScreenIdentityTest, DestroyScriptTearsTheScriptDownOnce)
{
  TTestScreen& s = *screen();
  s.Start(u"three_lines"_s, TVariantDynArray());
  drain();
  // Drops the lines of the start, so the exact comparison below sees only what the teardown adds.
  trace().clear();
  s.DestroyScript();
  // The repeated call must add no second onclose line.
  s.DestroyScript();
  EXPECT_EQ(trace(), QStringList{u"onclose"_s});
  EXPECT_TRUE(s.DestroyedFlag());
  EXPECT_EQ(s.Scripter(), nullptr);
  // While the script is torn down, no state changes.
  s.Start(u"three_lines"_s, TVariantDynArray());
  // drain() had brought the screen to icsDone; an accepted Start would have moved it to icsStart.
  EXPECT_EQ(int(s.ICS()), int(TInterfaceCreationState::icsDone));
}

struct TBiasRow {
  const char* Name;
  int OffsetSeconds;
  qint8 Bias;
};
void PrintTo(const TBiasRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ScreenBiasTest : public testing::TestWithParam<TBiasRow> {};

TEST_P(ScreenBiasTest, TheBiasIsTheZonesWholeHoursTruncated)
{
  EXPECT_EQ(TCustomInterf::getBias(QTimeZone(GetParam().OffsetSeconds)), GetParam().Bias);
}

INSTANTIATE_TEST_SUITE_P(Zones,
                         ScreenBiasTest,
                         testing::Values(TBiasRow{"utc_plus_3", 3 * 3600, 3},
                                         TBiasRow{"utc_minus_5", -5 * 3600, -5},
                                         TBiasRow{"utc_plus_5_30", 5 * 3600 + 1800, 5},
                                         TBiasRow{"utc_minus_3_30", -(3 * 3600 + 1800), -3}),
                         test_rows::TNameFrom<&TBiasRow::Name>());

} // namespace
