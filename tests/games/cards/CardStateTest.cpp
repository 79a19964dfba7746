// Reading a card's state from the words of its item on the serving instance and on a client,
// and the card-level writers: defined, data, publish and depublish.
#include "core/Exception.h"
#include "tests/TestRowName.h"
#include "tests/games/cards/CardsFixture.h"

#include <optional>

namespace cards_test {
namespace {

// The queen of hearts with data 5.
constexpr qint64 kQueen = 11;
constexpr qint64 kHearts = 3;
constexpr qint64 kData = 5;

enum class TWhere { Table, OwnHand, OtherHand };

struct ReadRow {
  const char* name;
  bool client;
  TWhere where;
  // The readable word is the full shown word, else the index-only word.
  bool full;
  quint8 state;
  bool defined;
  qint32 value;
  qint32 suit;
  qint64 data;
};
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
  const qint64 word = row.full ? full : 0;
  if (!row.client)
    data.SetPrivateCodes({layout.CodeOf(full)});
  const bool keepsPrivate = at.PrivateDataState() == TCustomExDataItem::kOwnPrivateData;
  // Where the readable word is the private one, the public word stays index-only.
  TCard& card = keepsPrivate && row.where == TWhere::OwnHand ? place(data, at, 0, word)
                : keepsPrivate                               ? place(data, at, word, word)
                                                             : place(data, at, word);
  bool defined = !row.defined;
  const qint64 code = card.readState(defined);
  EXPECT_EQ(defined, row.defined);
  EXPECT_EQ(card.GetDefined(), row.defined);
  EXPECT_EQ(code == TCardWordLayout::kNoCode ? -1 : layout.ValueOfCode(code), row.value);
  EXPECT_EQ(card.Value(), row.value);
  EXPECT_EQ(card.Suit(), row.suit);
  EXPECT_EQ(card.Data(), row.data);
}

constexpr quint8 kNone = TCustomExDataItem::kNoPrivateData;
constexpr quint8 kOwn = TCustomExDataItem::kOwnPrivateData;
constexpr quint8 kOthers = TCustomExDataItem::kOthersPrivateData;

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

} // namespace
} // namespace cards_test
