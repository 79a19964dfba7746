// Development rooms end to end in one process, without a network thread: a managing instance
// opened through the main screen's start with the program's custom rooms factory, and clients
// its loader connects, which join it in-process.
#include "config/ConfigManager.h"
#include "config/LiveRef.h"
#include "rooms/CustomRoomFactory.h"
#include "screens/dialogs/RoomDev.h"
#include "tests/rooms/RoomInterfFixture.h"

namespace room_test {
namespace {

class RoomDevLinkTest : public RoomInterfFixture {
protected:
  void SetUp() override
  {
    RoomInterfFixture::SetUp();
    Main->SetRoomFactory(TRoomKind::Custom, customRoomFactory());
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
  manager->Room()->get(u"i__")->pSetParamValue(u"done", TVariant(true));
  drain();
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
