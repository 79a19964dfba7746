// Reading a card's state from the words of its item on the serving instance and on a client,
// and the card-level writers: defined, data, publish and depublish.
#include "appcore/ParamValues.h"
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "tests/TestRowName.h"
#include "tests/games/cards/CardsFixture.h"

#include <optional>

namespace cards_test {
namespace {

// The queen of hearts with data 5.
constexpr qint64 kQueen = 11;
constexpr qint64 kHearts = 3;
constexpr qint64 kData = 5;

// Table is the item named "table"; OwnHand and OtherHand are the hands that hand() gives for
// players 0 and 1.
enum class TWhere { Table, OwnHand, OtherHand };

struct ReadRow {
  const char* name;
  bool client;
  TWhere where;
  // The readable word is the full shown word, else the index-only word.
  bool full;
  // The private-data state the item must report. It is asserted before any word is placed, because
  // the test picks which arrays to fill from it.
  quint8 state;
  bool defined;
  // Index-only rows on a client expect 0 here, not -1: a hidden face still reads as a code with
  // value 0, while -1 stands for kNoCode in the comparison.
  qint32 value;
  qint32 suit;
  qint64 data;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to name the row in
// failure messages; without it the struct would be dumped as raw bytes.
void PrintTo(const ReadRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.client, int(row.where), row.full, row.state, row.defined, row.value);
}

class CardRead : public CardsFixture, public testing::WithParamInterface<ReadRow> {};

TEST_P(CardRead, StateAndReaders)
{
  const ReadRow& row = GetParam();
  TGameScreen* serving = manager();
  ASSERT_NE(serving, nullptr);
  TGameScreen* room = row.client ? client(*serving) : serving;
  ASSERT_NE(room, nullptr);
  TCardsExData& data = cardsOn(*room);
  arm(*room, data);
  TCardsExDataItem& at = row.where == TWhere::Table     ? item(*room, u"table"_s)
                         : row.where == TWhere::OwnHand ? hand(*room, 0)
                                                        : hand(*room, 1);
  ASSERT_EQ(at.PrivateDataState(), row.state);
  ASSERT_EQ(data.HasPrivateCodes(), !row.client);
  const TCardWordLayout& layout = data.Layout();
  const qint64 full = data.cardWord(0, true, kQueen, kHearts, kData);
  // The card has global index 0, so its index-only word is plain 0: no index bits, no shown flag
  // and no face.
  const qint64 word = row.full ? full : 0;
  // The code list is what lets the serving instance know a face that the word leaves out. With
  // word 0 its rows still expect 11, 3 and 5, while a client reads 0, 0 and 0 from the same word.
  if (!row.client)
    data.SetPrivateCodes({layout.CodeOf(full)});
  // An item with own private data needs a public and a private word. ServingOwnHandFull gets 0 and
  // the full word; ServingOtherHandFull has the same state but gets the full word twice; table
  // items and a client's view of the other hand take one word.
  const bool keepsPrivate = at.PrivateDataState() == TCustomExDataItem::kOwnPrivateData;
  // Where the readable word is the private one, the public word stays index-only.
  TCard& card = keepsPrivate && row.where == TWhere::OwnHand ? place(data, at, 0, word)
                : keepsPrivate                               ? place(data, at, word, word)
                                                             : place(data, at, word);
  // Starts as the opposite of the expected result, so the test fails if readState leaves its
  // output argument untouched.
  bool defined = !row.defined;
  const qint64 code = card.readState(defined);
  EXPECT_EQ(defined, row.defined);
  EXPECT_EQ(card.GetDefined(), row.defined);
  // No row expects -1, so a missing code fails the comparison instead of being decoded as if it
  // were a face.
  EXPECT_EQ(code == TCardWordLayout::kNoCode ? -1 : layout.ValueOfCode(code), row.value);
  EXPECT_EQ(card.Value(), row.value);
  EXPECT_EQ(card.Suit(), row.suit);
  EXPECT_EQ(card.Data(), row.data);
}

constexpr quint8 kNone = TCustomExDataItem::kNoPrivateData;
constexpr quint8 kOwn = TCustomExDataItem::kOwnPrivateData;
constexpr quint8 kOthers = TCustomExDataItem::kOthersPrivateData;

// The other player's hand is the one place where the state differs by instance: kOthers on a
// client, kOwn on the serving instance, which holds the private words of both hands.
const ReadRow kReadRows[] = {
    {"ClientTableIndexOnly", true, TWhere::Table, false, kNone, false, 0, 0, 0},
    {"ClientTableFull", true, TWhere::Table, true, kNone, true, 11, 3, 5},
    {"ClientOwnHandIndexOnly", true, TWhere::OwnHand, false, kOwn, false, 0, 0, 0},
    {"ClientOwnHandFull", true, TWhere::OwnHand, true, kOwn, true, 11, 3, 5},
    {"ClientOtherHandIndexOnly", true, TWhere::OtherHand, false, kOthers, false, 0, 0, 0},
    {"ClientOtherHandFull", true, TWhere::OtherHand, true, kOthers, true, 11, 3, 5},
    {"ServingTableIndexOnly", false, TWhere::Table, false, kNone, false, 11, 3, 5},
    {"ServingTableFull", false, TWhere::Table, true, kNone, true, 11, 3, 5},
    {"ServingOwnHandIndexOnly", false, TWhere::OwnHand, false, kOwn, false, 11, 3, 5},
    {"ServingOwnHandFull", false, TWhere::OwnHand, true, kOwn, true, 11, 3, 5},
    {"ServingOtherHandIndexOnly", false, TWhere::OtherHand, false, kOwn, false, 11, 3, 5},
    {"ServingOtherHandFull", false, TWhere::OtherHand, true, kOwn, true, 11, 3, 5},
};
INSTANTIATE_TEST_SUITE_P(Instances, CardRead, testing::ValuesIn(kReadRows), test_rows::TNameFrom<&ReadRow::name>());

// --- Writers ---

class CardWrite : public CardsFixture {
protected:
  // The local user's hand on a client (or the serving instance) with the face-down queen of
  // hearts at position 0, its parameters step-synchronised.
  TCard& ownCard(bool aClient = true)
  {
    TGameScreen* serving = manager();
    room = aClient && serving ? client(*serving) : serving;
    // Throws because GoogleTest's fatal assertions return without a value and cannot be used in a
    // function that returns a reference.
    if (!room)
      throw Exception(u"no room"_s);
    data = &cardsOn(*room, true);
    arm(*room, *data);
    code = data->Layout().Code(kQueen, kHearts, kData);
    // Only an instance that keeps the code list gets one; on a client the face is known from the
    // private word alone.
    if (data->HasPrivateCodes())
      data->SetPrivateCodes({code});
    // The public word is the index alone, and the private word carries the face without the shown
    // flag. The card is therefore known to its owner but not defined.
    return place(*data, hand(*room, 0), 0, data->Layout().WordOfCode(0, code, false));
  }
  // These three are filled by ownCard(); a test must call it before it uses them.
  TGameScreen* room = nullptr;
  TCardsExData* data = nullptr;
  qint64 code = 0;
};

TEST_F(CardWrite, DefinedOnOnesOwnHandWritesBothWordsAndAdvancesBothCounters)
{
  TCard& card = ownCard();
  TCardsExDataItem& own = hand(*room, 0);
  // Both counters are read after the set-up, so the checks below count only what SetDefined adds.
  const quint32 steps = step(own);
  const quint32 privateSteps = privateStep(own);
  ASSERT_FALSE(card.GetDefined());
  card.SetDefined(true);
  // The same full word is expected in both arrays: index 0, the shown flag and the queen's code.
  const qint64 full = data->Layout().FullWord(0, code);
  EXPECT_EQ(own.PublicWords(), QList<qint64>{full});
  EXPECT_EQ(own.PrivateWords(), QList<qint64>{full});
  EXPECT_EQ(step(own), steps + 1);
  EXPECT_EQ(privateStep(own), privateSteps + 1);
  EXPECT_TRUE(card.GetDefined());

  // The state it has already: no word, no counter.
  card.SetDefined(true);
  EXPECT_EQ(step(own), steps + 1);
  EXPECT_EQ(privateStep(own), privateSteps + 1);
  // Cleared again: both words are the index alone.
  card.SetDefined(false);
  EXPECT_EQ(own.PublicWords(), QList<qint64>{0});
  EXPECT_EQ(own.PrivateWords(), QList<qint64>{0});
}

// A position that one of the two arrays lacks: nothing is written to either.
struct BoundsRow {
  const char* name;
  qint32 publicLength;
  qint32 privateLength;
  // The position handed to setCardDefined; it must lie inside both arrays for the call to write.
  qint32 position;
};
void PrintTo(const BoundsRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.publicLength, row.privateLength, row.position);
}

class CardDefinedBounds : public CardWrite, public testing::WithParamInterface<BoundsRow> {};

TEST_P(CardDefinedBounds, RaiseAndLeaveBothArrays)
{
  const BoundsRow& row = GetParam();
  // Called for its set-up only; the arrays it fills are replaced just below by ones of the row's
  // lengths.
  ownCard();
  TCardsExDataItem& own = hand(*room, 0);
  QList<qint64> pub(row.publicLength, 0);
  QList<qint64> priv(row.privateLength, data->Layout().WordOfCode(0, code, false));
  own.WritePublic(pub, false);
  own.WritePrivate(priv, false);
  // Read after the two array writes, so that only a step made by the failing call would show.
  const quint32 steps = step(own);
  try {
    own.setCardDefined(code, row.position, true);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"TCardsExDataItem.setCardDefined: Index out of bounds %1"_s.arg(row.position));
  }
  EXPECT_EQ(own.PublicWords(), pub);
  EXPECT_EQ(own.PrivateWords(), priv);
  EXPECT_EQ(step(own), steps);
}

