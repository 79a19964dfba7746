// Building, shuffling and sorting a deck on the serving development instance: AddSet's cards
// and widths, the shuffle that a face-down deck shows nobody, its uniformity, and a sort that
// always ends.
#include "games/cards/CardDeck.h"
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "scripter/lib/ScriptRandom.h"
#include "tests/TestRowName.h"
#include "tests/games/cards/CardsFixture.h"

#include <cmath>
#include <map>

namespace cards_test {
namespace {

using TSet = QList<TCardsExDataItem::TSetElement>;

TSet plain(std::initializer_list<qint32> aValues)
{
  TSet set;
  for (const qint32 v : aValues)
    set.append(TCardsExDataItem::TSetElement{v, {}});
  return set;
}

class CardDeck : public CardsFixture {
protected:
  TCardsExData& built(bool aStep = false)
  {
    room = manager();
    if (!room)
      throw Exception(u"no room"_s);
    return cardsOn(*room, aStep);
  }
  TCardsExDataItem& deck() { return item(*room, u"deck"_s); }
  void addSet(const TSet& aSet, quint8 aCount)
  {
    asServing(*room, [&] { deck().AddSet(aSet, aCount); });
  }
  // "value/suit" of each card of the deck in public order, read from the private code list.
  static QStringList faces(TCardsExData& aData, TCardsExDataItem& aItem)
  {
    QStringList out;
    for (const qint64 word : aItem.PublicWords()) {
      const qint64 code = aData.PrivateCode(aData.Layout().IndexOf(word));
      out << u"%1/%2"_s.arg(aData.Layout().ValueOfCode(code)).arg(aData.Layout().SuitOfCode(code));
    }
    return out;
  }
  static QString widths(const TCardsExData& aData)
  {
    return u"%1/%2/%3"_s.arg(aData.numBitsOfIndex()).arg(aData.numBitsOfValue()).arg(aData.numBitsOfSuit());
  }

