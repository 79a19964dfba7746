// The die word and the dice of a row: adding dice, where the words live, face, value, data and
// selection read and written, and rows that add their dice in order.
#include "appcore/ParamValues.h"
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "tests/TestRowName.h"
#include "tests/games/dice/DiceFixture.h"

namespace dice_test {
namespace {

using namespace DiceWord;

// --- The die word ---

struct WordRow {
  const char* name;
  qint64 word;
  quint8 face;
  // The whole word after the write, so each row also checks the bits that the new face must leave
  // alone.
  qint64 expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in a
// failure instead of its raw bytes.
void PrintTo(const WordRow& row, std::ostream* out)
{
  *out << row.name;
}

class DiceWordFace : public testing::TestWithParam<WordRow> {};

TEST_P(DiceWordFace, WritesFaceParityAndTopBit)
{
  const WordRow& row = GetParam();
  EXPECT_EQ(withFace(row.word, row.face), row.expected);
  // Bit 63 is the sign of a qint64, so a word that kept it would read as negative.
  EXPECT_GE(withFace(row.word, row.face), 0);
}

// The face sits in the low three bits, the parity is 8, the selection 16, and the data starts at
// bit 5. Writing face 4 into 4 | 8 (12) gives 4: the parity flips though the face is the same, so
// a repeated result still shows as a change. Face 7, a rolling die, leaves the parity as it was.
const WordRow kFaceRows[] = {
    {"ARealFaceFlipsTheParity", 1, 4, 4 | 8},
    {"TheSameFaceAgainStillChangesTheWord", 4 | 8, 4, 4},
    {"RollingKeepsTheParity", 4 | 8, 7, 7 | 8},
    {"SelectionAndDataStay", 1 | 16 | (5 << 5), 6, 6 | 8 | 16 | (5 << 5)},
    {"BitSixtyThreeIsCleared", qint64(kTopBit | 1), 2, 2 | 8},
};
INSTANTIATE_TEST_SUITE_P(Table, DiceWordFace, testing::ValuesIn(kFaceRows), test_rows::TNameFrom<&WordRow::name>());

TEST(DiceWordData, TheDataFieldKeepsFiftyEightBitsAndStaysNonNegative)
{
  // Bit 58 of the value has no place in the field and drops out, which leaves 5; the face 3 and
  // the selection bit below the field are carried over.
  const qint64 word = withData(3 | 16, (quint64(1) << 58) + 5);
  EXPECT_EQ(data(word), 5u);
  EXPECT_EQ(face(word), 3);
  EXPECT_TRUE(selected(word));
  // Fifty-eight bits starting at bit 5 end at bit 62, so even a field of all ones leaves the sign
  // bit clear.
  const qint64 widest = withData(0, ~quint64(0));
  EXPECT_GE(widest, 0);
  EXPECT_EQ(data(widest), kDataMask);
  EXPECT_EQ(data(withFace(widest, 5)), kDataMask) << "a roll leaves the data";
}

// --- Dice of a row ---

class DiceData : public DiceFixture {
protected:
  // The serving instance with aCount dice added to "row", done.
  TDiceExData& dealt(qint32 aCount)
  {
    // The order matters: diceOn creates the row that addDice fills, and the dice must be there
    // before arm calls Done, after which a full row takes no more.
    room = serving();
    TDiceExData& data = diceOn(*room);
    addDice(*room, row(*room), aCount);
    arm(*room, data);
    return data;
  }
  TDiceExDataItem& dice() { return row(*room); }

