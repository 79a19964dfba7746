// The start and the end of a game on the game room control of nim21's managing development
// instance (the real screen on the rooms' harness): a member's "synch" that sets i__.started
// starts the game once, with the exact command texts handed to commandExecute (recorded by its
// test seam), the "gamestart" notifications queued for the members, the game log's first
// entries, the restart of a running game's script, and the result lists a script writes.
//
// nim21 is joined by the fixture overlays of data/overlays: nim21_start (a bet game's
// parameters, the configuration number 5 and a start that raises while a test asks it to),
// nim21_steps (a private "secret" of each player and the events that ran, in order) and
// nim21_silent_private (a private section of no parameters). The start on an instance that
// does not serve the room is checked on the control's own harness (GameCtrlStepsFixture.h),
// an offline start on the life-cycle harness with nim21 from the package cache
// (GameLifeFixture.h).
#include "tests/games/GameRoomInterfFixture.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/LiveRef.h"
#include "core/VariantConvert.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"
#include "tests/games/GameCtrlStepsFixture.h"
#include "tests/games/GameLifeFixture.h"
#include "tests/games/GameLogFolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace game_interf_test {
namespace {

using C = TControlRequestMode;

// The development instance's own user (the manager, who starts; his id is also the server id
// of the instance) and the other members by id.
constexpr quint32 kMe = 1;
constexpr quint32 kMember = 3;
// Finished joining, watches.
constexpr quint32 kWatcher = 4;
// Seated, but his user is not in the room.
constexpr quint32 kAbsent = 9;

class CtrlStart : public GameRoomInterfFixture {
protected:
  // The managing instance of nim21 with the overlays over it, in its lobby, every command
  // handed to its control's commandExecute recorded in fCommands.
  TGameRoomInterf* managing(const QStringList& aOverlays)
  {
    for (const QString& overlay : aOverlays)
      screen_test::copyTree(QStringLiteral(VYND_TEST_DATA "/overlays/") + overlay, Dirs.Dev + u"/rgam/nim21"_s);
    TGameRoomInterf* room = openRoom(u"@nim21"_s, C::crmDevel, 0, false);
    const TLiveRef<TGameRoomInterf> alive(room);
    drain();
    if (!alive.get()) {
      for (const auto& box : dialogs().messages())
        ADD_FAILURE() << box.Text.toStdString();
      throw std::runtime_error("the game room did not open");
    }
    game_room_test::TGameRoom::afford(*room->User());
    confirmSettings(*room);
    EXPECT_EQ(room->User()->ID(), kMe);
    room->GameCtrl()->SetCommandRecorder([this](const QString& aCommand) { fCommands << aCommand; });
    return room;
  }
  // A member who has finished joining, with games left.
  static void join(TGameRoomInterf& aRoom, quint32 aId)
  {
    auto made = std::make_unique<TUser>(false);
    made->SetID(aId);
    made->SetName(u"user%1"_s.arg(aId));
    game_room_test::TGameRoom::afford(*made);
    TUser* u = aRoom.GameCtrl()->userConnect(QString::number(aId), std::move(made), QString(), QString(), false);
    aRoom.GameRoom()->registerUserPublicParams(u);
  }
  // The members in aSeats (but kAbsent) joined, and the seats taken in order (0: a bot).
  static void seat(TGameRoomInterf& aRoom, const QList<quint32>& aSeats)
  {
    for (const quint32 id : aSeats)
      if (id != 0 && id != kMe && id != kAbsent && !aRoom.GameCtrl()->findUserByID(id))
        join(aRoom, id);
    game_room_test::seatIds(*aRoom.GameRoom(), aSeats);
  }
  static void setInfo(TGameRoomInterf& aRoom, const QString& aName, const TVariant& aValue)
  {
    game_room_test::setAsServer(*aRoom.GameRoom(), u"i__."_s + aName, aValue);
  }
  // The manager's start as the control receives it: a member's synchronisation of i__.started
  // and the seats in play. The reply.
  static QString start(TGameRoomInterf& aRoom)
  {
    TGameRoomConfig& game = *aRoom.GameRoom();
    const QString term =
        u"{%1,[{i__,[{started,true}]},{c__,[{countplayers,%2}]}]}."_s.arg(game.Name()).arg(game.baseCountPlayers());
    return synch(aRoom, term);
  }
  // Whether a reply is the success of a "synch".
  static testing::AssertionResult isOk(const QString& aReply)
  {
    if (aReply.startsWith(u"ok"))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << aReply.toStdString();
  }
  // A member's "synch" of aTerm, from the manager.
  static QString synch(TGameRoomInterf& aRoom, const QString& aTerm)
  {
    const QString counter = varToStr(game_room_test::paramAt(*aRoom.GameRoom(), u"c__.id"_s)->GetValue());
    return aRoom.GameCtrl()->requestProcessing(
        u"en"_s, u"synch"_s, {TVariant(aTerm), TVariant(u"nosynchd"_s), TVariant(counter)}, QString::number(kMe));
  }
  // The "gamestart" lines queued for the members, in their order.
  static QStringList gameStarts(TGameRoomInterf& aRoom)
  {
    QStringList lines;
    for (const QString& line : aRoom.GameCtrl()->PendingNotifications().split(u'\r'))
      if (line.startsWith(u"gamestart="))
        lines << line;
    return lines;
  }
  // The head of the room's term text, which the start configuration text begins with.
  static QString configHead(TGameRoomInterf& aRoom)
  {
    TGameRoomConfig& game = *aRoom.GameRoom();
    return u"{%1,"_s.arg(game.Name());
  }
  static QString steps(TGameRoomInterf& aRoom)
  {
    return varToStr(aRoom.Scripter()->Engine().RunFunction(u"stepsText"_s, {}));
  }

