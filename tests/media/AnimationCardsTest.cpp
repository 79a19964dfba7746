// Card animations on the virtual clock: a staggered deal from the deck, a card turned over in
// place, the deal through a new deck, a card whose follow-up is dropped, and a duration of 0.
#include "AnimationFixture.h"

using namespace animation_fixture;

namespace {

class CardFixture : public AnimationFixture {
protected:
  CardFixture()
  {
    data.Deck = &deck;
    deckItem.Show(40, 60, kBlue);
  }

  // A card from the deck (no source control) to the item.
  TAnimation* deal(TFakeCard& aCard, TCustomControl& aTo)
  {
    manager().setSource(&aCard, nullptr, nullptr)->setFromDeck();
    return manager().setDestination(&aCard, &aTo);
  }
  // The colour of the picture the carrier paints now (0: none).
  static quint32 paintedColor(const TAnimation& aAnimation) { return colorOf(aAnimation.Carrier()->Picture()); }

  TFakeCardPanel& deck = add<TFakeCardPanel>(*board, QRect(10, 10, 60, 80), IAnimationCardPanel::vmDeck);
  TFakeItem& deckItem = item(deck, QRect(5, 5, 40, 60), &data);
  TFakeItem& hand = item(*board, QRect(200, 200, 40, 60), &data);
};

TEST_F(CardFixture, FiveCardsDealtFromTheDeckStartFiftyMillisecondsApart)
{
  std::vector<std::unique_ptr<TFakeCard>> cards;
  for (int i = 0; i < 5; ++i) {
    cards.push_back(std::make_unique<TFakeCard>(data));
    deal(*cards.back(), hand);
  }
  loop().advance(7);
  manager().Prepare()->Start();
  ASSERT_EQ(manager().Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(manager().Items(i)->StartTime(), 7 + 50 * i) << "card " << i;
    EXPECT_EQ(manager().Items(i)->EndTime(), 7 + 50 * i + 250) << "card " << i;
    EXPECT_EQ(manager().Items(i)->FromBounds(), QRect(15, 15, 40, 60)) << "from the deck's first item";
    EXPECT_EQ(manager().Items(i)->ToBounds(), QRect(200, 200, 40, 60));
  }
  loop().advance(100);
  EXPECT_TRUE(manager().Items(2)->Running()) << "the third card leaves at 100 ms";
  EXPECT_FALSE(manager().Items(3)->Running());
  EXPECT_EQ(data.Log.count(u"pick"_s), 3);
}

// The face becomes known: the card shrinks to a line at the middle, shows its face from there
// on, and the turn sound plays once.
TEST_F(CardFixture, ACardTurnedInPlaceShrinksToALineAndSwapsItsPictureOnce)
{
  TFakeItem& place = item(*board, QRect(100, 50, 40, 60), &data, true);
  place.Show(40, 60, kRed);
  TFakeCard card(data, &place);
  card.Defined = true;
  TAnimation& a = *manager().setDefined(&card, false);
  manager().Prepare()->Start();
  ASSERT_TRUE(a.Prepared()) << "a card whose face changed is prepared without source or destination";
  EXPECT_EQ(a.FromBounds(), QRect(100, 50, 40, 60));
  EXPECT_EQ(a.ToBounds(), a.FromBounds());
  loop().runOne();
  EXPECT_EQ(paintedColor(a), kBlue) << "the back first";
  EXPECT_EQ(static_cast<THeadlessHostWindow*>(a.Carrier()->Obj())->paint(),
            QStringList({u"picture 40x60 #ff0000 into 0,0 40x60"_s}))
      << "the board shows through around the picture stretched over the carrier";
  int swaps = 0;
  quint32 shown = kBlue;
  for (qint64 t = 10; t < 250; t += 10) {
    loop().advance(10);
    if (paintedColor(a) != shown) {
      ++swaps;
      shown = paintedColor(a);
    }
  }
  EXPECT_EQ(swaps, 1);
  EXPECT_EQ(shown, kRed);
  a.Step(124); // just before the middle
  EXPECT_EQ(boundsOf(a).height(), 1);
  EXPECT_EQ(boundsOf(a).top(), 50 + 29);
  a.Step(250);
  EXPECT_EQ(boundsOf(a), QRect(100, 50, 40, 60));
  loop().advance(10);
  EXPECT_EQ(data.Log, QStringList({u"animated"_s, u"turn"_s, u"shown"_s}));
  EXPECT_EQ(carriers(), 0);
}

// While the deck is new, a card dealt to a seat's item first goes to the deck, and a follow-up
// takes it from there with the pick sound.
TEST_F(CardFixture, ADealFromANewDeckGoesThroughTheDeckWithThePickSoundOnTheSecondMove)
{
  data.Status = IAnimationGameData::kNewDeckStatus;
  TFakeCard card(data);
  manager().setSource(&card, nullptr, nullptr);
  TAnimation* second = manager().setDestination(&card, &hand);
  manager().Prepare()->Start();
  ASSERT_EQ(manager().Count(), 1);
  TAnimation& first = *manager().Items(0);
  EXPECT_EQ(first.Next(), second) << "the follow-up is chained";
  EXPECT_EQ(first.ToBounds(), QRect(15, 15, 40, 60)) << "to the deck's first item";
  loop().advance(249);
  EXPECT_EQ(data.Log.count(u"pick"_s), 0);
  loop().advance(1);
  ASSERT_EQ(manager().Count(), 1);
  EXPECT_EQ(manager().Items(0), second);
  EXPECT_TRUE(second->Running());
  EXPECT_EQ(second->ToBounds(), QRect(200, 200, 40, 60));
  EXPECT_EQ(data.Log.count(u"pick"_s), 1);
  EXPECT_EQ(carriers(), 1) << "the carrier passed on";
  loop().advance(300);
  EXPECT_EQ(data.Log.count(u"pick"_s), 1);
  EXPECT_EQ(carriers(), 0);
}

// A card dealt to a seat (no control to fly to) whose hand is built before the deal starts: its
// control becomes a destination of a follow-up with no source, which cannot be prepared and is
// dropped when the first flight ends. The card is then carried no more and its control shows
// it again, instead of staying hidden with its picture never drawn.
TEST_F(CardFixture, ACardWhoseFollowUpIsDroppedIsShownWhenItsFlightEnds)
{
  TFakeCard card(data, &hand);
  manager().setSource(&card, nullptr, nullptr)->setFromDeck();
  TAnimation* seat = manager().setDestination(&card, nullptr);
  TAnimation* toHand = manager().setDestination(&card, &hand);
  ASSERT_EQ(seat->Next(), toHand) << "the hand's control is a follow-up's destination";
  ASSERT_FALSE(toHand->HasSource());
  manager().Prepare()->Start();
  loop().advance(100);
  EXPECT_EQ(data.Log.count(u"animated"_s), 1);
  loop().advance(300);
  EXPECT_EQ(manager().Count(), 0);
  EXPECT_EQ(data.Log.count(u"shown"_s), 1) << data.Log.join(u' ').toStdString();
  EXPECT_EQ(data.Log.last(), u"shown"_s);
  EXPECT_EQ(carriers(), 0);
}

TEST_F(CardFixture, ADurationOfZeroEndsAtTheDestination)
{
  data.Duration = 0;
  TFakeCard card(data);
  TAnimation& a = *deal(card, hand);
  manager().Prepare()->Start();
  loop().runOne();
  EXPECT_TRUE(a.Running());
  EXPECT_EQ(boundsOf(a), QRect(200, 200, 40, 60));
  loop().runOne();
  EXPECT_EQ(carriers(), 0);
}

} // namespace