  TDiceScreen* room = nullptr;
};

TEST_F(DiceData, AddingWithZeroGivesWordsOfFaceOneAndGlobalIndexesInOrder)
{
  room = serving();
  TDiceExData& data = diceOn(*room);
  QList<qint32> indexes;
  asServing(*room, [&] {
    for (int i = 0; i < 3; ++i)
      indexes << dice().add(0, TDiceVariety::dvPoints, 6)->globalIndex();
  });
  // A value of 0 asks for no particular face; the new word is then 1, which is face 1 with parity,
  // selection and data clear.
  EXPECT_EQ(dice().PublicWords(), (QList<qint64>{1, 1, 1}));
  EXPECT_EQ(indexes, (QList<qint32>{0, 1, 2}));
  EXPECT_EQ(data.DiceCount(), 3);
  EXPECT_EQ(dice().get(1)->value(), 1);
}

// A new game runs the same adds again: a row with all its dice adds none, also before a later
// row's dice.
TEST_F(DiceData, OnceInitialisedARowWithAllItsDiceAddsNone)
{
  room = serving();
  TDiceExData& data = diceOn(*room, {u"row"_s, u"second"_s});
  addDice(*room, dice(), 2);
  addDice(*room, row(*room, u"second"_s), 1);
  arm(*room, data);
  TDice* die = nullptr;
  // "second" already has its die, so a real add to the earlier row would be out of order. For a
  // full row after Done the call returns null instead of raising that error.
  asServing(*room, [&] { die = dice().add(3, TDiceVariety::dvPoints, 6); });
  EXPECT_EQ(die, nullptr);
  EXPECT_EQ(dice().Count(), 2);
  EXPECT_EQ(data.DiceCount(), 3);
}

TEST_F(DiceData, WordsFromTheServingSideGetTheirDiceWithoutNewWords)
{
  room = serving();
  TDiceExData& data = diceOn(*room);
  // The words arrive while the row has no dice. Each later add then takes the word waiting at its
  // place: the first die keeps 3 | 8 and shows 3, where an add to a row without words would have
  // written 1.
  asServing(*room, [&] { ExDataWords::Write(*dice().Param(), {3 | 8, 5}, false); });
  asServing(*room, [&] {
    dice().add(0, TDiceVariety::dvPoints, 6);
    dice().add(0, TDiceVariety::dvPoints, 6);
  });
  EXPECT_EQ(dice().PublicWords(), (QList<qint64>{3 | 8, 5}));
  EXPECT_EQ(data.DiceCount(), 2);
  EXPECT_EQ(dice().get(0)->value(), 3);
}

TEST_F(DiceData, DataIsWrittenWithoutTouchingFaceOrSelection)
{
  dealt(1);
  TDice* die = dice().get(0);
  // Sets the selection bit first, so that the data write has both a face and a selection to
  // preserve.
  die->writeWord(withSelected(die->word(), true));
  die->setData(5);
  EXPECT_EQ(die->data(), 5u);
  EXPECT_EQ(die->face(), 1);
  EXPECT_TRUE(die->selected());
}

TEST_F(DiceData, DataPastFiftyEightBitsReadsItsLowBitsBeforeAndAfterARoll)
{
  dealt(1);
  TDice* die = dice().get(0);
  die->setData((quint64(1) << 58) + 5);
  EXPECT_EQ(die->data(), 5u);
  // A new step of the serving control: nothing of the row changed in it yet.
  dice().Param()->setChanged(false);
  asServing(*room, [&] { EXPECT_TRUE(dice().Roll(false)); });
  EXPECT_EQ(die->data(), 5u);
  // Bit 58 of the data, shifted up by 5 without the mask, would land in bit 63 and make the word
  // negative.
  EXPECT_GE(die->word(), 0);
}

TEST_F(DiceData, ValueOfAWordZeroIsIndefinite)
{
  dealt(1);
  TDice* die = dice().get(0);
  // Face 0 stands for no face at all, so value raises an error rather than hand back 0 as a
  // result.
  die->writeWord(0);
  try {
    die->value();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"TDice: Value indefinitely (0)"_s);
  }
}

TEST_F(DiceData, AFaceAboveSevenIsOutOfBounds)
{
  dealt(1);
  TDice* die = dice().get(0);
  // Three bits hold faces 0 to 7, and an 8 would spill into the parity bit. The bounds check has
  // to come before the write, so the old word is kept for comparison.
  const qint64 before = die->word();
  try {
    die->setFace(8);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"TDice: Value out of bounds (8)"_s);
  }
  EXPECT_EQ(die->word(), before);
}

TEST_F(DiceData, AWriteReachesEveryArrayThatHoldsTheWordAndAdvancesTheRowsSteps)
{
  dealt(2);
  TConfigParam* shared =
      room->Room()->get(u"tst"_s)->addGlobalParam(u"shared"_s, TConfigParamType::cpDynArr, TVariantDynArray(), false);
  // Attaches the shared array as the data-wide one. It needs one word per die, hence the two words
  // written next.
  dice().DiceOwner()->InitConfig(shared, nullptr);
  ExDataWords::Write(*shared, {1, 1}, false);
  dice().Param()->stepSynch();
  const quint32 steps = dice().Param()->stepCounter();
  // Face 5 written over the word 1 flips the parity and gives 5 | 8 (13) in both arrays, while the
  // row's counter moves by a single step.
  dice().get(1)->setFace(5);
  EXPECT_EQ(ExDataWords::Read(shared), (QList<qint64>{1, 5 | 8}));
  EXPECT_EQ(dice().PublicWords(), (QList<qint64>{1, 5 | 8}));
  EXPECT_EQ(dice().Param()->stepCounter(), steps + 1);
  // The serving instance reads the data-wide array.
  ExDataWords::Write(*shared, {1, 2}, false);
  // The row's own array was last written with 5 | 8, so a face of 2 can only come from the shared
  // array.
  EXPECT_EQ(dice().get(1)->face(), 2);
}

TEST_F(DiceData, RowsAddTheirDiceInOrder)
{
  room = serving();
  TDiceExData& data = diceOn(*room, {u"row"_s, u"second"_s});
  addDice(*room, row(*room), 2);
  addDice(*room, row(*room, u"second"_s), 1);
  // A row starts where the dice of the rows before it end: 2 here, so its first die has global
  // index 2 but index 0 within the row.
  EXPECT_EQ(row(*room, u"second"_s).OwnerStart(), 2);
  EXPECT_EQ(row(*room, u"second"_s).PublicWords(), QList<qint64>{1});
  EXPECT_EQ(row(*room, u"second"_s).get(0)->globalIndex(), 2);
  EXPECT_EQ(row(*room, u"second"_s).get(0)->Index(), 0);
  try {
    // Another die in the first row would need global index 2, which the second row's die already
    // holds. The add is refused, and the checks below show that the count and the words stay as
    // they were.
    addDice(*room, row(*room), 1);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"TDiceExDataItem.add: Rows add their dice in order"_s);
  }
  EXPECT_EQ(data.DiceCount(), 3);
  EXPECT_EQ(row(*room).PublicWords(), (QList<qint64>{1, 1}));
}

