// Moves of cards between the items of a card data on real game room screens: Put of a card and
// of an item, the move batch and when it opens, the lookups, and which parameters each
// operation writes and how often it reads and writes them.
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "scripter/ScriptEngine.h"
#include "tests/TestRowName.h"
#include "tests/games/cards/CardsFixture.h"

#include <functional>

namespace cards_test {
namespace {

// A card panel whose addCard raises (an error in the middle of a move).
class TFailingCardPanel : public TRecordingCardPanel {
public:
  using TRecordingCardPanel::TRecordingCardPanel;
  // Raises before the base class records the card, so a refused card leaves no trace in the
  // recording.
  void addCard(TCard& aCard, bool aFocus) override
  {
    if (Raise)
      throw Exception(u"no room for the card"_s);
    TRecordingCardPanel::addCard(aCard, aFocus);
  }
  // Off at first, so that a test can attach the panel to an item and then choose the move that is
  // to fail.
  bool Raise = false;
};

// A game room screen whose member instances have no development object, as a member's
// instance of a room that the service serves: the serving development instance keeps its own.
class TServedGameScreen : public TGameScreen {
public:
  using TGameScreen::TGameScreen;
  // Room() is tested first, so a screen without a configuration answers false instead of following
  // a null pointer. The serving flag and the base class's answer must both hold, so a client's
  // screen reports false even where the base class would say true.
  bool IsDevelopment() const override { return Room() && Room()->isServer() && TGameScreen::IsDevelopment(); }
};

// deck() and table() dereference room, so a test sets it first, either through dealt() or by
// assigning the result of manager() or client().
class CardMoves : public CardsFixture {
protected:
  // The serving development instance with aCount cards built in "deck" (values 0, 1, ...,
  // hearts), done and updated once.
  TCardsExData& dealt(qint32 aCount, bool aStep = false)
  {
    room = manager();
    // Throws where a test would assert: a fatal gtest assertion may stand only in a function that
    // returns void, and this one returns a reference.
    if (!room)
      throw Exception(u"no room"_s);
    TCardsExData& data = cardsOn(*room, aStep);
    // The cards go in before arm(), since Add gives nil once the data is done. They take global
    // indexes in the order they are added, so card i has both value i and global index i: dealt(4)
    // leaves the deck as 0, 1, 2, 3.
    asServing(*room, [&] {
      for (qint32 i = 0; i < aCount; ++i)
        item(*room, u"deck"_s).Add(false, i, 3, 0);
    });
    arm(*room, data);
    return data;
  }
  TCardsExDataItem& deck() { return item(*room, u"deck"_s); }
  TCardsExDataItem& table() { return item(*room, u"table"_s); }
  // Puts the deck's cards aGlobalIndexes into the table, each at the end.
  void toTable(TCardsExData& aData, std::initializer_list<qint32> aGlobalIndexes)
  {
    // The order of the list becomes the order on the table: {2, 0, 1} leaves 2, 0, 1 there,
    // whatever places the cards had in the deck.
    for (const qint32 g : aGlobalIndexes)
      table().Put(aData.CardAt(g), true, -1);
  }
  // The positions the cards of an item hold, as the cards know them.
  static QList<qint32> positions(const TCardsExData& aData, const TCardsExDataItem& aItem)
  {
    // A card's place is held twice, by the order of the item's public words and by fIndex in the
    // card. Walking the words and collecting fIndex gives 0, 1, 2, ... while the two agree; a move
    // that fails to renumber a shifted card shows up as a gap or a repeat.
    QList<qint32> found;
    for (const qint32 g : indexes(aData, aItem.PublicWords()))
      found << aData.CardAt(g)->fIndex;
    return found;
  }

