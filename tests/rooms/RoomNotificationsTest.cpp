// The notifications of a served room: the configuration's notification to all members and to
// the sender alone, the lines of an offline room, the extraction of notification blocks and
// the addressees of a broadcast.
#include "config/ConfigParam.h"
#include "tests/TestRowName.h"
#include "tests/rooms/RoomControlFixture.h"

namespace room_test {
namespace {

// Every member's private part holds "hand"; the room script's own part "score".
constexpr QStringView kProgram =
    u"procedure PrepCustom(Sender: TObject); begin TConfigSection(Sender).addGlobalParam('score', cpInt, 0, false); "
    u"end;\n"
    u"procedure PrepPrivate(Sender: TObject); begin TConfigSection(Sender).addGlobalParam('hand', cpStr, '', false); "
    u"end;\n";

// A (10) sends, B (2) is the host's own user, C (30) is a member, D (40) is not done.
class RoomConfigNotification : public TRoomControlFixture {
protected:
  void SetUp() override
  {
    TRoomControlFixture::SetUp();
    TRecordingControl& c = makeControl(TControlRequestMode::crmOffline, kProgram.toString());
    fRoom->OnPrepareCustomParams.Bind(proc(u"PrepCustom"_s));
    fRoom->OnPrepareUserPrivateParams.Bind(proc(u"PrepPrivate"_s));
    c.start();
    fA = join(10);
    c.userConnect(u"2"_s, fHost->Me.get(), QString(), QString(), false);
    fC = join(30);
    fD = join(40);
    fHost->NotDone.insert(40);
    fRoom->resetChanged();
    fHost->Trace.clear();
  }
  // Trusted writes, as the serving control makes them.
  void set(TConfigSection* aSection, const QString& aName, const TVariant& aValue)
  {
    fRoom->setApplyMode(2);
    aSection->pSetParamValue(aName, aValue);
    fRoom->setApplyMode(0);
  }
  void setHand(TUser* aUser, const QString& aHand) { set(aUser->PrivateSection(), u"hand"_s, TVariant(aHand)); }
  QStringList synchCalls() const { return fHost->Trace.filter(u"roomSynchronize"_s); }

  TUser* fA = nullptr;
  TUser* fC = nullptr;
  TUser* fD = nullptr;
};

TEST_F(RoomConfigNotification, ForAllReachesEachMemberOnce)
{
  set(fRoom->get(u"c__"_s), u"score"_s, TVariant(5));
  setHand(fA, u"ha"_s);
  setHand(fHost->Me.get(), u"hb"_s);
  setHand(fC, u"hc"_s);
  EXPECT_EQ(fControl->sendRoomConfigNotification(fA, true, true), QString());
  const QString common = u"{rcus_room,[{c__,[{score,5}]}]}."_s;
  // C's own line with its private part, D's (not done) with none; no head line for anyone.
  EXPECT_EQ(fControl->PendingNotifications(),
            QString(u"\rsynch=77|0|10|"_s + common + u"|{r__30,[{hand,\"hc\"}]}\rsynch=77|0|10|"_s + common + u"|*"_s));
  EXPECT_EQ(synchCalls(), QStringList{u"roomSynchronize 0|10|"_s + common + u"|{r__2,[{hand,\"hb\"}]}| internal"_s});
  // TRoomControlQuirk::LogLinesGoNowhere: only a derived control's Log sees them.
  EXPECT_EQ(fControl->LogLines,
            (QStringList{u"u 10 {r__10,[{hand,\"ha\"}]}"_s,
                         u"u 2 {r__2,[{hand,\"hb\"}]}"_s,
                         u"u 30 {r__30,[{hand,\"hc\"}]}"_s,
                         u"c "_s + common}));
  // The changed flags were reset: a second notification has nothing to tell.
  fHost->Trace.clear();
  fControl->sendRoomConfigNotification(fA, true, true);
  EXPECT_EQ(synchCalls(), QStringList());
}

TEST_F(RoomConfigNotification, MemberWithAllPartsEmptyGetsNothing)
{
  setHand(fHost->Me.get(), u"hb"_s);
  fControl->sendRoomConfigNotification(fA, true, true);
  EXPECT_EQ(fControl->PendingNotifications(), QString());
  EXPECT_EQ(synchCalls(), QStringList{u"roomSynchronize 0|10||{r__2,[{hand,\"hb\"}]}| internal"_s});
}

TEST_F(RoomConfigNotification, SenderAloneGetsCorrectionOthersTheHead)
{
  set(fRoom->get(u"c__"_s), u"score"_s, TVariant(6));
  setHand(fA, u"ha"_s);
  setHand(fC, u"hc"_s);
  const QString common = u"{rcus_room,[{c__,[{score,6}]}]}."_s;
  EXPECT_EQ(fControl->sendRoomConfigNotification(fA, false, true),
            QString(u"c="_s + common + u"\rp={r__10,[{hand,\"ha\"}]}"_s));
  // C is done and gets the head alone; D is not done; B's screen applies the common part.
  EXPECT_EQ(fControl->PendingNotifications(), QString(u"\rsynch=77|0|10|"_s + common));
  EXPECT_EQ(synchCalls(), QStringList{u"roomSynchronize 0|10|"_s + common + u"|| internal"_s});
  EXPECT_TRUE(fControl->LogLines.isEmpty());
}

TEST_F(RoomConfigNotification, OfflineLinesCarryTheServerId)
{
  fControl->sendNotification(u"30"_s, u"synch"_s, u"a"_s);
  fControl->sendNotification(u"40"_s, u"synch"_s, u"b"_s);
  fControl->sendNotification(QString(), u"synch"_s, u"c"_s);
  EXPECT_EQ(fControl->PendingNotifications(), u"\rsynch=77|a\rsynch=77|b"_s);
}

TEST_F(RoomConfigNotification, ExtractTakesOnlyCompleteLinesOfBlocks)
{
  fControl->ExtractNotifications(u"a~x\r\n%not%\nua~na\r~nb\n%end\nuc~nc"_s);
  EXPECT_EQ(fControl->PendingNotifications(), u"\rna"_s);
}

TEST_F(RoomConfigNotification, AllUserNamesSkipExcludedAndNotDone)
{
  EXPECT_EQ(fControl->getAllUserNames(u" 10 ,2"_s), u"30"_s);
  EXPECT_EQ(fControl->getAllUserNames(QString()), u"10|2|30"_s);
  EXPECT_EQ(fControl->userPropertiesChanged(u"30"_s, {}, {}, {}, {}), u"10|2"_s);
}

TEST_F(TRoomControlFixture, AllUserNamesEmptyWhereNotServed)
{
  TRecordingControl& c = makeControl(TControlRequestMode::crmInternet);
  join(5);
  join(8);
  EXPECT_EQ(c.getAllUserNames(u" 5 ,7"_s), QString());
}

} // namespace
} // namespace room_test
