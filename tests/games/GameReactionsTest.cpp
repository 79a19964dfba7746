// The game room configuration's reactions to game parameter changes on nim21 served in-process:
// start and game over, giving up on the serving instance, on a client and with the package's
// own give-up fragment, the suspension report, the turn time-out, team dealing, role and chat
// changes, and the waiting sound of a managed room.
#include "tests/games/GameReactionsFixture.h"

#include "config/ConfigSection.h"
#include "games/GameRoomCtrl.h"
#include "games/Player.h"
#include "net/User.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <memory>

namespace game_reactions_test {
namespace {

// The tests start from serving(), which returns a room with a running game and empty records, so
// what is recorded afterwards comes from the test's own changes. Queued work shows up only after
// drain(), which several tests use to tell immediate reactions from queued ones.
class GameReactions : public GameReactionsFixture {};

// --- Start and game over ---

// A stop that reaches the configuration a second time without a start between them (the start
// came while the change events were off, as a replayed state brings it) runs onOver no more.
TEST_F(GameReactions, AStopRunsOnOverOnceAndEveryChangeQueuesThePresence)
{
  wire();
  TReactionRoom* room = serving({0});
  TGameRoomConfig& game = *room->GameRoom();
  qint32 overs = 0;
  room->GameCtrl()->onOver.Clear();
  // The counter also checks the surroundings of the call: the game controller is the sender, and
  // the handler runs in apply mode 2, which is back to 0 once the change is done.
  room->GameCtrl()->onOver.Program = [&](TObject* aSender) {
    ++overs;
    EXPECT_EQ(aSender, room->GameCtrl());
    EXPECT_EQ(game.ApplyMode(), 2);
  };
  const qsizetype before = wire().Thread->trace.count(u"ComputePresence"_s);
  set(*room, u"i__.started"_s, TVariant(false));
  EXPECT_EQ(overs, 1);
  EXPECT_EQ(game.ApplyMode(), 0);
  // With events off the value becomes true but no reaction runs, so the configuration still
  // regards the game as over when the next stop arrives.
  game.setEventsEnabled(false);
  set(*room, u"i__.started"_s, TVariant(true));
  game.setEventsEnabled(true);
  set(*room, u"i__.started"_s, TVariant(false));
  EXPECT_EQ(overs, 1);
  EXPECT_TRUE(game.isOver());
  // Two stops have been applied, yet the title was updated once: the repeated stop skips this
  // reaction along with onOver.
  EXPECT_EQ(room->Hooks, QStringList{u"titleUpdate"_s});
  set(*room, u"i__.started"_s, TVariant(true));
  // Presence is queued, not computed inside the change, so the count has not moved before the
  // drain.
  EXPECT_EQ(wire().Thread->trace.count(u"ComputePresence"_s), before);
  drain();
  // Four changes of "started" were made, one of them with the events off, which leaves three
  // requests.
  EXPECT_EQ(wire().Thread->trace.count(u"ComputePresence"_s), before + 3);
}

TEST_F(GameReactions, AResultDeclaredDuringTheGameLeavesOnOverOut)
{
  TReactionRoom* room = serving({0});
  qint32 overs = 0;
  room->GameCtrl()->onOver.Clear();
  room->GameCtrl()->onOver.Program = [&](TObject*) { ++overs; };
  // Player 2 is the bot on seat 1. With a result already declared, the stop has nothing left for
  // onOver to decide, but the game is still marked over and the title updated.
  room->GameCtrl()->addWinningPlayer(2);
  set(*room, u"i__.started"_s, TVariant(false));
  EXPECT_EQ(overs, 0);
  EXPECT_TRUE(room->GameRoom()->isOver());
  EXPECT_EQ(room->Hooks, QStringList{u"titleUpdate"_s});
}

TEST_F(GameReactions, AStartForgetsTheSuspendedPlayerAndPreparesTheViewFromTheQueue)
{
  TReactionRoom* room = serving({0});
  set(*room, u"i__.started"_s, TVariant(false));
  // Stands in for a suspension left from the finished game, which the next start must forget.
  room->GameRoom()->setLastSuspendedPlayer(&player(*room, 1));
  room->Hooks.clear();
  set(*room, u"i__.started"_s, TVariant(true));
  EXPECT_EQ(room->GameRoom()->lastSuspendedPlayer(), nullptr);
  EXPECT_FALSE(room->GameRoom()->isOver());
  // The start itself calls no hook; prepareGameView comes only when the queue runs, after the
  // change has been applied.
  EXPECT_EQ(room->Hooks, QStringList());
  drain();
  EXPECT_EQ(room->Hooks, QStringList{u"prepareGameView"_s});
}

// --- Giving up ---

TEST_F(GameReactions, AGiveUpOfNoPlayerOrZeroDoesNothing)
{
  TReactionRoom* room = serving({0});
  bool ran = false;
  room->GameRoom()->onPlayerGiveUp.Clear();
  room->GameRoom()->onPlayerGiveUp.Program = [&](TObject*) { ran = true; };
  set(*room, u"c__.giveup"_s, TVariant(quint32(9)));
  set(*room, u"c__.giveup"_s, TVariant(quint32(0)));
  // The game has players 1 and 2, so 9 names nobody and 0 stands for no player. Neither may reach
  // the handler, play the sound or stop the game.
  EXPECT_FALSE(ran);
  EXPECT_EQ(sounds(), QStringList());
  EXPECT_TRUE(room->GameRoom()->isStart());
  EXPECT_FALSE(player(*room, 0).isLoser());
}

TEST_F(GameReactions, AGiveUpOnTheServingInstanceMakesTheOnlyLoserAndEndsTheGame)
{
  TReactionRoom* room = serving({0});
  TGameRoomConfig& game = *room->GameRoom();
  TObject* gaveUp = nullptr;
  game.onPlayerGiveUp.Clear();
  // Setting this handler does not replace the default handling, which still makes the loser and
  // ends the game below. The handler runs in apply mode 2 with the room locked, so changes made in
  // it are collected until the unlock.
  game.onPlayerGiveUp.Program = [&](TObject* aSender) {
    gaveUp = aSender;
    EXPECT_EQ(game.ApplyMode(), 2);
    EXPECT_TRUE(game.Locked());
  };
  // Puts the other player in the losing list beforehand, so the list of just player 1 expected
  // below proves that a give-up replaces the list instead of adding to it.
  room->GameCtrl()->addLosingPlayer(2);
  set(*room, u"c__.giveup"_s, TVariant(quint32(1)));
  EXPECT_EQ(sounds(), QStringList{u"sound games/giveup.ogg"_s});
  // The parameter holds a number counted from one, so 1 means the player on seat 0, who is also
  // the event's sender.
  EXPECT_EQ(gaveUp, &player(*room, 0));
  EXPECT_EQ(room->GameCtrl()->LosingPlayers(), QList<quint32>{1});
  EXPECT_TRUE(player(*room, 0).isLoser());
  EXPECT_TRUE(player(*room, 0).isSuspend());
  EXPECT_FALSE(game.isStart());
  EXPECT_TRUE(game.isOver());
  EXPECT_EQ(game.ApplyMode(), 0);
  EXPECT_FALSE(game.Locked());
}

TEST_F(GameReactions, AGiveUpOnAClientOnlyPlaysAndRecords)
{
  TReactionRoom* room = serving({0});
  TReactionRoom* member = client(*room);
  ASSERT_NE(member, nullptr);
  screen_fakes::trace().clear();
  set(*member, u"c__.giveup"_s, TVariant(quint32(1)));
  EXPECT_EQ(sounds(), QStringList{u"sound games/giveup.ogg"_s});
  // The client notes who gave up, but the player's own flags and the running game stay untouched
  // until the serving side changes them.
  EXPECT_EQ(member->GameCtrl()->LosingPlayers(), QList<quint32>{1});
  EXPECT_FALSE(player(*member, 0).isLoser());
  EXPECT_FALSE(player(*member, 0).isSuspend());
  EXPECT_TRUE(member->GameRoom()->isStart());
  EXPECT_EQ(member->GameRoom()->ApplyMode(), 0);
  EXPECT_FALSE(member->GameRoom()->Locked());
}

// A give-up that another step's unlock applies (a wake that took the last hurry) leaves that
// step's apply mode to the change handlers after it, and the step ends as it would have.
TEST_F(GameReactions, AGiveUpInsideAnotherStepsUnlockLeavesThatStepsApplyMode)
{
  TReactionRoom* room = serving({0});
  TGameRoomConfig& game = *room->GameRoom();
  game.setApplyMode(2);
  game.SetLocked(true);
  // Written directly and not through set(), which applies its own mode. The room is locked, so the
  // give-up is handled only by the SetLocked(false) that follows, inside the outer step.
  game_room_test::paramAt(game, u"c__.giveup"_s)->SetValue(TVariant(quint32(1)));
  game.SetLocked(false);
  // Resetting to 0 instead of the mode found on entry would make the rest of the outer step run as
  // a local change.
  EXPECT_EQ(game.ApplyMode(), 2);
  game.setApplyMode(0);
  EXPECT_TRUE(player(*room, 0).isLoser());
  EXPECT_FALSE(game.isStart());
  EXPECT_FALSE(game.Locked());
}

TEST_F(GameReactions, AGiveUpHandlerThatRaisesLeavesTheRoomUnlockedInItsApplyMode)
{
  TReactionRoom* room = serving({0});
  TGameRoomConfig& game = *room->GameRoom();
  game.onPlayerGiveUp.Clear();
  game.onPlayerGiveUp.Program = [](TObject*) { throw Exception(u"broken give-up"_s); };
  // Mode 1 differs both from the idle 0 and from the 2 used while a give-up is handled, so finding
  // it again afterwards proves that the previous mode was restored.
  game.setApplyMode(1);
  // The exception must reach whoever set the value. The sound has been played by then, and the
  // lock and mode are restored on the way out, but the game is not ended.
  EXPECT_THROW(game_room_test::paramAt(game, u"c__.giveup"_s)->SetValue(TVariant(quint32(1))), Exception);
  EXPECT_EQ(sounds(), QStringList{u"sound games/giveup.ogg"_s});
  EXPECT_EQ(game.ApplyMode(), 1);
  EXPECT_FALSE(game.Locked());
  game.setApplyMode(0);
  EXPECT_TRUE(game.isStart());
}

// The package's give-up fragment (data/overlays/nim21_giveup: the player wins instead) runs
// alone.
TEST_F(GameReactions, AGiveUpFragmentReplacesTheDefaultHandling)
{
  // The overlay must be in the package directory before the room opens, since the fragment is read
  // with the package.
  screen_test::copyTree(QStringLiteral(VYND_TEST_DATA "/overlays/nim21_giveup"), Dirs.Dev + u"/rgam/nim21"_s);
  TReactionRoom* room = serving({0});
  // Without this check a fragment that failed to load would show up only as a confusing wrong
  // result below.
  ASSERT_TRUE(room->GiveUpExists());
  set(*room, u"c__.giveup"_s, TVariant(quint32(1)));
  EXPECT_EQ(sounds(), QStringList{u"sound games/giveup.ogg"_s});
  EXPECT_TRUE(player(*room, 0).isWinner());
  EXPECT_FALSE(player(*room, 0).isLoser());
  // An empty list shows that the default handling did not run before or after the fragment.
  EXPECT_EQ(room->GameCtrl()->LosingPlayers(), QList<quint32>());
}

// --- The suspension report, the turn time-out, teams, roles and chat ---

TEST_F(GameReactions, ASuspensionReportsThePlayerNowAtTheFirstSeatOutOfPlay)
{
  TReactionRoom* room = serving({kBob, kCarl});
  TGameRoomConfig& game = *room->GameRoom();
  QList<TObject*> reported;
  game.onPlayerSuspended.Clear();
  game.onPlayerSuspended.Program = [&](TObject* aSender) { reported << aSender; };
  // Taken by real index, which stays with the player, while Index() follows the current order and
  // changes with the suspension.
  TPlayer& bob = player(*room, 1);
  // As the serving side's step runs it: the events after every value of the step.
  game.setApplyMode(2);
  // The lock holds the events back until both the new order and the lower count are in place; a
  // report made between them could name the wrong player.
  game.SetLocked(true);
  bob.suspend();
  game.SetLocked(false);
  game.setApplyMode(0);
  // With three in play Bob has index 1. Suspending him leaves two in play and moves him behind the
  // other human to index 2, the first position past the count, where the report finds him.
  EXPECT_EQ(bob.Index(), 2);
  EXPECT_EQ(reported, QList<TObject*>{&bob});
  EXPECT_EQ(game.lastSuspendedPlayer(), &bob);
  // A count that goes up reports nothing.
  set(*room, u"c__.countplayers"_s, TVariant(3));
  EXPECT_EQ(reported.size(), 1);
}

TEST_F(GameReactions, TheTurnTimeoutRestartsWithItsValueAndAnnounced)
{
  TReactionRoom* room = serving({0});
  set(*room, u"c__.timeout"_s, TVariant(quint32(25)));
  EXPECT_EQ(room->Hooks, QStringList{u"restartTimeout 25 1"_s});
}

TEST_F(GameReactions, ThreeTeamsDealSevenPlayersInTurn)
{
  for (const bool individual : {false, true}) {
    SCOPED_TRACE(individual ? "individual team parameters" : "shared team parameters");
    TReactionRoom* room = serving({0});
    // Set before the counts, because the dealing they trigger also decides whether the team
    // parameters are visible.
    room->SetIndividualTeamParams(individual);
    set(*room, u"i__.countplayers"_s, TVariant(7));
    set(*room, u"i__.countteams"_s, TVariant(3));
    QList<qint32> teams;
    for (qint32 i = 0; i < 7; ++i) {
      teams << player(*room, i).Team();
      // The flag affects only visibility: team parameters show when they are shared and hide when
      // individual, while the dealing is the same in both passes.
      EXPECT_EQ(game_room_test::paramAt(*room->GameRoom(), u"p__%1.team"_s.arg(i))->Visible(), !individual);
    }
    // Seat i gets team i % 3 + 1, so seat 6 wraps round to team 1, which ends up with three
    // players against two in the others.
    EXPECT_EQ(teams, (QList<qint32>{1, 2, 3, 1, 2, 3, 1}));
    // Closes the first pass's room and runs its queued work before the second pass opens another.
    room->Close(true);
    drain();
  }
}

TEST_F(GameReactions, AUsersRoleAndChatReachTheScreen)
{
  TReactionRoom* room = serving({0});
  // A member who joined: his public section is registered.
  auto made = std::make_unique<TUser>(false);
  made->SetID(kBob);
  // Ownership moves into the controller here, so from now on only the returned pointer may be
  // used.
  TUser* bob = room->GameCtrl()->userConnect(QString::number(kBob), std::move(made), QString(), QString(), false);
  room->GameRoom()->registerUserPublicParams(bob);
  TConfigSection* section = bob->PublicSection();
  ASSERT_NE(section, nullptr);
  room->Hooks.clear();
  TGameRoomConfig& game = *room->GameRoom();
  game.setApplyMode(2);
  section->find(u"player"_s)->SetValue(TVariant(2));
  // Inverts the present value so that it is a real change whatever the default is.
  section->find(u"chat"_s)->SetValue(TVariant(!varToBoolean(section->find(u"chat"_s)->GetValue())));
  game.setApplyMode(0);
  EXPECT_EQ(room->Hooks, (QStringList{u"userPlayerChanged %1"_s.arg(kBob), u"userChatChanged %1"_s.arg(kBob)}));
}

// --- The waiting sound ---

struct TWaitingRow {
  const char* Name;
  // Looks at a client instance, which does not manage the room, instead of the serving one.
  bool Client;
  // The mode in force when the room is set waiting: 0 for a change made here, 2 for one applied
  // from the serving side.
  quint8 ApplyMode;
  QStringList Sounds;
};
void PrintTo(const TWaitingRow& row, std::ostream* out)
{
  *out << row.Name;
}

class WaitingSound : public GameReactionsFixture, public testing::WithParamInterface<TWaitingRow> {};

TEST_P(WaitingSound, OnlyTheManagerHearsHisRoomWaitWhenHeSetIt)
{
  const TWaitingRow& row = GetParam();
  TReactionRoom* room = serving({0});
  TReactionRoom* shown = row.Client ? client(*room) : room;
  ASSERT_NE(shown, nullptr);
  TGameRoomConfig& game = *shown->GameRoom();
  set(*shown, u"i__.mode"_s, TVariant(qint32(TRoomMode::rmPlaying)));
  // The mode was first moved to playing so that waiting is a real change; whatever that step
  // played is dropped here.
  screen_fakes::trace().clear();
  game.setApplyMode(row.ApplyMode);
  game.SetMode(TRoomMode::rmWaiting);
  game.setApplyMode(0);
  // Checked in every row, so a silent row means that the sound was held back and not that the
  // change was refused.
  EXPECT_EQ(game.GetMode(), TRoomMode::rmWaiting);
  EXPECT_EQ(sounds(), row.Sounds);
}

// The first two rows use the same managing instance and differ only in the apply mode, so managing
// the room is not enough for the sound: the manager must have made the change himself.
INSTANTIATE_TEST_SUITE_P(Rows,
                         WaitingSound,
                         testing::Values(TWaitingRow{"ManagerSetsIt", false, 0, {u"sound friend_wait.ogg"_s}},
                                         TWaitingRow{"AppliedFromTheServer", false, 2, {}},
                                         TWaitingRow{"AClientWhoDoesNotManage", true, 2, {}}),
                         test_rows::TNameFrom<&TWaitingRow::Name>());

} // namespace
} // namespace game_reactions_test
