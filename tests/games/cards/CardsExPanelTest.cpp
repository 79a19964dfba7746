// Card panels on a real room screen of the rooms' headless harness, without animation: a deck
// panel counts the cards that join and leave it, a hand makes a card control per card in card
// order, the focused card's successor takes over when it leaves, a freed control lets its card
// go, and a player panel shows the player's values.
#include "games/cards/CardsExPanel.h"
#include "appcore/CoreGlobals.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/cards/CardsExItem.h"
#include "lang/CustomLang.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "screens/base/CustomInterf.h"
#include "tests/games/cards/CardsFixture.h"

#include <array>

namespace cards_test {
namespace {

namespace card_caption_test {
// The text of a key in gender 2 on the control's screen, as the caption takes "selected".
QString langText(const TCustomControl& aControl, const QString& aKey)
{
  auto* screen = dynamic_cast<TCustomInterf*>(aControl.Interf());
  return screen && screen->Lang() ? screen->Lang()->get(aKey, 2, false) : aKey;
}
} // namespace card_caption_test

// The card engine's part as the card controls see it: captions by value, and the selection.
class TFakeFaces : public ICardMedia, public ICardFaces {
public:
  void SoundCardPickPlay() override {}
  void SoundCardTurnPlay() override {}
  void SoundCardThrewPlay() override {}
  void SoundCardMovePlay() override {}
  QString cardCaption(const TCard& aCard, qint32, bool) override { return u"card%1"_s.arg(aCard.GlobalIndex()); }
  bool isSelected(const TCard& aCard) const override { return Selected.contains(aCard.GlobalIndex()); }
  void toggleSelected(TCard& aCard) override
  {
    if (!Selected.remove(aCard.GlobalIndex()))
      Selected.insert(aCard.GlobalIndex());
  }
  QSet<qint32> Selected;
};

class CardPanels : public CardsFixture {
protected:
  // A panel of aMode for aItem on the room screen, made as addCardsExPanel makes it.
  TCardsExPanel& panelFor(TCardsExDataItem& aItem, TCardsExPanelViewMode aMode)
  {
    auto made = std::make_unique<TCardsExPanel>(room, QString(), &aItem, aMode);
    if (aMode == TCardsExPanelViewMode::vmDeck || aMode == TCardsExPanelViewMode::vmPlayer)
      made->addCard(nullptr, true);
    return static_cast<TCardsExPanel&>(*room->AddControl(std::move(made)));
  }
  // The serving instance with aCount cards in "deck" (values 0, 1, ..., hearts), its panels
  // made by aPanels before the cards come.
  TCardsExData& dealt(qint32 aCount, const std::function<void()>& aPanels)
  {
    room = manager();
    if (!room)
      throw Exception(u"no room"_s);
    TCardsExData& data = cardsOn(*room);
    aPanels();
    asServing(*room, [&] {
      for (qint32 i = 0; i < aCount; ++i)
        item(*room, u"deck"_s).Add(false, i, 3, 0);
    });
    arm(*room, data);
    return data;
  }
  static qint32 count(const TCardsExPanel& aPanel) { return varToInteger(aPanel.DeckItem()->Data()); }