  TGameScreen* room = nullptr;
};

// --- Put of one card ---

// A player takes the last card of the deck into his hand, asking for it face up: in an online
// game room a card nobody sees stays face down there.
struct FaceRow {
  const char* name;
  bool online;
  bool defined;
};
void PrintTo(const FaceRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.online, row.defined);
}

class CardPutFace : public CardMoves, public testing::WithParamInterface<FaceRow> {
protected:
  void SetUp() override
  {
    CardMoves::SetUp();
    // Takes the usual factory and exchanges just the screen creation. It is registered before the
    // test opens a room, as a room opened earlier would still have the plain screen class.
    TRoomFactory factory = customRoomFactory();
    factory.CreateScreen = [](const TRoomStart& aStart) -> TGuiInterf* { return new TServedGameScreen(aStart); };
    Main->SetRoomFactory(TRoomKind::Custom, factory);
  }
};

TEST_P(CardPutFace, TheLastDeckCardIntoTheHand)
{
  const FaceRow& row = GetParam();
  TGameScreen* serving = manager();
  ASSERT_NE(serving, nullptr);
  TGameScreen* at = row.online ? client(*serving) : serving;
  ASSERT_NE(at, nullptr);
  // Confirms that the exchanged screen class has the effect the row relies on; otherwise the
  // online row would quietly test a development room.
  ASSERT_EQ(at->IsDevelopment(), !row.online);
  TCardsExData& data = cardsOn(*at);
  TCardsExDataItem& pile = item(*at, u"deck"_s);
  asServing(*at, [&] {
    for (qint32 i = 0; i < 3; ++i)
      pile.Add(false, i, 1, 0);
  });
  arm(*at, data);
  // -1 asks for the last card, global index 2 of the three. Its face is checked to be down before
  // the move, so that a face seen afterwards comes from Put.
  TCard* last = pile.Get(-1);
  ASSERT_NE(last, nullptr);
  ASSERT_FALSE(last->GetDefined());
  TCardsExDataItem& own = hand(*at, 0);
  EXPECT_EQ(own.Put(last, true, -1), last);
  EXPECT_EQ(last->Item(), &own);
  EXPECT_EQ(last->GetDefined(), row.defined);
  // The hand's public word is the bare global index 2 in both rows, even where the card ends up
  // defined. The public array does not carry the face, which is why GetDefined is checked
  // separately.
  EXPECT_EQ(own.PublicWords(), QList<qint64>{2});
  EXPECT_EQ(indexes(data, pile.PublicWords()), (QList<qint32>{0, 1}));
}

const FaceRow kFaceRows[] = {
    {"MemberOfAServedGameRoomKeepsItFaceDown", true, false},
    {"DevelopmentRoomShowsIt", false, true},
};
INSTANTIATE_TEST_SUITE_P(Rooms, CardPutFace, testing::ValuesIn(kFaceRows), test_rows::TNameFrom<&FaceRow::name>());

TEST_F(CardMoves, ACardOfTheItemMovesToItsNewPlaceAndStandsThereOnce)
{
  TCardsExData& data = dealt(4);
  toTable(data, {0, 1, 2});
  ASSERT_EQ(indexes(data, table().PublicWords()), (QList<qint32>{0, 1, 2}));

  // The target place is counted with the card taken out: without 0 the table is 1, 2, and place 2
  // is then its end, giving 1, 2, 0. Counted with the card still in, the result would be 1, 0, 2.
  EXPECT_EQ(table().Put(data.CardAt(0), true, 2), data.CardAt(0));
  EXPECT_EQ(indexes(data, table().PublicWords()), (QList<qint32>{1, 2, 0}));
  EXPECT_EQ(positions(data, table()), (QList<qint32>{0, 1, 2}));
  // Past the end is the end, counted without the card.
  EXPECT_EQ(table().Put(data.CardAt(1), true, 9), data.CardAt(1));
  // Without card 1 the table is 2, 0, so place 9 is cut down to 2.
  EXPECT_EQ(indexes(data, table().PublicWords()), (QList<qint32>{2, 0, 1}));
  EXPECT_EQ(table().Put(data.CardAt(1), true, 0), data.CardAt(1));
  EXPECT_EQ(indexes(data, table().PublicWords()), (QList<qint32>{1, 2, 0}));
  EXPECT_EQ(positions(data, table()), (QList<qint32>{0, 1, 2}));
  // Where it stands already: nothing.
  EXPECT_EQ(table().Put(data.CardAt(2), true, 1), nullptr);
  // Card 0 is the last one already, so -1 names its own place. The nil result tells this case from
  // a real move, which returns the card.
  EXPECT_EQ(table().Put(data.CardAt(0), true, -1), nullptr);
  EXPECT_EQ(indexes(data, table().PublicWords()), (QList<qint32>{1, 2, 0}));
}

// --- Put of an item ---

struct ItemPutRow {
  const char* name;
  qint32 index;
  // The global indexes expected on the table after the move, front to back.
  QList<qint32> table;
};
void PrintTo(const ItemPutRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.index);
}

