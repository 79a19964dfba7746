// The roll animation of a die on the virtual clock: its ticks, a new duration while it runs, and
// the animations a change starts when the data animates (a roll request without end, the
// arriving face cutting it down), with one roll sound per roll.
#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "rooms/RoomConfig.h"
#include "tests/games/dice/DiceFixture.h"

namespace dice_test {
namespace {

// The flag a reset of the room to its defaults clears, set as the reset sets it.
struct TResetAccess : TCustomRoomConfig {
  static void set(TCustomRoomConfig& aConfig, bool aValue) { (aConfig.*(&TResetAccess::setNotResetting))(aValue); }
};

class DiceAnimation : public DiceFixture {
protected:
  TDiceExDataItem& dealt()
  {
    room = member(*serving());
    TDiceExData& data = diceOn(*room);
    addDice(*room, row(*room), 3);
    arm(*room, data);
    return row(*room);
  }
  // One frame interval of the clock; whether the die still animates after it.
  bool tick(TDice& aDie)
  {
    loop().advance(TDice::kAnimationIntervalMs);
    return aDie.animating();
  }
  // Every condition of the data's animation holding.
  void animate(TDiceExData& aData)
  {
    TResetAccess::set(*room->Room(), true);
    fKept = prohibit()->GetValue();
    prohibit()->SetValue(TVariant(false));
    fRestore = true;
    ASSERT_TRUE(aData.animationEnabled());
  }
  void TearDown() override
  {
    if (fRestore)
      prohibit()->SetValue(fKept);
    DiceFixture::TearDown();
  }
  static TConfigParam* prohibit() { return Conf->get(u"accessibility"_s)->find(u"prohibit_animation"); }

  TDiceScreen* room = nullptr;

private:
  TVariant fKept;
  bool fRestore = false;
};

TEST_F(DiceAnimation, FiveHundredMillisecondsShowFourRollingTicksAndTheFaceAtTheFifth)
{
  TDice& die = *dealt().get(0);
  EXPECT_TRUE(die.startAnimation(500));
  EXPECT_EQ(die.remainingTicks(), 4);
  for (int k = 1; k <= 4; ++k)
    EXPECT_TRUE(tick(die)) << k;
  EXPECT_FALSE(tick(die));
}

TEST_F(DiceAnimation, ANewDurationWhileRunningSetsTheTicksAnew)
{
  TDice& die = *dealt().get(0);
  ASSERT_TRUE(die.startAnimation(500));
  ASSERT_TRUE(tick(die));
  EXPECT_FALSE(die.startAnimation(300));
  EXPECT_EQ(die.remainingTicks(), 3);
  for (int k = 1; k <= 3; ++k)
    EXPECT_TRUE(tick(die)) << k;
  EXPECT_FALSE(tick(die));
}

TEST_F(DiceAnimation, AnAnimationWithoutEndRunsUntilCutAndStopsWithItsDie)
{
  TDice& die = *dealt().get(0);
  ASSERT_TRUE(die.startAnimation(0));
  for (int k = 0; k < 50; ++k)
    ASSERT_TRUE(tick(die));
  EXPECT_FALSE(die.startAnimation(150));
  EXPECT_TRUE(tick(die));
  EXPECT_TRUE(tick(die));
  EXPECT_FALSE(tick(die));
  ASSERT_TRUE(die.startAnimation(0));
  die.Owner()->clearDice();
  // No tick reaches the freed die.
  loop().advance(5 * TDice::kAnimationIntervalMs);
}

TEST_F(DiceAnimation, ARequestRollsUntilTheFaceArrivesWithOneRollSound)
{
  TDiceExDataItem& dice = dealt();
  animate(*dice.DiceOwner());
  audio().clearLog();

  receive(*room, dice, {7, 1, 1});
  TDice& die = *dice.get(0);
  EXPECT_TRUE(die.animating());
  EXPECT_EQ(audio().log().filter(u"slide"_s).size(), 1);
  for (int k = 0; k < 20; ++k)
    ASSERT_TRUE(tick(die));

  receive(*room, dice, {4 | 8, 1, 1});
  EXPECT_EQ(die.remainingTicks(), dice.DiceOwner()->AnimationDuration / TDice::kMsPerTick + 1);
  EXPECT_EQ(audio().log().filter(u"slide"_s).size(), 1) << "the running animation plays no second sound";
  for (int k = 0; k < 10 && tick(die); ++k) {
  }
  EXPECT_FALSE(die.animating());
  EXPECT_EQ(die.face(), 4);
}

} // namespace
} // namespace dice_test
