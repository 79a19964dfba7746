// The room-state text: a served room's members, its "s__" values and its script's pending
// timers survive into a fresh control over the same program, byte for byte; a public term
// holding "|" survives; "*" keeps everything; a member line of an unknown key adds it; a line
// that raises leaves the lock and the apply state as they were.
#include "config/ConfigParam.h"
#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "tests/rooms/RoomControlFixture.h"

namespace room_test {
namespace {

constexpr QStringView kProgram =
    u"procedure a; begin end;\n"
    u"procedure b; begin end;\n"
    u"procedure PrepServer(Sender: TObject); begin TConfigSection(Sender).addGlobalParam('deck', cpStr, '', false); "
    u"end;\n"
    u"procedure PrepCustom(Sender: TObject); begin TConfigSection(Sender).addGlobalParam('score', cpInt, 0, false); "
    u"end;\n"
    u"procedure PrepPrivate(Sender: TObject); begin TConfigSection(Sender).addGlobalParam('hand', cpStr, '', false); "
    u"end;\n";

class RoomStateText : public TRoomControlFixture {
protected:
  // The control of the fixture over the program, its events bound and the room started.
  TRecordingControl& startRoom()
  {
    TRecordingControl& c = makeControl(TControlRequestMode::crmOffline, kProgram.toString());
    bindEvents(*fRoom, *fHost);
    c.start();
    return c;
  }
  static void bindEvents(TCustomRoomConfig& aRoom, TFakeRoomHost& aHost)
  {
    THtScriptParser& engine = aHost.Engine()->Engine();
    aRoom.OnPrepareServerParams.Bind(engine.FindProc(u"PrepServer"_s));
    aRoom.OnPrepareCustomParams.Bind(engine.FindProc(u"PrepCustom"_s));
    aRoom.OnPrepareUserPrivateParams.Bind(engine.FindProc(u"PrepPrivate"_s));
  }
  void trusted(TConfigSection* aSection, const QString& aName, const TVariant& aValue)
  {
    fRoom->setApplyMode(2);
    aSection->pSetParamValue(aName, aValue);
    fRoom->setApplyMode(0);
  }
};

TEST_F(RoomStateText, RoundTripsIntoFreshControl)
{
  TRecordingControl& c = startRoom();
  c.NoSections.insert(9);
  trusted(fRoom->get(u"s__"_s), u"deck"_s, TVariant(u"d1|d2"_s));
  trusted(fRoom->get(u"c__"_s), u"score"_s, TVariant(12));
  trusted(join(7)->PrivateSection(), u"hand"_s, TVariant(u"h7"_s));
  join(8);
  join(9);
  // Two pending timers of the script, as a room screen's restored state starts them.
  fHost->Engine()->Engine().setListTimeOutEvents(u"a/1000|b/250"_s);
  const QString saved = c.serializeData();
  const QStringList lines = saved.split(u'\r');
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[2], u"a/1000|b/250"_s);
  EXPECT_TRUE(lines[5].endsWith(u"|*|*"_s)) << lines[5].toStdString();

  // A fresh screen, configuration and control over the same program.
  TFakeRoomHost host(kProgram.toString());
  TCustomRoomConfig room(&host, u"rcus_room"_s);
  bindEvents(room, host);
  {
    TRecordingControl fresh(&host, TControlRequestMode::crmOffline, u"rcus_room"_s, kServerId, &room);
    fresh.NoSections.insert(9);
    fresh.start();
    fresh.unserializeData(saved);
    EXPECT_EQ(fresh.countUsers(), 3);
    EXPECT_EQ(varToStr(room.get(u"s__"_s)->pGetParamValue(u"deck")), u"d1|d2"_s);
    EXPECT_EQ(varToInteger(room.get(u"c__"_s)->pGetParamValue(u"score")), 12);
    EXPECT_EQ(varToStr(fresh.findUserByName(u"7"_s)->PrivateSection()->pGetParamValue(u"hand")), u"h7"_s);
    EXPECT_EQ(fresh.findUserByName(u"9"_s)->PrivateSection(), nullptr);
    EXPECT_EQ(host.Engine()->Engine().getListTimeOutEvents(), u"a/1000|b/250"_s);
    EXPECT_TRUE(host.Trace.contains(u"doneExData"_s));
    EXPECT_EQ(fresh.serializeData(), saved);
  }
}

TEST_F(RoomStateText, PublicTermWithBarSurvives)
{
  TRecordingControl& c = startRoom();
  TUser* member = join(7);
  TConfigSection* pub = fRoom->get(u"u__7"_s);
  pub->addGlobalParam(u"name"_s, TConfigParamType::cpStr, QString(), false);
  member->SetPublicSection(pub);
  trusted(pub, u"name"_s, TVariant(u"a|b"_s));
  const QString saved = c.serializeData();
  trusted(pub, u"name"_s, TVariant(u"x"_s));
  c.unserializeData(saved);
  EXPECT_EQ(varToStr(pub->pGetParamValue(u"name")), u"a|b"_s);
  EXPECT_EQ(c.serializeData(), saved);
}

TEST_F(RoomStateText, StarAloneKeepsEverything)
{
  TRecordingControl& c = startRoom();
  join(7);
  trusted(fRoom->get(u"c__"_s), u"score"_s, TVariant(3));
  const QString before = c.serializeData();
  c.unserializeData(u" * "_s);
  EXPECT_EQ(c.countUsers(), 1);
  EXPECT_EQ(c.serializeData(), before);
}

TEST_F(RoomStateText, UnknownKeyJoinsWithoutSections)
{
  TRecordingControl& c = makeControl();
  fHost->UserPrivate = false;
  c.start();
  auto record = user(7);
  record->SetName(u"Seven"_s);
  c.unserializeData(u"*\r*\r*\r7="_s + record->Serialize() + u"|*|*"_s);
  ASSERT_EQ(c.countUsers(), 1);
  TUser* seven = c.findUserByName(u"7"_s);
  EXPECT_EQ(seven->ID(), 7u);
  EXPECT_EQ(seven->Name(), u"Seven"_s);
  EXPECT_FALSE(seven->isMe());
  EXPECT_EQ(seven->PrivateSection(), nullptr);
  EXPECT_EQ(seven->PublicSection(), nullptr);
}

TEST_F(RoomStateText, FailingLineRestoresLockAndApplyState)
{
  TRecordingControl& c = startRoom();
  // A value the parameter cannot take raises while the line is read.
  const QString line = u"{rcus_room,[{c__,[{score,many}]}]}.\r*\r*"_s;
  for (const bool locked : {false, true}) {
    fRoom->setApplyMode(locked ? 1 : 0);
    fRoom->SetLocked(locked);
    EXPECT_THROW(c.unserializeData(line), Exception);
    EXPECT_EQ(fRoom->ApplyMode(), locked ? 1 : 0);
    EXPECT_EQ(fRoom->Locked(), locked);
  }
  fRoom->SetLocked(false);
  fRoom->setApplyMode(0);
}

TEST_F(RoomStateText, SerializeLeavesApplyStateZero)
{
  // TRoomControlQuirk::SerializeLeavesApplyStateZero
  TRecordingControl& c = startRoom();
  fRoom->setApplyMode(1);
  c.serializeData();
  EXPECT_EQ(fRoom->ApplyMode(), 0);
}

} // namespace
} // namespace room_test