class CardPutItem : public CardMoves, public testing::WithParamInterface<ItemPutRow> {};

TEST_P(CardPutItem, KeepsTheSourceOrder)
{
  const ItemPutRow& row = GetParam();
  TCardsExData& data = dealt(5);
  toTable(data, {3, 4});
  ASSERT_EQ(deck().cardCount(), 3);
  // The deck holds 0, 1, 2 and the table 3, 4. The place has to advance with the cards: putting 0,
  // 1 and 2 one after another at place 0 would give 2, 1, 0, 3, 4 and reverse the source.
  EXPECT_EQ(table().Put(&deck(), true, row.index), &table());
  EXPECT_EQ(indexes(data, table().PublicWords()), row.table);
  EXPECT_EQ(positions(data, table()), (QList<qint32>{0, 1, 2, 3, 4}));
  EXPECT_EQ(deck().cardCount(), 0);
}

const ItemPutRow kItemPutRows[] = {
    {"AtTheFront", 0, {0, 1, 2, 3, 4}},
    {"AtTheEnd", -1, {3, 4, 0, 1, 2}},
};
INSTANTIATE_TEST_SUITE_P(Places,
                         CardPutItem,
                         testing::ValuesIn(kItemPutRows),
                         test_rows::TNameFrom<&ItemPutRow::name>());

TEST_F(CardMoves, AnItemPutIntoItselfChangesNothing)
{
  TCardsExData& data = dealt(3);
  const QList<qint64> words = deck().PublicWords();
  // The counters are reached through the class and not through one item, so they still hold the
  // dealing done above; the reset makes them measure the next Put alone.
  TCardsExDataItem::ArrayCounters() = {};
  EXPECT_EQ(deck().Put(&deck(), true, 0), &deck());
  EXPECT_EQ(deck().PublicWords(), words);
  // Equal words would not reveal an array rewritten with the same content; the write counter does.
  EXPECT_EQ(TCardsExDataItem::ArrayCounters().PublicWrites, 0);
  EXPECT_EQ(positions(data, deck()), (QList<qint32>{0, 1, 2}));
}

TEST_F(CardMoves, PutAllCardsGathersEveryOtherItem)
{
  TCardsExData& data = dealt(5);
  toTable(data, {1, 3});
  hand(*room, 0).Put(data.CardAt(4), false, -1);
  // The deck keeps 0, 2 in front, then come the table's 1, 3 and last the hand's 4, each item's
  // cards in their own order.
  EXPECT_EQ(deck().putAllCards(false, -1), &deck());
  EXPECT_EQ(indexes(data, deck().PublicWords()), (QList<qint32>{0, 2, 1, 3, 4}));
  EXPECT_EQ(table().cardCount(), 0);
  EXPECT_EQ(hand(*room, 0).cardCount(), 0);
  // A hand has a private array beside the public one, and taking the last card away must empty
  // both.
  EXPECT_EQ(hand(*room, 0).PrivateWords(), QList<qint64>());
}

// --- The move batch ---

TEST_F(CardMoves, AnErrorInsideABatchCancelsItOnceAndEndsThere)
{
  TCardsExData& data = dealt(3);
  // The panel stands on the room's screen, which the batch needs; with no screen the same error
  // would pass through Put to the caller.
  TFailingCardPanel panel(room);
  table().setExPanel(&panel);
  panel.Raise = true;
  // Baselines taken after the setup, since the absolute numbers may include what dealing the cards
  // caused.
  const QStringList announced = room->Announced;
  const qint32 prepares = room->Prepares;
  const qint32 dones = room->Dones;
  TCard* card = nullptr;
  EXPECT_NO_THROW(card = table().Put(data.CardAt(0), true, -1));
  EXPECT_EQ(card, nullptr);
  // One more prepare without one more done: the batch was opened but did not finish normally, so
  // it was cancelled.
  EXPECT_EQ(room->Prepares, prepares + 1);
  EXPECT_EQ(room->Dones, dones);
  // The cancel puts the room state back and tells the player once.
  EXPECT_EQ(room->Announced.size(), announced.size() + 1);
  // The card is back at its old place in the deck, not at the end, and the table is empty. A
  // caller that gets nil from a failed batch therefore finds the arrays as they were.
  EXPECT_EQ(indexes(data, deck().PublicWords()), (QList<qint32>{0, 1, 2}));
  EXPECT_EQ(table().PublicWords(), QList<qint64>());
  EXPECT_FALSE(room->Room()->Locked());
}

