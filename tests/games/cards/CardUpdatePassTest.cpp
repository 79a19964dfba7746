// The update pass of the card data: cards named by received words, cards moving between items,
// the card events it queues (onDefined, onChanged, onPut) and when they run.
#include "games/cards/CardEvents.h"
#include "tests/games/cards/CardPassFixture.h"

namespace card_pass_test {
namespace {

// Each test changes item words on a room, lets the pass run and then calls drain() to run the
// queued events. Comparing the log before and after drain() shows that events are queued and not
// run inside the pass.
class CardUpdatePass : public CardPassFixture {
protected:
  // A handler that notes "<event> <global index>;" when it runs.
  std::function<void(TObject*)> note(const QString& aEvent)
  {
    // The handler keeps a pointer to the fixture for its log. A sender that is not a card is noted
    // as -1, so a wrong sender shows up in the compared text.
    return [this, aEvent](TObject* aSender) {
      const auto* card = dynamic_cast<const TCard*>(aSender);
      Log += u"%1 %2;"_s.arg(aEvent).arg(card ? card->GlobalIndex() : -1);
    };
  }
  // The item's events of the update pass, noted when they run.
  void record(TCardsExDataItem& aItem)
  {
    aItem.onPut.Program = note(u"put"_s);
    aItem.onDefined.Program = note(u"defined"_s);
    aItem.onChanged.Program = note(u"changed"_s);
  }

