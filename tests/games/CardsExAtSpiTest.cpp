// A hand of cards on Qt's native controls on a real X server (Xvfb), with a D-Bus session and an
// AT-SPI session the suite starts itself, as a screen reader (pyatspi) reads it: a grouping
// named by the hand's caption with a list item per card; Right moves the focus to the next card
// with a focus event, and Right on the last card names it again after two blanks with a
// name-change event, so that the reader speaks it once more.
//
// The card controls carry no card (a card needs the card data of a room screen): their captions
// are set as the card panel sets them.
#include "appcore/CoreGlobals.h"
#include "cross_controls/forms/Panel.h"
#include "games/cards/CardsExItem.h"
#include "games/cards/CardsExPanel.h"
#include "tests/games/TableDesktopSuite.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int kCards = 5;

// The whole Qt platform of the program (its pictures too, which the card controls paint with)
// on the suite's own desktop.
class CardHandDesktop : public TTableDesktopSuite {
protected:
  static inline const QString kAppName = u"vynd-card-hand-desktop-test"_s;

  static void SetUpTestSuite() { startDesktop(kAppName); }
  void SetUp() override
  {
    TTableDesktopSuite::SetUp();
    if (HasFatalFailure())
      return;
    openTable(u"Card table"_s, 600, 200);
  }

  // A hand captioned "Your hand" of five card controls named "card 1" to "card 5".
  TCardsExPanel& dealHand()
  {
    auto& hand = static_cast<TCardsExPanel&>(*root->AddControl(
        std::make_unique<TCardsExPanel>(root.get(), QString(), nullptr, TCardsExPanelViewMode::vmList)));
    hand.SetCaption(u"Your hand"_s);
    hand.SetSizeLimit(TSizeLimit::MinWidth, 500);
    hand.SetSizeLimit(TSizeLimit::MinHeight, 120);
    for (int i = 0; i < kCards; ++i) {
      auto& card = static_cast<TCardsExItem&>(*hand.AddControl(std::make_unique<TCardsExItem>(&hand, nullptr)));
      card.SetCaption(u"card %1"_s.arg(i + 1));
      cards.push_back(&card);
    }
    root->Realign();
    for (int i = 0; i < kCards; ++i)
      cards[size_t(i)]->SetAbsoluteBounds(float(i * 80), 0, 71, 96);
    return hand;
  }
  std::vector<TCardsExItem*> cards;
};

TEST_F(CardHandDesktop, AHandIsAGroupingOfCardsWalkedByTheArrows)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));
  TCardsExPanel& hand = dealHand();
  ASSERT_TRUE(showActive());
  cards[0]->setFocus();
  ASSERT_TRUE(runUntil([&] { return hand.focusedItem() == cards[0]; }));

  // 1. What a screen reader finds: the hand, a grouping, with a list item per card.
  ASSERT_TRUE(mark(reader, u"Start"_s));
  const auto tree = reader.dumpTree();
  ASSERT_TRUE(tree);
  const QStringList lines = QString::fromStdString(*tree).split(u'\n');
  const qsizetype at = lines.indexOf(QRegularExpression(u"^ *panel name='Your hand' .*"_s));
  ASSERT_GE(at, 0) << *tree;
  for (int i = 0; i < kCards; ++i) {
    ASSERT_LT(at + 1 + i, lines.size()) << *tree;
    // Without a screen's language the focused card's place reads as its key ("out_of").
    EXPECT_TRUE(lines[at + 1 + i].trimmed().startsWith(u"list-item name='card %1"_s.arg(i + 1)))
        << lines[at + 1 + i].toStdString();
  }

  // 2. Right: the next card takes the focus and is named.
  ASSERT_TRUE(mark(reader, u"Walk"_s));
  press(Qt::Key_Right);
  ASSERT_TRUE(runUntil([&] { return hand.focusedItem() == cards[1]; }));
  const auto moved = mark(reader, u"Moved"_s);
  ASSERT_TRUE(moved);
  // The move's announcement starts with the counter's one blank.
  EXPECT_TRUE(moved->contains(u"event focused list-item ' card 2' 1"_s)) << moved->join(u'\n').toStdString();

  // 3. Right on the last card (it beeps, which the headless tests count): the focus stays, and
  //    the card is named again after two blanks.
  cards.back()->setFocus();
  ASSERT_TRUE(runUntil([&] { return hand.focusedItem() == cards.back(); }));
  gAnnounceCounter = 1;
  ASSERT_TRUE(mark(reader, u"Last"_s));
  press(Qt::Key_Right);
  EXPECT_EQ(hand.focusedItem(), cards.back());
  const auto refused = mark(reader, u"Refused"_s);
  ASSERT_TRUE(refused);
  bool named = false;
  for (const QString& line : *refused)
    named = named || line.startsWith(u"event name list-item '  card 5"_s);
  EXPECT_TRUE(named) << refused->join(u'\n').toStdString();
}

} // namespace