TEST_F(CardMoves, WithoutABatchTheErrorReachesTheCaller)
{
  TCardsExData& data = dealt(3);
  // Without a screen the panel fails one condition of the batch, so there is nothing to cancel and
  // nobody to swallow the error.
  TFailingCardPanel panel(nullptr);
  table().setExPanel(&panel);
  panel.Raise = true;
  const qint32 prepares = room->Prepares;
  EXPECT_THROW(table().Put(data.CardAt(0), true, -1), Exception);
  EXPECT_EQ(room->Prepares, prepares);
}

// One row per condition of the batch that fails; the first row has them all.
struct BatchRow {
  const char* name;
  // Breaks one condition after the room, the card and the panel are ready. The arguments are the
  // room, its data, the table item and the table's panel.
  std::function<void(TGameScreen&, TCardsExData&, TCardsExDataItem&, TRecordingCardPanel&)> spoil;
  bool batch;
};
void PrintTo(const BatchRow& row, std::ostream* out)
{
  *out << row.name;
}

class CardBatch : public CardMoves, public testing::WithParamInterface<BatchRow> {};

TEST_P(CardBatch, OpensOnlyWhenEveryConditionHolds)
{
  const BatchRow& row = GetParam();
  room = manager();
  ASSERT_NE(room, nullptr);
  TCardsExData& data = cardsOn(*room);
  asServing(*room, [&] { deck().Add(false, 1, 1, 0); });
  arm(*room, data);
  TRecordingCardPanel panel(room);
  table().setExPanel(&panel);
  // Runs before the baselines are taken, so prepares and dones caused by the spoiling itself are
  // not counted as those of the move.
  row.spoil(*room, data, table(), panel);
  const qint32 prepares = room->Prepares;
  const qint32 dones = room->Dones;
  table().Put(data.CardAt(0), true, -1);
  // Ends the lock that one row sets, after the Put it was meant to influence and before the
  // results are read.
  room->Room()->SetLocked(false);
  EXPECT_EQ(room->Prepares - prepares, row.batch ? 1 : 0);
  EXPECT_EQ(room->Dones - dones, row.batch ? 1 : 0);
  // The batch is a wrapper and not a permission: the card reaches the table in all the rows, with
  // or without it.
  EXPECT_EQ(indexes(data, table().PublicWords()), QList<qint32>{0});
}

const BatchRow kBatchRows[] = {
    {"AllHold", [](TGameScreen&, TCardsExData&, TCardsExDataItem&, TRecordingCardPanel&) {}, true},
    {"ItemNotDone",
     [](TGameScreen&, TCardsExData& d, TCardsExDataItem& i, TRecordingCardPanel&) {
       // Cleared and armed again without the item: the data is initialised, the item is not.
       i.Clear();
       // Both checks make sure that exactly the intended condition is broken. A failed ASSERT here
       // leaves the lambda and not the test, which goes on to its own checks.
       ASSERT_TRUE(d.GetInitialized());
       ASSERT_FALSE(i.isDone());
     },
     false},
    {"DataNotInitialised",
     [](TGameScreen& r, TCardsExData& d, TCardsExDataItem& i, TRecordingCardPanel&) {
       // Cleared, the deck built again and both items armed by hand: only the data is not.
       d.Clear();
       // The lambda is no member of the fixture and has no deck(), so it looks the item up in the
       // room's configuration.
       auto* pile = dynamic_cast<TCardsExDataItem*>(r.Room()->findSection(u"tst"_s)->find(u"deck"_s)->Obj());
       asServing(r, [&] { pile->Add(false, 1, 1, 0); });
       pile->Arm();
       i.Arm();
       ASSERT_FALSE(d.GetInitialized());
     },
     false},
    {"NoPanel",
     [](TGameScreen&, TCardsExData&, TCardsExDataItem& i, TRecordingCardPanel&) { i.setExPanel(nullptr); },
     false},
    {"PanelOnNoRoomScreen",
     [](TGameScreen&, TCardsExData& d, TCardsExDataItem&, TRecordingCardPanel& p) { p.SetScreen(&d); },
     false},
    {"ConfigurationLocked",
     [](TGameScreen& r, TCardsExData&, TCardsExDataItem&, TRecordingCardPanel&) { r.Room()->SetLocked(true); },
     false},
    {"LocalUserMayNotMove",
     [](TGameScreen& r, TCardsExData&, TCardsExDataItem&, TRecordingCardPanel&) {
       TCustomRoomConfig& config = *r.Room();
       // The id is changed in apply mode 2, which the harness uses for trusted changes, and the
       // former mode is put back before the move. Left in mode 2, the Put would not run under the
       // conditions of the other rows.
       const quint8 mode = config.ApplyMode();
       config.setApplyMode(2);
       config.findSection(u"p__0"_s)->find(u"id"_s)->SetValue(TVariant(quint32(4242)));
       config.setApplyMode(mode);
       ASSERT_FALSE(r.Game().canTurn());
     },
     false},
};
INSTANTIATE_TEST_SUITE_P(Conditions, CardBatch, testing::ValuesIn(kBatchRows), test_rows::TNameFrom<&BatchRow::name>());