// In the first row position 1 exists in the public array of length 2 but not in the private one of
// length 1. Checking a single array, or writing one before checking the other, would break one of
// the first two rows.
const BoundsRow kBoundsRows[] = {
    {"PastThePrivateArray", 2, 1, 1},
    {"PastThePublicArray", 1, 2, 1},
    {"Negative", 1, 1, -1},
};
INSTANTIATE_TEST_SUITE_P(Positions,
                         CardDefinedBounds,
                         testing::ValuesIn(kBoundsRows),
                         test_rows::TNameFrom<&BoundsRow::name>());

// Runs on the serving instance, where the face is stored twice: in the private word and in the
// code list. SetData must change both together, or the card would read differently depending on
// the source.
TEST_F(CardWrite, DataOfAFaceDownCardChangesOnlyThePrivateWordAndCodeList)
{
  TCard& card = ownCard(false);
  TCardsExDataItem& own = hand(*room, 0);
  const quint32 steps = step(own);
  const quint32 privateSteps = privateStep(own);
  card.SetData(9);
  const qint64 changed = data->Layout().Code(kQueen, kHearts, 9);
  EXPECT_EQ(own.PrivateWords(), QList<qint64>{data->Layout().WordOfCode(0, changed, false)});
  // The public word of a face-down card holds no data, so it stays 0 and neither step counter
  // moves.
  EXPECT_EQ(own.PublicWords(), QList<qint64>{0});
  EXPECT_EQ(data->PrivateCodes(), QList<qint64>{changed});
  EXPECT_EQ(card.Value(), kQueen);
  EXPECT_EQ(card.Data(), 9);
  EXPECT_EQ(step(own), steps);
  EXPECT_EQ(privateStep(own), privateSteps);
}

