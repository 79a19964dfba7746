// The "draw" and "wake" requests on the serving instance of nim21 (turn time-out 30 s) on the
// virtual clock: who may send them and in which order they are refused, the draw offer set
// and withdrawn, the sleepers a wake finds, the hurries it takes and the give-up with the
// last, and the clock both restart.
#include "tests/TestRowName.h"
#include "tests/games/GameCtrlRequestsFixture.h"
#include "tests/games/GameCtrlStepsFixture.h"

namespace game_ctrl_requests_test {
namespace {

constexpr qint64 kNimTimeout = 30;
// The member on the first seat (the signed-in user of the harness).
constexpr quint32 kMe = room_test::kMeId;

// A room on three seats: kMe, kOther and kThird; kViewer watches.
class DrawWake : public CtrlRequestsFixture {
protected:
  TGameRoomInterf* humans()
  {
    TGameRoomInterf* room = serving({kMe, kOther, kThird});
    member(*room, kViewer);
    setTrusted(*room, u"u__%1.player"_s.arg(kViewer), TVariant(kViewerRole));
    return room;
  }
  static QString key(quint32 aId) { return QString::number(aId); }
  static bool draw(TGameRoomInterf& aRoom, qint32 aSeat)
  {
    return varToBoolean(value(aRoom, u"p__%1.draw"_s.arg(aSeat)));
  }
  // The clock's last step is now.
  static bool clockRestarted(TGameRoomInterf& aRoom)
  {
    TGameRoomCtrl& control = *aRoom.GameCtrl();
    return control.lastSynch().toSecsSinceEpoch() == control.NowUnix() && number(aRoom, u"c__.timeout"_s) == 0;
  }
};

// --- Draw ---

// Each row breaks one condition, and every later one too: the earlier check answers.
struct TRefusalRow {
  const char* Name;
  QString Request;
  bool Over;
  QString From;
  QString Loss; // a player flag set on the sender's seat: "loss", "winn" or none
  bool Suspended;
  QString Reply;
};

class Refusals : public DrawWake, public testing::WithParamInterface<TRefusalRow> {};

TEST_P(Refusals, AnswerInTheirOrderAndChangeNothing)
{
  const TRefusalRow& row = GetParam();
  TGameRoomInterf* room = humans();
  if (!row.Loss.isEmpty())
    setTrusted(*room, u"p__1."_s + row.Loss, TVariant(true));
  if (row.Suspended) {
    const quint8 mode = room->GameRoom()->ApplyMode();
    room->GameRoom()->setApplyMode(2);
    player(*room, 1).suspend();
    room->GameRoom()->setApplyMode(mode);
  }
  if (row.Over)
    setTrusted(*room, u"i__.started"_s, TVariant(false));
  pause(TGameRoomCtrl::kAbsentWakeSeconds);
  const qint64 counter = number(*room, u"c__.id"_s);
  EXPECT_EQ(request(*room, row.Request, row.From), row.Reply);
  EXPECT_EQ(number(*room, u"c__.id"_s), counter);
  EXPECT_FALSE(draw(*room, 1));
}

const TRefusalRow kRefusalRows[] = {
    {"draw_over_before_all", u"draw"_s, true, u"99"_s, {}, false, u"err:game_not_start"_s},
    {"draw_unknown_before_role", u"draw"_s, false, u"99"_s, {}, false, u"err:user_not_found"_s},
    {"draw_viewer", u"draw"_s, false, QString::number(kViewer), {}, false, u"err:invalid_request"_s},
    {"draw_loser", u"draw"_s, false, QString::number(kOther), u"loss"_s, false, u"err:invalid_operation"_s},
    {"draw_winner", u"draw"_s, false, QString::number(kOther), u"winn"_s, false, u"err:invalid_operation"_s},
    {"wake_unknown_before_over", u"wake"_s, true, u"99"_s, {}, false, u"err:not_enough_rights"_s},
    {"wake_viewer", u"wake"_s, false, QString::number(kViewer), {}, false, u"err:not_enough_rights"_s},
    {"wake_loser", u"wake"_s, false, QString::number(kOther), u"loss"_s, false, u"err:not_enough_rights"_s},
    {"wake_winner", u"wake"_s, false, QString::number(kOther), u"winn"_s, false, u"err:not_enough_rights"_s},
    {"wake_suspended", u"wake"_s, false, QString::number(kOther), {}, true, u"err:not_enough_rights"_s},
    {"wake_over", u"wake"_s, true, QString::number(kOther), {}, false, u"err:game_not_start"_s},
};

INSTANTIATE_TEST_SUITE_P(Rows, Refusals, testing::ValuesIn(kRefusalRows), [](const auto& row) {
  return test_rows::rowName(std::string_view(row.param.Name));
});

TEST_F(DrawWake, ASecondDrawWithdrawsTheOfferAndBothRestartTheClock)
{
  TGameRoomInterf* room = humans();
  const qint64 counter = number(*room, u"c__.id"_s);
  for (const bool offered : {true, false}) {
    SCOPED_TRACE(offered);
    pause(10);
    EXPECT_EQ(request(*room, u"draw"_s, key(kOther)), u"ok\r"_s);
    EXPECT_EQ(draw(*room, 1), offered);
    EXPECT_TRUE(clockRestarted(*room));
    EXPECT_FALSE(room->GameRoom()->Locked());
    EXPECT_EQ(room->GameRoom()->ApplyMode(), 0);
  }
  EXPECT_EQ(number(*room, u"c__.id"_s), counter + 2);
  EXPECT_FALSE(draw(*room, 0));
}

// The third offer of three human players is everybody's: the draw reaction ends the game inside
// the step's unlock, and the step clears the pending script timers.
TEST_F(DrawWake, TheLastOfferEndsTheGameInADrawAndClearsTheScriptTimers)
{
  TGameRoomInterf* room = humans();
  THtScriptParser& engine = room->Scripter()->Engine();
  engine.setListTimeOutEvents(u"nim21WriteStatus/60000"_s);
  for (const quint32 id : {kMe, kOther}) {
    EXPECT_EQ(request(*room, u"draw"_s, key(id)), u"ok\r"_s);
    EXPECT_TRUE(room->GameRoom()->isStart());
  }
  EXPECT_EQ(engine.getListTimeOutEvents(), u"nim21WriteStatus/60000"_s);
  EXPECT_EQ(request(*room, u"draw"_s, key(kThird)), u"ok\r"_s);
  EXPECT_FALSE(room->GameRoom()->isStart());
  EXPECT_EQ(room->GameCtrl()->EliminatedPlayers(), (QList<quint32>{1, 2, 3}));
  EXPECT_EQ(engine.getListTimeOutEvents(), u"*"_s);
  EXPECT_EQ(room->GameRoom()->ApplyMode(), 0);
}

// --- Wake ---

TEST_F(DrawWake, WakeTakesAHurryFromTheActivePlayerOnceTheTimeoutHasPassed)
{
  TGameRoomInterf* room = humans();
  setTrusted(*room, u"c__.activeplayer"_s, TVariant(2));
  setTrusted(*room, u"p__0.draw"_s, TVariant(true));
  setTrusted(*room, u"p__2.draw"_s, TVariant(true));
  room->GameCtrl()->updateLastSynch(true, false);
  const qint64 counter = number(*room, u"c__.id"_s);
  // Against oneself: nobody to wake.
  pause(kNimTimeout);
  EXPECT_EQ(request(*room, u"wake"_s, key(kOther)), QString());
  room->GameCtrl()->updateLastSynch(true, false);
  pause(kNimTimeout - 1);
  EXPECT_EQ(request(*room, u"wake"_s, key(kMe)), QString());
  EXPECT_EQ(number(*room, u"c__.id"_s), counter);
  pause(1);
  EXPECT_EQ(request(*room, u"wake"_s, key(kMe)), u"ok\r"_s);
  EXPECT_EQ(player(*room, 1).hurriesLeft(), 4);
  EXPECT_EQ(number(*room, u"c__.id"_s), counter + 1);
  EXPECT_EQ(number(*room, u"c__.giveup"_s), 0);
  EXPECT_TRUE(clockRestarted(*room));
  // Only the requester's draw offer goes.
  EXPECT_FALSE(draw(*room, 0));
  EXPECT_TRUE(draw(*room, 2));
}

TEST_F(DrawWake, TheLastHurryGivesUpAndWithdrawsEveryDrawOffer)
{
  TGameRoomInterf* room = humans();
  setTrusted(*room, u"c__.activeplayer"_s, TVariant(2));
  player(*room, 1).setHurry(1, 3);
  setTrusted(*room, u"p__1.draw"_s, TVariant(true));
  setTrusted(*room, u"p__2.draw"_s, TVariant(true));
  pause(kNimTimeout);
  EXPECT_EQ(request(*room, u"wake"_s, key(kMe)), u"ok\r"_s);
  EXPECT_EQ(player(*room, 1).hurriesLeft(), 0);
  EXPECT_EQ(number(*room, u"c__.giveup"_s), 2);
  for (qint32 seat = 0; seat < 3; ++seat)
    EXPECT_FALSE(draw(*room, seat)) << seat;
  EXPECT_FALSE(room->GameRoom()->Locked());
  EXPECT_EQ(room->GameRoom()->ApplyMode(), 0);
}

TEST_F(DrawWake, APlayerWhoseUserLeftIsWokenAfterSixtySecondsWhateverTheTimeout)
{
  TGameRoomInterf* room = humans();
  setTrusted(*room, u"c__.activeplayer"_s, TVariant(2));
  room->GameCtrl()->userDisconnect(key(kOther));
  ASSERT_FALSE(player(*room, 1).isPresent());
  room->GameCtrl()->updateLastSynch(true, false);
  pause(TGameRoomCtrl::kAbsentWakeSeconds - 1);
  EXPECT_EQ(request(*room, u"wake"_s, key(kMe)), QString());
  pause(1);
  EXPECT_EQ(request(*room, u"wake"_s, key(kMe)), u"ok\r"_s);
  EXPECT_EQ(player(*room, 1).hurriesLeft(), 4);
}

// A game with "___get_timeout_bool" times the players it names: every one of them but the
// requester is woken, in list order.
using game_ctrl_test::GameStepsFixture;
using game_ctrl_test::TGameCtrlRoom;

TEST_F(GameStepsFixture, WakeFindsTheSleepersByTheGamesTimedPlayersFunction)
{
  using game_ctrl_test::kMyId;
  TGameCtrlRoom room;
  loadClock(room, 20, u"player.realIndex <> 1"_s);
  startGame(room, {kMyId, 3, 4, 0});
  advanceSeconds(20);
  EXPECT_EQ(room.control->requestProcessing(u"en"_s, u"wake"_s, {}, u"3"_s), u"ok\r"_s);
  EXPECT_EQ(player(room, 0).hurriesLeft(), 4);
  EXPECT_EQ(player(room, 1).hurriesLeft(), 5); // not timed
  EXPECT_EQ(player(room, 2).hurriesLeft(), 4);
  EXPECT_EQ(player(room, 3).hurriesLeft(), 5); // a bot
  // The requester is never woken, and a timed requester alone leaves nobody.
  loadClock(room, 20, u"player.realIndex = 0"_s);
  advanceSeconds(20);
  EXPECT_EQ(room.control->requestProcessing(u"en"_s, u"wake"_s, {}, QString::number(kMyId)), QString());
}

} // namespace
} // namespace game_ctrl_requests_test

