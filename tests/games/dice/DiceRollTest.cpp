// Rolling and selecting dice: a member marks the dice as rolling and sends the change, the
// serving instance draws the faces once a step, and selections open their own change or join an
// open one.
#include "core/Exception.h"
#include "tests/games/dice/DiceFixture.h"

namespace dice_test {
namespace {

using namespace DiceWord;

// Checks what rolling and selecting do to the public words of a row of five dice, and how often
// they open a room change. A test builds its row with fiveOn, which also stores the room that
// select and the later checks use, so fiveOn has to run first. The counters Prepares and Synchd
// show whether a change was opened and whether it was closed synchronised. Words combine a face in
// the low bits, a parity bit of 8 and a selection bit of 16.
class DiceRoll : public DiceFixture {
protected:
  // Five dice of "row" on aRoom, their words written as the creating instance writes them, done.
  TDiceExDataItem& fiveOn(TDiceScreen& aRoom, quint8 aValue = 0)
  {
    room = &aRoom;
    TDiceExData& data = diceOn(aRoom);
    addDice(aRoom, row(aRoom), 5, aValue);
    arm(aRoom, data);
    return row(aRoom);
  }
  // Selects the dice at aPositions as a received change does.
  void select(TDiceExDataItem& aRow, std::initializer_list<qint32> aPositions)
  {
    // Starts from the words the row holds now, so faces, parities and earlier selections survive;
    // only the bit for the listed positions is added before the whole list is received.
    QList<qint64> words = aRow.PublicWords();
    for (const qint32 p : aPositions)
      words[p] = withSelected(words[p], true);
    receive(*room, aRow, words);
  }

