// The game scripts' view of the room on the real interpreter: the configuration's, players' and
// change's members by name, the enumeration of the players in play, the kept quirks by name, and
// the declaration texts word for word.
#include "config/ConfigParam.h"
#include "core/ObjectValue.h"
#include "games/Player.h"
#include "tests/games/GameScriptsFixture.h"
#include "tests/scripter/DeclarationCheck.h"

#include <gtest/gtest.h>

namespace game_scripts_test {
namespace {

// One script: the body of "function Run: Variant" (with its var part), what it answers, and
// what the room must show afterwards.
struct TScriptRow {
  const char* Name;
  const char* Run;
  const char* Expect;
  // Run before the script; may be nullptr.
  void (*Arrange)(TScriptRoom& aRoom) = nullptr;
  // Checks after the script; may be nullptr.
  void (*Check)(TScriptRoom& aRoom) = nullptr;
};

void PrintTo(const TScriptRow& aRow, std::ostream* aOut)
{
  *aOut << aRow.Name;
}

QString programOf(const char* aRun)
{
  return u"function B(v: Boolean): String;\nbegin\n  if v then result := 'True' else result := 'False';\nend;\n"
         u"function Run: Variant;\n"_s
         + QString::fromUtf8(aRun) + u"\nbegin\nend"_s;
}

class GameScript : public TGameScriptsFixture, public testing::WithParamInterface<TScriptRow> {};

TEST_P(GameScript, AnswersAsTheRoomIs)
{
  const TScriptRow& row = GetParam();
  TScriptRoom room;
  if (row.Arrange)
    row.Arrange(room);
  const auto engine = room.engine(programOf(row.Run));
  const TVariant answer = engine->Call(u"Run"_s);
  // "@section.name": the answer is that parameter object.
  const QString expect = QString::fromUtf8(row.Expect);
  if (expect.startsWith(u'@'))
    EXPECT_EQ(VarToObject(answer), room.room.param(expect.mid(1)));
  else
    EXPECT_EQ(varToStr(answer), expect);
  if (row.Check)
    row.Check(room);
  room.room.config->CheckInvariants();
}

// The local player (seat 0, user 2) has lost.
void localLost(TScriptRoom& aRoom)
{
  aRoom.room.set(u"p__0.loss"_s, TVariant(true));
}

// The player at list position 0 has left play: seats 1, 2 became 0, 1.
void firstSuspended(TScriptRoom& aRoom)
{
  aRoom.suspendFirst();
}

// c__.activeplayer is the player at list position 1.
void secondActive(TScriptRoom& aRoom)
{
  aRoom.room.set(u"c__.activeplayer"_s, TVariant(qint32(2)));
}

// The serving instance: every change passes.
void serving(TScriptRoom& aRoom)
{
  aRoom.room.config->setApplyMode(2);
}

const TScriptRow kScriptRows[] = {
    {"IsStartIsTheRealStartFlag",
     "begin\n  result := B(room.isStart) + ',' + B(room.isstart);\n"
     "  room.isStart := true;\nend;",
     "False,False",
     nullptr,
     [](TScriptRoom& aRoom) {
       EXPECT_FALSE(aRoom.room.config->IsRealStart());
       EXPECT_TRUE(aRoom.room.config->isStart());
     }},
    {"NextPlayerOfOneArgumentIsOfThree",
     "var p: TPlayer;\nbegin\n  p := room.players[1];\n"
     "  result := room.nextPlayer(p).realIndex = room.nextplayer(p, 0, 0).realIndex;\n"
     "  result := B(result) + ',' + IntToStr(room.nextPlayer(p).realIndex);\nend;",
     "True,2"},
    {"NextPlayerWithoutArgumentsStartsFromTheActive",
     "begin\n  result := room.nextPlayer.realIndex;\nend;",
     "2",
     &secondActive},
    {"PlayersIsBySeatAfterASuspension",
     "begin\n  result := IntToStr(room.players[0].realIndex) + ',' + IntToStr(room.players[2].realIndex);\nend;",
     "1,0",
     &firstSuspended},
    {"ValueCallWritesAndSynchronises",
     "begin\n  result := room.players[0].x(7);\nend;",
     "7",
     nullptr,
     [](TScriptRoom& aRoom) { EXPECT_EQ(varToInt64(aRoom.room.value(u"p__0.x"_s)), 7); }},
    {"ValueCallWhileTheLocalPlayerLostWritesNothing",
     "begin\n  result := room.players[0].x(7);\nend;",
     "0",
     &localLost,
     [](TScriptRoom& aRoom) { EXPECT_EQ(varToInt64(aRoom.room.value(u"p__0.x"_s)), 0); }},
    {"AssignmentWritesWithoutConditions",
     "begin\n  room.players[0].x := 9;\n  result := room.players[0].x;\nend;",
     "9",
     &localLost},
    {"UnderscoreNameIsTheParameterObject", "begin\n  result := room.players[1]._x;\nend;", "@p__1.x"},
    {"PrivateParameterShadowsThePublic",
     "begin\n  result := IntToStr(room.players[1].s) + IntToStr(room.players[1]._s.Value);\nend;",
     "22"},
    {"NameIsTheDisplayNameAndUnderscoreNameTheStoredOne",
     "begin\n  result := room.players[1].name + ',' + room.players[1]._name.Value + ',' + "
     "B(room.players[0].name = room.players[0]._name.Value);\nend;",
     "Ann,Ann,False",
     [](TScriptRoom& aRoom) {
       aRoom.room.set(u"p__0.name"_s, TVariant(u"Me"_s));
       aRoom.room.set(u"p__1.name"_s, TVariant(u"Ann"_s));
     }},
    {"ForInVisitsThePlayersInPlayBySeat",
     "var p: TPlayer;\nbegin\n  result := '';\n  for p in room do\n    result := result + IntToStr(p.realIndex);\nend;",
     "12",
     &firstSuspended},
    {"ChangeKnowsItsAskersPlayer",
     "begin\n  result := B(change.playeris(room.players[0])) + ',' +\n"
     "    B(change.playeris(room.players[1])) + ',' + B(change.isactive);\nend;",
     "True,False,True",
     [](TScriptRoom& aRoom) { aRoom.room.set(u"c__.activeplayer"_s, TVariant(qint32(1))); }},
    {"ChangePassesOtherNamesToTheRoomChanger",
     "begin\n  change.allow := false;\n  result := B(change.allow) + ',' + "
     "B(change.issuspend);\nend;",
     "False,False"},
    {"CountTeamsAssignmentWritesTheParameter",
     "begin\n  room.countteams := 2;\n  result := 'set';\nend;",
     "set",
     &serving,
     [](TScriptRoom& aRoom) { EXPECT_EQ(varToInt64(aRoom.room.value(u"i__.countteams"_s)), 2); }},
    {"StatusMaskAssignmentChangesNothing",
     "begin\n  room.statusnumbits := 4;\n  room.statusmask := 1;\n  result := IntToStr(room.statusmask);\nend;",
     "15"},
};

INSTANTIATE_TEST_SUITE_P(Members, GameScript, testing::ValuesIn(kScriptRows));

// The quirks of GameScripts.h, one row each by its name.
const TScriptRow kQuirkRows[] = {
    {"IsStartIsRealStart",
     "begin\n  room.isStart := true;\n  result := B(room.isStart);\nend;",
     "False",
     nullptr,
     [](TScriptRoom& aRoom) { EXPECT_FALSE(aRoom.room.config->IsRealStart()); }},
    // suspend(true, false, true) is suspend(false, false): out of play, not a loser; nextplayer
    // with four arguments starts from the active player (none: seat 0), not from its first.
    {"UnlistedArgCount",
     "var p: TPlayer;\nbegin\n  p := room.players[1];\n  result := B(p.suspend(true, false, true)) + "
     "',' + B(p.isloser) + ',' + B(p.issuspend) + ',' + "
     "IntToStr(room.nextplayer(room.players[0], 0, 0, 9).realIndex);\nend;",
     "True,False,True,0",
     &serving},
    {"PlayerReservedNames",
     "begin\n  result := B(room.players[0].isme) + ',' + IntToStr(room.players[0]._isme.Value);\nend;",
     "True,5"},
    {"PrivateTwinDefers", "begin\n  result := room.players[1]._hand;\nend;", "@p__1.hand"},
};

INSTANTIATE_TEST_SUITE_P(Quirks, GameScript, testing::ValuesIn(kQuirkRows));

TEST_F(TGameScriptsFixture, UnderscoreAloneIsNotAPlayersMember)
{
  TScriptRoom room;
  room.room.config->get(u"p__0"_s)->addGlobalParam(u"_"_s, TConfigParamType::cpInt, qint32(4), false);
  room.room.config->get(u"p__0"_s)->addGlobalParam(u"__"_s, TConfigParamType::cpInt, qint32(6), false);
  const auto engine = room.engine(programOf("begin\n  result := room.players[0].__;\nend;"));
  // "__" is the parameter "_" as an object: "_" alone is a name like any other.
  EXPECT_EQ(varToInt64(engine->Call(u"Run"_s)), 6);
  const auto objectForm = room.engine(programOf("begin\n  result := room.players[0].___.Name;\nend;"));
  EXPECT_EQ(varToStr(objectForm->Call(u"Run"_s)), u"__"_s);
}

TEST_F(TGameScriptsFixture, ScriptMadeObjectsAnswerEmpty)
{
  TScriptRoom room;
  const auto engine = room.engine(
      programOf("var p: TPlayer; c: TGameRoomChanger;\nbegin\n  p := TPlayer.Create;\n  c := TGameRoomChanger.Create;\n"
                "  result := B(p.isbot) + ',' + B(p.suspend(true)) + ',' +\n"
                "    B(p.public = nil) + ',' + IntToStr(p.ID) + ',' + B(c.isactive) + ',' +\n"
                "    B(c.playeris(p));\n  p.Free;\n  c.Free;\nend;"));
  EXPECT_EQ(varToStr(engine->Call(u"Run"_s)), u"False,False,True,0,True,False"_s);
}

// Every data/declarations/*.txt: the game room's classes (game_room.txt) and, beside it, the
// lists of the other game classes, whose groups the fixture registers with the game room's.
TEST_F(TGameScriptsFixture, EveryListedDeclarationIsRegisteredWordForWord)
{
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/declarations"));
}

} // namespace
} // namespace game_scripts_test
