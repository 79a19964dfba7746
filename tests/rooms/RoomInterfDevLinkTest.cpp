// Development rooms end to end in one process, without a network thread: a managing instance
// opened through the main screen's start with the program's custom rooms factory, and clients
// its loader connects, which join it in-process.
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "config/LiveRef.h"
#include "core/VariantConvert.h"
#include "rooms/CustomRoomFactory.h"
#include "rooms/RoomForms.h"
#include "screens/dialogs/RoomDev.h"
#include "tests/rooms/RoomInterfFixture.h"

namespace room_test {
namespace {

// A room screen that records the synchronisations it hears of: the screen, the time on the
// virtual clock and the room's counter.
struct TSynchHeard {
  const TCustomRoomInterf* Room;
  qint64 At;
  QString Counter;
};
std::vector<TSynchHeard>& synchsHeard()
{
  static std::vector<TSynchHeard> heard;
  return heard;
}
std::function<qint64()>& clock()
{
  static std::function<qint64()> now;
  return now;
}

class TSynchRecordingRoom : public TCustomRoomInterf {
public:
  using TCustomRoomInterf::TCustomRoomInterf;
  void roomSynchronize(const QString& aID,
                       const QString& aSender,
                       const QString& aConf,
                       const QString& aUserPrivate,
                       const QString& aPlayerPrivate,
                       bool aInternal) override
  {
    synchsHeard().push_back({this, clock()(), aID});
    TCustomRoomInterf::roomSynchronize(aID, aSender, aConf, aUserPrivate, aPlayerPrivate, aInternal);
  }
};

class RoomDevLinkTest : public RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    Main->SetRoomFactory(TRoomKind::Custom, customRoomFactory());
    synchsHeard().clear();
    clock() = [this] { return loop().now(); };
  }
  void TearDown() override
  {
    RoomInterfFixture::TearDown();
    clock() = nullptr;
  }

  // The program's factory, with screens that record the synchronisations they hear of.
  void recordSynchs()
  {
    TRoomFactory factory = customRoomFactory();
    factory.CreateScreen = [](const TRoomStart& aStart) -> TGuiInterf* { return new TSynchRecordingRoom(aStart); };
    Main->SetRoomFactory(TRoomKind::Custom, factory);
  }

  // The room set up, as its preparation would: members who join find it done.
  void setUp(TCustomRoomInterf& aManager) { confirmSettings(aManager); }

  // The managing instance with one client linked; both set up.
  std::pair<TCustomRoomInterf*, TCustomRoomInterf*> linkedPair(const QString& aName)
  {
    TCustomRoomInterf* manager = openManager(aName);
    if (!manager)
      return {};
    setUp(*manager);
    return {manager, connectClient(*manager)};
  }

  // The client's synchronisation is done: the manager runs its synchronised procedures.
  static void clientSynchronised(TCustomRoomInterf& aClient)
  {
    aClient.Control()->sendRequest(
        u"synch"_s, {TVariant(QString()), TVariant(u"synchd"_s)}, nullptr, false, nullptr, nullptr, QString());
  }

  static qint64 counter(TCustomRoomInterf& aRoom)
  {
    return varToInt64(aRoom.Room()->get(u"c__")->pGetParamValue(u"id"));
  }

  // The managing instance of aName through the main screen's start, after the queue ran.
  TCustomRoomInterf* openManager(const QString& aName)
  {
    auto* manager = dynamic_cast<TCustomRoomInterf*>(Main->startCustomRoom(u'@' + aName, 0));
    drain();
    return manager;
  }

  // A client the manager's loader connects, after the queue ran: the newest open room screen.
  TCustomRoomInterf* connectClient(TCustomRoomInterf& aManager)
  {
    std::vector<TCustomRoomInterf*> before = openRooms();
    aManager.RoomDev()->ConnectClient();
    drain();
    for (TCustomRoomInterf* room : openRooms())
      if (std::find(before.begin(), before.end(), room) == before.end())
        return room;
    return nullptr;
  }

  static std::vector<TCustomRoomInterf*> openRooms()
  {
    std::vector<TCustomRoomInterf*> rooms;
    for (int i = 0; InterfaceList && i < InterfaceList->Count(); ++i)
      if (auto* room = dynamic_cast<TCustomRoomInterf*>(InterfaceList->GetObject(i)))
        rooms.push_back(room);
    return rooms;
  }

  // The user IDs the control lists, in order.
  static std::vector<quint32> members(TCustomRoomInterf& aRoom)
  {
    std::vector<quint32> ids;
    for (qint32 i = 0; i < aRoom.Control()->countUsers(); ++i)
      ids.push_back(aRoom.Control()->getUser(i)->ID());
    return ids;
  }
};

