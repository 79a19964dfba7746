// A development room in one process: two client windows open the room, change it and leave,
// every request answered by the managing window's control through the routing.
#include "tests/rooms/RoomHarness.h"

namespace room_test {
namespace {

class RoomHarness : public TRoomHarness {};

TEST_F(RoomHarness, TwoClientsOpenSynchAndLeave)
{
  open(u"ruse_room"_s, 2);
  TRoomInstance& first = *Clients[0];
  TRoomInstance& second = *Clients[1];
  TCustomRoomCtrl& managing = *Manager->Control;

  // 1. Each "get" "open" is answered in-process: the start reply, then the done others.
  const QStringList firstStart =
      first.send(u"get"_s, {TVariant(first.Host->Me->Serialize()), TVariant(u"open"_s)}).split(u'\r');
  ASSERT_GE(firstStart.size(), 3);
  EXPECT_EQ(firstStart[1], first.Host->Me->Serialize());
  EXPECT_FALSE(firstStart.join(u'\r').contains(u"10#"_s));
  const QString secondStart = second.send(u"get"_s, {TVariant(second.Host->Me->Serialize()), TVariant(u"open"_s)});
  EXPECT_TRUE(secondStart.contains(u"\r10#"_s + first.Host->Me->Serialize())) << secondStart.toStdString();
  EXPECT_EQ(managing.countUsers(), 2);

  // 2. The room hands client 1 the management (as the room's script would); a change of client 1 reaches the managing configuration, the managing window applies it
  //    directly, and exactly one "synch" is queued, for client 2.
  Manager->Room->setApplyMode(2);
  managing.setManager(10);
  Manager->Room->setApplyMode(0);
  const QString before = managing.PendingNotifications();
  EXPECT_EQ(first.send(u"synch"_s,
                       {TVariant(u"{ruse_room,[{c__,[{score,9}]}]}."_s), TVariant(u"nosynchd"_s), TVariant(u"0"_s)}),
            u"ok"_s);
  EXPECT_EQ(varToInteger(Manager->Room->findSection(u"c__")->find(u"score")->GetValue()), 9);
  EXPECT_EQ(Manager->Host->Trace.filter(u"roomSynchronize"_s).size(), 1);
  const QStringList queued = managing.PendingNotifications().mid(before.size()).split(u'\r', Qt::SkipEmptyParts);
  ASSERT_EQ(queued.filter(u"synch="_s).size(), 1) << queued.join(u" / ").toStdString();
  EXPECT_TRUE(managing.notificationTimerArmed());

  // 3. Client 1 leaves.
  EXPECT_EQ(first.send(u"out"_s, {}), u"ok"_s);
  EXPECT_EQ(managing.findUserByName(first.key()), nullptr);
  EXPECT_EQ(managing.countUsers(), 1);

  // 4. A request the base control does not know.
  EXPECT_EQ(second.send(u"msgtxt"_s, {TVariant(u"hi"_s)}), u"err:invalid_request"_s);
}

} // namespace
} // namespace room_test
