// A game script's value access with arguments on a real room screen: a player's parameter
// called with a value (player.x(v [, synchd])) and a configuration's parameter called the same
// way (room.c__.note(v [, synchd])) open one synchronisation with the screen's synchPrepare,
// store the value and close it with synchDone, which sends the change to the serving control
// as "synch"; a failed write lets synchCancel put the snapshot back and tell the user why.
// What each form checks before it writes differs: the player's form asks canTurn, the
// configuration's whether the game runs.
#include "tests/TestRowName.h"
#include "tests/games/GameScreenFixture.h"

namespace game_screen_test {
namespace {

// The game script: every player gets "x" (the owner's to change), the room a note any member
// may change; Run answers the row's call.
QString programOf(const char* aCall)
{
  return u"procedure AddPublic(Sender: TObject);\nbegin\n  TConfigSection(Sender).addGlobalParam('x', cpInt, 0, "
         u"false);\n"
         u"end;\nprocedure AnyMember(Sender: TObject);\nbegin\n  TCustomRoomChanger(Sender).allow := true;\nend;\n"
         u"function Run: Variant;\nbegin\n  result := "_s
         + QString::fromUtf8(aCall)
         + u";\nend;\nbegin\n  room.OnPreparePlayerPublicParams := @AddPublic;\n"
           u"  room.c__.addGlobalParam('note', cpStr, '', false);\n  room.c__._note.OnChangeQuery := @AnyMember;\nend"_s;
}

struct CallRow {
  const char* name;
  // The script expression Run answers.
  const char* call;
  // Run before the call; may be nullptr.
  void (*arrange)(TGameScreen& aRoom);
  // What the call answers.
  const char* answer;
  // The parameter the call writes ("section.name") and its value afterwards.
  const char* param;
  const char* stored;
  // The "synch" the serving control took; empty: none.
  const char* sent;
  qint32 prepares;
  qint32 dones;
  // What the cancel announced (with the error sound); empty: no cancel.
  const char* announced;
};
void PrintTo(const CallRow& row, std::ostream* out)
{
  *out << row.name;
}

void localPlayerLost(TGameScreen& aRoom)
{
  aRoom.Room()->setApplyMode(2);
  aRoom.Room()->findSection(u"p__0"_s)->pSetParamValue(u"loss", TVariant(true));
  aRoom.Room()->setApplyMode(0);
}
void gameOver(TGameScreen& aRoom)
{
  aRoom.Room()->setApplyMode(2);
  aRoom.Game().Over();
  aRoom.Room()->setApplyMode(0);
}
void prepareFails(TGameScreen& aRoom)
{
  aRoom.RefusePrepare = true;
}

class ValueCall : public GameScreenFixture, public testing::WithParamInterface<CallRow> {};

TEST_P(ValueCall, OneSynchronisationOrNone)
{
  const CallRow& row = GetParam();
  TGameScreen* room = manager();
  ASSERT_NE(room, nullptr);
  TScriptEngine& engine = script(*room, programOf(row.call));
  seat(*room);
  if (row.arrange)
    row.arrange(*room);
  room->Prepares = room->Dones = 0;
  room->Announced.clear();
  synchsSent().clear();
  screen_fakes::trace().clear();

  EXPECT_EQ(varToStr(engine.Call(u"Run"_s)), QString::fromUtf8(row.answer));
  EXPECT_EQ(varToStr(param(*room, QString::fromUtf8(row.param))->GetValue()), QString::fromUtf8(row.stored));
  const QString sent = QString::fromUtf8(row.sent);
  EXPECT_EQ(synchsSent(), sent.isEmpty() ? QStringList() : QStringList{sent});
  EXPECT_EQ(room->Prepares, row.prepares);
  EXPECT_EQ(room->Dones, row.dones);
  const QString announced = QString::fromUtf8(row.announced);
  EXPECT_EQ(room->Announced, announced.isEmpty() ? QStringList() : QStringList{announced});
  EXPECT_EQ(screen_fakes::trace().filter(u"sound "_s),
            announced.isEmpty() ? QStringList() : QStringList{u"sound error.ogg"_s});
  // Whatever happened, the room is let go.
  EXPECT_EQ(room->Room()->ApplyMode(), 0);
  EXPECT_FALSE(room->Room()->Locked());
  room->Game().CheckInvariants();
}

const CallRow kCallRows[] = {
    {"PlayerCallSendsTheChange",
     "room.players[0].x(7)",
     nullptr,
     "7",
     "p__0.x",
     "7",
     "{rcus_exdata,[{p__0,[{x,7}]}]}. nosynchd 0",
     1,
     1,
     ""},
    {"PlayerCallsSecondArgumentIsSynchd",
     "room.players[0].x(7, true)",
     nullptr,
     "7",
     "p__0.x",
     "7",
     "{rcus_exdata,[{p__0,[{x,7}]}]}. synchd 0",
     1,
     1,
     ""},
    // canTurn is false: nothing is prepared, written or sent.
    {"PlayerCallWhileTheLocalPlayerLost", "room.players[0].x(7)", &localPlayerLost, "0", "p__0.x", "0", "", 0, 0, ""},
    {"PlayerCallAfterTheGame", "room.players[0].x(7)", &gameOver, "0", "p__0.x", "0", "", 0, 0, ""},
    // A failed prepare: nothing written, and synchDone does not run either.
    {"PlayerCallWhosePrepareFails", "room.players[0].x(7)", &prepareFails, "0", "p__0.x", "0", "", 1, 0, ""},
    // Another player's parameter: its owner rule refuses, synchDone raises the refusal and the
    // cancel reports it; the script goes on.
    {"PlayerCallRefusedIsCancelled",
     "room.players[1].x(7)",
     nullptr,
     "0",
     "p__1.x",
     "0",
     "",
     1,
     1,
     "error_synchronize_data#p__1.x"},
    // A value the parameter cannot take: the write raises, synchDone does not run.
    {"PlayerCallWriteErrorIsCancelled",
     "room.players[0].x('seven')",
     nullptr,
     "0",
     "p__0.x",
     "0",
     "",
     1,
     0,
     "error_synchronize_data"},
    {"ConfigurationCallsLastArgumentIsSynchd",
     "room.c__.note('n', true)",
     nullptr,
     "n",
     "c__.note",
     "n",
     "{rcus_exdata,[{c__,[{note,\"n\"}]}]}. synchd 0",
     1,
     1,
     ""},
    // The configuration's form does not ask canTurn ...
    {"ConfigurationCallWhileTheLocalPlayerLost",
     "room.c__.note('n')",
     &localPlayerLost,
     "n",
     "c__.note",
     "n",
     "{rcus_exdata,[{c__,[{note,\"n\"}]}]}. nosynchd 0",
     1,
     1,
     ""},
    // ... but writes nothing while no game runs.
    {"ConfigurationCallAfterTheGame", "room.c__.note('n', true)", &gameOver, "", "c__.note", "", "", 0, 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Forms, ValueCall, testing::ValuesIn(kCallRows), test_rows::TNameFrom<&CallRow::name>());

} // namespace
} // namespace game_screen_test