// The probe room's served synchronised procedure starts SetTimeout(…, 500) while the manager
// handles the client's synchronisation (apply state 2): the routine runs at +500 ms as a change
// of the room itself, and the flush that follows brings the client the "synch" line at +600 ms.
TEST_F(RoomDevLinkTest, ATimerOfTheServedSynchronisationIsAServerChangeTheClientHears)
{
  recordSynchs();
  const auto [manager, client] = linkedPair(u"probe"_s);
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(client, nullptr);
  ASSERT_TRUE(manager->Control()->isServer());
  // The synchronisation is itself a change of the room: the timer's change comes after it.
  const qint64 start = loop().now();
  clientSynchronised(*client);
  drain();
  const qint64 before = counter(*manager);
  loop().advance(499);
  EXPECT_EQ(counter(*manager), before);
  loop().advance(1);
  EXPECT_EQ(counter(*manager), before + 1);
  EXPECT_EQ(manager->Room()->ApplyMode(), 0);
  EXPECT_FALSE(manager->Room()->Locked());
  const QString raised = QString::number(before + 1);
  // The client's hearing of the raised counter (the manager serves its own user at once).
  const auto isRaisedAtClient = [&raised, client = client](const TSynchHeard& aHeard) {
    return aHeard.Room == client && aHeard.Counter == raised;
  };
  const auto heardRaised = [&isRaisedAtClient] {
    return std::find_if(synchsHeard().begin(), synchsHeard().end(), isRaisedAtClient);
  };
  loop().advance(99);
  EXPECT_EQ(heardRaised(), synchsHeard().end());
  loop().advance(1);
  const auto heard = heardRaised();
  ASSERT_NE(heard, synchsHeard().end());
  EXPECT_EQ(heard->At - start, 600);
  EXPECT_EQ(std::count_if(synchsHeard().begin(), synchsHeard().end(), isRaisedAtClient), 1);
}

// A timer whose room closed before it fired does nothing (the hook finds no screen).
TEST_F(RoomDevLinkTest, ATimerOfAClosedRoomDoesNothing)
{
  const auto [manager, client] = linkedPair(u"probe"_s);
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(client, nullptr);
  clientSynchronised(*client);
  drain();
  manager->Close(true);
  drain();
  EXPECT_TRUE(openRooms().empty());
  loop().advance(600);
}

struct TLinkRow {
  const char* name;
  QString room;
  // Whether the room's package has a private part for each member (user.private.pas).
  bool privateParts;
};

class RoomDevLinkRows : public RoomDevLinkTest, public ::testing::WithParamInterface<TLinkRow> {};

TEST_P(RoomDevLinkRows, AClientJoinsTheManagerInProcessAndLeavesWithIt)
{
  const TLinkRow& row = GetParam();
  TCustomRoomInterf* manager = openManager(row.room);
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->GetinterfInitialized());
  // A new room waits for its manager to set it up; the room is set up as its preparation
  // would, so that members who join find it done and do not take it over.
  EXPECT_EQ(manager->RoomState(), TRoomState::rsPrepare);
  setUp(*manager);
  EXPECT_EQ(manager->RoomState(), TRoomState::rsDone);
  ASSERT_NE(manager->User(), nullptr);
  EXPECT_EQ(manager->ServerID(), manager->User()->ID());

  TCustomRoomInterf* client = connectClient(*manager);
  ASSERT_NE(client, nullptr);
  ASSERT_TRUE(client->GetinterfInitialized());
  ASSERT_NE(client->User(), nullptr);
  const quint32 managerId = manager->User()->ID();
  const quint32 clientId = client->User()->ID();
  EXPECT_NE(clientId, managerId);
  EXPECT_EQ(client->ServerID(), clientId);
  EXPECT_FALSE(client->Control()->isServer());
  EXPECT_EQ(members(*manager), (std::vector<quint32>{managerId, clientId}));
  // The client's private section: on the manager, which keeps every member's, and on the
  // client itself.
  const QString section = u"r__"_s + QString::number(clientId);
  EXPECT_EQ(manager->Room()->findSection(section) != nullptr, row.privateParts);
  EXPECT_EQ(client->Room()->findSection(section) != nullptr, row.privateParts);

  // The client's "out" reaches the manager, which lists its own user alone.
  client->Close(false);
  drain();
  EXPECT_EQ(members(*manager), (std::vector<quint32>{managerId}));

  // A second client goes with the manager.
  TCustomRoomInterf* second = connectClient(*manager);
  ASSERT_NE(second, nullptr);
  const TLiveRef<TCustomRoomInterf> secondRef(second);
  EXPECT_EQ(members(*manager).size(), 2u);
  manager->Close(false);
  drain();
  EXPECT_EQ(secondRef.get(), nullptr);
  EXPECT_TRUE(openRooms().empty());
}

INSTANTIATE_TEST_SUITE_P(Rooms,
                         RoomDevLinkRows,
                         ::testing::Values(TLinkRow{"Demo", u"demo"_s, false}, TLinkRow{"Probe", u"probe"_s, true}),
                         [](const ::testing::TestParamInfo<TLinkRow>& aInfo) { return std::string(aInfo.param.name); });

} // namespace
} // namespace room_test