TEST_F(DiceData, TheCpDiceLookupFindsADieByItsGlobalIndex)
{
  TDiceExData& data = dealt(3);
  // objectAt counts across the whole data and itemAt within one row; with a single row the two
  // agree. An index just past the end gives null, not an error.
  EXPECT_EQ(data.objectCount(), 3);
  EXPECT_EQ(data.objectAt(2), dice().get(2));
  EXPECT_EQ(data.objectAt(3), nullptr);
  EXPECT_EQ(dice().itemAt(1), dice().get(1));
  EXPECT_EQ(dice().itemAt(3), nullptr);
  // A cpDice parameter stores a die's global index + 1 and reads the die back.
  TConfigParam* pick = nullptr;
  asServing(*room, [&] {
    pick = room->Room()->get(u"tst"_s)->addGlobalParam(
        u"pick"_s, TConfigParamType::cpDice, static_cast<TObject*>(&data), false);
    compressValue(*pick, VarFromObject(dice().get(2)));
  });
  EXPECT_EQ(varToInteger(pick->GetValue()), 3);
  EXPECT_EQ(VarToObject(extractedValue(*pick)), dice().get(2));
}

} // namespace
} // namespace dice_test

namespace dice_test {
namespace {

class DiceMaker : public DiceFixture {
protected:
  void TearDown() override
  {
    // The registry of makers outlives a single test, so the entry is removed here to keep it from
    // reaching later ones.
    ExDataClasses::Unregister(QString::fromUtf16(kDiceExDataClass));
    DiceFixture::TearDown();
  }
};

// What a screen's addDiceExData runs once the program registered the dice data's maker.
TEST_F(DiceMaker, TheRegisteredMakerMakesDiceDataWithoutStatusAutoReset)
{
  TDiceScreen* room = serving();
  RegisterDiceExDataMaker();
  const TExDataMaker* maker = ExDataClasses::Find(QString::fromUtf16(kDiceExDataClass));
  ASSERT_NE(maker, nullptr);
  // The maker's result is owned here, and the dice pointer below only borrows it. The name comes
  // out trimmed and in lower case, " Dice " as "dice".
  const std::unique_ptr<ICustomExData> made = (*maker)(*room, u" Dice "_s, TCardsBits{});
  auto* dice = dynamic_cast<TDiceExData*>(&made->Object());
  ASSERT_NE(dice, nullptr);
  EXPECT_EQ(dice->Name(), u"dice"_s);
  EXPECT_FALSE(dice->StatusAutoReset());
  EXPECT_EQ(dice->Size, TDiceExData::kDefaultSize);
  EXPECT_EQ(dice->OwnerScreen(), room);
}

} // namespace
} // namespace dice_test
