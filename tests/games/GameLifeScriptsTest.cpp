// What game scripts see of the game room screen and how the screen lives through its room: the
// registered declarations and layouts, "synchprepare" and Syncing, IndividualTeamParams across a
// new start, the turn time-out from the package, the uniqueID shared through the data cache,
// an offline room's window prepared again, the connection events of rooms served here, the
// stored start texts when one of them raises, and the bot timer after a restart of the script.
#include "core/VariantConvert.h"
#include "cross_controls/forms/ControlTimer.h"
#include "games/Player.h"
#include "media/AudioManager.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/games/GameLifeFixture.h"
#include "tests/rooms/DeclarationsReadBack.h"

namespace game_life_test {
namespace {

using C = TControlRequestMode;

// The screen's script members as a game script calls them.
constexpr QStringView kMembers =
    u"function Prepare0(): boolean; begin result := screen.synchprepare(); end;\n"
    u"function Prepare1(a: boolean): boolean; begin result := screen.synchprepare(a); end;\n"
    u"function Prepare2(a, b: boolean): boolean; begin result := screen.synchprepare(a, b); end;\n"
    u"function Syncs(): boolean; begin result := screen.Syncing(); end;\n"
    u"function TeamsApart(): boolean; begin result := screen.IndividualTeamParams; end;\n"
    u"procedure SetTeamsApart(a: boolean); begin screen.IndividualTeamParams := a; end;\n"
    u"function Layouts(): integer; begin result := sgiCardsDefault * 10 + sgiCardsCompact; end;\n"
    u"function MakeScreen(): TObject; begin result := TGameRoomInterf.Create(); end;\n"
    u"begin\nend";

// Base of the parameterised fixtures below, so they share the room helpers of GameLifeFixture and
// the way to a script that calls the screen's members.
class GameLifeScripts : public GameLifeFixture {
protected:
  // Gives the room the kMembers script and returns its engine. Tests then call the wrapper
  // functions by name, so arguments and results cross the script boundary instead of going
  // straight to the C++ methods.
  TScriptEngine& members(TGameRoomInterf& aRoom) { return script(aRoom, kMembers.toString()); }
};

// --- Registration ---

TEST_F(GameLifeScripts, DeclarationsMatchTheGoldenListInOrder)
{
  // Both sides are compared as one text, so a declaration that moved fails just like one that is
  // missing or changed. A change to what the screen registers has to go into the golden file too,
  // at the same place.
  EXPECT_EQ(room_test::readBackDeclarations({}, {u"TGameRoomInterf"_s}).toStdString(),
            room_test::declarationsGolden(QStringLiteral(VYND_TEST_DATA "/screen/declarations.txt")).toStdString());
}

TEST_F(GameLifeScripts, ScriptsNameTheLayoutsButCannotMakeTheScreen)
{
  TGameRoomInterf* room = developmentRoom(u"plain"_s);
  ASSERT_NE(room, nullptr);
  TScriptEngine& engine = members(*room);
  // Layouts computes sgiCardsDefault * 10 + sgiCardsCompact, so 1 stands for the values 0 and 1 (0
  // * 10 + 1). Swapped values would give 10.
  EXPECT_EQ(varToInteger(engine.Call(u"Layouts"_s, TVariantDynArray{})), 1);
  try {
    // MakeScreen comes from the same script text as Layouts, which has just run. The refusal is
    // therefore expected when Create is called, not when the script is compiled.
    engine.Call(u"MakeScreen"_s, TVariantDynArray{});
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // Looks for the sentence inside the message, so text that the engine puts around it does not
    // matter.
    EXPECT_TRUE(e.message().contains(u"TGameRoomInterf: rooms are opened through the main screen"_s))
        << e.message().toStdString();
  }
}

// --- "synchprepare" and Syncing ---

struct TPrepareRow {
  const char* Name;
  qint32 Args; // 0, 1 (true) or 2 (true, false)
  // Whether the room is expected to be locked after the call.
  bool Locked;
};
// GoogleTest finds this overload by the argument's type and prints the row's name in its messages
// instead of the bytes of the struct.
void PrintTo(const TPrepareRow& row, std::ostream* out)
{
  *out << row.Name;
}

class GameLifePrepare : public GameLifeScripts, public ::testing::WithParamInterface<TPrepareRow> {};

// A free function because two fixtures use it. The script wrappers have fixed parameter lists, so
// each number of arguments needs a wrapper of its own; this picks the one that fits.
TVariant prepareWith(TScriptEngine& aEngine, qint32 aArgs)
{
  switch (aArgs) {
  case 0: return aEngine.Call(u"Prepare0"_s, TVariantDynArray{});
  case 1: return aEngine.Call(u"Prepare1"_s, TVariantDynArray{TVariant(true)});
  // Takes every count other than 0 and 1. The second argument is false here, which is what the
  // TrueFalse row needs to see the room left unlocked.
  default: return aEngine.Call(u"Prepare2"_s, TVariantDynArray{TVariant(true), TVariant(false)});
  }
}

TEST_P(GameLifePrepare, PreparesLocksAsAskedAndSyncs)
{
  TGameRoomInterf* room = developmentRoom();
  ASSERT_NE(room, nullptr);
  runGame(*room);
  TScriptEngine& engine = members(*room);
  EXPECT_TRUE(varToBoolean(prepareWith(engine, GetParam().Args)));
  // The rows with no argument and with one expect a lock, so a second argument that is left out
  // has to count as true.
  EXPECT_EQ(room->Room()->Locked(), GetParam().Locked);
  EXPECT_TRUE(room->Syncing());
  // Asked once in C++ and once through the script, so the registered member must agree with the
  // method.
  EXPECT_TRUE(varToBoolean(engine.Call(u"Syncs"_s, TVariantDynArray{})));
  // Undoes both effects of the prepare: the lock, which only some rows have, and the syncing
  // state. The cancel must report true because the room was still syncing.
  room->Room()->SetLocked(false);
  EXPECT_TRUE(room->synchCancel(false));
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         GameLifePrepare,
                         testing::Values(TPrepareRow{"NoArguments", 0, true},
                                         TPrepareRow{"ResetOnly", 1, true},
                                         TPrepareRow{"TrueFalse", 2, false}),
                         test_rows::TNameFrom<&TPrepareRow::Name>());

struct TCannotActRow {
  const char* Name;
  // Whether runGame starts a game before the script asks.
  bool Running;
  const char* Finished; // the local player's public flag set, or ""
};
void PrintTo(const TCannotActRow& row, std::ostream* out)
{
  *out << row.Name;
}

class GameLifeCannotAct : public GameLifeScripts, public ::testing::WithParamInterface<TCannotActRow> {};

// Covers the cases in which the local player has nothing to act on: no game at all, or a running
// game that he has already lost or won.
TEST_P(GameLifeCannotAct, PrepareGivesFalseAndTouchesNothing)
{
  TGameRoomInterf* room = developmentRoom();
  ASSERT_NE(room, nullptr);
  if (GetParam().Running)
    runGame(*room);
  if (*GetParam().Finished)
    setTrusted(*room, u"p__0."_s + QString::fromUtf8(GetParam().Finished), TVariant(true));
  // The call without arguments is the one that locks the room and starts syncing in a running game
  // (see the NoArguments row above). An unlocked room afterwards thus shows that the refusal came
  // before either step.
  TScriptEngine& engine = members(*room);
  EXPECT_FALSE(varToBoolean(prepareWith(engine, 0)));
  EXPECT_FALSE(room->Room()->Locked());
  EXPECT_FALSE(room->Syncing());
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         GameLifeCannotAct,
                         testing::Values(TCannotActRow{"NoGame", false, ""},
                                         TCannotActRow{"Lost", true, "loss"},
                                         TCannotActRow{"Won", true, "winn"}),
                         test_rows::TNameFrom<&TCannotActRow::Name>());

TEST_F(GameLifeScripts, OfflineRoomIsNeverSyncing)
{
  TGameRoomInterf* room = offlineNim();
  ASSERT_NE(room, nullptr);
  runGame(*room);
  TScriptEngine& engine = members(*room);
  // The prepare itself succeeds offline, so a script can use the same code in both kinds of room;
  // only the syncing state stays off.
  ASSERT_TRUE(varToBoolean(prepareWith(engine, 0)));
  EXPECT_FALSE(room->Syncing());
  EXPECT_FALSE(varToBoolean(engine.Call(u"Syncs"_s, TVariantDynArray{})));
  room->Room()->SetLocked(false);
  // The result is not checked here, unlike in the development room, where syncing had really
  // begun.
  room->synchCancel(false);
}

// --- Closing ---

// The give-up confirmation is for games that others play on: the local player's running
// offline game (nim21 from its cached package, against a bot) closes at the first request.
TEST_F(GameLifeScripts, OfflineRunningGameClosesWithoutAsking)
{
  TGameRoomInterf* room = offlineNim();
  ASSERT_NE(room, nullptr);
  runGame(*room);
  ASSERT_NE(room->myPlayer(), nullptr);
  ASSERT_TRUE(room->GameRoom()->Offline());
  // The argument false leaves the room free to ask first. The list is checked before drain(), so
  // the room must leave it within this call and not in a queued step.
  room->Close(false);
  EXPECT_LT(InterfaceList->IndexOfObject(room), 0);
  drain();
}

// After game over the room stays when the service says it has been idle too long, and the
// manager's sound says that it is time to act.
TEST_F(GameLifeScripts, DowntimeAfterGameOverPlaysTheManagerSoundAndStays)
{
  TGameRoomInterf* room = developmentRoom();
  ASSERT_NE(room, nullptr);
  runGame(*room);
  // Clearing the started flag after runGame turns the running game into a finished one; the next
  // line makes sure that the room sees it so.
  setTrusted(*room, u"i__.started"_s, TVariant(false));
  ASSERT_TRUE(room->GameRoom()->isOver());
  room->Activate();
  // Counted after Activate, so that sounds taken up by the activation are not mistaken for the one
  // that Downtime plays.
  const qsizetype sounds = room->Audio().count();
  room->Downtime(QString());
  EXPECT_GE(InterfaceList->IndexOfObject(room), 0);
  // The store took the sound up to play it.
  EXPECT_EQ(room->Audio().count(), sounds + 1);
}

// --- The program ---

TEST_F(GameLifeScripts, ProgramSeesTheRoomAsGame)
{
  TGameRoomInterf* room = developmentRoom();
  ASSERT_NE(room, nullptr);
  ASSERT_NE(room->Scripter(), nullptr);
  // The script's "game" is the room's GameRoom object, not the screen, which scripts reach as
  // "screen".
  EXPECT_EQ(VarToObject(room->Scripter()->Get(u"game"_s)), room->GameRoom());
  EXPECT_TRUE(room->PlayerPublicExists()) << "the program's flags stay with the prepared window";
}

// --- A new start ---

TEST_F(GameLifeScripts, NewStartTreatsTeamsTogetherAgain)
{
  wire();
  auto* room = dynamic_cast<TGameRoomInterf*>(Main->startGameRoom(u"nim21"_s, 15));
  ASSERT_NE(room, nullptr);
  TScriptEngine& engine = members(*room);
  EXPECT_FALSE(varToBoolean(engine.Call(u"TeamsApart"_s, TVariantDynArray{})));
  // Moves the property away from its default first; otherwise the check after the new start would
  // pass even if nothing were reset.
  engine.Call(u"SetTeamsApart"_s, TVariantDynArray{TVariant(true)});
  EXPECT_TRUE(room->IndividualTeamParams());
  // Starts the same game and number again on the existing screen object. What is checked below is
  // therefore state that startRoom itself must put back, not the defaults of a new screen.
  room->startRoom(C::crmInternet, u"rgam"_s, u"nim21"_s, 15, {}, -1);
  EXPECT_FALSE(varToBoolean(engine.Call(u"TeamsApart"_s, TVariantDynArray{})));
  // Both timers must exist but stand still, since no game has been started in the room yet.
  EXPECT_TRUE(room->BotTimer() && !room->BotTimer()->Running());
  EXPECT_TRUE(room->TimeoutTimer() && !room->TimeoutTimer()->Running());
  EXPECT_TRUE(room->keepScreenOn());
}

// --- The turn time-out ---

struct TTimeoutRow {
  const char* Name;
  const char* Game;
  // The expected turn time-out in seconds.
  qint64 Seconds;
};
void PrintTo(const TTimeoutRow& row, std::ostream* out)
{
  *out << row.Name;
}

class GameLifeTimeout : public GameLifeScripts, public ::testing::WithParamInterface<TTimeoutRow> {};

TEST_P(GameLifeTimeout, FromThePackageOrSixty)
{
  TGameRoomInterf* room = developmentRoom(QString::fromUtf8(GetParam().Game));
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->getTimeout(), GetParam().Seconds);
}

// The nim21 package brings its own value, 30; the plain package has no such fragment and falls
// back to 60.
INSTANTIATE_TEST_SUITE_P(Rows,
                         GameLifeTimeout,
                         testing::Values(TTimeoutRow{"Nim21", "nim21", 30},
                                         TTimeoutRow{"NoTimeoutFragment", "plain", 60}),
                         test_rows::TNameFrom<&TTimeoutRow::Name>());

// --- The mode a hidden room returns to ---

TEST_F(GameLifeScripts, HiddenRoomReturnsToPlayingDuringAGame)
{
  TGameRoomInterf* room = developmentRoom();
  ASSERT_NE(room, nullptr);
  // Asked before and after the start on the same screen, so the answer has to follow the state of
  // the game and cannot be fixed when the room opens.
  EXPECT_EQ(room->visibleMode(), TRoomMode::rmWaiting);
  runGame(*room);
  EXPECT_EQ(room->visibleMode(), TRoomMode::rmPlaying);
}

// --- Identity, the window and the connection ---

TEST_F(GameLifeScripts, RoomsOfOneGameShareTheDataCacheID)
{
  wire();
  auto* first = dynamic_cast<TGameRoomInterf*>(Main->startGameRoom(u"nim21"_s, 15));
  auto* second = dynamic_cast<TGameRoomInterf*>(Main->startGameRoom(u"nim21"_s, 16));
  ASSERT_TRUE(first && second);
  // Without the shared cache the two rooms, 15 and 16, have IDs of their own. Enabling it drops
  // that difference: both become "rgam_nim21", the prefix and the game's name without a room
  // number.
  EXPECT_NE(first->GetuniqueID(), second->GetuniqueID());
  first->SetdataCacheEnabled(true);
  second->SetdataCacheEnabled(true);
  EXPECT_EQ(first->GetuniqueID(), u"rgam_nim21"_s);
  EXPECT_EQ(second->GetuniqueID(), u"rgam_nim21"_s);
}

TEST_F(GameLifeScripts, OfflineWindowPreparedAgainOpensTheRoomAnew)
{
  TGameRoomInterf* room = offlineNim();
  ASSERT_NE(room, nullptr);
  // The reference turns null when the screen is destroyed. The raw pointer would keep its old
  // value and could not show that.
  const TLiveRef<TGameRoomInterf> old(room);
  room->PrepareWindowNow();
  drain();
  EXPECT_EQ(old.get(), nullptr);
  // The reopened room is a new object, so it has to be looked up in the interface list by its
  // type.
  TGameRoomInterf* reopened = nullptr;
  for (qint32 i = 0; i < InterfaceList->Count(); ++i)
    if (auto* game = dynamic_cast<TGameRoomInterf*>(InterfaceList->GetObject(i)))
      reopened = game;
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->Id(), u"rgam_nim21"_s);
  EXPECT_EQ(reopened->RequestMode(), C::crmOffline);
}

