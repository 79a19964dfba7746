// The card panels' plain decisions: the successor of a focused card that leaves its hand, the
// focusability matrix of a card panel, and the caption of a deck.
#include "games/cards/CardsExPanelRules.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct SuccessorRow {
  const char* name;
  qint32 index;
  qint32 count;
  qint32 successor;
};
void PrintTo(const SuccessorRow& row, std::ostream* out)
{
  *out << row.name;
}

class SuccessorTable : public testing::TestWithParam<SuccessorRow> {};

TEST_P(SuccessorTable, NextElsePreviousElseLast)
{
  const SuccessorRow& row = GetParam();
  EXPECT_EQ(TCardsExPanelRules::SuccessorIndex(row.index, row.count), row.successor);
}

const SuccessorRow kSuccessorRows[] = {
    {"FirstOfThreeTakesSecond", 0, 3, 1},
    {"MiddleTakesNext", 1, 3, 2},
    {"LastTakesPrevious", 2, 3, 1},
    {"OnlyCardTakesLast", 0, 1, 0},
    {"PositionUnknownTakesLast", -1, 2, 1},
    {"PositionPastTheEndTakesLast", 5, 3, 2},
    {"EmptyHolderHasNone", 0, 0, TCardsExPanelRules::kNone},
};
INSTANTIATE_TEST_SUITE_P(Cards,
                         SuccessorTable,
                         testing::ValuesIn(kSuccessorRows),
                         test_rows::TNameFrom<&SuccessorRow::name>());

// The matrix: every mode by every combination of the four facts. Only fmDisableForPlayer
// depends on them, and it refuses exactly when all four say a local player is busy playing.
TEST(CardsExPanelRules, FocusableMatrix)
{
  using Mode = TFocusableMode;
  for (const Mode mode :
       {Mode::fmDisableForAll, Mode::fmDisableForPlayer, Mode::fmEnableForOwner, Mode::fmEnableForAll})
    for (int bits = 0; bits < 16; ++bits) {
      TCardsExPanelRules::TFocusFacts facts;
      facts.Mode = mode;
      facts.LimitFocusedAreas = bits & 1;
      facts.GameStarted = bits & 2;
      facts.LocalPlays = bits & 4;
      facts.Loser = bits & 8;
      const bool playing = facts.LimitFocusedAreas && facts.GameStarted && facts.LocalPlays && !facts.Loser;
      const bool expected = mode == Mode::fmDisableForAll ? false : mode == Mode::fmDisableForPlayer ? !playing : true;
      EXPECT_EQ(TCardsExPanelRules::Focusable(facts), expected) << "mode " << int(mode) << " facts " << bits;
    }
}

struct DeckRow {
  const char* name;
  qint32 count;
  bool topFaceUp;
  const char* caption;
};
void PrintTo(const DeckRow& row, std::ostream* out)
{
  *out << row.name;
}

class DeckCaptionTable : public testing::TestWithParam<DeckRow> {};

TEST_P(DeckCaptionTable, Caption)
{
  const DeckRow& row = GetParam();
  const auto numOfCards = [](qint32 k) { return u"<%1 cards>"_s.arg(k); };
  EXPECT_EQ(TCardsExPanelRules::DeckCaption(row.count, row.topFaceUp, u"queen of hearts"_s, u"no_cards"_s, numOfCards),
            QString::fromUtf8(row.caption));
}

const DeckRow kDeckRows[] = {
    {"QueenFaceUpOnThree", 3, true, "queen of hearts + <2 cards>"},
    {"QueenFaceDownOnThree", 3, false, "<3 cards>"},
    {"QueenAlone", 1, true, "queen of hearts"},
    {"Empty", 0, true, "no_cards"},
    {"NegativeCount", -2, true, "<-2 cards>"},
};
INSTANTIATE_TEST_SUITE_P(Cards, DeckCaptionTable, testing::ValuesIn(kDeckRows), test_rows::TNameFrom<&DeckRow::name>());

} // namespace