// --- Lookups ---

TEST_F(CardMoves, CountOnAClientCountsTheAcesAndTheUnknownCards)
{
  TGameScreen* serving = manager();
  ASSERT_NE(serving, nullptr);
  room = client(*serving);
  ASSERT_NE(room, nullptr);
  TCardsExData& data = cardsOn(*room);
  arm(*room, data);
  const TCardWordLayout& layout = data.Layout();
  // The table becomes card 0 with value 0 and suit 2, card 1 with value 12 and suit 3, card 2 as a
  // bare index without a face, and card 3 with value 0, suit 1 and data 7.
  place(data, table(), data.cardWord(0, true, 0, 2, 0));
  place(data, table(), data.cardWord(1, true, 12, 3, 0));
  place(data, table(), 2);
  place(data, table(), data.cardWord(3, true, 0, 1, 7));
  EXPECT_EQ(table().Count(), 4);
  EXPECT_EQ(table().Count(), table().cardCount());
  // The faceless card 2 matches value 0, so cards 0, 2 and 3 count, while value 12 finds card 1
  // alone. A -1 leaves that property open, and the last argument is the first position looked at:
  // from position 2 on, value 0 matches cards 2 and 3.
  EXPECT_EQ(table().Count(0), 3);
  EXPECT_EQ(table().Count(12), 1);
  EXPECT_EQ(table().Count(0, -1, -1, 2), 2);
  EXPECT_EQ(table().Count(-1, -1, -1, 1), 3);
  // A negative start is the first position.
  EXPECT_EQ(table().Count(-1, 1, -1, -5), 1);
  // Starting at position 1, card 1 has value 12 and is passed over, so the unknown card 2 is the
  // first match. With data 7 asked for as well, card 3 is the match.
  EXPECT_EQ(table().Find(0, -1, -1, 1), data.CardAt(2));
  EXPECT_EQ(table().Find(0, -1, 7, -3), data.CardAt(3));
  EXPECT_EQ(table().Find(5, -1, -1, 0), nullptr);
  EXPECT_EQ(layout.IndexOf(table().PublicWords().last()), 3);
}

TEST_F(CardMoves, GetGivesNilOutsideTheArrayAndWithoutCards)
{
  room = manager();
  ASSERT_NE(room, nullptr);
  TCardsExData& data = cardsOn(*room);
  // Before any card is added, the first place, the last place and a place further on all give nil.
  for (const qint32 at : {0, -1, 3})
    EXPECT_EQ(deck().Get(at), nullptr) << at;
  asServing(*room, [&] {
    deck().Add(false, 0, 0, 0);
    deck().Add(false, 1, 0, 0);
  });
  arm(*room, data);
  EXPECT_EQ(deck().Get(0), data.CardAt(0));
  EXPECT_EQ(deck().Get(-1), data.CardAt(1));
  // With two cards, 2 is the first place past the end and gives nil, but a negative index, even
  // -7, means the last card and is not counted back from the end.
  EXPECT_EQ(deck().Get(2), nullptr);
  EXPECT_EQ(deck().Get(-7), data.CardAt(1));
  EXPECT_EQ(table().Get(-1), nullptr);
  EXPECT_EQ(table().Get(0), nullptr);
  EXPECT_EQ(deck().itemAt(1), data.CardAt(1));
}