  QStringList fCommands;
};

// --- The commands of a start ---

struct TCommandRow {
  const char* Name;
  QList<quint32> Seats;
  quint32 Bet;
  quint32 Rank;
  bool Fee;
  bool Beta;
  QStringList Commands;
  quint32 Bank;
};

// The resource command keeps its spelling (TGameRoomCtrlQuirk::DecrimentResourceSpelling).
class CtrlStartCommands : public CtrlStart, public testing::WithParamInterface<TCommandRow> {};

TEST_P(CtrlStartCommands, TheStartHandsItsAccountingCommandsToCommandExecute)
{
  const TCommandRow& row = GetParam();
  TGameRoomInterf* room = managing({u"nim21_start"_s});
  if (row.Beta) {
    room->Text().setResourceMode(false);
    room->Text().GetItems(u".beta"_s);
    room->Text().setResourceMode(true);
  }
  seat(*room, row.Seats);
  setInfo(*room, u"bet"_s, TVariant(row.Bet));
  setInfo(*room, u"rank"_s, TVariant(row.Rank));
  setInfo(*room, u"fee"_s, TVariant(row.Fee));
  EXPECT_TRUE(isOk(start(*room)));
  EXPECT_EQ(fCommands, row.Commands);
  EXPECT_EQ(varToUInt64(game_room_test::paramAt(*room->GameRoom(), u"i__.bank"_s)->GetValue()), row.Bank);
  EXPECT_TRUE(room->GameRoom()->IsRealStart());
  EXPECT_EQ(room->GameRoom()->ApplyMode(), 0);
  EXPECT_FALSE(room->GameRoom()->Locked());
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    CtrlStartCommands,
    testing::Values(
        TCommandRow{"BotsOnlyGiveOnlyTheStart", {0, 0}, 5, 2, true, false, {u"start_game=1|0|0|5|0,0"_s}, 0},
        TCommandRow{"BetFiveAtRankTwo",
                    {kMe, kMember},
                    5,
                    2,
                    false,
                    false,
                    {u"decriment_resource=1,3|game|1"_s,
                     u"createpointtransfer=1,3|-5000000|betgame|1|nim21"_s,
                     u"start_game=1|5|2|5|1,3"_s},
                    10},
        TCommandRow{"BetAtRankSevenWritesTwentyOneZeros",
                    {kMe, kMember},
                    999,
                    7,
                    false,
                    false,
                    {u"decriment_resource=1,3|game|1"_s,
                     u"createpointtransfer=1,3|-999000000000000000000000|betgame|1|nim21"_s,
                     u"start_game=1|999|7|5|1,3"_s},
                    1998},
        TCommandRow{"FeeGameWithoutBet",
                    {kMe, kMember},
                    0,
                    3,
                    true,
                    false,
                    {u"decriment_resource=1,3|game|1"_s,
                     u"createpointtransfer=1,3|-1|feegame|1|nim21"_s,
                     u"start_game=1|0|0|5|1,3"_s},
                    0},
        TCommandRow{"BetaSendsNoResourceCommand", {kMe, 0}, 0, 0, false, true, {u"start_game=1|0|0|5|1,0"_s}, 0},
        TCommandRow{"AbsentPlayerAndBotCountZero",
                    {kMe, kAbsent, 0},
                    0,
                    0,
                    false,
                    false,
                    {u"decriment_resource=1|game|1"_s, u"start_game=1|0|0|5|1,0,0"_s},
                    0}),
    test_rows::TNameFrom<&TCommandRow::Name>());

TEST_F(CtrlStart, AmountTextIsTheBetFollowedByThreeZerosPerRankStep)
{
  EXPECT_EQ(TGameRoomCtrl::pointsText(0, 7), u"7"_s);
  EXPECT_EQ(TGameRoomCtrl::pointsText(2, 5), u"5000000"_s);
  EXPECT_EQ(TGameRoomCtrl::pointsText(7, 999), u"999"_s + QString(21, u'0'));
  EXPECT_EQ(TGameRoomCtrl::pointsText(7, 0), u"0"_s);
  // A rank past the last one counted is counted as that one.
  EXPECT_EQ(TGameRoomCtrl::pointsText(UINT32_MAX, 1).size(), 1 + 3 * qsizetype(TGameRoomCtrl::kMaxAmountRankSteps));
}

// --- The notifications of a start ---

TEST_F(CtrlStart, APlayerWithoutPrivateSectionGetsTheConfigurationAlone)
{
  TGameRoomInterf* room = managing({});
  seat(*room, {kMe, kMember});
  join(*room, kWatcher);
  ASSERT_TRUE(isOk(start(*room)));
  const QStringList lines = gameStarts(*room);
  ASSERT_EQ(lines.size(), 3);
  const QString config = lines[0].mid(u"gamestart=1|"_s.size());
  EXPECT_TRUE(config.startsWith(configHead(*room))) << config.toStdString();
  EXPECT_TRUE(config.contains(u"{started,true}"_s)) << config.toStdString();
  // The game script's start has run before the configuration was written.
  EXPECT_TRUE(config.contains(u"{heap,21}"_s)) << config.toStdString();
  EXPECT_EQ(lines, (QStringList{u"gamestart=1|"_s + config, u"gamestart=3|"_s + config, u"gamestart=4|"_s + config}));
}

TEST_F(CtrlStart, APlayerWithAPrivateSectionGetsItAfterTheConfiguration)
{
  TGameRoomInterf* room = managing({u"nim21_steps"_s});
  seat(*room, {kMe, kMember, kAbsent});
  join(*room, kWatcher);
  ASSERT_TRUE(isOk(start(*room)));
  const QStringList lines = gameStarts(*room);
  ASSERT_EQ(lines.size(), 3);
  const QString config = lines[2].mid(u"gamestart=4|"_s.size());
  EXPECT_EQ(lines,
            (QStringList{u"gamestart=1|"_s + config + u"|{t__0,[{secret,0}]}"_s,
                         u"gamestart=3|"_s + config + u"|{t__1,[{secret,0}]}"_s,
                         u"gamestart=4|"_s + config}));
}

TEST_F(CtrlStart, APrivateSectionThatWritesNothingLeavesTheBar)
{
  TGameRoomInterf* room = managing({u"nim21_silent_private"_s});
  seat(*room, {kMe, kMember});
  ASSERT_TRUE(isOk(start(*room)));
  ASSERT_NE(room->GameRoom()->PlayerByRealIndex(1)->PrivateSection(), nullptr);
  const QStringList lines = gameStarts(*room);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith(u"]}.|"_s)) << lines[0].toStdString();
  EXPECT_EQ(lines[1], u"gamestart=3|"_s + lines[0].mid(u"gamestart=1|"_s.size()));
}

