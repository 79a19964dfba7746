// The game room control's synchronisation steps on the virtual clock: the turn clock and the
// hurries earned by quick steps, what a counted step does, a player who leaves a running game,
// the private data each member receives, and downtime.
#include "core/Exception.h"
#include "tests/games/GameCtrlStepsFixture.h"

namespace game_ctrl_test {
namespace {

// --- The turn clock ---

TEST_F(GameStepsFixture, QuickStepsEarnHurriesOnTheTurnClock)
{
  // A row plays Steps equal steps, Seconds apart, in a fresh room whose script answers Timeout.
  // The counter gathers quick steps towards the next hurry: ten steps of 10 s against a 60 s
  // time-out turn 3 hurries and counter 0 into 4 hurries and counter 0.
  struct TRow {
    const char* Name;
    qint64 Timeout;
    qint64 Seconds; // between two steps
    qint32 Steps;
    qint32 HurriesBefore;
    qint32 HurriesAfter;
    qint32 CounterAfter;
  };
  // The limit is half the time-out, inclusive: of 60 s, a step after 30 s counts and one after 31
  // s does not. A time-out of 0 switches the bonus off, and at five hurries even the counter
  // stands still.
  const TRow rows[] = {
      {"quick_step_counts", 60, 10, 1, 3, 3, 1},
      {"half_the_time_out_still_counts", 60, 30, 1, 3, 3, 1},
      {"tenth_quick_step_gives_a_hurry", 60, 10, 10, 3, 4, 0},
      {"slow_step_31s_gives_nothing", 60, 31, 1, 3, 3, 0},
      {"no_time_out_gives_nothing", 0, 10, 3, 3, 3, 0},
      {"five_hurries_earn_nothing", 60, 10, 3, 5, 5, 0},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TGameCtrlRoom room;
    loadClock(room, row.Timeout);
    startGame(room, {kMyId, 3});
    player(room, 0).setHurry(row.HurriesBefore, 0);
    // The player to move is timed: the bonus is judged before his step moves the turn.
    room.set(u"c__.activeplayer"_s, TVariant(1));
    // The same member makes each step, so seat 0 stays the active one throughout. A counted step
    // also sets the clock to now, so each gap is measured alone; summed, the ten gaps of 10 s
    // would soon pass the 30 s limit.
    for (qint32 step = 0; step < row.Steps; ++step) {
      advanceSeconds(row.Seconds);
      room.control->userSynchDone(QString::number(kMyId));
    }
    EXPECT_EQ(player(room, 0).hurriesLeft(), row.HurriesAfter);
    EXPECT_EQ(player(room, 0).hurryCounter(), row.CounterAfter);
    // The other player is not the active one: never timed.
    EXPECT_EQ(player(room, 1).hurryCounter(), 0);
  }
}

TEST_F(GameStepsFixture, TheGamesTimedPlayersFunctionPicksWhoEarns)
{
  TGameCtrlRoom room;
  // The script's own function replaces the active-player rule: seat 1 earns here although the
  // member on seat 0 makes the step. The seat given as 0 holds a bot.
  loadClock(room, 60, u"player.realIndex = 1"_s);
  startGame(room, {kMyId, 3, 0});
  for (qint32 i = 0; i < 3; ++i)
    player(room, i).setHurry(2, 0);
  advanceSeconds(5);
  room.control->userSynchDone(QString::number(kMyId));
  EXPECT_EQ(player(room, 0).hurryCounter(), 0); // the active player, but not timed
  EXPECT_EQ(player(room, 1).hurryCounter(), 1);
  EXPECT_EQ(player(room, 2).hurryCounter(), 0); // a bot
}

TEST_F(GameStepsFixture, TimeoutCountsWholeSecondsSinceTheLastUpdate)
{
  TGameCtrlRoom room;
  loadClock(room, 60);
  startGame(room, {kMyId, 3});
  room.control->updateLastSynch(true, false);
  EXPECT_EQ(custom(room, u"timeout"_s), 0);
  // The half second is cut off, not rounded: 2500 ms must give 2, where rounding up would give 3.
  loop().advance(2500);
  room.control->updateLastSynch(false, true);
  EXPECT_EQ(custom(room, u"timeout"_s), 2);
  EXPECT_FALSE(room.control->checkDowntime());
}

TEST_F(GameStepsFixture, DowntimeAfterAnHourWithoutAStep)
{
  TGameCtrlRoom room;
  startGame(room, {kMyId, 3});
  // Idle time runs from the clock that startGame set to now. The hour is inclusive: 3599 s is not
  // yet downtime, 3600 s is.
  advanceSeconds(3599);
  EXPECT_FALSE(room.control->checkDowntime());
  advanceSeconds(1);
  EXPECT_TRUE(room.control->checkDowntime());
}

// --- Steps ---

TEST_F(GameStepsFixture, UserSynchronizedSetsTheActivePlayer)
{
  // Active is the expected c__.activeplayer, which is the seat index plus one: member 3 on seat 1
  // gives 2, and a viewer, who has no seat, gives 0.
  struct TRow {
    const char* Name;
    QString Member;
    TBotWorkMode Mode;
    qint64 Active;
  };
  const TRow rows[] = {
      {"a_players_step", u"3"_s, TBotWorkMode::bwmNone, 2},
      {"a_viewers_step", u"4"_s, TBotWorkMode::bwmNone, 0},
      {"no_member_keeps_it", QString(), TBotWorkMode::bwmNone, 1},
      {"when_activated_keeps_it", u"3"_s, TBotWorkMode::bwmWhenActivated, 1},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TGameCtrlRoom room;
    startGame(room, {kMyId, 3});
    room.member(4);
    room.setRole(4, kViewerRole);
    room.control->SetbotWorkMode(row.Mode);
    // The starting values differ from what a step writes, so each change shows: 1 is neither the
    // player's 2 nor the viewer's 0, and the give-up and the draw offer are set so that their
    // clearing can be seen.
    room.set(u"c__.activeplayer"_s, TVariant(1));
    room.set(u"c__.giveup"_s, TVariant(2));
    room.set(u"p__1.draw"_s, TVariant(true));
    const qint64 counter = custom(room, u"id"_s);
    room.control->UserSynchronized(row.Member, false);
    EXPECT_EQ(custom(room, u"activeplayer"_s), row.Active);
    // The give-up is cleared and the step counter raised in every row, even with no member or with
    // the active player kept.
    EXPECT_EQ(custom(room, u"giveup"_s), 0);
    EXPECT_EQ(custom(room, u"id"_s), counter + 1);
    // Only the stepping player's own draw offer is withdrawn; p__1 belongs to member 3, so a
    // viewer's step or one without a member leaves it standing.
    EXPECT_EQ(varToBoolean(room.value(u"p__1.draw"_s)), row.Member != u"3");
  }
}

TEST_F(GameStepsFixture, AMembersFinishedStep)
{
  struct TRow {
    const char* Name;
    bool Started;
    QString Member;
    bool TurnScript;
    bool TurnAnswer;
    bool Counted;
    bool OnSynchronized;
  };
  const TRow rows[] = {
      {"before_the_start_nothing", false, u"3"_s, false, true, false, false},
      {"a_players_step", true, u"3"_s, false, true, true, true},
      {"a_viewers_step_runs_no_onSynchronized", true, u"4"_s, false, true, true, false},
      // TGameRoomCtrlQuirk::PlayerTurnWithoutPlayer: the turn script answers true for nil only.
      {"turn_script_asked_without_player", true, u"3"_s, true, true, true, true},
      {"turn_script_false_stops_onSynchronized", true, u"3"_s, true, false, true, false},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TGameCtrlRoom room;
    // The script tells from its answer which argument it got. "player = nil" is true only when no
    // player is passed, and "player <> nil" is then false, which must hold back onSynchronized
    // while the step itself still counts.
    room.host.setScript(u"function turn(player: TPlayer): boolean;\nbegin\n result := %1;\nend;\nbegin\nend\n"_s.arg(
        row.TurnAnswer ? u"player = nil"_s : u"player <> nil"_s));
    room.config->onPlayerTurn.Bind(room.host.Engine()->Engine().FindFunction(u"turn"_s));
    // The script is bound in every row; this switch decides whether the control asks it.
    room.host.Turn = row.TurnScript;
    if (row.Started) {
      startGame(room, {kMyId, 3});
    } else {
      room.member(3);
      room.seat({kMyId, 3});
    }
    room.member(4);
    room.setRole(4, kViewerRole);
    qint32 synchronized = 0;
    room.control->onSynchronized.Program = [&synchronized](TObject*) { ++synchronized; };
    const qint64 counter = custom(room, u"id"_s);
    // startGame leaves the clock at now, so without this gap the lastSynch check below would hold
    // even if the step never restarted the clock.
    advanceSeconds(7);
    // Drops what the setup traced, so that a statusExDataReset found below comes from the step.
    room.host.Trace.clear();
    room.control->userSynchDone(row.Member);
    EXPECT_EQ(custom(room, u"id"_s), counter + (row.Counted ? 1 : 0));
    EXPECT_EQ(room.host.Trace.contains(u"statusExDataReset"_s), row.Counted);
    EXPECT_EQ(synchronized, row.OnSynchronized ? 1 : 0);
    EXPECT_EQ(room.control->lastSynch().toSecsSinceEpoch() == room.control->NowUnix(), row.Counted);
    EXPECT_EQ(room.control->PendingNotifications().contains(u"synch="_s), row.Counted);
    // The lock and the apply mode must be back to rest on every path, including the step before
    // the start that does nothing.
    EXPECT_FALSE(room.config->Locked());
    EXPECT_EQ(room.config->ApplyMode(), 0);
  }
}

// --- Leaving ---

TEST_F(GameStepsFixture, APlayerWhoLeavesARunningGameGivesUp)
{
  struct TRow {
    const char* Name;
    bool OthersPresent;
    bool GaveUpAlready;
    TRoomMode Mode;
  };
  const TRow rows[] = {
      {"the_only_user_closes_the_room", false, false, TRoomMode::rmClosed},
      {"with_others_the_mode_stays", true, false, TRoomMode::rmPlaying},
      {"a_player_who_gave_up_changes_nothing", false, true, TRoomMode::rmPlaying},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TGameCtrlRoom room;
    // Three seats, so that one give-up does not end the game; the screen's own user (2) is no
    // member of the room unless others are present.
    room.seat({3, 5, 0});
    // startGame is not used here because it would make each seated user a member; user 5 has to
    // hold a seat without being present, so that member 3 can be the only user.
    room.member(3);
    if (row.OthersPresent)
      room.member(4);
    room.setRole(3, kPlayerRole);
    room.config->setApplyMode(2);
    room.config->Start();
    room.config->SetMode(TRoomMode::rmPlaying);
    room.config->setApplyMode(0);
    room.config->SetIsRealStart(true);
    room.set(u"p__1.draw"_s, TVariant(true));
    // 1 stands for seat 0, member 3's own seat, so his leaving finds the give-up already made: no
    // step is counted, the draw offer stays and the room is not closed, though nobody else is
    // present.
    if (row.GaveUpAlready)
      room.set(u"c__.giveup"_s, TVariant(1));
    const qint64 counter = custom(room, u"id"_s);
    const QString reply = room.control->requestProcessing(u"en"_s, u"out"_s, {TVariant(u"user"_s)}, u"3"_s);
    EXPECT_EQ(reply, u"ok"_s);
    EXPECT_EQ(room.config->GetMode(), row.Mode);
    if (row.GaveUpAlready) {
      EXPECT_EQ(custom(room, u"id"_s), counter);
      EXPECT_TRUE(varToBoolean(room.value(u"p__1.draw"_s)));
    } else {
      // Leaving counts as a step of the game, which also withdraws the draw offer on his seat.
      EXPECT_EQ(custom(room, u"id"_s), counter + 1);
      EXPECT_EQ(custom(room, u"giveup"_s), 1);
      EXPECT_FALSE(varToBoolean(room.value(u"p__1.draw"_s)));
    }
    EXPECT_FALSE(room.config->Locked());
  }
}

// --- Private data ---

TEST_F(GameStepsFixture, PrivateDataIsThePlayersOwnSectionOnceReallyStarted)
{
  TGameCtrlRoom room({.PrivateData = true});
  loadSecret(room);
  startGame(room, {kMyId, 3});
  TUser* other = room.control->findUserByID(3);
  // Undoes the real start made by startGame: until it is set again, even a seated player gets an
  // empty text.
  room.config->SetIsRealStart(false);
  room.set(u"t__1.secret"_s, TVariant(7));
  EXPECT_EQ(room.control->privateData(other, false), QString());
  room.config->SetIsRealStart(true);
  // Asking for the full section does not mark it as sent: the request for changes that follows
  // still returns the 7.
  EXPECT_EQ(room.control->privateData(other, false), u"{t__1,[{secret,7}]}"_s);
  // Changed parameters only when asked, each change sent once.
  EXPECT_EQ(room.control->privateData(other, true), u"{t__1,[{secret,7}]}"_s);
  EXPECT_EQ(room.control->privateData(other, true), QString());
  room.set(u"t__1.secret"_s, TVariant(8));
  EXPECT_EQ(room.control->privateData(other, true), u"{t__1,[{secret,8}]}"_s);
  EXPECT_EQ(room.control->privateData(other, true), QString());
  // A member who plays no part.
  EXPECT_EQ(room.control->privateData(room.member(4), false), QString());
}

} // namespace
} // namespace game_ctrl_test