  TDiceScreen* room = nullptr;
};

TEST_F(DiceRoll, AMembersRollMarksEveryDieRollingWithItsParityAndSendsItSynchronised)
{
  TDiceScreen* host = serving();
  TDiceExDataItem& dice = fiveOn(*member(*host), 3 | 8);
  const qint32 prepares = room->Prepares;
  QList<qint64> written;
  // Captures the words at the moment the parameter reports the change, so the check does not
  // depend on what the row holds once the roll has returned.
  dice.Param()->OnChanged = TConfigNotifyEvent([&](TObject*) { written = dice.PublicWords(); });

  EXPECT_TRUE(dice.Roll(false));

  // The dice began as 3 | 8 = 11 and become 7 | 8 = 15: the face turns to the rolling mark 7 while
  // the parity bit stays.
  EXPECT_EQ(written, QList<qint64>(5, 7 | 8));
  EXPECT_EQ(room->Prepares, prepares + 1);
  EXPECT_EQ(room->Synchd, QList<bool>{true});
  EXPECT_FALSE(room->Room()->Locked());
}

TEST_F(DiceRoll, TheServingInstanceDrawsOnceAStepFlipsParitiesAndUnselects)
{
  TDiceExDataItem& dice = fiveOn(*serving());
  select(dice, {1, 3});
  const QList<qint64> before = dice.PublicWords();
  // Receiving the selection may leave the row marked as changed; clearing the mark lets the later
  // Changed() check prove that the roll itself set it.
  dice.Param()->setChanged(false);

  asServing(*room, [&] {
    EXPECT_TRUE(dice.Roll(false));
    // The roll of this step is done.
    EXPECT_FALSE(dice.Roll(false));
  });

  const QList<qint64> after = dice.PublicWords();
  ASSERT_EQ(after.size(), 5);
  for (qint32 p = 0; p < 5; ++p) {
    EXPECT_TRUE(isRealFace(face(after[p]))) << p;
    EXPECT_NE(after[p] & kParityBit, before[p] & kParityBit) << p;
    EXPECT_FALSE(selected(after[p])) << p;
  }
  EXPECT_TRUE(dice.Param()->Changed());
  EXPECT_TRUE(dice.rolled());
}

TEST_F(DiceRoll, TheServingInstanceDrawsTheRequestedDiceOfAStepThatChangedThem)
{
  TDiceExDataItem& dice = fiveOn(*serving());
  // A member's request arrived in this step: the row is changed and some dice show 7.
  receive(*room, dice, {7, 1, 7, 1, 1});
  // Both conditions are needed for this case: the row already counts as changed in this step, yet
  // positions 0 and 2 still show 7 and wait for a draw.
  ASSERT_TRUE(dice.Param()->Changed());
  ASSERT_TRUE(dice.requested());
  asServing(*room, [&] { EXPECT_TRUE(dice.Roll(false)); });
  EXPECT_FALSE(dice.requested());
}

TEST_F(DiceRoll, RollingTheSelectedWithNoneSelectedRaisesAndChangesNothing)
{
  TDiceExDataItem& dice = fiveOn(*member(*serving()));
  const QList<qint64> before = dice.PublicWords();
  const qint32 prepares = room->Prepares;
  // Caught by hand because the message text is checked as well as the exception type.
  try {
    dice.Roll(true);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"nothing_is_selected"_s);
  }
  EXPECT_EQ(dice.PublicWords(), before);
  // An unchanged count means the error came before a room change was opened, so there is nothing
  // to cancel.
  EXPECT_EQ(room->Prepares, prepares);
}

TEST_F(DiceRoll, RollingTheSelectedMarksOnlyThose)
{
  TDiceExDataItem& dice = fiveOn(*member(*serving()));
  select(dice, {0, 4});
  QList<qint64> written;
  dice.Param()->OnChanged = TConfigNotifyEvent([&](TObject*) { written = dice.PublicWords(); });
  EXPECT_TRUE(dice.Roll(true));
  // Positions 0 and 4 go from 1 | 16 = 17 to 7 | 16 = 23, keeping their selection while they roll;
  // the other three stay at 1.
  EXPECT_EQ(written, (QList<qint64>{7 | 16, 1, 1, 1, 7 | 16}));
}

TEST_F(DiceRoll, AnErrorInsideTheChangeCancelsItAndTheRollGivesFalse)
{
  TDiceExDataItem& dice = fiveOn(*member(*serving()));
  const QList<qint64> before = dice.PublicWords();
  const qsizetype announced = room->Announced.size();
  room->FailDone = true;

  // Starts as true so that the false checked below can only come from Roll.
  bool rolled = true;
  EXPECT_NO_THROW(rolled = dice.Roll(false));

  EXPECT_FALSE(rolled);
  // The room comes back to its snapshot and the player hears the error once.
  EXPECT_EQ(dice.PublicWords(), before);
  EXPECT_EQ(room->Announced.size(), announced + 1);
  EXPECT_FALSE(room->Room()->Locked());
}

// --- Selection ---

TEST_F(DiceRoll, ASelectionOpensItsOwnChangeClosedUnsynchronised)
{
  TDiceExDataItem& dice = fiveOn(*member(*serving()));
  const qint32 prepares = room->Prepares;
  QList<qint64> written;
  dice.Param()->OnChanged = TConfigNotifyEvent([&](TObject*) { written = dice.PublicWords(); });

  dice.get(2)->setSelected(true);

  EXPECT_EQ(written, (QList<qint64>{1, 1, 1 | 16, 1, 1}));
  EXPECT_EQ(room->Prepares, prepares + 1);
  EXPECT_EQ(room->Synchd, QList<bool>{false});
}

TEST_F(DiceRoll, ASelectionInsideAnOpenChangeJoinsIt)
{
  TDiceExDataItem& dice = fiveOn(*member(*serving()));
  const qint32 prepares = room->Prepares;
  // The lock stands for a change already open, which setSelected must join without preparing or
  // closing one of its own.
  room->Room()->SetLocked(true);
  dice.get(2)->setSelected(true);
  room->Room()->SetLocked(false);
  EXPECT_EQ(room->Prepares, prepares);
  EXPECT_TRUE(room->Synchd.isEmpty());
  EXPECT_TRUE(dice.get(2)->selected());
}

TEST_F(DiceRoll, SelectAllAndUnselectAllEachMakeOneChange)
{
  TDiceExDataItem& dice = fiveOn(*member(*serving()));
  QList<qint64> written;
  dice.Param()->OnChanged = TConfigNotifyEvent([&](TObject*) { written = dice.PublicWords(); });
  const qint32 prepares = room->Prepares;

  dice.selectAll();
  EXPECT_EQ(written, QList<qint64>(5, 1 | 16));
  EXPECT_EQ(room->Prepares, prepares + 1);

  // Marks all five through a received change, so unselectAll has selections to clear whatever the
  // row held after selectAll. This adds nothing to Prepares, which is why the total below is two.
  select(dice, {0, 1, 2, 3, 4});
  dice.unselectAll();
  EXPECT_EQ(written, QList<qint64>(5, 1));
  EXPECT_EQ(room->Prepares, prepares + 2);
  EXPECT_EQ(room->Synchd, (QList<bool>{false, false}));
}

TEST_F(DiceRoll, WithoutASeatToPlayTheDiceAreWrittenWithoutAChange)
{
  TDiceExDataItem& dice = fiveOn(*member(*serving()));
  setTrusted(*room, u"p__0.id"_s, TVariant(quint32(4242)));
  // Without this precondition the selection would open a change and the unchanged count below
  // would test something else.
  ASSERT_FALSE(room->Game().canTurn());
  const qint32 prepares = room->Prepares;
  dice.get(0)->setSelected(true);
  EXPECT_EQ(room->Prepares, prepares);
  EXPECT_TRUE(dice.get(0)->selected());
}

} // namespace
} // namespace dice_test
