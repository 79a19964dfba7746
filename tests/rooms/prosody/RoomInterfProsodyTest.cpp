// An online custom room against the test service (prosody on loopback with mod_vynd_service,
// started and stopped by the suite), signed in through the program's network thread: the
// room's start asks the service, runs the package of its reply, activates as the reply says,
// and its closing tells the service the user left.
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "tests/TestRowName.h"
#include "tests/rooms/prosody/RoomProsodyFixture.h"
#include "tests/screens/base/ScreenReaderSpeech.h"

#include <gtest/gtest.h>

namespace room_test {
namespace {

using S = TInterfaceCreationState;

// The lobby's manager as the service knows it: someone else than the signed-in account.
constexpr quint32 kManager = 7;
// What the service pushes to the lobby's members ("trigger:room-pushes"): a synchronisation of
// the serving side with the room's own counter, whose private term holds "|" in a text, and
// one with an older counter.
constexpr QStringView kEqualPush =
    u"synch=15|5|*|{rcus_lobby,[{c__,[{id,5},{topic,\"dice\"}]}]}.|{r__234567,[{note,\"a|b\"}]}";
const QString kLowerTerm = u"{rcus_lobby,[{c__,[{id,3},{topic,\"chess\"}]}]}."_s;
const QString kLowerPush = u"synch=15|3|*|"_s + kLowerTerm;

class RoomInterfProsodyTest : public RoomProsodyFixture<RoomInterfFixture> {
protected:
  static void SetUpTestSuite()
  {
    startService(u"vynd_packages = { [\"rcus/lobby\"] = \"%1\" }\n"
                 "\tvynd_rooms = { [\"rcus/lobby\"] = { title = \"Lobby\", description = \"lobby#desc\","
                 " manager = %2, lines = { \"x=1\" } } }\n"
                 "\tvynd_room_pushes = { [=[%3]=], [=[%4]=] }"_s.arg(servicePackage(u"rcus"_s, u"lobby"_s))
                     .arg(kManager)
                     .arg(kEqualPush, kLowerPush));
  }

