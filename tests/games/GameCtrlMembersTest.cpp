// The game room control's members and manager: a returning player, daily games running out
// before the start, the choice of the next manager, the bot work mode, the daily-games and
// rating handler shared by every game control, and the control's script surface.
#include "core/Exception.h"
#include "games/GameScripts.h"
#include "scripter/ScriptFunc.h"
#include "tests/TestRowName.h"
#include "tests/games/GameScreenDouble.h"
#include "tests/rooms/RoomFixture.h"

#include <gtest/gtest.h>

namespace game_ctrl_test {
namespace {

// setRole writes these values and role reads them back. For the choice of a manager kViewer and
// kPlayer count alike, while kViewerOnly is passed over.
constexpr qint32 kViewerOnly = 0;
constexpr qint32 kViewer = 1;
constexpr qint32 kPlayer = 2;
// A member without a public section.
constexpr qint32 kNoSection = -1;

class GameCtrlFixture : public room_test::TRoomFixture {
protected:
  void SetUp() override
  {
    TRoomFixture::SetUp();
    // Runs after the base set-up and before a test makes its first room.
    RegisterGameScripts(GetScriptGlobal());
  }
};

// A member of a table row: its id, its role (kNoSection: none) and whether it has daily games.
struct TMemberRow {
  quint32 Id;
  qint32 Role;
  bool Games = true;
};

// Brings one table row into the room. A member with kNoSection is connected by hand through
// userConnect, because room.member is followed by setRole, which has nothing to write to without a
// public section. The returned pointer is not owned by the caller.
TUser* addMember(TGameCtrlRoom& aRoom, const TMemberRow& aRow)
{
  TUser* u = nullptr;
  if (aRow.Role == kNoSection) {
    auto made = std::make_unique<TUser>(false);
    // The id and afford have to come before userConnect, since the move below gives the user away
    // and leaves made empty.
    made->SetID(aRow.Id);
    TGameCtrlRoom::afford(*made);
    u = aRoom.control->userConnect(QString::number(aRow.Id), std::move(made), QString(), QString(), false);
  } else {
    u = aRoom.member(aRow.Id);
    aRoom.setRole(aRow.Id, aRow.Role);
  }
  // Taken away last, so the row's role is already written when the counter drops to zero.
  if (!aRow.Games)
    u->Resources().Set(TResources::TCounter::DailyGames, 0);
  return u;
}

// --- A returning player ---

TEST_F(GameCtrlFixture, PlayerWhoRejoinsDuringAGameTakesHisSeatAndIsACandidate)
{
  TGameCtrlRoom room;
  TUser* other = room.member(3);
  room.seat({kMyId, 3});
  room.set(u"i__.started"_s, TVariant(true));
  // The seat stays his, but the role is lowered by hand, so the kPlayer expected below can come
  // only from userDone.
  room.setRole(3, kViewer);
  // Joining may already have left entries; clearing the trace makes the check below speak for
  // userDone alone.
  room.host.Trace.clear();

  room.control->userDone(other);

  EXPECT_EQ(room.role(3), kPlayer);
  EXPECT_TRUE(room.host.Trace.contains(u"addCandidate 3"_s)) << room.host.Trace.join(u'\n').toStdString();
}

TEST_F(GameCtrlFixture, ViewerWhoJoinsDuringAGameStaysViewerAndIsACandidate)
{
  TGameCtrlRoom room;
  TUser* other = room.member(4);
  // Member 4 is on neither seat, which is the one difference that matters from the returning
  // player above: without a seat in the running game the role is not raised.
  room.seat({kMyId, 3});
  room.set(u"i__.started"_s, TVariant(true));
  room.setRole(4, kViewer);
  room.host.Trace.clear();

  room.control->userDone(other);

  EXPECT_EQ(room.role(4), kViewer);
  // The whole trace is compared, so any further call to the screen would fail the test too.
  EXPECT_EQ(room.host.Trace, QStringList{u"addCandidate 4"_s});
}

TEST_F(GameCtrlFixture, LeavingMemberOfAnInitialisedScreenWithChatPanelIsNoLongerACandidate)
{
  TGameCtrlRoom room;
  TUser* other = room.member(3);
  room.host.Trace.clear();
  ASSERT_TRUE(room.control->deinitUserParams(other));
  EXPECT_TRUE(room.host.Trace.contains(u"removeCandidate 3"_s));

  TUser* another = room.member(4);
  // The same departure with the chat panel absent: the candidate list must not be touched.
  room.host.ChatPanel = false;
  room.host.Trace.clear();
  // The call has to succeed here, otherwise the missing trace entry below would prove nothing.
  ASSERT_TRUE(room.control->deinitUserParams(another));
  EXPECT_FALSE(room.host.Trace.contains(u"removeCandidate 4"_s));
}

// --- Daily games running out before the start ---

struct TRunOutRow {
  const char* Name;
  qint32 Role;  // the role of user 3 when his daily games run out
  bool Manager; // user 3 manages the room
  bool Started; // a game runs
  // Added after user 3 in this order, which is the order in which a successor is sought.
  QList<TMemberRow> Others;
  qint32 ExpectedRole;
  // Ignored when Manager is false; the test then expects kMyId to have stayed manager. 0 means
  // that nobody manages the room.
  quint32 ExpectedManager; // when user 3 managed the room
};

class DailyGamesRunOut : public GameCtrlFixture, public testing::WithParamInterface<TRunOutRow> {};

// Nothing calls the decision directly: userDone ties the control to the user's daily-games
// counter, and setting that counter to 0 makes the control reconsider his role and, if he manages
// the room, his successor.
TEST_P(DailyGamesRunOut, Decides)
{
  const TRunOutRow& row = GetParam();
  // An online room: there a user without daily games may not play.
  TGameCtrlRoom room({.Mode = TControlRequestMode::crmInternet});
  TUser* user = room.member(3);
  room.setRole(3, row.Role);
  for (const TMemberRow& other : row.Others)
    addMember(room, other);
  if (row.Manager)
    room.config->SetManager(3);
  // Seated as well as started, so that user 3 really takes part in the running game; his role must
  // then survive the loss of his games.
  if (row.Started) {
    room.seat({3, kMyId});
    room.set(u"i__.started"_s, TVariant(true));
  }
  // Must come before the counter is changed, as the control hears of a change only once its
  // handler is bound.
  room.control->userDone(user);

  user->Resources().Set(TResources::TCounter::DailyGames, 0);

  EXPECT_EQ(room.role(3), row.ExpectedRole);
  EXPECT_EQ(room.config->Manager(), row.Manager ? row.ExpectedManager : kMyId);
  // Whatever the row decides, the handler has to leave the configuration as it found it, with the
  // apply mode back at 0 and no lock held; a leftover of either would affect later changes.
  EXPECT_EQ(room.config->ApplyMode(), 0);
  EXPECT_FALSE(room.config->Locked());
}

// In the hand-over row the search passes 4 (viewer only) and 5 (no daily games) and stops at 6.
// Member 7 is a player but gets no preference over the viewer before him. Without an eligible
// member the manager becomes 0, and user 3 is lowered to viewer only all the same.
const TRunOutRow kRunOutRows[] = {
    {"ViewerBecomesViewerOnly", kViewer, false, false, {}, kViewerOnly, 0},
    {"PlayerBecomesViewerOnly", kPlayer, false, false, {}, kViewerOnly, 0},
    {"ViewerOnlyStays", kViewerOnly, false, false, {}, kViewerOnly, 0},
    {"RunningGameChangesNothing", kPlayer, false, true, {}, kPlayer, 0},
    {"ManagerHandsOverToTheNextEligible",
     kPlayer,
     true,
     false,
     {{4, kViewerOnly}, {5, kViewer, false}, {6, kViewer}, {7, kPlayer}},
     kViewerOnly,
     6},
    {"ManagerWithoutEligibleSuccessorLeavesNobody",
     kViewer,
     true,
     false,
     {{4, kViewerOnly}, {5, kPlayer, false}},
     kViewerOnly,
     0},
};
INSTANTIATE_TEST_SUITE_P(Members,
                         DailyGamesRunOut,
                         testing::ValuesIn(kRunOutRows),
                         test_rows::TNameFrom<&TRunOutRow::Name>());

// --- The next manager ---

struct TNextManagerRow {
  const char* Name;
  QList<TMemberRow> Members;
  quint32 From; // the leaving manager; not a member when no row has his id
  quint32 Expected;
};

class NextManager : public GameCtrlFixture, public testing::WithParamInterface<TNextManagerRow> {};

// The leaving manager is passed as a user object, so a row whose From is not in the room needs an
// object outside the member list.
TEST_P(NextManager, Chooses)
{
  const TNextManagerRow& row = GetParam();
  TGameCtrlRoom room({.Mode = TControlRequestMode::crmInternet});
  for (const TMemberRow& member : row.Members)
    addMember(room, member);
  TUser stranger(false);
  stranger.SetID(row.From);
  // Null when no member has the id, as with 9 or in the empty room; the stranger with the same id
  // is then passed instead.
  TUser* from = room.control->findUserByID(row.From);

  EXPECT_EQ(room.control->nextManager(from ? from : &stranger), row.Expected);
}

// The search starts behind the leaving user and wraps once. With members 3, 4, 5 it gives 5 after
// 4, and 3 after 5. It does not return the leaving user himself, so 3 with only a viewer-only
// companion gives 0. An id that is not listed, such as 9, starts the search at the first member.
const TNextManagerRow kNextManagerRows[] = {
    {"OnlyEligibleUserGivesNobody", {{3, kPlayer}, {4, kViewerOnly}}, 3, 0},
    {"NextAfterTheUser", {{3, kPlayer}, {4, kViewer}, {5, kPlayer}}, 4, 5},
    {"RoundTheEndOfTheList", {{3, kPlayer}, {4, kViewer}, {5, kPlayer}}, 5, 3},
    {"UserNotListedStartsAtTheFirst", {{3, kViewer}, {4, kPlayer}}, 9, 3},
    {"WithoutPublicSectionPassedOver", {{3, kPlayer}, {4, kNoSection}, {5, kViewer}}, 3, 5},
    {"ViewerOnlyPassedOver", {{3, kPlayer}, {4, kViewerOnly}, {5, kViewer}}, 3, 5},
    {"WithoutGamesPassedOver", {{3, kPlayer}, {4, kPlayer, false}, {5, kViewer}}, 3, 5},
    {"AllWithoutPlayerGiveNobody", {{3, kNoSection}, {4, kNoSection}}, 3, 0},
    {"EmptyRoomGivesNobody", {}, 3, 0},
};
INSTANTIATE_TEST_SUITE_P(Members,
                         NextManager,
                         testing::ValuesIn(kNextManagerRows),
                         test_rows::TNameFrom<&TNextManagerRow::Name>());

TEST_F(GameCtrlFixture, ManagerWhoOnlyWatchesPassesTheRoleToTheNextManager)
{
  TGameCtrlRoom room({.Mode = TControlRequestMode::crmInternet});
  TUser* manager = addMember(room, {3, kPlayer});
  addMember(room, {4, kViewer});
  room.config->SetManager(3);
  // Lowered after he became manager, so passManager meets a manager who may no longer keep the
  // role; member 4 is the one eligible successor.
  room.setRole(3, kViewerOnly);

  room.control->passManager(manager);

  EXPECT_EQ(room.config->Manager(), 4u);
}

// --- Bot work mode ---

TConfigParam* customParam(TGameCtrlRoom& aRoom, const QString& aName)
{
  return aRoom.param(u"c__."_s + aName);
}

TEST_F(GameCtrlFixture, WhenActivatedHalfSynchronisesActivePlayerAndStatusOnce)
{
  TGameCtrlRoom room({.Mode = TControlRequestMode::crmInternet});
  TConfigParam* active = customParam(room, u"activeplayer"_s);
  TConfigParam* status = customParam(room, u"status"_s);
  // Guards the checks below: they show a change only if the parameter starts synchronised both
  // ways.
  ASSERT_EQ(active->paramSynchModes(), kBothWays);

  room.control->SetbotWorkMode(TBotWorkMode::bwmWhenActivated);
  EXPECT_EQ(active->paramSynchModes(), hsUnserialize);
  EXPECT_EQ(status->paramSynchModes(), hsUnserialize);
  // A member's change of them is no longer sent.
  active->SetValue(TVariant(qint32(1)));
  EXPECT_FALSE(room.config->get(u"c__"_s)->SerializeErlang(true, false, false).contains(u"activeplayer"_s));

  // Writing the mode again changes nothing.
  active->setParamSynchModes(kBothWays);
  // If the setter acted on a repeated value, it would put hsUnserialize over the kBothWays just
  // set by hand. Only a real change of mode touches the parameters.
  room.control->SetbotWorkMode(TBotWorkMode::bwmWhenActivated);
  EXPECT_EQ(active->paramSynchModes(), kBothWays);
}

TEST_F(GameCtrlFixture, QuirkHalfSynchKeptAfterWhenActivated)
{
  TGameCtrlRoom room({.Mode = TControlRequestMode::crmInternet});
  room.control->SetbotWorkMode(TBotWorkMode::bwmWhenActivated);
  // Leaving bwmWhenActivated changes the mode but does not give the parameters kBothWays back, so
  // code that switches modes cannot count on the earlier synchronisation returning.
  room.control->SetbotWorkMode(TBotWorkMode::bwmPeriodicallyAll);
  EXPECT_EQ(room.control->botWorkMode(), TBotWorkMode::bwmPeriodicallyAll);
  EXPECT_EQ(customParam(room, u"activeplayer"_s)->paramSynchModes(), hsUnserialize);
  EXPECT_EQ(customParam(room, u"status"_s)->paramSynchModes(), hsUnserialize);
}

TEST_F(GameCtrlFixture, OtherModesLeaveTheSynchronisationAlone)
{
  TGameCtrlRoom room({.Mode = TControlRequestMode::crmInternet});
  room.control->SetbotWorkMode(TBotWorkMode::bwmPeriodicallyOne);
  EXPECT_EQ(customParam(room, u"activeplayer"_s)->paramSynchModes(), kBothWays);
}

// --- The daily-games and rating handler ---

class ResourcesHandler : public GameCtrlFixture {
protected:
  // A script routine of the first room's engine.
  TScriptFunc* routine(TGameCtrlRoom& aRoom)
  {
    // The script has to be set first, because the routine is looked up by name in the engine that
    // holds it. The result belongs to that engine, so it must not be used after the room is gone.
    aRoom.host.setScript(u"procedure Other(Sender: TObject); begin end; begin end"_s);
    return aRoom.host.Engine()->Engine().FindProc(u"Other"_s);
  }
};

// Who may replace a bound handler, over this test and the next two: one game control may take over
// from another, a script routine may not replace a control's handler, and a control may not
// replace a script routine.
TEST_F(ResourcesHandler, SecondGameControlTakesTheHandlerOver)
{
  TGameCtrlRoom first({.Mode = TControlRequestMode::crmInternet});
  // Declared after the first room and so destroyed before it, while the host through which the
  // shared user is reached still exists.
  TGameCtrlRoom second({.Mode = TControlRequestMode::crmInternet});
  TUser& me = *first.host.Me;
  first.config->registerUserPublicParams(&me);
  second.config->registerUserPublicParams(&me);
  first.control->userDone(&me);
  ASSERT_NO_THROW(second.control->userDone(&me));
  // Each configuration has given Me its own section; the last binding is the second room's.
  second.setRole(kMyId, kPlayer);

  // One change of the shared counter; the second room's role must follow it, as its control is now
  // the receiver.
  me.Resources().Set(TResources::TCounter::DailyGames, 0);

  EXPECT_EQ(second.role(kMyId), kViewerOnly);
  EXPECT_EQ(me.Resources().onDailyGamesChanged.NativeReceiver(), second.control.get());
  EXPECT_EQ(me.onRatingChanged.NativeReceiver(), second.control.get());
}

TEST_F(ResourcesHandler, HandlerOfOtherCodeIsRefused)
{
  TGameCtrlRoom room({.Mode = TControlRequestMode::crmInternet});
  TUser& me = *room.host.Me;
  room.control->userDone(&me);
  TScriptFunc* other = routine(room);

  try {
    me.Resources().WriteEvent(TResources::TCounter::DailyGames, other);
    // Reached only if the write was accepted; the refusal leaves the try block by exception.
    FAIL() << "a routine replaced the game control's handler";
  } catch (const Exception& error) {
    EXPECT_EQ(error.message(), u"No rights to change TResources.OnDailyGamesChanged property!"_s);
  }
  // The rating event has its own writer and its own message, so its protection is checked
  // separately.
  try {
    me.WriteOnRatingChanged(other);
    FAIL() << "a routine replaced the game control's handler";
  } catch (const Exception& error) {
    EXPECT_EQ(error.message(), u"No rights to change TUser.onRatingChanged property!"_s);
  }
}

TEST_F(ResourcesHandler, GameControlOverAScriptRoutineIsRefused)
{
  TGameCtrlRoom room({.Mode = TControlRequestMode::crmInternet});
  TUser& me = *room.host.Me;
  // userDone has not yet run for this user, so the event is free and takes the routine; an
  // exception here would fail the test.
  me.Resources().WriteEvent(TResources::TCounter::DailyGames, routine(room));

  try {
    room.control->userDone(&me);
    FAIL() << "the game control replaced a script routine";
  } catch (const Exception& error) {
    EXPECT_EQ(error.message(), u"No rights to change TResources.OnDailyGamesChanged property!"_s);
  }
}

TEST_F(ResourcesHandler, HandlerGoesWithItsControl)
{
  // Held by pointer so that the room and its control can be destroyed in the middle of the test.
  auto room = std::make_unique<TGameCtrlRoom>(TGameCtrlSetup{.Mode = TControlRequestMode::crmInternet});
  // The screen's own user outlives the control: he is the test's here.
  TUser me(true);
  me.SetID(kMyId);
  room->control->userDone(&me);
  ASSERT_TRUE(me.Resources().onDailyGamesChanged.Assigned());

  room.reset();

  EXPECT_FALSE(me.Resources().onDailyGamesChanged.Assigned());
  EXPECT_FALSE(me.onRatingChanged.Assigned());
  // With a binding left behind, this change would call into the destroyed control; it has to pass
  // without a receiver.
  me.Resources().Set(TResources::TCounter::DailyGames, 0);
}

// --- The script surface ---

TEST_F(GameCtrlFixture, ScriptsSeeTheBotWorkModeAndTheResultWriters)
{
  TGameCtrlRoom room({.Mode = TControlRequestMode::crmInternet});
  room.seat({kMyId, 3});
  // The property is reached under differing letter case, as script names ignore case. The write to
  // winningPlayers is made outside apply mode 2 and is refused; the script catches the exception
  // and keeps its message, so Run still ends normally.
  TScriptEngine engine(uR"(
var before, after, named: integer;
    refused: string;
begin
  before := control.botWorkMode;
  control.botWorkMode := bwmPeriodicallyAll;
  after := control.BotWorkMode;
  control.botworkmode := bwmWhenActivated;
  named := control.botworkmode;
  try
    control.winningPlayers := room.PlayerByRealIndex(1);
  except
    on E: Exception do refused := E.Message;
  end;
end
)"_s);
  // Both objects are published before Run, since the script refers to them by these names. The
  // engine gets plain pointers and is declared after the room, so it goes first.
  engine.Publish(u"control"_s, room.control.get(), u"TGameRoomCtrl"_s);
  engine.Publish(u"room"_s, room.config.get(), u"TGameRoomConfig"_s);
  engine.Run();

  // The modes arrive in the script as their integer values: 0 at the start, 3 for
  // bwmPeriodicallyAll, 4 for bwmWhenActivated.
  EXPECT_EQ(varToInteger(engine.Get(u"before"_s)), 0);
  EXPECT_EQ(varToInteger(engine.Get(u"after"_s)), 3);
  EXPECT_EQ(varToInteger(engine.Get(u"named"_s)), 4);
  EXPECT_EQ(room.control->botWorkMode(), TBotWorkMode::bwmWhenActivated);
  EXPECT_EQ(varToString(engine.Get(u"refused"_s)), u"not_enough_rights"_s);
  EXPECT_TRUE(room.control->WinningPlayers().isEmpty());
}

TEST_F(GameCtrlFixture, ResultWritersAppendEachPlayerOnceInApplyModeTwo)
{
  TGameCtrlRoom room({.Mode = TControlRequestMode::crmInternet});
  room.seat({kMyId, 3, 0});
  // A writer takes one player or an array and appends to the list instead of replacing it. The
  // lists hold the real index plus one: index 2 gives 3, then the array adds 1 for index 0 and
  // skips index 2 as already listed, so the losers are 3, 1 in order of writing.
  TScriptEngine engine(uR"(
begin
  control.losingPlayers := room.PlayerByRealIndex(2);
  control.losingPlayers := [room.PlayerByRealIndex(0), room.PlayerByRealIndex(2)];
  control.eliminatedPlayers := room.PlayerByRealIndex(1);
end
)"_s);
  engine.Publish(u"control"_s, room.control.get(), u"TGameRoomCtrl"_s);
  engine.Publish(u"room"_s, room.config.get(), u"TGameRoomConfig"_s);
  // The result writers are refused outside this mode, as the test above shows; it is put back to 0
  // once the script has run.
  room.config->setApplyMode(2);
  engine.Run();
  room.config->setApplyMode(0);

  EXPECT_EQ(room.control->LosingPlayers(), (QList<quint32>{3, 1}));
  EXPECT_EQ(room.control->EliminatedPlayers(), QList<quint32>{2});
  room.control->clearResults();
  EXPECT_TRUE(room.control->LosingPlayers().isEmpty());
}

TEST_F(GameCtrlFixture, ControlMadeWithoutConfigurationOwnsAGameRoomConfig)
{
  TGameScreenDouble host;
  // With no configuration passed in, the control makes its own, which must also point back to it.
  // The room name is the control's name without the "rgam_" prefix.
  TGameRoomCtrl control(&host, TControlRequestMode::crmOffline, u"rgam_chess"_s, 5, nullptr);
  auto* room = dynamic_cast<TGameRoomConfig*>(control.Room());
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->GameControl(), &control);
  EXPECT_EQ(control.RoomName(), u"chess"_s);
  EXPECT_EQ(control.Name(), u"rgam_chess"_s);
  EXPECT_EQ(control.botWorkMode(), TBotWorkMode::bwmNone);
  EXPECT_EQ(control.RotationPosition(), -1);
  EXPECT_FALSE(control.LogEnabled());
  EXPECT_FALSE(control.LogOpen());
}

TEST_F(GameCtrlFixture, PackageScriptsCompileOnTheScreensEngine)
{
  TGameCtrlRoom room({.PrivateData = true});
  // Loaded before the members are seated, so that the seats' public and private sections can
  // receive the package's parameters looked up below.
  room.loadPackage(u"secret"_s);
  room.member(3);
  room.seat({kMyId, 3});

  EXPECT_NO_THROW(room.param(u"p__0.score"_s));
  EXPECT_NO_THROW(room.param(u"t__1.secret"_s));
  EXPECT_EQ(room.control->turnTimeout(), 60);
  // True for the local user's seat 0 and false for member 3's seat 1.
  EXPECT_EQ(room.host.getTimeoutBool(room.config->PlayerByRealIndex(0)), true);
  EXPECT_EQ(room.host.getTimeoutBool(room.config->PlayerByRealIndex(1)), false);
}

} // namespace
} // namespace game_ctrl_test