TEST_F(CtrlStart, ADevelopmentRoomLogsTheStartThenEachPrivateSection)
{
  game_log_test::TLogFolders folders;
  TGameRoomInterf* room = managing({u"nim21_steps"_s});
  seat(*room, {kMe, 0, kMember});
  ASSERT_TRUE(isOk(start(*room)));
  const QString config = gameStarts(*room).last().mid(u"gamestart=3|"_s.size()).section(u'|', 0, 0);
  drain();
  const QByteArray bytes =
      folders.FileBytes(room->GameCtrl()->Name() + QString::number(room->GameCtrl()->serverID()) + u".log"_s);
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
  const QStringList entries = text.split(u'\r');
  ASSERT_GE(entries.size(), 4) << text.toStdString();
  EXPECT_EQ(entries.mid(0, 4),
            (QStringList{u"sc 3 "_s + config,
                         u"sp 0 {t__0,[{secret,0}]}"_s,
                         u"sp 1 {t__1,[{secret,0}]}"_s,
                         u"sp 2 {t__2,[{secret,0}]}"_s}));
}

// --- Once per game ---

TEST_F(CtrlStart, ASecondSynchDoesNotStartAgain)
{
  TGameRoomInterf* room = managing({u"nim21_steps"_s});
  seat(*room, {kMe, kMember});
  ASSERT_TRUE(isOk(start(*room)));
  const qsizetype commands = fCommands.size();
  const qsizetype starts = gameStarts(*room).size();
  EXPECT_TRUE(isOk(synch(*room, u"{%1,[{i__,[{started,true}]}]}."_s.arg(room->GameRoom()->Name()))));
  EXPECT_EQ(fCommands.size(), commands);
  EXPECT_EQ(gameStarts(*room).size(), starts);
  EXPECT_EQ(steps(*room).count(u"control.onStart;"_s), 1);
}

