// The move query of a row of dice: each die whose word a proposed change alters is offered to
// the dice data's onMoveQuery, as a roll request, a face change or a selection change, before
// the change is accepted; a change of the number of dice is refused.
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "net/User.h"
#include "tests/TestRowName.h"
#include "tests/games/dice/DiceFixture.h"

namespace dice_test {
namespace {

// The questions as text ("roll 0;select 0;change 2;"), and the handlers' answers.
constexpr QStringView kQueries =
    u"var log: string;\n"
    u"procedure Note(m: TDiceExDataMover); var i: integer; begin\n"
    u"  i := m.dice.globalIndex;\n"
    u"  if m.isroll then log := log + 'roll ' + IntToStr(i) + ';';\n"
    u"  if m.ischange then log := log + 'change ' + IntToStr(i) + ';';\n"
    u"  if m.isselect then log := log + 'select ' + IntToStr(i) + ';';\n"
    u"end;\n"
    u"procedure AllowAll(Sender: TObject); begin Note(TDiceExDataMover(Sender)); "
    u"TDiceExDataMover(Sender).Allow := true; end;\n"
    u"procedure RefuseRolls(Sender: TObject); var m: TDiceExDataMover; begin m := TDiceExDataMover(Sender); "
    u"Note(m); if m.isroll then m.Error := 'not_your_turn' else m.Allow := true; end;\n"
    u"procedure Bind(n: integer); begin\n"
    u"  if n = 1 then deck.onMoveQuery := @AllowAll;\n"
    u"  if n = 2 then deck.onMoveQuery := @RefuseRolls;\n"
    u"end;\n"
    u"log := '';";

enum class THandler : qint32 { AllowAll = 1, RefuseRolls = 2 };

class DiceMoveQuery : public DiceFixture {
protected:
  // Three dice showing 1 in "row" on aRoom, done, with the query script bound to aHandler.
  TScriptEngine& dealt(TDiceScreen& aRoom, THandler aHandler)
  {
    room = &aRoom;
    TDiceExData& data = diceOn(aRoom);
    addDice(aRoom, row(aRoom), 3);
    arm(aRoom, data);
    TScriptEngine& engine = script(aRoom, kQueries.toString(), &data);
    engine.Call(u"Bind"_s, {TVariant(qint32(aHandler))});
    return engine;
  }
  // aUser proposes the row's new words; the refusal's text, empty when accepted.
  QString propose(TUser* aUser, const QList<qint64>& aWords)
  {
    room->Room()->setSender(aUser);
    QString raised;
    try {
      ExDataWords::Write(*row(*room).Param(), aWords, false);
    } catch (const Exception& e) {
      raised = e.message();
    }
    room->Room()->setSender(nullptr);
    return raised;
  }

  TDiceScreen* room = nullptr;
};

struct QueryRow {
  const char* name;
  THandler handler;
  QList<qint64> proposed;
  QStringView log;
  QStringView refusal; // empty: accepted
};
void PrintTo(const QueryRow& row, std::ostream* out)
{
  *out << row.name;
}

class DiceMoveQuestions : public DiceMoveQuery, public testing::WithParamInterface<QueryRow> {};

TEST_P(DiceMoveQuestions, EachAlteredDieIsAskedInOrder)
{
  const QueryRow& row = GetParam();
  TScriptEngine& engine = dealt(*serving(), row.handler);

  EXPECT_EQ(propose(room->User(), row.proposed), row.refusal.toString());

  EXPECT_EQ(varToStr(engine.Get(u"log"_s)), row.log.toString());
  EXPECT_EQ(dice_test::DiceFixture::row(*room).PublicWords() == row.proposed, row.refusal.isEmpty());
}

const QueryRow kQueryRows[] = {
    {"ARollRequestAsksRoll", THandler::AllowAll, {1, 7, 1}, u"roll 1;", u""},
    {"ARollRequestOfASelectedDieAsksRollThenSelect", THandler::AllowAll, {7 | 16, 1, 1}, u"roll 0;select 0;", u""},
    {"AFaceWrittenDirectlyAsksChange", THandler::AllowAll, {1, 1, 5 | 8}, u"change 2;", u""},
    {"ASelectionAloneAsksSelect", THandler::AllowAll, {1, 1 | 16, 1}, u"select 1;", u""},
    {"TheDataAloneAsksNothing", THandler::AllowAll, {1 | (5 << 5), 1, 1}, u"", u""},
    {"ARefusedRollStopsTheWalkWithItsError",
     THandler::RefuseRolls,
     {1 | 16, 7 | 16, 7},
     u"select 0;roll 1;",
     u"not_your_turn"},
    {"ADifferentNumberOfDiceIsRefused", THandler::AllowAll, {1, 1}, u"", u"invalid_board_size_change"},
};
INSTANTIATE_TEST_SUITE_P(Changes,
                         DiceMoveQuestions,
                         testing::ValuesIn(kQueryRows),
                         test_rows::TNameFrom<&QueryRow::name>());

TEST_F(DiceMoveQuery, AnotherUsersChangeIsAcceptedWithoutAsking)
{
  TScriptEngine& engine = dealt(*serving(), THandler::RefuseRolls);
  TUser other(false);
  other.SetID(game_screen_test::kOtherId);

  EXPECT_EQ(propose(&other, {7, 7, 7}), QString());

  EXPECT_EQ(varToStr(engine.Get(u"log"_s)), QString());
  EXPECT_EQ(row(*room).PublicWords(), (QList<qint64>{7, 7, 7}));
}

TEST_F(DiceMoveQuery, AnEmptyRowMayGetItsDice)
{
  room = serving();
  TDiceExData& data = diceOn(*room);
  arm(*room, data);
  // Initialised without dice: a die added before Done of another instance's words.
  TScriptEngine& engine = script(*room, kQueries.toString(), &data);
  engine.Call(u"Bind"_s, {TVariant(qint32(THandler::AllowAll))});
  ASSERT_TRUE(data.GetInitialized());
  EXPECT_EQ(propose(room->User(), {1, 1}), QString());
  EXPECT_EQ(row(*room).PublicWords(), (QList<qint64>{1, 1}));
}

} // namespace
} // namespace dice_test