  TGameScreen* room = nullptr;
};

TEST_F(CardPanels, ADeckPanelCountsItsCardsInOneDeckItem)
{
  TCardsExPanel* deck = nullptr;
  TCardsExData& data = dealt(3, [&] { deck = &panelFor(item(*room, u"deck"_s), TCardsExPanelViewMode::vmDeck); });
  ASSERT_EQ(deck->Count(), 1);
  EXPECT_EQ(count(*deck), 3);
  // Every card of the deck names the deck item as its control.
  EXPECT_EQ(data.CardAt(2)->control(), deck->DeckItem());

  item(*room, u"table"_s).Put(data.CardAt(2), true, -1);
  EXPECT_EQ(count(*deck), 2);
  EXPECT_EQ(data.CardAt(2)->control(), nullptr);
  EXPECT_EQ(deck->Count(), 1) << "the deck item stays";
}

TEST_F(CardPanels, AHandMakesAControlPerCardInCardOrder)
{
  TCardsExPanel* hand = nullptr;
  TCardsExData& data = dealt(5, [&] { hand = &panelFor(item(*room, u"table"_s), TCardsExPanelViewMode::vmList); });
  for (const qint32 g : {4, 0, 3, 1, 2})
    item(*room, u"table"_s).Put(data.CardAt(g), true, -1);
  ASSERT_EQ(hand->Count(), 5);
  hand->Update(false);
  for (qint32 i = 0; i < 5; ++i) {
    TCard* card = item(*room, u"table"_s).Get(i);
    auto* control = dynamic_cast<TCardsExItem*>(card->control());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Card(), card);
    EXPECT_EQ(hand->IndexOf(control), i) << "child order follows the card order";
  }
  // The first card that joined became the focused item.
  EXPECT_EQ(hand->focusedItem(), data.CardAt(4)->control());
}

TEST_F(CardPanels, TheFocusedCardLeavingHandsTheFocusToItsSuccessor)
{
  TCardsExPanel* hand = nullptr;
  TCardsExData& data = dealt(3, [&] { hand = &panelFor(item(*room, u"table"_s), TCardsExPanelViewMode::vmList); });
  for (const qint32 g : {0, 1, 2})
    item(*room, u"table"_s).Put(data.CardAt(g), true, -1);
  auto* middle = dynamic_cast<TCardsExItem*>(data.CardAt(1)->control());
  hand->setFocusedItem(middle);
  item(*room, u"deck"_s).Put(data.CardAt(1), true, -1);
  // The card at position 1 of 3 left: the card at 2 is its successor; the control is freed.
  EXPECT_EQ(hand->focusedItem(), data.CardAt(2)->control());
  EXPECT_EQ(hand->Count(), 2);
  EXPECT_EQ(data.CardAt(1)->control(), nullptr);
}

TEST_F(CardPanels, AFreedCardControlLetsItsCardGo)
{
  TCardsExPanel* hand = nullptr;
  TCardsExData& data = dealt(1, [&] { hand = &panelFor(item(*room, u"table"_s), TCardsExPanelViewMode::vmList); });
  item(*room, u"table"_s).Put(data.CardAt(0), true, -1);
  auto* control = dynamic_cast<TCardsExItem*>(data.CardAt(0)->control());
  ASSERT_NE(control, nullptr);
  hand->Delete(control).reset();
  EXPECT_EQ(data.CardAt(0)->control(), nullptr);
  EXPECT_EQ(hand->focusedItem(), nullptr);
}

// A hand's cards follow its box: the deal fills the hand while the panel has no size yet (no
// card is placed then), and every size the layout gives it later places the cards anew, side by
// side when they fit, overlapping inside the box when they do not.
TEST_F(CardPanels, AHandPlacesItsCardsAnewAtEachSizeOfItsBox)
{
  TCardsExPanel* hand = nullptr;
  TCardsExData& data = dealt(3, [&] { hand = &panelFor(item(*room, u"table"_s), TCardsExPanelViewMode::vmList); });
  hand->SetAbsoluteBounds(0, 0, 0, 0);
  for (const qint32 g : {0, 1, 2})
    item(*room, u"table"_s).Put(data.CardAt(g), true, -1);
  hand->Update(false);
  const auto boxOf = [&](qint32 i) { return data.CardAt(i)->control()->Obj()->bounds(); };
  const int w = data.CardWidthPx;
  const int h = data.CardHeightPx;
  struct TRow {
    const char* Name;
    int Width;
    // The left edge of each card.
    std::array<int, 3> Lefts;
  };
  const TRow rows[] = {
      {"WideSideBySideCentred", 5 * w, {w, 2 * w, 3 * w}},
      {"NarrowOverlappingInside", 2 * w, {0, w / 2, w}},
  };
  for (const TRow& row : rows) {
    hand->SetAbsoluteBounds(0, 0, float(row.Width), float(h));
    for (qint32 i = 0; i < 3; ++i) {
      EXPECT_EQ(boxOf(i).left(), row.Lefts[size_t(i)]) << row.Name << " card " << i;
      EXPECT_EQ(boxOf(i).size(), QSize(w, h)) << row.Name << " card " << i;
    }
  }
}

// Right on the last card beeps, keeps the focus there and names the card again after two blanks
// with its place in the hand; Left then moves and the counter starts again at 1.
TEST_F(CardPanels, RightOnTheLastCardRepeatsItWithItsPlaceInTheHand)
{
  TCardsExPanel* hand = nullptr;
  TCardsExData& data = dealt(3, [&] { hand = &panelFor(item(*room, u"table"_s), TCardsExPanelViewMode::vmList); });
  for (const qint32 g : {0, 1, 2})
    item(*room, u"table"_s).Put(data.CardAt(g), true, -1);
  hand->Update(false);
  auto* last = dynamic_cast<TCardsExItem*>(data.CardAt(2)->control());
  ASSERT_NE(last, nullptr);
  last->setFocus();
  gAnnounceCounter = 1;
  const int beeps = fPlatform->desktopDialogs().beeps();
  auto* focused = fPlatform->focusedControl();
  ASSERT_EQ(focused, last->Obj());
  EXPECT_EQ(focused->keyDown(kVkRight, 0), 0);
  EXPECT_EQ(fPlatform->desktopDialogs().beeps(), beeps + 1);
  EXPECT_EQ(hand->focusedItem(), last);
  // The place counts the card controls of the hand.
  EXPECT_EQ(last->positionText(), u"3 of 3"_s);
  EXPECT_EQ(last->Obj()->accRecord().Name, u"  "_s + last->Caption() + u' ' + last->positionText());
  EXPECT_EQ(fPlatform->focusedControl()->keyDown(kVkLeft, 0), 0);
  EXPECT_EQ(hand->focusedItem(), data.CardAt(1)->control());
  EXPECT_EQ(gAnnounceCounter, 1);
}

// Space toggles the focused card's selection only with selectMode and SelectByClick both on; the
// caption of a selected card then starts with "selected".
class CardSelection : public CardPanels, public testing::WithParamInterface<bool> {};

TEST_P(CardSelection, SpaceSelectsOnlyInSelectModeWithSelectByClick)
{
  const bool selectByClick = GetParam();
  TFakeFaces faces;
  TCardsExPanel* hand = nullptr;
  TCardsExData& data = dealt(2, [&] { hand = &panelFor(item(*room, u"table"_s), TCardsExPanelViewMode::vmList); });
  data.SetMedia(&faces);
  TCardsExDataItem& table = item(*room, u"table"_s);
  table.selectMode = true;
  table.SelectByClick = selectByClick;
  table.Put(data.CardAt(0), true, -1);
  table.Put(data.CardAt(1), true, -1);
  auto* first = dynamic_cast<TCardsExItem*>(data.CardAt(0)->control());
  ASSERT_NE(first, nullptr);
  first->setFocus();
  fPlatform->focusedControl()->keyDown(kVkSpace, 0);
  fPlatform->focusedControl()->keyUp(kVkSpace, 0);
  EXPECT_EQ(faces.isSelected(*data.CardAt(0)), selectByClick);
  first->Update();
  const QString selected = card_caption_test::langText(*first, u"selected"_s);
  EXPECT_EQ(first->Caption().startsWith(selected + u' '), selectByClick) << first->Caption().toStdString();
  EXPECT_TRUE(first->Caption().endsWith(u"card0"_s));
  data.SetMedia(nullptr);
}
INSTANTIATE_TEST_SUITE_P(Cards, CardSelection, testing::Bool(), [](const testing::TestParamInfo<bool>& row) {
  return row.param ? std::string("SelectByClick") : std::string("ClickOnly");
});

TEST_F(CardPanels, TheContainersFactoryMakesADeckWithItsDeckItem)
{
  TCardsExPanel::RegisterControlClass();
  room = manager();
  ASSERT_NE(room, nullptr);
  cardsOn(*room);
  TCardsExDataItem& deck = item(*room, u"deck"_s);
  auto* panel = dynamic_cast<TCardsExPanel*>(
      room->AddKind(u"TCardsExPanel"_s, {VarFromObject(&deck), TVariant(u"x"_s), TVariant::byte(1)}));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->viewMode(), TCardsExPanelViewMode::vmDeck);
  EXPECT_EQ(deck.Panel(), panel);
  ASSERT_NE(panel->DeckItem(), nullptr);
  EXPECT_EQ(count(*panel), 0);
  EXPECT_EQ(panel->focusedItem(), panel->DeckItem());
  // A deck view is a card and its margin wide and high.
  EXPECT_EQ(panel->SizeLimit(TSizeLimit::MaxWidth), float(deck.CardsOwner()->CardWidthPx + TCardsExItem::kDeckMargin));
}

} // namespace
} // namespace cards_test
