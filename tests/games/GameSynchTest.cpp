// The game room screen's synchronisation on nim21: opening and closing a local move, and
// applying the serving side's and the members' synchronisations (roomSynchronize), on a client
// instance of a development room served in the same process whose local user holds the second
// seat.
#include "tests/games/GameSynchFixture.h"

#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "cross_controls/forms/ControlTimer.h"
#include "games/Player.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RoomPackage.h"

#include <gtest/gtest.h>

namespace game_synch_test {
namespace {

// A synchronisation of the serving side that takes the heap down to 10.
const QString kHeapTen = u"{rgam_nim21,[{c__,[{heap,10}]}]}."_s;

using GameSynch = GameSynchFixture;

// --- Opening and closing a move ---

TEST_F(GameSynch, WithoutAConnectionAChangeIsNotOpened)
{
  TSynchRoom* member = playingClient();
  ASSERT_NE(member, nullptr);
  member->SetConnected(false);
  EXPECT_FALSE(member->synchPrepare(true));
  EXPECT_TRUE(screenPlays(*member, u"error.ogg"_s));
  EXPECT_EQ(member->Heard, QStringList{member->LangGet(u"error_no_net"_s) + u" | 3000"_s});
  EXPECT_FALSE(member->Syncing());
}

// The local player becomes the active one, except in the work mode in which the bots act as
// the active player.
TEST_F(GameSynch, OpeningAChangeMakesTheLocalPlayerActive)
{
  TSynchRoom* member = playingClient();
  ASSERT_NE(member, nullptr);
  ASSERT_EQ(number(*member, u"c__.activeplayer"_s), 0);
  member->GameCtrl()->SetbotWorkMode(TBotWorkMode::bwmPeriodicallyOne);
  ASSERT_TRUE(member->synchPrepare(true));
  EXPECT_EQ(number(*member, u"c__.activeplayer"_s), 2);
  member->synchCancel(false);
  set(*member, u"c__.activeplayer"_s, TVariant(qint64(0)));
  member->GameCtrl()->SetbotWorkMode(TBotWorkMode::bwmWhenActivated);
  ASSERT_TRUE(member->synchPrepare(true));
  EXPECT_EQ(number(*member, u"c__.activeplayer"_s), 0);
  member->synchCancel(false);
}

// An exception while the change opens gives false and leaves the configuration unlocked.
TEST_F(GameSynch, AnExceptionWhileOpeningGivesFalseAndUnlocks)
{
  TSynchRoom* member = playingClient();
  ASSERT_NE(member, nullptr);
  member->GameRoom()->SetLocked(true);
  member->RaiseInStatusReset = true;
  EXPECT_FALSE(member->synchPrepare(true));
  EXPECT_FALSE(member->GameRoom()->Locked());
  EXPECT_EQ(number(*member, u"c__.activeplayer"_s), 0);
}

// The turn function of nim21 allows a take of 1 to 3: a take of 5 is cancelled (false, the
// take back to 0); a take of 2 stays and the game status is announced.
TEST_F(GameSynch, TheTurnFunctionJudgesTheLocalMove)
{
  TSynchRoom* member = playingClient();
  ASSERT_NE(member, nullptr);
  ASSERT_TRUE(member->synchPrepare(true));
  param(*member, u"p__1.take"_s)->SetValue(TVariant(qint32(5)));
  EXPECT_FALSE(member->synchDone(true));
  EXPECT_EQ(number(*member, u"p__1.take"_s), 0);
  EXPECT_EQ(member->Hooks, QStringList{});
  ASSERT_TRUE(member->synchPrepare(true));
  param(*member, u"p__1.take"_s)->SetValue(TVariant(qint32(2)));
  EXPECT_TRUE(member->synchDone(true));
  EXPECT_EQ(number(*member, u"p__1.take"_s), 2);
  EXPECT_EQ(member->Hooks, QStringList{u"announceGameStatus 0"_s});
}

// --- roomSynchronize ---

struct TSynchRow {
  const char* Name;
  QString Id;
  QString Sender; // "<server>": the serving instance's user as the room lists him
  QString Conf;
  qint64 Heap;
  QStringList Log;
  QStringList Hooks;
};

class RoomSynchronizeRows : public GameSynch, public ::testing::WithParamInterface<TSynchRow> {};

TEST_P(RoomSynchronizeRows, Applies)
{
  const TSynchRow& row = GetParam();
  TSynchRoom* member = playingClient();
  ASSERT_NE(member, nullptr);
  const QString sender = row.Sender == u"<server>" ? u"1"_s : row.Sender;
  ASSERT_NE(member->findUserByName(u"1"_s), nullptr);
  member->roomSynchronize(row.Id, sender, row.Conf, QString(), QString(), false);
  EXPECT_EQ(number(*member, u"c__.heap"_s), row.Heap);
  EXPECT_EQ(logLines(u"Error game synchronize"_s), row.Log);
  EXPECT_EQ(member->Hooks, row.Hooks);
  EXPECT_EQ(member->GameRoom()->ApplyMode(), 0);
  EXPECT_FALSE(member->GameRoom()->Locked());
  EXPECT_EQ(member->GameRoom()->Sender(), member->User());
}

const QString kTimeoutSeven = u"{rgam_nim21,[{c__,[{timeout,7}]}]}."_s;
const QString kSecondActive = u"{rgam_nim21,[{c__,[{heap,10},{activeplayer,2}]}]}."_s;

INSTANTIATE_TEST_SUITE_P(
    Rows,
    RoomSynchronizeRows,
    ::testing::Values(TSynchRow{"AnOlderCounterIsLoggedAndChangesNothing",
                                u"4"_s,
                                u"*"_s,
                                kHeapTen,
                                21,
                                {u"Error game synchronize: 4/*/"_s + kHeapTen + u"//"_s},
                                {}},
                      TSynchRow{"AnEqualCounterApplies",
                                u"5"_s,
                                u"*"_s,
                                kHeapTen,
                                10,
                                {},
                                {u"announceGameStatus 0"_s, u"restartTimeout 0 0"_s}},
                      TSynchRow{"ACounterBeyondThirtyTwoBitsApplies",
                                u"4294967301"_s,
                                u"*"_s,
                                kHeapTen,
                                10,
                                {},
                                {u"announceGameStatus 0"_s, u"restartTimeout 0 0"_s}},
                      TSynchRow{"ACounterThatIsNoNumberCountsAsOld",
                                u"5x"_s,
                                u"*"_s,
                                kHeapTen,
                                21,
                                {u"Error game synchronize: 5x/*/"_s + kHeapTen + u"//"_s},
                                {}},
                      TSynchRow{"AnUnknownSenderIsLogged",
                                u"5"_s,
                                u"x"_s,
                                kHeapTen,
                                21,
                                {u"Error game synchronize (user not found: x)"_s},
                                {}},
                      // A member's change runs no status announcement; the time-out is re-armed all the same.
                      TSynchRow{
                          "AMembersChangeApplies", u"6"_s, u"<server>"_s, kHeapTen, 10, {}, {u"restartTimeout 0 0"_s}},
                      TSynchRow{"ANewActivePlayerReArmsTheTimeOutAloud",
                                u"5"_s,
                                u"*"_s,
                                kSecondActive,
                                10,
                                {},
                                {u"announceGameStatus 0"_s, u"restartTimeout 0 1"_s}},
                      // The time-out's own change event re-arms it; the synchronisation does not again.
                      TSynchRow{"ANewTimeOutIsNotReArmedAgain",
                                u"5"_s,
                                u"*"_s,
                                kTimeoutSeven,
                                21,
                                {},
                                {u"restartTimeout 7 1"_s, u"announceGameStatus 0"_s}}),
    test_rows::TNameFrom<&TSynchRow::Name>());

// A member's change passes without change queries on a development screen (apply mode 2).
TEST_F(GameSynch, AMembersChangeAppliesInModeTwoOnADevelopmentScreen)
{
  TSynchRoom* member = playingClient();
  ASSERT_NE(member, nullptr);
  QList<quint8> modes;
  TConfigParam* heap = param(*member, u"c__.heap"_s);
  heap->OnChanged = TConfigNotifyEvent([&](TObject*) { modes << member->GameRoom()->ApplyMode(); });
  member->roomSynchronize(u"5"_s, u"1"_s, kHeapTen, QString(), QString(), false);
  EXPECT_EQ(modes, QList<quint8>{2});
  EXPECT_EQ(member->GameRoom()->ApplyMode(), 0);
}

// An online game room (no development folder): a member's change passes with his rights
// (apply mode 1).
TEST_F(GameSynch, AMembersChangeAppliesInModeOneOnlineOutsideDevelopment)
{
  writeRoomCache(
      u"rgam_nim21"_s,
      room_fixtures::folderPackageText(QStringLiteral(VYND_SOURCE_DIR "/content/games/rgam/nim21"), u"en"_s));
  wire();
  TSynchRoom* room = openIn<TSynchRoom>(u"nim21"_s, C::crmInternet, 15, false);
  const TLiveRef<TSynchRoom> alive(room);
  drain();
  for (const auto& box : dialogs().messages())
    ADD_FAILURE() << box.Text.toStdString();
  ASSERT_TRUE(alive.get());
  const QString head = u"{rgam_nim21,[{i__,[{id,15},{done,true},{manager,%1}]}]}."_s.arg(room->User()->ID());
  room->RequestCompleted(TRequestStatus::rsSuccess, u"rgam/nim21/get"_s, head + u"\r\rTitle|Description"_s);
  drain();
  ASSERT_TRUE(alive.get());
  ASSERT_FALSE(room->IsDevelopment());
  auto bob = std::make_unique<TUser>(false);
  bob->SetID(777);
  bob->SetName(u"Bob"_s);
  ASSERT_NE(room->userConnect(u"777"_s, std::move(bob), QString(), QString(), true), nullptr);
  QList<quint8> modes;
  TConfigParam* heap = param(*room, u"c__.heap"_s);
  ASSERT_NE(heap, nullptr);
  heap->OnChanged = TConfigNotifyEvent([&](TObject*) { modes << room->GameRoom()->ApplyMode(); });
  room->roomSynchronize(counter(*room), u"777"_s, u"{rgam_nim21,[{c__,[{heap,10}]}]}."_s, QString(), QString(), false);
  EXPECT_EQ(modes, QList<quint8>{1});
  EXPECT_EQ(number(*room, u"c__.heap"_s), 10);
}

// "*" in the lobby runs the script events and stops: the time-out and the change flags stay as
// they were (the managing instance, whose bot timer the synchronisation stops first).
TEST_F(GameSynch, TheServingSidesSynchronisationInTheLobbyRunsTheEventsAndStops)
{
  TSynchRoom* room = lobby();
  ASSERT_NE(room, nullptr);
  ASSERT_FALSE(room->GameRoom()->IsRealStart());
  param(*room, u"c__.timeout"_s)->setChanged(true);
  QStringList events;
  room->onSynchronized.Clear();
  room->onSynchronized.Program = [&](TObject*) { events << u"onSynchronized"_s; };
  room->roomSynchronize(counter(*room), u"*"_s, u"*"_s, QString(), QString(), false);
  EXPECT_EQ(events, QStringList{u"onSynchronized"_s});
  EXPECT_TRUE(param(*room, u"c__.timeout"_s)->Changed());
  EXPECT_EQ(room->Hooks, QStringList{});
}

// A client that does not manage and has not started goes back to the lobby first: the
// configuration is back to its defaults (the heap full again) before the synchronisation.
TEST_F(GameSynch, AClientThatHasNotStartedGoesBackToTheLobbyFirst)
{
  TSynchRoom* room = lobby();
  ASSERT_NE(room, nullptr);
  TSynchRoom* member = client(*room);
  ASSERT_NE(member, nullptr);
  ASSERT_FALSE(member->isManager());
  set(*member, u"c__.heap"_s, TVariant(qint32(4)));
  member->roomSynchronize(
      counter(*member), u"*"_s, u"{rgam_nim21,[{c__,[{countplayers,2}]}]}."_s, QString(), QString(), false);
  EXPECT_EQ(number(*member, u"c__.heap"_s), 21);
  EXPECT_EQ(number(*member, u"c__.countplayers"_s), 2);
}

// A member who has not finished joining (the package's user-done function says yes only for the
// local user and for viewers) and whose own change finishes it (he becomes a viewer) is handed
// to the control's userDone, which makes him a candidate; a second change that leaves him done
// does not hand him over again.
TEST_F(GameSynch, AMemberWhoFinishesJoiningGetsUserDone)
{
  overlayNim(u"nim21_user_done"_s);
  TSynchRoom* room = lobby();
  ASSERT_NE(room, nullptr);
  TSynchRoom* member = client(*room);
  ASSERT_NE(member, nullptr);
  const QString id = QString::number(member->User()->ID());
  TUser* joined = room->findUserByName(id);
  ASSERT_NE(joined, nullptr);
  forget(*room);
  ASSERT_FALSE(joined->isDone());
  const QString becomesViewer = u"{rgam_nim21,[{u__"_s + id + u",[{player,1}]}]}."_s;
  room->roomSynchronize(counter(*room), id, becomesViewer, QString(), QString(), false);
  EXPECT_TRUE(joined->isDone());
  EXPECT_EQ(room->Hooks.filter(u"addCandidate"_s), QStringList{u"addCandidate "_s + id});
  room->Hooks.clear();
  room->roomSynchronize(counter(*room), id, becomesViewer, QString(), QString(), false);
  EXPECT_EQ(room->Hooks.filter(u"addCandidate"_s), QStringList{});
}

// A "*" synchronisation whose give-up ends the game: the change handlers after the give-up
// reaction still run in apply mode 2, and the give-up is announced with the status.
TEST_F(GameSynch, AGiveUpLeavesTheHandlersAfterItInModeTwo)
{
  TSynchRoom* member = playingClient();
  ASSERT_NE(member, nullptr);
  QList<quint8> modes;
  param(*member, u"p__1.taken"_s)->OnChanged =
      TConfigNotifyEvent([&](TObject*) { modes << member->GameRoom()->ApplyMode(); });
  member->roomSynchronize(
      u"5"_s, u"*"_s, u"{rgam_nim21,[{c__,[{giveup,1}]},{p__1,[{taken,3}]}]}."_s, QString(), QString(), false);
  EXPECT_EQ(modes, QList<quint8>{2});
  EXPECT_EQ(member->GameCtrl()->LosingPlayers(), QList<quint32>{1});
  EXPECT_TRUE(member->Hooks.contains(u"announceGameStatus 0"_s));
  EXPECT_EQ(member->GameRoom()->ApplyMode(), 0);
  EXPECT_FALSE(member->GameRoom()->Locked());
}

// The local player's private text waits until the local user has a player, then fills his
// private section and is emptied.
using SecretSynch = SecretGameFixture;

TEST_F(SecretSynch, APlayersPrivateTextWaitsForThePlayer)
{
  TSynchRoom* member = secretClient();
  ASSERT_NE(member, nullptr);
  ASSERT_EQ(member->myPlayer(), nullptr);
  const QString secret = u"{t__1,[{secret,9}]}"_s;
  member->roomSynchronize(counter(*member), u"*"_s, u"*"_s, QString(), secret, false);
  EXPECT_EQ(member->PlayerPrivate(), secret);
  set(*member, u"p__1.id"_s, TVariant(member->User()->ID()));
  ASSERT_NE(member->myPlayer(), nullptr);
  member->roomSynchronize(counter(*member), u"*"_s, u"*"_s, QString(), u"*"_s, false);
  EXPECT_TRUE(member->PlayerPrivate().isEmpty());
  EXPECT_EQ(number(*member, u"t__1.secret"_s), 9);
}

// --- The bot timer after a synchronisation ---

struct TBotRow {
  const char* Name;
  bool Player;
  TBotWorkMode Mode;
  bool Bots;
  bool GameRuns;
  bool Running;
};

constexpr TBotWorkMode kOne = TBotWorkMode::bwmPeriodicallyOne;

class BotTimerRows : public GameSynch, public ::testing::WithParamInterface<TBotRow> {};

TEST_P(BotTimerRows, FollowsItsConditions)
{
  const TBotRow& row = GetParam();
  TSynchRoom* member = playingClient();
  ASSERT_NE(member, nullptr);
  ASSERT_TRUE(member->GameCtrl()->BotsSupported());
  if (!row.Player)
    set(*member, u"p__1.id"_s, TVariant(quint32(0)));
  member->GameCtrl()->SetbotWorkMode(row.Mode);
  member->GameCtrl()->SetBotsSupported(row.Bots);
  member->BotTimer()->Stop();
  const QString conf = row.GameRuns ? kHeapTen : u"{rgam_nim21,[{i__,[{started,false}]}]}."_s;
  member->roomSynchronize(u"5"_s, u"*"_s, conf, QString(), QString(), false);
  EXPECT_EQ(member->BotTimer()->Running(), row.Running);
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         BotTimerRows,
                         ::testing::Values(TBotRow{"APlayingLocalUserRunsIt", true, kOne, true, true, true},
                                           TBotRow{"NoPlayerStopsIt", false, kOne, true, true, false},
                                           TBotRow{"NoWorkModeStopsIt", true, TBotWorkMode::bwmNone, true, true, false},
                                           TBotRow{"NoBotScriptStopsIt", true, kOne, false, true, false},
                                           TBotRow{"AGameOverStopsIt", true, kOne, true, false, false}),
                         test_rows::TNameFrom<&TBotRow::Name>());

} // namespace
} // namespace game_synch_test