TEST_F(CtrlStart, AStartThatRaisesAnswersErrAndTheNextSynchStartsAgain)
{
  // TGameRoomCtrlQuirk::StartFailureStartsAgain.
  TGameRoomInterf* room = managing({u"nim21_start"_s});
  seat(*room, {kMe, kMember});
  room->Scripter()->Engine().RunFunction(u"refuseStart"_s, {TVariant(true)});
  const QString reply = start(*room);
  EXPECT_TRUE(reply.startsWith(u"err:"_s)) << reply.toStdString();
  EXPECT_TRUE(reply.contains(u"start_refused"_s)) << reply.toStdString();
  EXPECT_TRUE(fCommands.isEmpty());
  EXPECT_TRUE(gameStarts(*room).isEmpty());
  // The member's start stays, the game has not really started, and the configuration is left
  // unlocked in apply mode 0.
  EXPECT_TRUE(room->GameRoom()->isStart());
  EXPECT_FALSE(room->GameRoom()->IsRealStart());
  EXPECT_EQ(room->GameRoom()->ApplyMode(), 0);
  EXPECT_FALSE(room->GameRoom()->Locked());
  room->Scripter()->Engine().RunFunction(u"refuseStart"_s, {TVariant(false)});
  EXPECT_TRUE(isOk(synch(*room, u"{%1,[{i__,[{started,true}]}]}."_s.arg(room->GameRoom()->Name()))));
  EXPECT_TRUE(room->GameRoom()->IsRealStart());
  EXPECT_EQ(fCommands.size(), 2);
  EXPECT_EQ(gameStarts(*room).size(), 2);
}