  // The online lobby of server id 15 once its start reply activated it.
  TCustomRoomInterf* startLobby() { return startRoom(u"lobby"_s); }
  static QString requestLine(const QString& method, const QStringList& params)
  {
    return RoomProsodyFixture::requestLine(u"rcus/lobby"_s, method, params);
  }
};

TEST_F(RoomInterfProsodyTest, OnlineLobbyStartsFromTheServiceAsAMemberAndLeavesWithOut)
{
  // The start: "get" with the hash of no cache and the member's opening (the service's log
  // holds the requests of the suite's earlier tests too).
  const qsizetype before = requests().size();
  const auto ownRequests = [&] { return requests().mid(before); };
  TCustomRoomInterf* room = startLobby();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(ownRequests(),
            QStringList{requestLine(u"get"_s, {u"*"_s, u"hello"_s, u"open"_s, QString::number(kServerId)})});

  // The reply's package ran: the lobby's program built its window.
  EXPECT_EQ(room->ICS(), S::icsDone) << why();
  EXPECT_EQ(room->GetTitle(), u"Lobby"_s);
  EXPECT_NE(room->FocusControl(), nullptr) << "the welcome the window opens on";
  EXPECT_EQ(room->Data, u"x=1"_s);

  // Activated as a member of room 15 that does not manage it.
  EXPECT_EQ(room->ServerID(), kServerId);
  EXPECT_EQ(room->Room()->GetID(), kServerId);
  EXPECT_FALSE(room->isManager());
  EXPECT_FALSE(room->IsDevelopment());
  EXPECT_EQ(fMe->ID(), kAccountId);
  EXPECT_EQ(fMe->Name(), u"Anna"_s) << "the reply's user line updated Me";

  // Closing tells the service the user left.
  room->Close(false);
  drain();
  fThread->Thread->thread->wake();
  EXPECT_TRUE(serveUntil([&] { return ownRequests().size() >= 2; })) << why();
  EXPECT_EQ(ownRequests().value(1), requestLine(u"out"_s, {QString::number(kServerId), u"user"_s})) << why();
}

// The service's "synch" pushes reach the online room: one with the room's own counter is
// applied (its private term whole, "|" and all), one with an older counter is dropped and
// logged.
TEST_F(RoomInterfProsodyTest, SynchPushesOfTheServiceAreAppliedUnlessOlder)
{
  TCustomRoomInterf* room = startLobby();
  ASSERT_NE(room, nullptr);
  TConfigSection* custom = room->Room()->get(u"c__");
  room->Room()->setApplyMode(2);
  custom->pSetParamValue(u"id", TVariant(5));
  room->Room()->setApplyMode(0);
  ASSERT_NE(room->User()->PrivateSection(), nullptr);

  ASSERT_TRUE(room->SendRequest(u"trigger:room-pushes"_s, {}, std::function<void(TRequestReply&)>(), false));
  drain();
  fThread->Thread->thread->wake();
  const QString dropped = u"Error custom synchronize: 3/*/"_s + kLowerTerm + u"//"_s;
  ASSERT_TRUE(serveUntil([&] { return logged().contains(dropped); })) << why();
  EXPECT_EQ(varToStr(custom->pGetParamValue(u"topic")), u"dice"_s);
  EXPECT_EQ(varToUInt64(custom->pGetParamValue(u"id")), 5u);
  EXPECT_EQ(varToStr(room->User()->PrivateSection()->pGetParamValue(u"note")), u"a|b"_s);
  room->Close(true);
  drain();
}

// --- Room events: a new manager, the room's end, and the refresh ---

// What a room's trigger asks the service to push to the room's members.
struct TRoomEventRow {
  const char* name;
  QString trigger;
  QString value;
  // The manager the room then has, and whether the user now manages it.
  quint32 manager;
  bool managing;
  // The closing text (a language key) that stays in the status bar; empty: none.
  QString closingKey;
};
void PrintTo(const TRoomEventRow& row, std::ostream* out)
{
  *out << row.name;
}

class RoomEventRows : public RoomInterfProsodyTest, public ::testing::WithParamInterface<TRoomEventRow> {};

// "mngr" sets the manager in apply state 2 and the manage list follows it; "downtime" leaves
// its closing text in the status bar for good and turns the manage items off.
TEST_P(RoomEventRows, PushOfTheServiceReachesTheOnlineRoom)
{
  const TRoomEventRow& row = GetParam();
  const screen_test::TScreenReaderSpeech speech(*fPlatform);
  TCustomRoomInterf* room = startLobby();
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->roomState(), TRoomState::rsDone) << why();
  ASSERT_NE(room->manageMenu(), nullptr) << "a room that is not offline has its manage list";
  ASSERT_FALSE(room->manageMenu()->Visible());
  room->setStatusBar(u"before"_s);
  fPlatform->speechOutput().clearEntries();