struct TConnectionRow {
  const char* Name;
  const char* Room; // "offline", "development" or "online"
  // What Connected() is expected to give after setOffline().
  bool ConnectedWhenOff;
};
void PrintTo(const TConnectionRow& row, std::ostream* out)
{
  *out << row.Name;
}

class GameLifeConnection : public GameLifeScripts, public ::testing::WithParamInterface<TConnectionRow> {};

TEST_P(GameLifeConnection, ServedRoomsKeepTheirConnectionFlag)
{
  const QString kind = QString::fromUtf8(GetParam().Room);
  TGameRoomInterf* room = nullptr;
  if (kind == u"offline")
    room = offlineNim();
  else if (kind == u"development")
    room = developmentRoom();
  else {
    wire();
    room = dynamic_cast<TGameRoomInterf*>(Main->startGameRoom(u"nim21"_s, 15));
  }
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->Connected());
  // Only the online room loses its flag here; the offline and development rooms are served by the
  // program itself and do not depend on the connection. After setOnline() all three must be
  // connected.
  room->setOffline();
  EXPECT_EQ(room->Connected(), GetParam().ConnectedWhenOff);
  room->setOnline();
  EXPECT_TRUE(room->Connected());
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         GameLifeConnection,
                         testing::Values(TConnectionRow{"Offline", "offline", true},
                                         TConnectionRow{"Development", "development", true},
                                         TConnectionRow{"Online", "online", false}),
                         test_rows::TNameFrom<&TConnectionRow::Name>());