TEST_F(CardWrite, TheServingInstanceShowsAnotherPlayersHiddenCardAndItsHand)
{
  TGameScreen* serving = manager();
  ASSERT_NE(serving, nullptr);
  TCardsExData& cards = cardsOn(*serving, true);
  arm(*serving, cards);
  const TCardWordLayout& layout = cards.Layout();
  const qint64 queen = layout.Code(kQueen, kHearts, 0);
  const qint64 ace = layout.Code(0, 0, 0);
  cards.SetPrivateCodes({queen, ace});
  // The other player's hand gets two face-down cards: the queen at position 0 with public word 0,
  // and the ace at position 1 with public word 1.
  TCardsExDataItem& other = hand(*serving, 1);
  TCard& first = place(cards, other, 0, layout.WordOfCode(0, queen, false));
  place(cards, other, 1, layout.WordOfCode(1, ace, false));
  const quint32 steps = step(other);

  // Publishing one card writes its full word to both arrays and leaves its neighbour alone, so the
  // ace's public word is still 1 afterwards.
  EXPECT_TRUE(first.publish());
  EXPECT_EQ(other.PublicWords(), (QList<qint64>{layout.FullWord(0, queen), 1}));
  EXPECT_EQ(other.PrivateWords(), (QList<qint64>{layout.FullWord(0, queen), layout.WordOfCode(1, ace, false)}));
  // Shown already: nothing more to show.
  EXPECT_FALSE(first.publish());
  // The item's publish returns true if it showed at least one card. Here the ace was still hidden;
  // on the next call nothing is left and it returns false.
  EXPECT_TRUE(other.publish());
  EXPECT_EQ(other.PublicWords(), (QList<qint64>{layout.FullWord(0, queen), layout.FullWord(1, ace)}));
  EXPECT_FALSE(other.publish());
  EXPECT_EQ(step(other), steps);

  // Depublishing takes the face out of the public word only. The queen goes first, then the item
  // call hides the ace, which leaves the public words 0 and 1.
  EXPECT_TRUE(first.depublish());
  EXPECT_FALSE(first.depublish());
  EXPECT_TRUE(other.depublish());
  EXPECT_EQ(other.PublicWords(), (QList<qint64>{0, 1}));
  EXPECT_FALSE(other.depublish());
  // The private array keeps the faces.
  EXPECT_EQ(other.PrivateWords(), (QList<qint64>{layout.FullWord(0, queen), layout.FullWord(1, ace)}));
  EXPECT_EQ(step(other), steps);
}

