// The move query of a card item: each card leaving, arriving or getting new data is offered to
// the card data's onMoveQuery, in order, before a change of the item's public array is accepted.
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "net/User.h"
#include "tests/TestRowName.h"
#include "tests/games/cards/CardPassFixture.h"

namespace card_pass_test {
namespace {

// The movers as text ("get 4;put 9;data 9 7;"), and the handlers' answers.
constexpr QStringView kQueries =
    u"var log: string;\n"
    u"procedure Note(m: TCardsExDataMover); var i: integer; begin\n"
    u"  i := CardNo(m.card);\n"
    u"  if m.isget then log := log + 'get ' + IntToStr(i) + ';';\n"
    u"  if m.isput then log := log + 'put ' + IntToStr(i) + ';';\n"
    u"  if m.isdata then log := log + 'data ' + IntToStr(i) + ' ' + IntToStr(m.newData) + ';';\n"
    u"end;\n"
    u"procedure AllowAll(Sender: TObject); begin Note(TCardsExDataMover(Sender)); "
    u"TCardsExDataMover(Sender).Allow := true; end;\n"
    u"procedure Silent(Sender: TObject); begin Note(TCardsExDataMover(Sender)); end;\n"
    u"procedure Refuse(Sender: TObject); begin Note(TCardsExDataMover(Sender)); "
    u"TCardsExDataMover(Sender).Error := 'not_your_card'; end;\n"
    u"procedure Bind(n: integer); begin\n"
    u"  if n = 1 then data.onMoveQuery := @AllowAll;\n"
    u"  if n = 2 then data.onMoveQuery := @Silent;\n"
    u"  if n = 3 then data.onMoveQuery := @Refuse;\n"
    u"end;\n"
    u"log := '';";

enum class THandler : qint32 { AllowAll = 1, Silent = 2, Refuse = 3 };

class CardMoveQuery : public CardPassFixture {
protected:
  // Ten cards: 0 to 3 and 5 to 9 face down in the deck, 4 (data 5) shown in the hand.
  void deal(TCustomRoomInterf& aRoom)
  {
    TCardsExData& data = dataOn(aRoom);
    Deck = &itemOn(aRoom, data, u"deck"_s);
    Hand = &itemOn(aRoom, data, u"hand"_s);
    {
      const TTrustedChanges trusted(aRoom);
      for (int i = 0; i < 4; ++i)
        Deck->Add(false, i, 0, 0);
      Hand->Add(true, 4, 0, 5);
      for (int i = 5; i < 10; ++i)
        Deck->Add(false, i, 0, 0);
    }
    data.Done();
    data.UpdateData();
    Data = &data;
  }
  // aUser proposes the hand's new words; the refusal's text, empty when accepted.
  static QString propose(TCustomRoomInterf& aRoom, TCardsExDataItem& aItem, TUser* aUser, const TVariant& aWords)
  {
    aRoom.Room()->setSender(aUser);
    QString raised;
    try {
      aItem.Param()->SetValue(aWords);
    } catch (const Exception& e) {
      raised = e.message();
    }
    aRoom.Room()->setSender(nullptr);
    return raised;
  }