// --- The stored texts of the start reply ---

// A game room screen whose stored common text a test sets.
class TStoredTextsRoom : public TGameRoomInterf {
public:
  using TGameRoomInterf::TGameRoomInterf;
  // Puts a text where applyStoredConfig() will read it, without a start reply that carries it.
  void SetCommonConf(const QString& aText) { fCommonConf = aText; }
};

TEST_F(GameLifeScripts, StoredTextThatRaisesLeavesLockAndApplyModeBack)
{
  TRoomFactory factory = testGameRoomFactory();
  // Only the creation of the screen is replaced; the rest of the test factory stays. This has to
  // be set before developmentRoom() opens the room, or the cast below gives nullptr.
  factory.CreateScreen = [](const TRoomStart& aStart) -> TGuiInterf* { return new TStoredTextsRoom(aStart); };
  Main->SetRoomFactory(TRoomKind::Game, factory);
  auto* room = dynamic_cast<TStoredTextsRoom*>(developmentRoom());
  ASSERT_NE(room, nullptr);
  // The text is well formed, but countplayers gets the word "many" where a number belongs, so the
  // error arises while values are being applied, with the lock and the apply mode already changed.
  room->SetCommonConf(u"{rgam_nim21,[{i__,[{countplayers,many}]}]}."_s);
  EXPECT_THROW(room->applyStoredConfig(), Exception);
  // Both must be restored on the way out of the exception too. A lock left behind would outlast
  // the failed call.
  EXPECT_FALSE(room->Room()->Locked());
  EXPECT_EQ(room->Room()->ApplyMode(), 0);
}

