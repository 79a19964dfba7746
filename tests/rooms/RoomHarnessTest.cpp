// A development room in one process: two client windows open the room, change it and leave,
// every request answered by the managing window's control through the routing, and its
// notifications handed to the recording room-control entry on the virtual clock; a script of
// the managing window addresses members by key.
#include "tests/rooms/RoomHarness.h"

namespace room_test {
namespace {

constexpr qint64 kFlushMs = 100;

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

  // 2. The room hands client 1 the management (as the room's script would); a change of
  //    client 1 reaches the managing configuration, the managing window applies it directly,
  //    and 100 ms later the room-control entry receives exactly one line: a "synch" addressed
  //    to client 2 by its key, with the counter, the sender and the changed common term.
  Manager->Room->setApplyMode(2);
  managing.setManager(10);
  Manager->Room->setApplyMode(0);
  Manager->Room->resetChanged(); // the hand-over is no part of client 1's change
  loop().advance(kFlushMs);      // what the joins queued goes first
  Entry.Texts.clear();
  EXPECT_EQ(first.send(u"synch"_s,
                       {TVariant(u"{ruse_room,[{c__,[{score,9}]}]}."_s), TVariant(u"nosynchd"_s), TVariant(u"0"_s)}),
            u"ok"_s);
  EXPECT_EQ(varToInteger(Manager->Room->findSection(u"c__")->find(u"score")->GetValue()), 9);
  const QStringList applied = Manager->Host->Trace.filter(u"roomSynchronize"_s);
  ASSERT_EQ(applied.size(), 1);
  EXPECT_TRUE(applied[0].endsWith(u" internal"_s)) << applied[0].toStdString();
  loop().advance(kFlushMs - 1);
  EXPECT_EQ(Entry.Texts, QStringList());
  loop().advance(1);
  ASSERT_EQ(Entry.lines().size(), 1) << Entry.Texts.join(u" / ").toStdString();
  const QString expected = u"synch="_s + second.key() + u"|0|10|{ruse_room,[{c__,[{score,9}]}]}.|*"_s;
  EXPECT_EQ(Entry.lines()[0], expected) << Entry.lines()[0].toStdString();
  loop().advance(10 * kFlushMs);
  EXPECT_EQ(Entry.Texts.size(), 1);

  // 3. Client 1 leaves.
  EXPECT_EQ(first.send(u"out"_s, {}), u"ok"_s);
  EXPECT_EQ(managing.findUserByName(first.key()), nullptr);
  EXPECT_EQ(managing.countUsers(), 1);

  // 4. A request the base control does not know.
  EXPECT_EQ(second.send(u"msgtxt"_s, {TVariant(u"hi"_s)}), u"err:invalid_request"_s);
}

// A room script of the managing window that addresses two members.
const QString kNotifyingProgram = uR"(
var room: TCustomRoomConfig;
procedure PrepCustom(Sender: TObject);
begin
  TConfigSection(Sender).addGlobalParam('score', cpInt, 0, false);
end;
procedure PrepPrivate(Sender: TObject);
begin
end;
procedure NotifyTwo;
begin
  control.sendnotification('1|2', 'synch', 'x');
end;
begin
end
)"_s;

TEST_F(RoomHarness, ScriptNotificationInServedDevelopmentRoomQueuesOneLinePerMember)
{
  open(u"ruse_room"_s, 2, kNotifyingProgram);
  TCustomRoomCtrl& managing = *Manager->Control;
  const QString before = managing.PendingNotifications();
  Manager->Host->Engine()->Call(u"NotifyTwo"_s);
  EXPECT_EQ(managing.PendingNotifications().mid(before.size()), u"\rsynch=1|x\rsynch=2|x"_s);
}

} // namespace
} // namespace room_test