  TCardsExData* Data = nullptr;
  TCardsExDataItem* Deck = nullptr;
  TCardsExDataItem* Hand = nullptr;
};

struct AnswerRow {
  const char* name;
  THandler handler;
  QStringView refusal; // empty: accepted
};
void PrintTo(const AnswerRow& row, std::ostream* out)
{
  test_rows::printRow(out, qint32(row.handler), row.refusal.toString());
}

class CardMoveAnswers : public CardMoveQuery, public testing::WithParamInterface<AnswerRow> {};

TEST_P(CardMoveAnswers, TheLeavingCardIsAskedFirstThenTheArrivingOne)
{
  const AnswerRow& row = GetParam();
  auto* room = servingRoom();
  deal(*room);
  TScriptEngine& engine = script(kQueries.toString(), *Data);
  engine.Call(u"Bind"_s, {TVariant(qint32(row.handler))});

  const TVariant proposed = words({9});
  EXPECT_EQ(propose(*room, *Hand, room->User(), proposed), row.refusal.toString());

  EXPECT_EQ(Hand->Param()->GetValue() == proposed, row.refusal.isEmpty());
  // A refusal stops at the first move.
  EXPECT_EQ(varToStr(engine.Get(u"log"_s)), row.refusal.isEmpty() ? u"get 4;put 9;"_s : u"get 4;"_s);
}

const AnswerRow kAnswerRows[] = {
    {"AllowedMoveByMove", THandler::AllowAll, u""},
    {"AHandlerThatDoesNothingRefuses", THandler::Silent, u"error_synchronize_data"},
    {"TheHandlersErrorIsTheRefusal", THandler::Refuse, u"not_your_card"},
};
INSTANTIATE_TEST_SUITE_P(Handlers,
                         CardMoveAnswers,
                         testing::ValuesIn(kAnswerRows),
                         test_rows::TNameFrom<&AnswerRow::name>());

// Who changes, on which instance, and whether the handler is asked.
struct WhoRow {
  const char* name;
  bool serving; // the development server, else a client of the service
  bool ownUser;
  bool asked;
};
void PrintTo(const WhoRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.serving, row.ownUser, row.asked);
}

class CardMoveWho : public CardMoveQuery, public testing::WithParamInterface<WhoRow> {};

TEST_P(CardMoveWho, AnotherUsersChangeIsAcceptedWithoutAsking)
{
  const WhoRow& row = GetParam();
  TCustomRoomInterf* room = row.serving ? servingRoom() : clientRoom();
  deal(*room);
  TScriptEngine& engine = script(kQueries.toString(), *Data);
  engine.Call(u"Bind"_s, {TVariant(qint32(THandler::Silent))});
  TUser other(false);
  other.SetID(777);

  const QString refusal = propose(*room, *Hand, row.ownUser ? room->User() : &other, words({9}));

  EXPECT_EQ(refusal, row.asked ? u"error_synchronize_data"_s : QString());
  EXPECT_EQ(varToStr(engine.Get(u"log"_s)), row.asked ? u"get 4;"_s : QString());
}

const WhoRow kWhoRows[] = {
    {"DevelopmentServerOtherUser", true, false, false},
    {"DevelopmentServerOwnUser", true, true, true},
    {"ClientOtherUser", false, false, false},
    {"ClientOwnUser", false, true, true},
};
INSTANTIATE_TEST_SUITE_P(Changers, CardMoveWho, testing::ValuesIn(kWhoRows), test_rows::TNameFrom<&WhoRow::name>());

TEST_F(CardMoveQuery, AnIndexOnlyWordAsksNoDataMoveAndAShownWordWithNewDataDoes)
{
  auto* room = servingRoom();
  deal(*room);
  ASSERT_EQ(Data->CardAt(4)->Data(), 5);
  TScriptEngine& engine = script(kQueries.toString(), *Data);
  engine.Call(u"Bind"_s, {TVariant(qint32(THandler::AllowAll))});

  // Card 4 stays index-only while card 9 arrives.
  EXPECT_EQ(propose(*room, *Hand, room->User(), words({4, 9})), QString());
  EXPECT_EQ(varToStr(engine.Get(u"log"_s)), u"put 9;"_s);

  // Card 4 is shown with data 7: its data move is asked with the new value.
  engine.Set(u"log"_s, TVariant(QString()));
  const qint64 shown = Data->cardWord(4, true, 4, 0, 7);
  EXPECT_EQ(propose(*room, *Hand, room->User(), words({shown, 9})), QString());
  EXPECT_EQ(varToStr(engine.Get(u"log"_s)), u"data 4 7;"_s);
}

} // namespace
} // namespace card_pass_test
