// The fan layout of the card panels' list views: the steps from card to card when the cards fit,
// overlap, or crowd so that face-down cards give up their room first, reversed and vertical
// runs, and cards without a control.
#include "games/cards/CardLayout.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

struct LayoutRow {
  const char* name;
  bool vertical;
  bool reverse;
  double card;
  double main;
  // Cards in item order: 'u' face up, 'd' face down, '-' without a control.
  const char* cards;
  double faceStep;
  double backStep;
  // Where the first and the last card start along the run.
  int first;
  int last;
};
void PrintTo(const LayoutRow& row, std::ostream* out)
{
  *out << row.name;
}

QList<TLayoutCard> cardsOf(const char* aCards)
{
  QList<TLayoutCard> cards;
  for (const char* c = aCards; *c; ++c)
    cards.append({*c != '-', *c == 'u'});
  return cards;
}

class CardLayoutTable : public testing::TestWithParam<LayoutRow> {};

TEST_P(CardLayoutTable, StepsAndEnds)
{
  const LayoutRow& row = GetParam();
  constexpr int kCross = 90;
  const TCardLayout layout(row.vertical, row.reverse, row.card, row.main, kCross);
  const QList<TLayoutCard> cards = cardsOf(row.cards);
  qint32 backs = 0;
  for (const TLayoutCard& card : cards)
    backs += card.HasControl && !card.FaceUp ? 1 : 0;
  const TCardSteps steps = layout.Steps(qint32(cards.size()), backs);
  EXPECT_DOUBLE_EQ(steps.FaceStep, row.faceStep);
  EXPECT_DOUBLE_EQ(steps.BackStep, row.backStep);

  const QList<std::optional<QRect>> bounds = layout.Place(cards);
  ASSERT_EQ(bounds.size(), cards.size());
  const QRect first = *bounds.first();
  const QRect last = *bounds.last();
  EXPECT_EQ(row.vertical ? first.top() : first.left(), row.first);
  EXPECT_EQ(row.vertical ? last.top() : last.left(), row.last);
  // The other side spans the panel, the run side is one card long.
  EXPECT_EQ(row.vertical ? first.size() : first.size().transposed(), QSize(kCross, int(row.card)));
}

const LayoutRow kLayoutRows[] = {
    // (200 - 60) / 7 = 20, at least a sixth of 60: every card advances by 20.
    {"EightCardsIn200", false, false, 60, 200, "uuuuuuuu", 20, 20, 0, 140},
    // Both steps start at 10; the back step shrinks to 3, the face step to 7, the back step to 2:
    // 5 x 2 + 4 x 7 + 60 = 98.
    {"TenCardsFiveDownIn100", false, false, 60, 100, "ddddduuuuu", 7, 2, 0, 5 * 2 + 4 * 7},
    // All face down: the plain step, however small.
    {"NineCardsAllDownIn100", false, false, 60, 100, "ddddddddd", 5, 5, 0, 40},
    // Room for all: centred, a card's length apart.
    {"ThreeCardsFitAndCentre", false, false, 60, 300, "uuu", 60, 60, 60, 180},
    {"OneCardCentred", false, false, 60, 100, "u", 60, 60, 20, 20},
    // RowReverse: the first card at the right end.
    {"RowReverse", false, true, 60, 200, "uuuuuuuu", 20, 20, 140, 0},
    // A Column panel runs along its height with the card's height.
    {"Column", true, false, 96, 396, "uuuu", 96, 96, 6, 294},
    {"ColumnReverse", true, true, 96, 200, "uuu", 52, 52, 104, 0},
};
INSTANTIATE_TEST_SUITE_P(Cards,
                         CardLayoutTable,
                         testing::ValuesIn(kLayoutRows),
                         test_rows::TNameFrom<&LayoutRow::name>());

TEST(CardLayout, ACardWithoutControlTakesNoRoom)
{
  const TCardLayout layout(false, false, 60, 300, 90);
  const QList<std::optional<QRect>> bounds = layout.Place(cardsOf("u-u"));
  ASSERT_EQ(bounds.size(), 3);
  EXPECT_FALSE(bounds[1].has_value());
  // Three cards count for the centring; the second control follows the first directly.
  EXPECT_EQ(bounds[0]->left(), 60);
  EXPECT_EQ(bounds[2]->left(), 120);
}

TEST(CardLayout, NothingWithoutCardsOrRoom)
{
  EXPECT_TRUE(TCardLayout(false, false, 60, 300, 90).Place({}).isEmpty());
  EXPECT_TRUE(TCardLayout(false, false, 60, 0, 90).Place(cardsOf("uu")).isEmpty());
  EXPECT_TRUE(TCardLayout(false, false, 60, 300, 0).Place(cardsOf("uu")).isEmpty());
}

} // namespace