TEST_F(CtrlStart, DoneAfterARestartDuringAGameRunsOnStartAgain)
{
  TGameRoomInterf* room = managing({u"nim21_steps"_s});
  seat(*room, {kMe, kMember});
  ASSERT_TRUE(isOk(start(*room)));
  ASSERT_EQ(steps(*room).count(u"control.onStart;"_s), 1);
  // Only a restart during a running game starts the script's game again.
  struct TDoneRow {
    bool AfterRestart;
    bool Started;
    qsizetype Runs;
  };
  for (const TDoneRow& row : {TDoneRow{true, false, 0}, TDoneRow{true, true, 1}}) {
    SCOPED_TRACE(testing::Message() << "afterrestart " << row.AfterRestart << ", started " << row.Started);
    const qsizetype before = steps(*room).count(u"control.onStart;"_s);
    room->GameCtrl()->Done(row.AfterRestart, row.Started);
    EXPECT_EQ(steps(*room).count(u"control.onStart;"_s) - before, row.Runs);
  }
}

// --- The end of a game ---

struct TEndRow {
  const char* Name;
  const char* Started;
  const char* Timers;
};

class CtrlStartEnd : public CtrlStart, public testing::WithParamInterface<TEndRow> {};

TEST_P(CtrlStartEnd, ASynchThatEndsAReallyStartedGameClearsTheScriptTimers)
{
  const TEndRow& row = GetParam();
  TGameRoomInterf* room = managing({});
  seat(*room, {kMe, kMember});
  ASSERT_TRUE(isOk(start(*room)));
  THtScriptParser& engine = room->Scripter()->Engine();
  engine.setListTimeOutEvents(u"nim21WriteStatus/1000"_s);
  ASSERT_EQ(engine.getListTimeOutEvents(), u"nim21WriteStatus/1000"_s);
  EXPECT_TRUE(isOk(synch(*room, u"{%1,[{i__,[{started,%2}]}]}."_s.arg(room->GameRoom()->Name(), row.Started))));
  EXPECT_EQ(engine.getListTimeOutEvents(), QString::fromUtf8(row.Timers));
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         CtrlStartEnd,
                         testing::Values(TEndRow{"TheGameEnds", "false", "*"},
                                         TEndRow{"TheGameGoesOn", "true", "nim21WriteStatus/1000"}),
                         test_rows::TNameFrom<&TEndRow::Name>());

// --- The result lists ---

struct TResultRow {
  const char* Name;
  const char* Script;
  quint8 ApplyMode;
  QList<quint32> Winning;
  const char* Error;
};

class CtrlResults : public CtrlStart, public testing::WithParamInterface<TResultRow> {};

TEST_P(CtrlResults, AScriptWritesTheResultLists)
{
  const TResultRow& row = GetParam();
  TGameRoomInterf* room = managing({});
  seat(*room, {kMe, kMember, 0});
  // A script of the test's own that sees the control as "control" and the room as "game".
  TScriptEngine engine(u"var error: string;\nbegin\n  try\n    "_s + QString::fromUtf8(row.Script)
                       + u"\n  except\n    on E: Exception do error := E.Message;\n  end;\nend"_s);
  engine.Publish(u"control"_s, room->GameCtrl(), u"TGameRoomCtrl"_s);
  engine.Publish(u"game"_s, room->GameRoom(), u"TGameRoomConfig"_s);
  const quint8 mode = room->GameRoom()->ApplyMode();
  room->GameRoom()->setApplyMode(row.ApplyMode);
  engine.Run();
  room->GameRoom()->setApplyMode(mode);
  EXPECT_EQ(room->GameCtrl()->WinningPlayers(), row.Winning);
  EXPECT_EQ(varToStr(engine.Get(u"error"_s)), QString::fromUtf8(row.Error));
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    CtrlResults,
    testing::Values(TResultRow{"OutsideApplyModeTwoIsRefused",
                               "control.winningPlayers := game.PlayerByRealIndex(1);",
                               1,
                               {},
                               "not_enough_rights"},
                    TResultRow{"TheSamePlayerTwiceIsStoredOnce",
                               "control.winningPlayers := game.PlayerByRealIndex(1); "
                               "control.winningPlayers := [game.PlayerByRealIndex(1)];",
                               2,
                               {2},
                               ""},
                    TResultRow{"AnArrayAppendsInItsOrder",
                               "control.winningPlayers := game.PlayerByRealIndex(1); "
                               "control.winningPlayers := [game.PlayerByRealIndex(2), game.PlayerByRealIndex(0)];",
                               2,
                               {2, 3, 1},
                               ""},
                    TResultRow{"ANumberIsNoPlayer",
                               "control.winningPlayers := [game.PlayerByRealIndex(2), 7];",
                               2,
                               {},
                               "Invalid class typecast"},
                    TResultRow{"NilIsNoPlayer", "control.winningPlayers := nil;", 2, {}, "Invalid class typecast"},
                    TResultRow{"AnElementThatIsNoPlayerStoresNothingOfThatWrite",
                               "control.winningPlayers := [game.PlayerByRealIndex(2), game];",
                               2,
                               {},
                               "Invalid class typecast"}),
    test_rows::TNameFrom<&TResultRow::Name>());

