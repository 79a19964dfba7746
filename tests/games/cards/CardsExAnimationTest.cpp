// Card panels with the screen's real animation manager on the virtual clock: a card dealt into a
// hand flies from the deck panel to its new control, which navigation skips while the card is
// on its way; a card that leaves a hand is handed to the animation, which frees its control only
// at the end; afterwards the hand's controls stand in card order.
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/cards/CardsExItem.h"
#include "games/cards/CardsExPanel.h"
#include "media/Animation.h"
#include "media/AnimationManager.h"
#include "media/AudioManager.h"
#include "tests/games/cards/AnimationsOn.h"
#include "tests/games/cards/CardsFixture.h"

namespace cards_test {
namespace {

// Far more virtual time than any card flight of these tests takes.
constexpr int kFlightDeadlineMs = 60'000;
constexpr int kClockStepMs = 5;

class AnimatedCards : public CardsFixture {
protected:
  void SetUp() override
  {
    CardsFixture::SetUp();
    fAnimations.emplace();
    room = manager();
    ASSERT_NE(room, nullptr);
    room->Audio().SetEnabled(true);
    data = &cardsOn(*room);
    deck = &panelFor(item(*room, u"deck"_s), TCardsExPanelViewMode::vmDeck);
    hand = &panelFor(item(*room, u"table"_s), TCardsExPanelViewMode::vmList);
    deck->SetAbsoluteBounds(10,
                            10,
                            float(data->CardWidthPx + TCardsExItem::kDeckMargin),
                            float(data->CardHeightPx + TCardsExItem::kDeckMargin));
    hand->SetAbsoluteBounds(200, 300, 400, 120);
    ASSERT_TRUE(data->animationEnabled());
  }

  TCardsExPanel& panelFor(TCardsExDataItem& aItem, TCardsExPanelViewMode aMode)
  {
    auto made = std::make_unique<TCardsExPanel>(room, QString(), &aItem, aMode);
    if (aMode == TCardsExPanelViewMode::vmDeck || aMode == TCardsExPanelViewMode::vmPlayer)
      made->addCard(nullptr, true);
    return static_cast<TCardsExPanel&>(*room->AddControl(std::move(made)));
  }
  TAnimationManager* animations() const { return dynamic_cast<TAnimationManager*>(room->AnimationManager()); }
  // Starts what is queued and runs the virtual clock until no animation is left.
  void fly()
  {
    hand->Update(true);
    for (int ms = 0; animations() && animations()->Count() > 0; ms += kClockStepMs) {
      ASSERT_LT(ms, kFlightDeadlineMs) << "the animations did not end";
      loop().advance(kClockStepMs);
      drain();
    }
  }

  void TearDown() override
  {
    CardsFixture::TearDown();
    fAnimations.reset();
  }

  std::optional<card_animation_test::TAnimationsOn> fAnimations;
  TGameScreen* room = nullptr;
  TCardsExData* data = nullptr;
  TCardsExPanel* deck = nullptr;
  TCardsExPanel* hand = nullptr;
};

TEST_F(AnimatedCards, TheCardPanelsDataAnswersItsDeckPanel)
{
  EXPECT_EQ(data->DeckPanel(), deck);
}

// A card dealt straight into the hand starts at the deck panel, marked as dealt from the deck,
// and ends at its new control; while it flies the control is hidden from navigation.
TEST_F(AnimatedCards, ADealtCardFliesFromTheDeckToItsControl)
{
  asServing(*room, [&] {
    for (qint32 i = 0; i < 3; ++i)
      item(*room, u"table"_s).Add(false, i, 3, 0);
  });
  TCard* second = data->CardAt(1);
  auto* control = dynamic_cast<TCardsExItem*>(second->control());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->Owner(), hand);
  TAnimationManager* manager = animations();
  ASSERT_NE(manager, nullptr);
  TAnimation* flight = manager->Current(second);
  ASSERT_NE(flight, nullptr);
  EXPECT_TRUE(flight->FromDeck());
  EXPECT_TRUE(flight->HasSource());
  EXPECT_TRUE(flight->HasDestination());

  // Run until the second card is in the air.
  hand->Update(true);
  const TLiveRef<TAnimation> watched(flight);
  for (int ms = 0; watched.get() && !watched.get()->Running(); ms += kClockStepMs) {
    ASSERT_LT(ms, kFlightDeadlineMs);
    loop().advance(kClockStepMs);
    drain();
  }
  ASSERT_TRUE(watched.get());
  // It starts where the deck item shows its picture and lands on its control.
  const QPoint deckAt = deck->DeckItem()->Obj()->bounds().topLeft() + deck->Obj()->bounds().topLeft();
  EXPECT_EQ(watched.get()->FromBounds().topLeft(), deckAt + deck->DeckItem()->PictureOffset());
  EXPECT_TRUE(control->isHidden()) << "a card on its way is skipped by navigation";

  fly();
  EXPECT_FALSE(control->isHidden());
  EXPECT_EQ(second->control(), control);
  for (qint32 i = 0; i < 3; ++i)
    EXPECT_EQ(hand->IndexOf(dynamic_cast<TCustomControl*>(item(*room, u"table"_s).Get(i)->control())), i);
}

// A card leaving the hand keeps its control until its flight ends; then the control is freed.
TEST_F(AnimatedCards, ALeavingCardsControlIsFreedWhenItsFlightEnds)
{
  asServing(*room, [&] {
    for (qint32 i = 0; i < 3; ++i)
      item(*room, u"table"_s).Add(false, i, 3, 0);
  });
  arm(*room, *data);
  fly();
  ASSERT_EQ(hand->Count(), 3);

  TCard* leaving = data->CardAt(0);
  const TLiveRef<TCustomControl> control(dynamic_cast<TCustomControl*>(leaving->control()));
  ASSERT_TRUE(control.get());
  item(*room, u"deck"_s).Put(leaving, true, -1);
  EXPECT_TRUE(control.get()) << "the animation holds the control";
  EXPECT_NE(animations()->Current(leaving), nullptr);
  EXPECT_NE(leaving->control(), control.get());

  fly();
  EXPECT_FALSE(control.get()) << "freed at the end of its flight";
  EXPECT_EQ(hand->Count(), 2);
}

} // namespace
} // namespace cards_test