TEST_F(CardMoves, AForInLoopYieldsTheCardsInOrder)
{
  TCardsExData& data = dealt(3);
  toTable(data, {2, 0, 1});
  // The script compares object identities and appends a letter for each match, so the table order
  // 2, 0, 1 is read back as c, a, b.
  TScriptEngine engine(u"function Walk(t, a, b, c: TObject): string;\n"
                       u"var x: TObject;\n"
                       u"begin\n"
                       u"  result := '';\n"
                       u"  for x in t do\n"
                       u"    if x = a then result := result + 'a'\n"
                       u"    else if x = b then result := result + 'b'\n"
                       u"    else if x = c then result := result + 'c';\n"
                       u"end;\n"
                       u"begin\nend"_s);
  engine.Run();
  const TVariant walked = engine.Call(u"Walk"_s,
                                      {VarFromObject(&table()),
                                       VarFromObject(data.CardAt(0)),
                                       VarFromObject(data.CardAt(1)),
                                       VarFromObject(data.CardAt(2))});
  EXPECT_EQ(varToStr(walked), u"cab"_s);
  engine.Close();
}

// --- Which parameters an operation writes, and how often it reads and writes them ---

struct CounterRow {
  const char* name;
  std::function<void(TCardsExData&, TCardsExDataItem& aHand, TCardsExDataItem& aTable)> run;
  // How far the step counters of the hand's public and private and the table's public
  // parameter go.
  quint32 handSteps;
  quint32 handPrivateSteps;
  quint32 tableSteps;
  // A negative PublicReads makes the test skip the comparison of the counts; the steps are still
  // compared.
  TCardArrayCounters counts;
};
void PrintTo(const CounterRow& row, std::ostream* out)
{
  *out << row.name;
}

class CardCounters : public CardMoves, public testing::WithParamInterface<CounterRow> {};

TEST_P(CardCounters, StepsReadsAndWrites)
{
  const CounterRow& row = GetParam();
  // After the three moves below the hand holds cards 0 and 1, the table card 2 and the deck card
  // 3; the rows rely on these places.
  TCardsExData& data = dealt(4, true);
  TCardsExDataItem& own = hand(*room, 0);
  own.Put(data.CardAt(0), false, -1);
  own.Put(data.CardAt(1), false, -1);
  table().Put(data.CardAt(2), true, -1);
  const quint32 handSteps = step(own);
  const quint32 handPrivateSteps = privateStep(own);
  const quint32 tableSteps = step(table());
  // Reset after the setup moves and after the steps are read, so that the row's operation is
  // counted alone.
  TCardsExDataItem::ArrayCounters() = {};
  row.run(data, own, table());
  EXPECT_EQ(step(own) - handSteps, row.handSteps);
  EXPECT_EQ(privateStep(own) - handPrivateSteps, row.handPrivateSteps);
  EXPECT_EQ(step(table()) - tableSteps, row.tableSteps);
  const TCardArrayCounters& counted = TCardsExDataItem::ArrayCounters();
  // A move of many cards reads and writes once per card.
  if (row.counts.PublicReads < 0)
    return;
  EXPECT_EQ(counted.PublicReads, row.counts.PublicReads);
  EXPECT_EQ(counted.PrivateReads, row.counts.PrivateReads);
  EXPECT_EQ(counted.PublicWrites, row.counts.PublicWrites);
  EXPECT_EQ(counted.PrivateWrites, row.counts.PrivateWrites);
}