// --- Restart of the script ---

struct TRestartRow {
  const char* Name;
  const char* Game;
  bool Running;
  bool ModeNone; // the control's bot work mode set to bwmNone before the restart
  // Whether the bot timer is expected to run after the restart.
  bool BotTimer;
};
void PrintTo(const TRestartRow& row, std::ostream* out)
{
  *out << row.Name;
}

class GameLifeRestart : public GameLifeScripts, public ::testing::WithParamInterface<TRestartRow> {};

TEST_P(GameLifeRestart, BotTimerRunsAgainOnlyWithBotsAtWork)
{
  const TRestartRow& row = GetParam();
  TGameRoomInterf* room = developmentRoom(QString::fromUtf8(row.Game));
  ASSERT_NE(room, nullptr);
  if (row.Running)
    runGame(*room);
  // Set before the restart, because it is the restart that decides whether the timer runs.
  if (row.ModeNone)
    room->GameCtrl()->SetbotWorkMode(TBotWorkMode::bwmNone);
  room->RestartScript();
  drain();
  // The timer object exists in the rows where it stays stopped as well, so "not running" never
  // means "not there".
  ASSERT_NE(room->BotTimer(), nullptr);
  EXPECT_EQ(room->BotTimer()->Running(), row.BotTimer);
}

// The first row meets all conditions: a running game, a bot script and a work mode other than
// bwmNone. Each of the others takes one of them away, and that alone must keep the timer stopped.
INSTANTIATE_TEST_SUITE_P(Rows,
                         GameLifeRestart,
                         testing::Values(TRestartRow{"BotScript", "nim21", true, false, true},
                                         TRestartRow{"WorkModeNone", "nim21", true, true, false},
                                         TRestartRow{"NoBotScript", "plain", true, false, false},
                                         TRestartRow{"NoGame", "nim21", false, false, false}),
                         test_rows::TNameFrom<&TRestartRow::Name>());

} // namespace
} // namespace game_life_test