  // Compared as one string, which checks the order and the number of the events as well as their
  // cards.
  QString Log;
};

TEST_F(CardUpdatePass, AClientReceivingUnknownIndexesMakesBlankCardsAndAttachesTheNamedOnes)
{
  auto* room = clientRoom();
  TCardsExData& data = dataOn(*room);
  TCardsExDataItem& deck = itemOn(*room, data, u"deck"_s);
  TCardsExDataItem& hand = itemOn(*room, data, u"hand"_s);
  deal(*room, deck, 3);
  start(data);

  receive(*room, hand, words({5, 7}));

  // The highest received index decides the size: word 7 needs eight cards. Three were dealt, so 3
  // to 7 are new, and 3, 4 and 6 stay blank because no word names them.
  ASSERT_EQ(data.CardCount(), 8);
  for (const qint32 blank : {3, 4, 6})
    EXPECT_EQ(data.CardAt(blank)->Item(), nullptr) << blank;
  TCard* five = data.CardAt(5);
  TCard* seven = data.CardAt(7);
  EXPECT_EQ(five->Item(), &hand);
  EXPECT_EQ(five->fIndex, 0);
  EXPECT_EQ(seven->Item(), &hand);
  EXPECT_EQ(seven->fIndex, 1);
  EXPECT_EQ(hand.Get(0), five);
  EXPECT_EQ(hand.Get(1), seven);
  EXPECT_FALSE(five->GetDefined());
  EXPECT_FALSE(seven->GetDefined());
  EXPECT_FALSE(data.Changed());
}

TEST_F(CardUpdatePass, ACardInAReceivedHandLeavesTheDecksOldArray)
{
  auto* room = clientRoom();
  TCardsExData& data = dataOn(*room);
  TCardsExDataItem& deck = itemOn(*room, data, u"deck"_s);
  TCardsExDataItem& hand = itemOn(*room, data, u"hand"_s);
  deal(*room, deck, 3);
  start(data);

  ASSERT_EQ(deck.PublicWords(), (QList<qint64>{0, 1, 2}));
  receive(*room, hand, words({1}));

  // The hand's claim on card 1 also removes its word from the deck, though no new deck array was
  // received; otherwise two items would list the same card.
  EXPECT_EQ(deck.PublicWords(), (QList<qint64>{0, 2}));
  EXPECT_EQ(data.CardAt(1)->Item(), &hand);
  EXPECT_EQ(data.CardAt(1)->fIndex, 0);
  // The card behind it follows its word.
  EXPECT_EQ(data.CardAt(2)->fIndex, 1);
  EXPECT_EQ(deck.Get(1), data.CardAt(2));
}

TEST_F(CardUpdatePass, AReceivedReorderingMovesTheCardsWithTheirWords)
{
  auto* room = clientRoom();
  TCardsExData& data = dataOn(*room);
  TCardsExDataItem& deck = itemOn(*room, data, u"deck"_s);
  deal(*room, deck, 3, true);
  start(data);
  // The words are copied before the change, since the reordered array is built from them and keeps
  // each card's face with its index.
  const QList<qint64> before = deck.PublicWords();

  receive(*room, deck, words({before[2], before[0], before[1]}));

  // The new order is cards 2, 0, 1, so card 2 moves to position 0 and card 0 to position 1. Their
  // values stay 2 and 0, which shows that cards move and faces are not rewritten.
  EXPECT_EQ(data.CardAt(2)->fIndex, 0);
  EXPECT_EQ(data.CardAt(0)->fIndex, 1);
  EXPECT_EQ(data.CardAt(0)->Value(), 0);
  EXPECT_EQ(data.CardAt(2)->Value(), 2);
}

TEST_F(CardUpdatePass, AFaceShownRunsOnDefinedThenOnChangedOnceAfterThePass)
{
  auto* room = clientRoom<TCardGameRoom>();
  TCardsExData& data = dataOn(*room);
  TCardsExDataItem& hand = itemOn(*room, data, u"hand"_s);
  {
    const TTrustedChanges trusted(*room);
    hand.Add(false, int(TCardValue::cvQueen), int(TCardSuit::csHeart), 0);
  }
  start(data);
  // The handlers are attached after the deal and the start, so the log holds only events of the
  // received words.
  record(hand);

  // The face of card 0 becomes known: the queen of hearts.
  const qint64 shown = data.cardWord(0, true, int(TCardValue::cvQueen), int(TCardSuit::csHeart), 0);
  receive(*room, hand, words({shown}));
  // Still empty after the pass: the events wait in the queue until drain() runs them.
  EXPECT_EQ(Log, QString());
  drain();
  EXPECT_EQ(Log, u"defined 0;changed 0;"_s);
  EXPECT_TRUE(data.CardAt(0)->GetDefined());

  // The same word again: nothing.
  Log.clear();
  // Marks the data as changed by hand, so the pass really runs over unchanged words and must find
  // nothing to report.
  data.SetChanged(true);
  data.UpdateData();
  drain();
  EXPECT_EQ(Log, QString());
}

TEST_F(CardUpdatePass, BeforeTheGameStartsTheEventsOfThePassDoNotRun)
{
  auto* room = clientRoom<TCardGameRoom>();
  room->Started = false;
  TCardsExData& data = dataOn(*room);
  TCardsExDataItem& hand = itemOn(*room, data, u"hand"_s);
  TCardsExDataItem& pile = itemOn(*room, data, u"pile"_s);
  deal(*room, hand, 1);
  data.Done();
  record(hand);
  record(pile);

  // One word shows a face and the next moves the card to the pile. In a started game these would
  // give defined, changed and put events; here the log must stay empty even after drain().
  receive(*room, hand, words({data.cardWord(0, true, 0, 0, 0)}));
  receive(*room, pile, words({0}));
  drain();
  EXPECT_EQ(Log, QString());
}

TEST_F(CardUpdatePass, AnArrivalLearntFromAReceivedArrayRunsOnPutOnce)
{
  auto* room = clientRoom<TCardGameRoom>();
  TCardsExData& data = dataOn(*room);
  TCardsExDataItem& deck = itemOn(*room, data, u"deck"_s);
  TCardsExDataItem& pile = itemOn(*room, data, u"pile"_s);
  deal(*room, deck, 2);
  start(data);
  record(pile);

  receive(*room, pile, words({1}));
  drain();
  // No "defined" is noted, because word 1 is index-only and the face stays hidden.
  EXPECT_EQ(Log, u"put 1;changed 1;"_s);
  Log.clear();
  data.SetChanged(true);
  data.UpdateData();
  drain();
  EXPECT_EQ(Log, QString());
}

TEST_F(CardUpdatePass, AnEventQueuedForACardThatIsGoneBeforeItRunsDoesNothing)
{
  auto* room = clientRoom<TCardGameRoom>();
  TCardsExData& data = dataOn(*room);
  TCardsExDataItem& deck = itemOn(*room, data, u"deck"_s);
  TCardsExDataItem& pile = itemOn(*room, data, u"pile"_s);
  deal(*room, deck, 1);
  start(data);
  record(pile);

  // Queues put and changed for card 0; clearing the cards before drain() means the queued events
  // must notice that their card is gone.
  receive(*room, pile, words({0}));
  // The cards go while their onPut and onChanged wait.
  data.Clear();
  EXPECT_EQ(data.CardCount(), 0);
  drain();
  EXPECT_EQ(Log, QString());
}

TEST_F(CardUpdatePass, ACardNoArrayListsAnyMoreLeavesItsItemAndItsEngineIsTakenWeakly)
{
  auto* room = clientRoom();
  TCardsExData& data = dataOn(*room);
  TCardsExDataItem& pile = itemOn(*room, data, u"pile"_s);
  deal(*room, pile, 1);
  // The item owns its engine and the card only refers to it, so replacing the engine must leave
  // the card with null and not with a dangling pointer.
  pile.SetEngine(std::make_unique<TObject>());
  data.Done();
  data.UpdateData();
  TCard* card = data.CardAt(0);
  ASSERT_EQ(card->fEngine.object(), pile.Engine());
  // The item's engine is freed and replaced: the card reads none, then takes the new one.
  pile.SetEngine(std::make_unique<TObject>());
  EXPECT_EQ(card->fEngine.object(), nullptr);
  // The card does not follow the item's new engine by itself; refresh() picks it up.
  card->refresh();
  EXPECT_EQ(card->fEngine.object(), pile.Engine());

  // An empty array takes the card out of its only item. The card itself lives on, with no item,
  // index -1 and not attached.
  receive(*room, pile, words({}));
  EXPECT_EQ(card->Item(), nullptr);
  EXPECT_EQ(card->fIndex, -1);
  EXPECT_FALSE(card->fAttached);
}

TEST_F(CardUpdatePass, ARelayedClickRunsLaterAlsoBeforeTheGameStartsAndNotForAGoneCard)
{
  auto* room = clientRoom<TCardGameRoom>();
  room->Started = false;
  TCardsExData& data = dataOn(*room);
  TCardsExDataItem& hand = itemOn(*room, data, u"hand"_s);
  deal(*room, hand, 2);
  data.Done();
  hand.onClick.Program = note(u"click"_s);
  hand.onStopLongClick.Program = note(u"stop"_s);

  postCardEvent(*data.CardAt(1), TCardEvent::Click);
  postCardEvent(*data.CardAt(0), TCardEvent::StopLongClick);
  // The hand has no handler for this event, so posting it must add nothing to the log.
  postCardEvent(*data.CardAt(0), TCardEvent::StartLongClick);
  EXPECT_EQ(Log, QString());
  drain();
  EXPECT_EQ(Log, u"click 1;stop 0;"_s);

  Log.clear();
  postCardEvent(*data.CardAt(0), TCardEvent::Click);
  data.Clear();
  drain();
  EXPECT_EQ(Log, QString());
}

TEST_F(CardUpdatePass, TwoItemsClaimingOneCardLeaveItInTheLastAndTheFirstKeepsItsWord)
{
  auto* room = clientRoom();
  TCardsExData& data = dataOn(*room);
  TCardsExDataItem& deck = itemOn(*room, data, u"deck"_s);
  TCardsExDataItem& hand = itemOn(*room, data, u"hand"_s);
  TCardsExDataItem& pile = itemOn(*room, data, u"pile"_s);
  deal(*room, deck, 1);
  start(data);
  {
    const TTrustedChanges trusted(*room);
    // Both parameters are set before a single pass, so the pass meets two claims on card 0 at
    // once.
    hand.Param()->SetValue(words({0}));
    pile.Param()->SetValue(words({0}));
  }

  data.UpdateData();

  // The hand took the card from the deck's arrays; the pile, updated last, holds it.
  EXPECT_EQ(deck.PublicWords(), QList<qint64>());
  // Unlike the deck, the hand keeps its word 0 although the card ends up in the pile, so after
  // such a conflict an item's words may name a card it does not hold.
  EXPECT_EQ(hand.PublicWords(), QList<qint64>{0});
  EXPECT_EQ(data.CardAt(0)->Item(), &pile);
  EXPECT_EQ(data.CardAt(0)->fIndex, 0);
}

} // namespace
} // namespace card_pass_test