// A move between hand and table touches two public arrays but one private array, hence 2, 1, 2, 1.
// PutAllCards brings cards 2 and 3 into the hand one by one, so the hand advances two steps and
// the table one. Publish and depublish write without advancing a step, and SetData writes the
// private array alone.
const CounterRow kCounterRows[] = {
    {"PutFromTableIntoHand",
     [](TCardsExData& d, TCardsExDataItem& h, TCardsExDataItem&) { h.Put(d.CardAt(2), true, 0); },
     1,
     1,
     1,
     {2, 1, 2, 1}},
    {"PutFromHandOntoTable",
     [](TCardsExData& d, TCardsExDataItem&, TCardsExDataItem& t) { t.Put(d.CardAt(0), true, -1); },
     1,
     1,
     1,
     {2, 1, 2, 1}},
    {"PutWithinTheHand",
     [](TCardsExData& d, TCardsExDataItem& h, TCardsExDataItem&) { h.Put(d.CardAt(0), false, 1); },
     1,
     1,
     0,
     {1, 1, 1, 1}},
    {"PutAllCards",
     [](TCardsExData&, TCardsExDataItem& h, TCardsExDataItem&) { h.putAllCards(false, -1); },
     2,
     2,
     1,
     {-1, -1, -1, -1}},
    {"SetDefined",
     [](TCardsExData& d, TCardsExDataItem&, TCardsExDataItem&) { d.CardAt(0)->SetDefined(true); },
     1,
     1,
     0,
     {1, 1, 1, 1}},
    {"DeleteAndDetach",
     [](TCardsExData& d, TCardsExDataItem& h, TCardsExDataItem&) { EXPECT_NE(h.Delete(d.CardAt(1), true), -1); },
     1,
     1,
     0,
     {1, 1, 1, 1}},
    {"DeleteWords",
     [](TCardsExData& d, TCardsExDataItem& h, TCardsExDataItem&) { EXPECT_NE(h.Delete(d.CardAt(0), false), -1); },
     1,
     1,
     0,
     {1, 1, 1, 1}},
    {"Publish",
     [](TCardsExData&, TCardsExDataItem& h, TCardsExDataItem&) { EXPECT_TRUE(h.publish()); },
     0,
     0,
     0,
     {1, 1, 1, 1}},
    {"Depublish",
     [](TCardsExData&, TCardsExDataItem&, TCardsExDataItem& t) { EXPECT_TRUE(t.depublish()); },
     0,
     0,
     0,
     {1, 0, 1, 0}},
    {"DataWriter",
     [](TCardsExData& d, TCardsExDataItem&, TCardsExDataItem&) { d.CardAt(0)->SetData(3); },
     0,
     0,
     0,
     {1, 1, 0, 1}},
};
INSTANTIATE_TEST_SUITE_P(Operations,
                         CardCounters,
                         testing::ValuesIn(kCounterRows),
                         test_rows::TNameFrom<&CounterRow::name>());

TEST_F(CardMoves, AddWritesBothArraysAndAdvancesNoCounter)
{
  room = manager();
  ASSERT_NE(room, nullptr);
  TCardsExData& data = cardsOn(*room, true);
  TCardsExDataItem& own = hand(*room, 0);
  // Taken before the Add, to show that building a deck writes the arrays without looking like a
  // move.
  const quint32 steps = step(own);
  const quint32 privateSteps = privateStep(own);
  TCardsExDataItem::ArrayCounters() = {};
  TCard* card = nullptr;
  asServing(*room, [&] { card = own.Add(false, 11, 3, 0); });
  ASSERT_NE(card, nullptr);
  const TCardArrayCounters& counted = TCardsExDataItem::ArrayCounters();
  EXPECT_EQ(counted.PublicReads, 1);
  EXPECT_EQ(counted.PrivateReads, 1);
  EXPECT_EQ(counted.PublicWrites, 1);
  EXPECT_EQ(counted.PrivateWrites, 1);
  EXPECT_EQ(step(own), steps);
  EXPECT_EQ(privateStep(own), privateSteps);
  // The face goes to the private side: the public word is the bare index 0, the private word holds
  // index and face, and PrivateCodes holds the face code without the index.
  EXPECT_EQ(own.PublicWords(), QList<qint64>{0});
  EXPECT_EQ(own.PrivateWords(), QList<qint64>{data.cardWord(0, true, 11, 3, 0)});
  EXPECT_EQ(data.PrivateCodes(), QList<qint64>{data.Layout().Code(11, 3, 0)});
  // Once the data is done, no card is added.
  arm(*room, data);
  EXPECT_EQ(own.Add(true, 1, 1, 0), nullptr);
}

} // namespace
} // namespace cards_test
