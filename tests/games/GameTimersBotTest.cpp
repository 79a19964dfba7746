// The bot timer: the serving screen's tick waits for a running animation and otherwise sends
// "bot" with the timer stopped until the reply; a client's timer goes on only while its
// request cannot be sent; the replies switch the timer; a bot step asked for at once runs only
// where the timer would not bring it.
#include "tests/TestRowName.h"
#include "tests/games/GameTimersFixture.h"

#include "media/AnimationManager.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <ostream>

namespace game_timers_test {
namespace {

class BotTimer : public GameTimersFixture {
protected:
  void SetUp() override
  {
    GameTimersFixture::SetUp();
    // The screens' containers make their animation managers.
    static const bool registered = [] {
      RegisterAnimationScripts(GetScriptGlobal());
      return true;
    }();
    (void)registered;
  }
  // The serving instance against one bot, whose turn it is, past the bots' pause; the timer
  // stopped so that the test drives the ticks.
  TTimersRoom* againstBot()
  {
    TTimersRoom* room = serving({0});
    EXPECT_TRUE(room->GameCtrl()->BotsSupported());
    EXPECT_NE(room->GameCtrl()->botWorkMode(), TBotWorkMode::bwmNone);
    room->BotTimer()->Stop();
    activeSeat(*room, 1);
    pause();
    settle(*room);
    return room;
  }
  static qint64 heap(TGameRoomInterf& aRoom) { return number(aRoom, u"c__.heap"_s); }
};

// While the screen's animation runs the tick does nothing and the timer keeps running; once it
// has ended the tick sends "bot", the bot moves and the reply "ok" starts the timer again.
TEST_F(BotTimer, TheServingTickWaitsWhileTheAnimationRuns)
{
  TTimersRoom* room = againstBot();
  auto* animation = dynamic_cast<TAnimationManager*>(room->GetAnimationManager());
  ASSERT_NE(animation, nullptr);
  animation->setSource(room, nullptr, nullptr);
  ASSERT_TRUE(animation->isStart());
  const qint64 before = heap(*room);
  room->BotTimer()->Start();
  room->botTimerTick();
  EXPECT_EQ(heap(*room), before);
  EXPECT_TRUE(room->BotTimer()->Running());

  animation->Stop();
  drain();
  room->botTimerTick();
  EXPECT_LT(heap(*room), before);
  EXPECT_TRUE(room->BotTimer()->Running());
}

// Without the conditions (no bot work mode) a tick only stops the timer.
TEST_F(BotTimer, ATickWithoutBotWorkStopsTheTimer)
{
  TTimersRoom* room = againstBot();
  room->GameCtrl()->SetbotWorkMode(TBotWorkMode::bwmNone);
  const qint64 before = heap(*room);
  room->BotTimer()->Start();
  room->botTimerTick();
  EXPECT_FALSE(room->BotTimer()->Running());
  EXPECT_EQ(heap(*room), before);
}

// An online client: the request queued, the timer waits for the reply; not sent, the timer
// keeps running to try again.
class ClientTick : public BotTimer, public testing::WithParamInterface<bool> {};

TEST_P(ClientTick, TheTimerRunsOnOnlyWhenSendingFailed)
{
  const bool canSend = GetParam();
  TTimersRoom* room = online({0});
  ASSERT_EQ(room->roomState(), TRoomState::rsDone);
  room->GameCtrl()->SetBotsSupported(true);
  room->GameCtrl()->SetbotWorkMode(TBotWorkMode::bwmPeriodicallyOne);
  TCoreNetworkThread* thread = GlobalRequest;
  if (!canSend)
    GlobalRequest = nullptr;
  const auto restore = qScopeGuard([thread] { GlobalRequest = thread; });
  room->BotTimer()->Start();
  room->botTimerTick();
  EXPECT_EQ(room->BotTimer()->Running(), !canSend);
}

INSTANTIATE_TEST_SUITE_P(Sending,
                         ClientTick,
                         testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& row) {
                           return std::string(row.param ? "Sent" : "NotSent");
                         });

// --- The replies ---

struct TReplyRow {
  const char* Name;
  QString Data;
  bool Runs;
  // The work mode stays one that plays bots.
  bool WorkModeKept;
  // A script error of the class "bot" is reported.
  bool ScriptError;
};
void PrintTo(const TReplyRow& row, std::ostream* out)
{
  *out << row.Name;
}

class BotReply : public BotTimer, public testing::WithParamInterface<TReplyRow> {};

TEST_P(BotReply, SwitchesTheTimer)
{
  const TReplyRow& row = GetParam();
  TTimersRoom* room = againstBot();
  const qsizetype boxes = dialogs().messages().size();
  room->BotTimer()->Start();
  room->botRequestDone(row.Data);
  EXPECT_EQ(room->BotTimer()->Running(), row.Runs);
  EXPECT_EQ(room->GameCtrl()->botWorkMode() != TBotWorkMode::bwmNone, row.WorkModeKept);
  const auto& messages = dialogs().messages();
  ASSERT_EQ(messages.size() - boxes, row.ScriptError ? 1 : 0);
  if (row.ScriptError) {
    EXPECT_TRUE(messages.back().Text.startsWith(u"bot"_s)) << messages.back().Text.toStdString();
    EXPECT_TRUE(messages.back().Text.contains(u"the bot failed"_s)) << messages.back().Text.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Replies,
                         BotReply,
                         testing::Values(TReplyRow{"ServerRemoved", u"error_server_removed"_s, false, true, false},
                                         TReplyRow{"Efsm", u"err:efsm"_s, true, true, false},
                                         TReplyRow{"OtherError", u"err:the bot failed"_s, false, true, true},
                                         TReplyRow{"Off", u"off"_s, false, false, false},
                                         TReplyRow{"Ok", u"ok"_s, true, true, false},
                                         TReplyRow{"No", u"no"_s, false, true, false}),
                         [](const testing::TestParamInfo<TReplyRow>& row) { return std::string(row.param.Name); });

// "err:efsm" and "ok" run the timer only under its conditions: not after the game ended.
TEST_F(BotTimer, AnOkAfterTheGameEndedLeavesTheTimerStopped)
{
  TTimersRoom* room = againstBot();
  setTrusted(*room, u"i__.started"_s, TVariant(false));
  room->BotTimer()->Start();
  room->botRequestDone(u"ok"_s);
  EXPECT_FALSE(room->BotTimer()->Running());
}

// --- A bot step asked for at once ---

// A bot's move that has become ready asks for the bot's step (RequestBotStep): the step runs at
// once while the timer is stopped and bots can act; a running timer, no bot work or no game
// leave it to the timer. An animation on the serving instance puts it off by one interval.
struct TRequestRow {
  const char* Name;
  bool TimerRuns;
  bool NoBotWork;
  bool GameOver;
  bool Animation;
  // The bot moved at once.
  bool Moves;
  // The timer runs afterwards.
  bool Runs;
};
void PrintTo(const TRequestRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name);
}

class BotStepRequest : public BotTimer, public testing::WithParamInterface<TRequestRow> {};

TEST_P(BotStepRequest, RunsTheStepOnlyWhenTheTimerWouldNot)
{
  const TRequestRow& row = GetParam();
  TTimersRoom* room = againstBot();
  if (row.NoBotWork)
    room->GameCtrl()->SetbotWorkMode(TBotWorkMode::bwmNone);
  if (row.GameOver)
    setTrusted(*room, u"i__.started"_s, TVariant(false));
  auto* animation = dynamic_cast<TAnimationManager*>(room->GetAnimationManager());
  ASSERT_NE(animation, nullptr);
  if (row.Animation) {
    animation->setSource(room, nullptr, nullptr);
    ASSERT_TRUE(animation->isStart());
  }
  if (row.TimerRuns)
    room->BotTimer()->Start();
  const qint64 before = heap(*room);
  room->RequestBotStep();
  EXPECT_EQ(heap(*room) < before, row.Moves);
  EXPECT_EQ(room->BotTimer()->Running(), row.Runs);
  if (!row.Animation)
    return;
  // Put off: once the animation has ended, the step runs one interval later.
  animation->Stop();
  drain();
  loop().advance(TGameRoomInterf::kBotIntervalMs);
  EXPECT_LT(heap(*room), before);
  EXPECT_TRUE(room->BotTimer()->Running());
}

INSTANTIATE_TEST_SUITE_P(Conditions,
                         BotStepRequest,
                         testing::Values(TRequestRow{"TimerStopped", false, false, false, false, true, true},
                                         TRequestRow{"TimerRunning", true, false, false, false, false, true},
                                         TRequestRow{"NoBotWork", false, true, false, false, false, false},
                                         TRequestRow{"GameOver", false, false, true, false, false, false},
                                         TRequestRow{"Animation", false, false, false, true, false, false}),
                         test_rows::TNameFrom<&TRequestRow::Name>());

} // namespace
} // namespace game_timers_test