  TGameScreen* room = nullptr;
};

// B(x) computed with integers equals log2(x) + 0.5 in single precision rounded half to even,
// and the ranges the deck rules list.
TEST(DeckWidthBits, EqualsTheRoundedLogarithmAndTheListedRanges)
{
  struct TRange {
    quint64 From, To;
    quint8 Bits;
  };
  const TRange ranges[] = {
      {1, 1, 0}, {2, 4, 2}, {5, 7, 3}, {8, 16, 4}, {17, 31, 5}, {32, 64, 6}, {65, 127, 7}, {128, 256, 8}};
  for (const TRange& range : ranges)
    for (quint64 x = range.From; x <= range.To; ++x) {
      EXPECT_EQ(DeckWidthBits(x), range.Bits) << x;
      EXPECT_EQ(DeckWidthBits(x), quint8(std::nearbyint(std::log2(float(x)) + 0.5f))) << x;
    }
  EXPECT_EQ(DeckWidthBits(0), 0);
}

TEST_F(CardDeck, DefaultSetGivesThirtySixFaceDownCardsInOrder)
{
  TCardsExData& data = built();
  addSet(plain({0, 5, 6, 7, 8, 9, 10, 11, 12}), 1);
  const QStringList got = faces(data, deck());
  ASSERT_EQ(got.size(), 36);
  EXPECT_EQ(got.mid(0, 5), (QStringList{u"0/0"_s, u"0/1"_s, u"0/2"_s, u"0/3"_s, u"5/0"_s}));
  EXPECT_EQ(got.last(), u"12/3"_s);
  for (const qint64 word : deck().PublicWords())
    EXPECT_EQ(word, data.Layout().IndexOnly(word)) << "a face is shown";
  EXPECT_EQ(widths(data), u"6/4/2"_s);
}

// AddSet rows: the set, the count, the widths after it and the faces (or the error).
struct TAddSetRow {
  const char* Name;
  TSet Before; // a set added first (count 1)
  TSet Set;
  quint8 Count;
  QString Widths;
  QStringList Faces; // of the cards the row's set added
  QString Error;
};

void PrintTo(const TAddSetRow& row, std::ostream* os)
{
  *os << row.Name;
}

class AddSetTable : public CardDeck, public testing::WithParamInterface<TAddSetRow> {};

TEST_P(AddSetTable, WidthsAndCards)
{
  const TAddSetRow& row = GetParam();
  TCardsExData& data = built();
  if (!row.Before.isEmpty())
    addSet(row.Before, 1);
  const qint32 before = data.CardCount();
  const QString widthsBefore = widths(data);
  QString error;
  try {
    addSet(row.Set, row.Count);
  } catch (const Exception& e) {
    error = e.message();
  }
  EXPECT_EQ(error, row.Error);
  if (!row.Error.isEmpty()) {
    EXPECT_EQ(data.CardCount(), before) << "cards were added";
    EXPECT_EQ(widths(data), widthsBefore) << "widths changed";
    return;
  }
  EXPECT_EQ(widths(data), row.Widths);
  EXPECT_EQ(faces(data, deck()).mid(before), row.Faces);
}

const TSet kFiftyTwo = plain({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});

INSTANTIATE_TEST_SUITE_P(
    Rows,
    AddSetTable,
    testing::Values(
        TAddSetRow{"JokersTwice", {}, {{13, {0, 3}}}, 2, u"2/4/2"_s, {u"13/0"_s, u"13/3"_s, u"13/0"_s, u"13/3"_s}, {}},
        TAddSetRow{"ValueFour", {}, plain({4}), 1, u"2/3/2"_s, {u"4/0"_s, u"4/1"_s, u"4/2"_s, u"4/3"_s}, {}},
        TAddSetRow{"ValueOutOfRange", {}, plain({3, 14}), 1, {}, {}, u"TCardValue: out range"_s},
        TAddSetRow{"SuitOutOfRange", {}, {{2, {1, 4}}}, 1, {}, {}, u"TCardSuit: out range"_s},
        TAddSetRow{"OneSuitAboveZero", {}, {{5, {3}}}, 1, u"0/3/2"_s, {u"5/3"_s}, {}},
        TAddSetRow{"JokersAfterFiftyTwo", kFiftyTwo, {{13, {0, 1}}}, 1, u"6/4/2"_s, {u"13/0"_s, u"13/1"_s}, {}},
        TAddSetRow{"WideningSecondSet", plain({0}), plain({0, 1, 2}), 1, {}, {}, kWidthsFixedError.toString()}),
    [](const testing::TestParamInfo<TAddSetRow>& row) { return std::string(row.param.Name); });

// --- Shuffle ---

TEST_F(CardDeck, FaceDownShuffleKeepsThePublicValueAndMovesTheCodesWithTheCards)
{
  TCardsExData& data = built(true);
  addSet(kFiftyTwo, 1);
  arm(*room, data);
  const TVariant publicBefore = deck().Param()->GetValue();
  const quint32 stepBefore = step(deck());
  std::map<const TCard*, qint64> codes;
  std::map<const TCard*, qint32> indexes;
  for (qint32 g = 0; g < data.CardCount(); ++g) {
    codes[data.CardAt(g)] = data.PrivateCode(g);
    indexes[data.CardAt(g)] = g;
  }
  TScriptRandom::Seed(78);
  deck().Shuffle(false);
  EXPECT_EQ(deck().Param()->GetValue(), publicBefore);
  EXPECT_EQ(step(deck()), stepBefore + 1);
  if (data.StatusParam()) {
    EXPECT_EQ(data.Status() & (kExDataStatusShuffle | kExDataStatusCreate), kExDataStatusShuffle);
  }
  qint32 moved = 0;
  for (qint32 g = 0; g < data.CardCount(); ++g) {
    const TCard* card = data.CardAt(g);
    EXPECT_EQ(card->GlobalIndex(), g);
    EXPECT_EQ(data.PrivateCode(g), codes.at(card)) << "the code did not follow its card";
    EXPECT_EQ(deck().Get(card->fIndex), card) << "the position does not name the card";
    moved += indexes.at(card) != g;
  }
  EXPECT_GT(moved, 40);
}

TEST_F(CardDeck, BareShuffleAlsoSetsTheCreationBitAndOneCardOnlyTheBits)
{
  TCardsExData& data = built();
  addSet({{7, {2}}}, 1);
  ASSERT_NE(data.StatusParam(), nullptr);
  const TVariant before = deck().Param()->GetValue();
  const quint32 stepBefore = step(deck());
  asServing(*room, [&] { deck().Shuffle(true); });
  EXPECT_EQ(data.Status() & (kExDataStatusShuffle | kExDataStatusCreate), kExDataStatusShuffle | kExDataStatusCreate);
  EXPECT_EQ(deck().Param()->GetValue(), before);
  EXPECT_EQ(step(deck()), stepBefore);
}

// Four cards shuffled many times: every one of the 24 orders comes up about equally often (odd
// orders too). 1,200 shuffles (50 expected per order) keep the run short under the sanitizers.
// The thread sanitizer's build leaves it to the others: it is one thread's arithmetic, where
// that sanitizer finds nothing, and its 48 million draws, each through the generator's lock,
// took over two minutes there.
TEST_F(CardDeck, ShuffleOrdersPassAChiSquareTest)
{
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "one thread's statistics, left to the other builds";
#endif
  TCardsExData& data = built();
  addSet({{0, {0, 1, 2, 3}}}, 1);
  arm(*room, data);
  TScriptRandom::Seed(20261216);
  constexpr qint32 kShuffles = 1200;
  std::map<QString, qint32> seen;
  for (qint32 k = 0; k < kShuffles; ++k) {
    deck().Shuffle(false);
    QString order;
    for (const qint64 word : deck().PublicWords())
      order += QString::number(data.Layout().SuitOfCode(data.PrivateCode(data.Layout().IndexOf(word))));
    ++seen[order];
  }
  ASSERT_EQ(seen.size(), 24u);
  const double expected = kShuffles / 24.0;
  double chi = 0;
  for (const auto& [order, count] : seen)
    chi += (count - expected) * (count - expected) / expected;
  // 23 degrees of freedom: the 0.1 % critical value.
  EXPECT_LT(chi, 49.73);
}

// --- sort ---

struct TSortRow {
  const char* Name;
  QList<qint32> Values;
  std::function<bool(TCard&, TCard&)> Before;
  QList<qint32> Expected;
};

void PrintTo(const TSortRow& row, std::ostream* os)
{
  *os << row.Name;
}

class SortTable : public CardDeck, public testing::WithParamInterface<TSortRow> {};

TEST_P(SortTable, EndsInOrderWritingOnce)
{
  const TSortRow& row = GetParam();
  TCardsExData& data = built();
  TSet set;
  for (const qint32 v : row.Values)
    set.append(TCardsExDataItem::TSetElement{v, {0}});
  addSet(set, 1);
  arm(*room, data);
  TCardsExDataItem::ArrayCounters() = {};
  deck().sort(row.Before);
  EXPECT_EQ(TCardsExDataItem::ArrayCounters().PublicWrites, 1);
  QList<qint32> values;
  for (const QString& face : faces(data, deck()))
    values << face.section(u'/', 0, 0).toInt();
  EXPECT_EQ(values, row.Expected);
  for (qint32 p = 0; p < deck().cardCount(); ++p)
    EXPECT_EQ(deck().Get(p)->fIndex, p);
}

bool atMost(TCard& a, TCard& b)
{
  return a.Owner()->Layout().ValueOfCode(a.Owner()->PrivateCode(a.GlobalIndex()))
         <= b.Owner()->Layout().ValueOfCode(b.Owner()->PrivateCode(b.GlobalIndex()));
}
bool lessThan(TCard& a, TCard& b)
{
  return a.Owner()->Layout().ValueOfCode(a.Owner()->PrivateCode(a.GlobalIndex()))
         < b.Owner()->Layout().ValueOfCode(b.Owner()->PrivateCode(b.GlobalIndex()));
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         SortTable,
                         testing::Values(TSortRow{"ReversedAtMost", {9, 5, 1}, &atMost, {1, 5, 9}},
                                         TSortRow{
                                             "AlwaysTrue", {9, 5, 1}, [](TCard&, TCard&) { return true; }, {9, 5, 1}},
                                         TSortRow{"StrictWithEqualValues", {9, 3, 9, 3}, &lessThan, {3, 3, 9, 9}}),
                         [](const testing::TestParamInfo<TSortRow>& row) { return std::string(row.param.Name); });

// A predicate that asks for an exchange of every pair it is shown stops after n² passes.
TEST_F(CardDeck, InconsistentPredicateEndsAfterNSquaredPasses)
{
  TCardsExData& data = built();
  addSet({{1, {0, 1, 2}}}, 1);
  arm(*room, data);
  qint32 calls = 0;
  deck().sort([&](TCard&, TCard&) { return calls++ % 2 == 1; });
  EXPECT_EQ(calls, 2 * 3 * 3);
}

// A card data whose parameters are not registered refuses the exchange; equal indexes of a
// registered one change nothing.
TEST_F(CardDeck, ExchangeBeforeRegistrationRaises)
{
  TCardsExData unregistered;
  unregistered.addBlankCards(2, nullptr);
  QList<qint64> codes{10, 11};
  QString error;
  try {
    unregistered.Shuffle(0, 1, codes);
  } catch (const Exception& e) {
    error = e.message();
  }
  EXPECT_EQ(error, u"TCardsExData.Shuffle: Object not is done!"_s);
  EXPECT_EQ(codes, (QList<qint64>{10, 11}));

  TCardsExData& data = built();
  addSet(plain({1}), 1);
  const TCard* first = data.CardAt(0);
  data.Shuffle(0, 0, codes);
  EXPECT_EQ(data.CardAt(0), first);
  data.Shuffle(0, 1, codes);
  EXPECT_EQ(data.CardAt(1), first);
  EXPECT_EQ(first->GlobalIndex(), 1);
  EXPECT_EQ(codes, (QList<qint64>{11, 10}));
}

} // namespace
} // namespace cards_test

namespace cards_test {
namespace {

// The item's script members: "addset" with a set and a count, bare "shuffle", "sort" with a
// routine.
TEST_F(CardDeck, ScriptMembers)
{
  TCardsExData& data = built();
  asServing(*room, [&] {
    script(*room,
           u"function Keep(a, b: TCard): boolean;\nbegin\n  result := true;\nend;\n"
           u"begin\n  deck.addset([[3, 0], [1, 2]], 2);\n  deck.shuffle;\n  deck.sort(@Keep);\nend"_s,
           &deck());
  });
  EXPECT_EQ(deck().cardCount(), 4);
  EXPECT_EQ(data.Status() & (kExDataStatusShuffle | kExDataStatusCreate), kExDataStatusShuffle | kExDataStatusCreate);
}

} // namespace
} // namespace cards_test