TEST_F(CtrlStart, AStartEmptiesTheResultLists)
{
  TGameRoomInterf* room = managing({});
  seat(*room, {kMe, kMember});
  room->GameCtrl()->addWinningPlayer(2);
  ASSERT_TRUE(isOk(start(*room)));
  EXPECT_TRUE(room->GameCtrl()->WinningPlayers().isEmpty());
}

} // namespace
} // namespace game_interf_test

namespace game_ctrl_test {
namespace {

// An instance that does not serve the room: a start only empties the result lists.
TEST_F(GameStepsFixture, AStartWhereTheRoomIsNotServedOnlyEmptiesTheResultLists)
{
  TGameCtrlRoom room({.Mode = TControlRequestMode::crmInternet});
  QStringList commands;
  room.control->SetCommandRecorder([&commands](const QString& aCommand) { commands << aCommand; });
  room.member(3);
  room.member(4);
  room.config->SetManager(3);
  room.seat({3, 4});
  room.control->addWinningPlayer(1);
  const QString reply = room.control->synchProcessing(
      u"3"_s, {TVariant(u"{rgam_room,[{i__,[{started,true}]}]}."_s), TVariant(u"nosynchd"_s), TVariant(u"0"_s)});
  EXPECT_EQ(reply, u"ok"_s);
  EXPECT_TRUE(room.config->isStart());
  EXPECT_TRUE(room.control->WinningPlayers().isEmpty());
  EXPECT_FALSE(room.config->IsRealStart());
  EXPECT_TRUE(commands.isEmpty());
  EXPECT_TRUE(room.control->PendingNotifications().isEmpty());
}

} // namespace
} // namespace game_ctrl_test

namespace game_life_test {
namespace {

// An offline room's start: the notifications carry the room's server id, and no game log is
// written.
TEST_F(GameLifeFixture, AnOfflineStartAddressesTheRoomAndWritesNoLog)
{
  game_log_test::TLogFolders folders;
  TGameRoomInterf* room = offlineNim();
  ASSERT_NE(room, nullptr);
  QStringList commands;
  room->GameCtrl()->SetCommandRecorder([&commands](const QString& aCommand) { commands << aCommand; });
  const quint32 me = room->User()->ID();
  game_room_test::seatIds(*room->GameRoom(), {me, 0});
  TGameRoomConfig& game = *room->GameRoom();
  const QString term = u"{%1,[{i__,[{started,true}]},{c__,[{countplayers,2}]}]}."_s.arg(game.Name());
  const QString reply = room->GameCtrl()->requestProcessing(
      u"en"_s, u"synch"_s, {TVariant(term), TVariant(u"nosynchd"_s), TVariant(u"0"_s)}, QString::number(me));
  EXPECT_EQ(reply.left(2), u"ok"_s) << reply.toStdString();
  // The room's server id (1) addresses the line, not the member's key (500).
  const QString queued = room->GameCtrl()->PendingNotifications();
  EXPECT_EQ(queued.count(u"gamestart="_s), 1) << queued.toStdString();
  EXPECT_TRUE(queued.contains(u"\rgamestart=1|{rgam_nim21,"_s)) << queued.toStdString();
  EXPECT_EQ(commands, (QStringList{u"decriment_resource=500|game|1"_s, u"start_game=1|0|0|0|500,0"_s}));
  EXPECT_TRUE(game.IsRealStart());
  drain();
  EXPECT_FALSE(QFile::exists(Dirs.Log));
}

} // namespace
} // namespace game_life_test
