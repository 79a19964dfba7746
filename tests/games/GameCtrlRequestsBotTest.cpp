// The "bot" request on the serving instance of nim21: when bots may act, which bots the work
// modes choose, what a bot routine's answers count as, the turn check, script errors, the
// intercept that follows, and the script timers a step that ends the game clears.
#include "scripter/lib/ScriptRandom.h"
#include "tests/TestRowName.h"
#include "tests/games/GameCtrlRequestsFixture.h"

namespace game_ctrl_requests_test {
namespace {

using M = TBotWorkMode;

// A bot's nim21 move of one stick, counted as a step.
constexpr QStringView kTakesOne = u"bot.take := 1; ok := true; result := true;";

TEST_F(CtrlRequestsFixture, BotsActOnlyWhereTheyMayAndNotTwiceWithinThePause)
{
  TGameRoomInterf* room = serving({0, 0});
  TGameRoomCtrl& control = *room->GameCtrl();
  ASSERT_TRUE(control.BotsSupported());
  ASSERT_TRUE(control.onBot.Assigned());
  // The step that resumed the game is less than the pause ago.
  control.SetbotWorkMode(M::bwmPeriodicallyOne);
  const qint64 counter = number(*room, u"c__.id"_s);
  EXPECT_EQ(request(*room, u"bot"_s), u"ok"_s);
  EXPECT_EQ(number(*room, u"c__.id"_s), counter);
  EXPECT_EQ(number(*room, u"c__.heap"_s), 21);
  // nim21's own bot moves; a second request within the pause changes nothing.
  pause();
  EXPECT_EQ(request(*room, u"bot"_s), u"ok"_s);
  EXPECT_EQ(number(*room, u"c__.id"_s), counter + 1);
  const qint64 heap = number(*room, u"c__.heap"_s);
  EXPECT_LT(heap, 21);
  pause(TGameRoomCtrl::kBotPauseSeconds - 1);
  EXPECT_EQ(request(*room, u"bot"_s), u"ok"_s);
  EXPECT_EQ(number(*room, u"c__.id"_s), counter + 1);
  EXPECT_EQ(number(*room, u"c__.heap"_s), heap);
  // "off" without bot script, without routine, in bwmNone.
  pause();
  control.SetBotsSupported(false);
  EXPECT_EQ(request(*room, u"bot"_s), u"off"_s);
  control.SetBotsSupported(true);
  control.SetbotWorkMode(M::bwmNone);
  EXPECT_EQ(request(*room, u"bot"_s), u"off"_s);
  control.SetbotWorkMode(M::bwmPeriodicallyOne);
  control.onBot.Clear();
  EXPECT_EQ(request(*room, u"bot"_s), u"off"_s);
  EXPECT_EQ(number(*room, u"c__.id"_s), counter + 1);
}

TEST_F(CtrlRequestsFixture, AnInstanceThatDoesNotServeTheRoomIgnoresTheRequests)
{
  TGameRoomInterf* room = serving({room_test::kMeId, 0});
  TGameRoomInterf* client = openRoom(u"@nim21"_s, TControlRequestMode::crmInternet, room->ServerID());
  room->RoomDev()->addClient(client->RoomDev());
  drain();
  ASSERT_FALSE(client->GameRoom()->isServer());
  pause(TGameRoomCtrl::kAbsentWakeSeconds);
  for (const QString& name : {u"bot"_s, u"draw"_s, u"wake"_s})
    EXPECT_EQ(request(*client, name), u"%ignore%"_s) << name.toStdString();
}

// Which bots act on one request after another, each request past the pause.
struct TModeRow {
  const char* Name;
  TBotWorkMode Mode;
  QList<quint32> Seats;
  qint32 Requests;
  QString Acted;
  QString LastReply;
};

class BotWorkModes : public CtrlRequestsFixture, public testing::WithParamInterface<TModeRow> {};

TEST_P(BotWorkModes, ChooseTheirBots)
{
  const TModeRow& row = GetParam();
  TGameRoomInterf* room = serving(row.Seats);
  TScriptEngine& bot = bindBot(*room, kTakesOne.toString());
  room->GameCtrl()->SetbotWorkMode(row.Mode);
  QString reply;
  for (qint32 r = 0; r < row.Requests; ++r) {
    pause();
    reply = request(*room, u"bot"_s);
  }
  EXPECT_EQ(acted(bot), row.Acted);
  EXPECT_EQ(reply, row.LastReply);
}

// Every member of these rooms has his role, and the screen's own user is a player by role also
// where no seat is his: the modes choose among the seated bots only, whatever the roles say.
const TModeRow kModeRows[] = {
    {"one_takes_each_in_turn", M::bwmPeriodicallyOne, {0, 0, 0}, 4, u"0 1 2 0"_s, u"ok"_s},
    {"all_go_by_seat", M::bwmPeriodicallyAll, {0, 0, 0}, 1, u"0 1 2"_s, u"ok"_s},
    {"all_skip_a_human", M::bwmPeriodicallyAll, {0, room_test::kMeId, 0}, 1, u"0 2"_s, u"ok"_s},
    {"when_activated_takes_the_active_bot", M::bwmWhenActivated, {0, 0, 0}, 1, u"0"_s, u"ok"_s},
    {"when_activated_with_a_human_active", M::bwmWhenActivated, {room_test::kMeId, 0}, 1, u""_s, u"no"_s},
    {"no_bots_no_step", M::bwmPeriodicallyAll, {room_test::kMeId, kOther}, 1, u""_s, u"no"_s},
};

INSTANTIATE_TEST_SUITE_P(Rows, BotWorkModes, testing::ValuesIn(kModeRows), [](const auto& row) {
  return test_rows::rowName(std::string_view(row.param.Name));
});

TEST_F(CtrlRequestsFixture, ASeededRandomModeRepeatsItsOrder)
{
  const auto order = [this](quint32 aSeed) {
    TGameRoomInterf* room = serving({0, 0, 0});
    TScriptEngine& bot = bindBot(*room, kTakesOne.toString());
    room->GameCtrl()->SetbotWorkMode(M::bwmPeriodicallyRandom);
    TScriptRandom::Seed(aSeed);
    for (qint32 r = 0; r < 8; ++r) {
      pause();
      EXPECT_EQ(request(*room, u"bot"_s), u"ok"_s);
    }
    const QString text = acted(bot);
    room->Close(true);
    drain();
    return text;
  };
  const QString first = order(11);
  EXPECT_EQ(first.split(u' ').size(), 8);
  EXPECT_EQ(order(11), first);
}

// What a bot routine's answers make of the step, in bwmPeriodicallyAll over three bots.
struct TAnswerRow {
  const char* Name;
  QString Body;
  TBotWorkMode Mode;
  QString Reply;
  QString Acted;
  // The sticks each player took ("taken"), as nim21 applies the active player's take.
  QList<qint64> Taken;
  qint64 Heap;
};

class BotAnswers : public CtrlRequestsFixture, public testing::WithParamInterface<TAnswerRow> {};

TEST_P(BotAnswers, DecideTheStep)
{
  const TAnswerRow& row = GetParam();
  TGameRoomInterf* room = serving({0, 0, 0});
  TScriptEngine& bot = bindBot(*room, row.Body);
  room->GameCtrl()->SetbotWorkMode(row.Mode);
  const qint64 counter = number(*room, u"c__.id"_s);
  pause();
  EXPECT_EQ(request(*room, u"bot"_s), row.Reply);
  EXPECT_EQ(acted(bot), row.Acted);
  for (qint32 p = 0; p < 3; ++p)
    EXPECT_EQ(number(*room, u"p__%1.taken"_s.arg(p)), row.Taken[p]) << p;
  EXPECT_EQ(number(*room, u"c__.heap"_s), row.Heap);
  // A step that changed nothing leaves even the bots' parked takes out.
  if (row.Reply == u"no") {
    EXPECT_EQ(number(*room, u"c__.id"_s), counter);
    for (qint32 p = 0; p < 3; ++p)
      EXPECT_EQ(number(*room, u"p__%1.take"_s.arg(p)), 0) << p;
  }
  EXPECT_FALSE(room->GameRoom()->Locked());
  EXPECT_EQ(room->GameRoom()->ApplyMode(), 0);
}

const TAnswerRow kAnswerRows[] = {
    // The last bot's take is applied for the active player (the last acting bot).
    {"every_bot_moves", kTakesOne.toString(), M::bwmPeriodicallyAll, u"ok"_s, u"0 1 2"_s, {0, 0, 1}, 20},
    {"another_player_returned_ends_the_loop_and_moves",
     u"if bot.realIndex = 0 then bot := game.PlayerByRealIndex(2); bot.take := 1; ok := true; result := true;"_s,
     M::bwmPeriodicallyAll,
     u"ok"_s,
     u"0"_s,
     {0, 0, 1},
     20},
    {"another_player_returned_when_activated_is_not_made_active",
     u"if bot.realIndex = 0 then bot := game.PlayerByRealIndex(2); bot.take := 1; ok := true; result := true;"_s,
     M::bwmWhenActivated,
     u"ok"_s,
     u"0"_s,
     {0, 0, 0},
     21},
    {"nil_is_no_step",
     u"bot.take := 1; bot := nil; ok := true; result := true;"_s,
     M::bwmPeriodicallyAll,
     u"no"_s,
     u"0 1 2"_s,
     {0, 0, 0},
     21},
    {"false_is_no_step",
     u"bot.take := 1; result := false;"_s,
     M::bwmPeriodicallyAll,
     u"no"_s,
     u"0 1 2"_s,
     {0, 0, 0},
     21},
    {"ok_alone_is_a_step",
     u"bot.take := 1; ok := true; result := false;"_s,
     M::bwmPeriodicallyAll,
     u"ok"_s,
     u"0 1 2"_s,
     {0, 0, 1},
     20},
    {"turn_check_false_cancels",
     u"bot.take := 5; ok := true; result := true;"_s,
     M::bwmPeriodicallyAll,
     u"no"_s,
     u"0 1 2"_s,
     {0, 0, 0},
     21},
};

INSTANTIATE_TEST_SUITE_P(Rows, BotAnswers, testing::ValuesIn(kAnswerRows), [](const auto& row) {
  return test_rows::rowName(std::string_view(row.param.Name));
});

TEST_F(CtrlRequestsFixture, AScriptErrorInTheBotRoutineAnswersItsMessageAndRestoresTheRoom)
{
  TGameRoomInterf* room = serving({0, 0});
  bindBot(*room, u"bot.take := 1; raise Exception.Create('bot broke');"_s);
  room->GameCtrl()->SetbotWorkMode(M::bwmPeriodicallyAll);
  const qint64 counter = number(*room, u"c__.id"_s);
  pause();
  const QString reply = request(*room, u"bot"_s);
  EXPECT_TRUE(reply.startsWith(u"err:"_s)) << reply.toStdString();
  EXPECT_TRUE(reply.contains(u"bot broke"_s)) << reply.toStdString();
  EXPECT_FALSE(room->GameRoom()->Locked());
  EXPECT_EQ(room->GameRoom()->ApplyMode(), 0);
  EXPECT_EQ(number(*room, u"c__.id"_s), counter);
  EXPECT_EQ(number(*room, u"p__0.take"_s), 0);
}

// An intercept of "bot" runs after the step on behalf of the member: its trimmed response
// follows the reply after a CR; what it raises is the reply.
TEST_F(CtrlRequestsFixture, AnInterceptNamedBotFollowsTheStepOnTheMembersBehalf)
{
  TGameRoomInterf* room = serving({room_test::kMeId, 0, 0});
  bindBot(*room, kTakesOne.toString());
  TGameRoomCtrl& control = *room->GameCtrl();
  control.SetbotWorkMode(M::bwmPeriodicallyAll);
  TScriptEngine script(u"procedure Answer(Sender: TObject);\n"
                       "begin\n  TRequestIntercept(Sender).Response := '  seen  ';\nend;\n"
                       "procedure Fail(Sender: TObject);\n"
                       "begin\n  raise Exception.Create('intercept broke');\nend;\n"
                       "begin\nend"_s);
  script.Run();
  TRequestIntercept* intercept = control.requestIntercept(u"bot"_s);
  intercept->onRequest.Bind(script.Engine().FindProc(u"Answer"_s));
  pause();
  EXPECT_EQ(request(*room, u"bot"_s), u"ok\rseen"_s);
  EXPECT_EQ(intercept->User(), room->User());
  EXPECT_EQ(room->GameRoom()->ApplyMode(), 0);
  EXPECT_EQ(room->GameRoom()->Sender(), nullptr);
  intercept->onRequest.Bind(script.Engine().FindProc(u"Fail"_s));
  pause();
  const QString reply = request(*room, u"bot"_s);
  EXPECT_TRUE(reply.startsWith(u"err:"_s) && reply.contains(u"intercept broke"_s)) << reply.toStdString();
  EXPECT_EQ(room->GameRoom()->ApplyMode(), 0);
  // A refused request never reaches it: "off" is no refusal, the bot-less step is.
  control.SetbotWorkMode(M::bwmNone);
  intercept->onRequest.Bind(script.Engine().FindProc(u"Answer"_s));
  EXPECT_EQ(request(*room, u"bot"_s), u"off\rseen"_s);
  script.Close();
}

TEST_F(CtrlRequestsFixture, AStepThatEndsTheGameClearsThePendingScriptTimers)
{
  TGameRoomInterf* room = serving({0, 0});
  bindBot(*room, kTakesOne.toString());
  room->GameCtrl()->SetbotWorkMode(M::bwmPeriodicallyOne);
  setTrusted(*room, u"c__.heap"_s, TVariant(2));
  THtScriptParser& engine = room->Scripter()->Engine();
  engine.setListTimeOutEvents(u"nim21WriteStatus/60000"_s);
  pause();
  ASSERT_EQ(request(*room, u"bot"_s), u"ok"_s);
  ASSERT_TRUE(room->GameRoom()->isStart());
  EXPECT_EQ(engine.getListTimeOutEvents(), u"nim21WriteStatus/60000"_s);
  pause();
  ASSERT_EQ(request(*room, u"bot"_s), u"ok"_s);
  EXPECT_FALSE(room->GameRoom()->isStart());
  EXPECT_EQ(engine.getListTimeOutEvents(), u"*"_s);
}

} // namespace
} // namespace game_ctrl_requests_test
