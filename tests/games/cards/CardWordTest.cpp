// The card word layout: composing and reading words with the default widths, the cut of each
// field to its 32-bit mask, and widths that do not fit into a word.
#include "games/cards/CardWord.h"
#include "core/Exception.h"
#include "games/cards/CardsExData.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// One card with its two expected words: "shown" carries the flag and the face, "indexOnly" is what
// remains when the face is hidden.
struct WordRow {
  const char* name;
  qint32 index;
  qint64 value;
  qint64 suit;
  qint64 data;
  qint64 shown;
  qint64 indexOnly;
};
void PrintTo(const WordRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.index, row.value, row.suit, row.data, row.shown);
}

class CardWordTable : public testing::TestWithParam<WordRow> {};

TEST_P(CardWordTable, DefaultWidths)
{
  const WordRow& row = GetParam();
  const TCardWordLayout layout;
  const qint64 shown = layout.Word(row.index, true, row.value, row.suit, row.data);
  EXPECT_EQ(shown, row.shown);
  // With the flag off, value, suit and data are dropped altogether, so the hidden word gives away
  // nothing but the index.
  EXPECT_EQ(layout.Word(row.index, false, row.value, row.suit, row.data), row.indexOnly);
  // The word of a move composes the same word from the code.
  EXPECT_EQ(layout.WordOfCode(row.index, layout.Code(row.value, row.suit, row.data), true), shown);
  EXPECT_EQ(layout.IndexOf(shown), row.index);
  EXPECT_TRUE(layout.DefinedOf(shown));
  EXPECT_FALSE(layout.DefinedOf(row.indexOnly));
  EXPECT_EQ(layout.ValueOfCode(layout.CodeOf(shown)), row.value);
  EXPECT_EQ(layout.SuitOfCode(layout.CodeOf(shown)), row.suit);
  // The fields stay below the sign bit, so a word never turns negative.
  EXPECT_GE(shown, 0);
}

// With the default widths the flag is worth 64, a value step 128 and a suit step 2048. The queen
// of hearts at 5 is 5 + 64 + 11 * 128 + 3 * 2048 = 7621.
const WordRow kWordRows[] = {
    {"QueenOfHeartsAt5", 5, 11, 3, 0, 7621, 5},
    {"AceOfSpadesAt0", 0, 0, 0, 0, 64, 0},
    {"KingOfHeartsAt35", 35, 12, 3, 0, 7779, 35},
};
INSTANTIATE_TEST_SUITE_P(Cards, CardWordTable, testing::ValuesIn(kWordRows), test_rows::TNameFrom<&WordRow::name>());

TEST(CardWord, DataIsPlacedWithSixtyFourBitShiftsAndCutToItsMask)
{
  const TCardWordLayout layout;
  // Data starts at bit 13, so bit 19 of it lands on bit 32 of the word and would be lost in a
  // 32-bit shift. Bit 32 of the data lies outside its 32-bit mask and reads back as 0.
  const qint64 wide = qint64(1) << 19;
  EXPECT_EQ(layout.DataOfWord(layout.Word(1, true, 0, 0, wide)), wide);
  EXPECT_EQ(layout.DataOfWord(layout.Word(1, true, 0, 0, qint64(1) << 32)), 0);
  EXPECT_EQ(layout.DataOfWord(layout.Word(1, true, 0, 0, 0xFFFFFFFFLL)), 0xFFFFFFFFLL);
  EXPECT_EQ(layout.DataBits(), 50);
}

TEST(CardWord, AWidthOfThirtyTwoOrMoreGivesTheFullThirtyTwoBitMask)
{
  // One flag bit and 62 bits for the fields are available, so 40 + 4 + 2 leaves 16 for data. The
  // index mask stops at 32 bits although its field is 40 wide.
  const TCardWordLayout layout(40, 4, 2);
  EXPECT_EQ(layout.IndexMask(), 4294967295u);
  EXPECT_EQ(layout.DataBits(), 16);
  EXPECT_EQ(layout.DataMask(), 65535u);
}

// Each way of asking for widths that add up to 63; the card data keeps what it had.
struct WidthRow {
  const char* name;
  // Takes the card data by reference, so single-field setters and the joint one run through the
  // same test.
  std::function<void(TCardsExData&)> change;
};
void PrintTo(const WidthRow& row, std::ostream* out)
{
  *out << row.name;
}

class CardWidths : public testing::TestWithParam<WidthRow> {};

TEST_P(CardWidths, TooManyBitsRaiseAndKeepWidthsAndMasks)
{
  // 30 + 20 + 12 = 62 is the largest sum allowed; it leaves no data bits, and one more bit in any
  // field must raise.
  TCardsExData data(nullptr, u"deck"_s, TCardsBits{30, 20, 12});
  try {
    GetParam().change(data);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"An invalid number of total bits was requested: 63"_s);
  }
  EXPECT_EQ(data.numBitsOfIndex(), 30);
  EXPECT_EQ(data.numBitsOfValue(), 20);
  EXPECT_EQ(data.numBitsOfSuit(), 12);
  // The masks are checked along with the widths, because a setter that changed one before raising
  // would leave the layout inconsistent.
  EXPECT_EQ(data.Layout().IndexMask(), (1u << 30) - 1);
  EXPECT_EQ(data.Layout().ValueMask(), (1u << 20) - 1);
  EXPECT_EQ(data.Layout().SuitMask(), (1u << 12) - 1);
  EXPECT_EQ(data.Layout().DataBits(), 0);
}

const WidthRow kWidthRows[] = {
    {"IndexWriter", [](TCardsExData& d) { d.SetnumBitsOfIndex(31); }},
    {"ValueWriter", [](TCardsExData& d) { d.SetnumBitsOfValue(21); }},
    {"SuitWriter", [](TCardsExData& d) { d.SetnumBitsOfSuit(13); }},
    {"AllThree", [](TCardsExData& d) { d.SetWidths(30, 20, 13); }},
};
INSTANTIATE_TEST_SUITE_P(Writers, CardWidths, testing::ValuesIn(kWidthRows), test_rows::TNameFrom<&WidthRow::name>());

// Here there is no earlier state to keep: the exception leaves the constructor, so no card data
// object comes into being.
TEST(CardWidths, TheConstructorRaisesForTooManyBits)
{
  try {
    TCardsExData data(nullptr, u"deck"_s, TCardsBits{30, 20, 13});
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"An invalid number of total bits was requested: 63"_s);
  }
}

} // namespace