  // The room's request carries its server id first.
  ASSERT_TRUE(room->SendRequest(row.trigger, {TVariant(row.value)}, std::function<void(TRequestReply&)>(), false));
  drain();
  fThread->Thread->thread->wake();
  const QString closing = row.closingKey.isEmpty() ? QString() : room->LangGet(row.closingKey);
  ASSERT_TRUE(serveUntil([&] {
    return closing.isEmpty() ? room->Room()->Manager() == row.manager && room->isManager() == row.managing
                             : room->GetstatusBar() == closing;
  })) << why();
  EXPECT_EQ(room->Room()->Manager(), row.manager);
  EXPECT_EQ(room->isManager(), row.managing);
  EXPECT_EQ(room->manageMenu()->Visible(), row.managing);
  EXPECT_EQ(room->MenuHideShowRoom()->Visible(), row.managing);
  EXPECT_EQ(room->Room()->ApplyMode(), 0);
  if (!closing.isEmpty()) {
    loop().advance(60000);
    EXPECT_EQ(room->GetstatusBar(), closing) << "it stays";
    EXPECT_EQ(speech.Heard(), QStringList{closing}) << "said once";
    EXPECT_FALSE(room->manageMenu()->Enabled());
    EXPECT_FALSE(room->MenuHideShowRoom()->Enabled());
    EXPECT_TRUE(listed(room)) << "the room stays open";
  } else {
    EXPECT_EQ(room->GetstatusBar(), u"before"_s);
    EXPECT_TRUE(room->manageMenu()->Enabled());
  }
  room->Close(true);
  drain();
}

INSTANTIATE_TEST_SUITE_P(
    Push,
    RoomEventRows,
    ::testing::Values(
        TRoomEventRow{"ManagerToTheUser",
                      u"trigger:room-manager"_s,
                      QString::number(kProsodyAccountId),
                      kProsodyAccountId,
                      true,
                      {}},
        TRoomEventRow{"ManagerToAnother", u"trigger:room-manager"_s, u"9"_s, 9, false, {}},
        TRoomEventRow{
            "DowntimeByAdmin", u"trigger:room-downtime"_s, u"admin"_s, kManager, false, u"room_closed_by_admin"_s},
        TRoomEventRow{"DowntimeAfterIdle",
                      u"trigger:room-downtime"_s,
                      QString(),
                      kManager,
                      false,
                      u"room_closed_after_downtime"_s}),
    test_rows::TNameFrom<&TRoomEventRow::name>());

// The refresh of the online lobby: "get" with the user descriptor, "info" and the server id
// and the package hash the room remembered; the service answers with the room as it knows it.
struct TRefreshRow {
  const char* name;
  // Whether the lobby starts from its package in the cache, whose hash the refresh then names
  // (the service answers without the package); otherwise the reply brings the package again.
  bool cached;
};
void PrintTo(const TRefreshRow& row, std::ostream* out)
{
  *out << row.name;
}

class RoomRefreshRows : public RoomInterfProsodyTest, public ::testing::WithParamInterface<TRefreshRow> {};

TEST_P(RoomRefreshRows, RefreshAsksInfoAndAppliesTheReply)
{
  const QString package = room_fixtures::roomPackageText(u"rcus"_s, u"lobby"_s, u"en"_s);
  if (GetParam().cached)
    writeRoomCache(u"rcus_lobby"_s, package);
  const QString hash = GetParam().cached ? u"*#"_s + packageCacheHash(package) : u"*"_s;
  const qsizetype before = requests().size();
  const auto ownRequests = [&] { return requests().mid(before); };
  TCustomRoomInterf* room = startLobby();
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->roomState(), TRoomState::rsDone) << why();
  // A manager the room missed: the service's reply puts its own back.
  room->managerChanged(9);
  drain();
  ASSERT_EQ(room->Room()->Manager(), 9u);

  loop().advance(TCustomRoomInterf::kRequestGuardMs);
  room->refreshRoom(true);
  drain();
  fThread->Thread->thread->wake();
  // The reply's title line (the refresh forgot the title) tells that the reply arrived.
  ASSERT_TRUE(serveUntil([&] {
    return openRoom() != room
           || (room->GetTitle() == u"Lobby"_s && room->ICS() == TInterfaceCreationState::icsDone
               && room->roomState() == TRoomState::rsDone);
  })) << why();
  ASSERT_EQ(openRoom(), room) << why();
  EXPECT_EQ(ownRequests().value(1), requestLine(u"get"_s, {hash, u"hello"_s, u"info"_s, QString::number(kServerId)}));
  EXPECT_EQ(ownRequests().size(), 2) << why();
  EXPECT_EQ(openRoom(), room);
  EXPECT_TRUE(room->Connected());
  EXPECT_EQ(room->Room()->Manager(), kManager) << why();
  EXPECT_EQ(room->GetTitle(), u"Lobby"_s);
  EXPECT_EQ(room->Data, u"x=1"_s);
  EXPECT_NE(room->FocusControl(), nullptr) << "the lobby built its window again";
  room->Close(true);
  drain();
}

INSTANTIATE_TEST_SUITE_P(Refresh,
                         RoomRefreshRows,
                         ::testing::Values(TRefreshRow{"FromTheCachedPackage", true},
                                           TRefreshRow{"WithTheServicesPackage", false}),
                         test_rows::TNameFrom<&TRefreshRow::name>());

} // namespace
} // namespace room_test