namespace game_ctrl_requests_test {
namespace {

using game_ctrl_test::GameStepsFixture;
using game_ctrl_test::TGameCtrlRoom;

// A wake that takes the last hurry of the secret game's timed player (realIndex 0) runs the
// give-up reaction inside the step's unlock; a change handler of the game that runs after it
// in the same unlock (the loser's "loss") still writes the result lists, which only apply mode
// 2 allows; the step answers and ends in apply mode 0.
TEST_F(GameStepsFixture, AWakeThatEndsTheGameLeavesLaterHandlersOfItsUnlockTheStepsApplyMode)
{
  using game_ctrl_test::kMyId;
  TGameCtrlRoom room;
  loadSecret(room);
  startGame(room, {kMyId, 3});
  TScriptEngine handler(uR"(
var refused: string;
procedure Declare(Sender: TObject);
begin
  try
    control.winningPlayers := room.PlayerByRealIndex(1);
  except
    on E: Exception do refused := E.Message;
  end;
end;
begin
  room.get('p__0')._loss.OnChanged := @Declare;
end
)"_s);
  handler.Publish(u"control"_s, room.control.get(), u"TGameRoomCtrl"_s);
  handler.Publish(u"room"_s, room.config.get(), u"TGameRoomConfig"_s);
  handler.Run();
  player(room, 0).setHurry(1, 0);
  advanceSeconds(60);
  EXPECT_EQ(room.control->requestProcessing(u"en"_s, u"wake"_s, {}, u"3"_s), u"ok\r"_s);
  EXPECT_TRUE(player(room, 0).isLoser());
  EXPECT_FALSE(room.config->isStart());
  EXPECT_EQ(varToString(handler.Get(u"refused"_s)), QString());
  EXPECT_EQ(room.control->LosingPlayers(), QList<quint32>{1});
  EXPECT_EQ(room.control->WinningPlayers(), QList<quint32>{2});
  EXPECT_FALSE(room.config->Locked());
  EXPECT_EQ(room.config->ApplyMode(), 0);
  handler.Close();
}

// An offline room's bot step ends with the room screen's own onSynchronized; a development
// room's screen hears of it through the members' notification instead.
TEST_F(GameStepsFixture, AnOfflineBotStepRunsTheScreensOnSynchronized)
{
  using game_ctrl_test::kMyId;
  for (const TControlRequestMode mode : {TControlRequestMode::crmOffline, TControlRequestMode::crmDevel}) {
    SCOPED_TRACE(int(mode));
    TGameCtrlRoom room({.Mode = mode, .DevLoader = mode == TControlRequestMode::crmDevel});
    ASSERT_TRUE(room.config->isServer());
    room.host.setScript(u"function Bot(var bot: TPlayer; var ok: boolean): boolean;\n"
                        "begin\n  ok := true;\nend;\nbegin\nend"_s);
    room.control->onBot.Bind(room.host.Engine()->Engine().FindFunction(u"Bot"_s));
    room.control->SetBotsSupported(true);
    room.control->SetbotWorkMode(TBotWorkMode::bwmPeriodicallyAll);
    startGame(room, {kMyId, 0});
    advanceSeconds(TGameRoomCtrl::kBotPauseSeconds);
    EXPECT_EQ(room.control->requestProcessing(u"en"_s, u"bot"_s, {}, QString::number(kMyId)), u"ok"_s);
    EXPECT_EQ(custom(room, u"activeplayer"_s), 2);
    EXPECT_EQ(room.host.Trace.contains(u"screen onSynchronized"_s), mode == TControlRequestMode::crmOffline);
  }
}

} // namespace
} // namespace game_ctrl_requests_test