TEST_F(CardWrite, APublicWordThatIsFullAlreadyGivesFalseAndWritesNothing)
{
  TCard& card = ownCard(false);
  TCardsExDataItem& own = hand(*room, 0);
  const qint64 full = data->Layout().FullWord(0, code);
  // Makes the arrays disagree: the public word is full while the private one still lacks the shown
  // flag.
  own.WritePublic({full}, false);
  // The counters are shared by all items, so they are cleared after the set-up writes; otherwise
  // those would be counted as well.
  TCardsExDataItem::ArrayCounters() = {};
  // Read here from the private word, which does not show it.
  ASSERT_FALSE(card.GetDefined());
  EXPECT_FALSE(card.publish());
  EXPECT_FALSE(own.publish());
  EXPECT_EQ(TCardsExDataItem::ArrayCounters().PublicWrites, 0);
  EXPECT_EQ(TCardsExDataItem::ArrayCounters().PrivateWrites, 0);
}

TEST_F(CardWrite, ACardDefinedForItsOwnerOnAClientIsNotPublishedAgain)
{
  TCard& card = ownCard();
  TCardsExDataItem& own = hand(*room, 0);
  // The reverse disagreement: the private word is full and the public one stays 0. The card reads
  // as defined from its private word, so publish returns false before it touches the public array.
  own.WritePrivate({data->Layout().FullWord(0, code)}, false);
  ASSERT_TRUE(card.GetDefined());
  EXPECT_FALSE(card.publish());
  EXPECT_EQ(own.PublicWords(), QList<qint64>{0});
  // A card that belongs to no item has no words to write, so both calls return false.
  TCard loose;
  EXPECT_FALSE(loose.publish());
  EXPECT_FALSE(loose.depublish());
}

} // namespace
} // namespace cards_test

namespace cards_test {
namespace {

// A cpCard parameter bound to the card data stores a card as its global index + 1 and reads it
// back as the card; numbers outside the card list read as nil.
TEST_F(CardWrite, ACardParameterFindsItsCardInTheData)
{
  ownCard(false);
  data->addBlankCards(2, nullptr);
  // The parameter is bound to the card data, which is where a stored number is looked up when it
  // is read back.
  TConfigParam* chosen = room->Room()->get(u"tst"_s)->addGlobalParam(
      u"chosen"_s, TConfigParamType::cpCard, static_cast<TObject*>(data), false);
  ASSERT_EQ(chosen->Obj(), data);
  // The card with global index 2 is stored as 3, which leaves 0 free to mean no card.
  asServing(*room, [&] { compressValue(*chosen, VarFromObject(data->CardAt(2))); });
  EXPECT_EQ(varToInt64(chosen->GetValue()), 3);
  EXPECT_EQ(VarToObject(extractedValue(*chosen)), data->CardAt(2));
  // With three cards the valid numbers are 1 to 3: 0 means no card, 4 would be index 3, one past
  // the last, and -1 is negative.
  for (const qint32 stored : {0, 4, -1}) {
    asServing(*room, [&] { chosen->SetValue(TVariant(stored)); });
    EXPECT_EQ(VarToObject(extractedValue(*chosen)), nullptr) << stored;
  }
}

} // namespace
} // namespace cards_test

namespace cards_test {
namespace {

class CardMaker : public CardsFixture {
protected:
  // The registry outlives the fixture, so the maker is taken out again; otherwise later tests in
  // the same process would find it registered.
  void TearDown() override
  {
    ExDataClasses::Unregister(QString::fromUtf16(kCardsExDataClass));
    CardsFixture::TearDown();
  }
};

// What a screen's addCardsExData runs once the program registered the card data's maker.
TEST_F(CardMaker, TheRegisteredMakerMakesCardDataWithTheGivenWidths)
{
  TGameScreen* room = manager();
  ASSERT_NE(room, nullptr);
  RegisterCardsExDataMaker();
  const TExDataMaker* maker = ExDataClasses::Find(QString::fromUtf16(kCardsExDataClass));
  ASSERT_NE(maker, nullptr);
  // The widths are given in the order index, value, suit. The name has capitals and outer spaces
  // on purpose, since the card data must store it trimmed and in lower case.
  const std::unique_ptr<ICustomExData> made = (*maker)(*room, u" Deck "_s, TCardsBits{5, 4, 3});
  auto* cards = dynamic_cast<TCardsExData*>(&made->Object());
  ASSERT_NE(cards, nullptr);
  EXPECT_EQ(cards->Name(), u"deck"_s);
  EXPECT_EQ(cards->numBitsOfIndex(), 5);
  EXPECT_EQ(cards->numBitsOfSuit(), 3);
  EXPECT_TRUE(cards->PrivateDataExists());
  // 60 + 2 + 1 makes 63 bits, one more than the 62 a word leaves for index, value and suit, so
  // making the card data must throw.
  EXPECT_THROW((*maker)(*room, u"wide"_s, TCardsBits{60, 2, 1}), Exception);
}

} // namespace
} // namespace cards_test
