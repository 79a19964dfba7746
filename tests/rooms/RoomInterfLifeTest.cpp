// The room screen's life after its start: the readers backed by the room program's functions,
// "out" at destruction and at a hand-over, requests with the server id in front, the game
// data's parameters, and the timed functions of a served room (on the virtual clock).
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "rooms/RoomControl_p.h"
#include "tests/rooms/RoomInterfFixture.h"

namespace room_test {
namespace {

using C = TControlRequestMode;

// A request of the room "lobby" as the wire carries it: method, then the parameters.
QString lobbyRequest(const QString& aMethod, const QStringList& aParams)
{
  return u"en\rinterf\rrcus/lobby\r1.0.9.7.win64R\r"_s + aMethod + u'\r' + aParams.join(u'\r');
}

class RoomLifeTest : public RoomInterfFixture {};

TEST_F(RoomLifeTest, ReadersFallBackWithoutServerIdOrText)
{
  wire();
  TCustomRoomInterf* fresh = open(u"lobby"_s, C::crmInternet, 0);
  EXPECT_EQ(fresh->VersionStr(), u"0.0.0.0"_s);
  EXPECT_EQ(fresh->Version(), 0u);
  EXPECT_EQ(fresh->Config(), 0u);
  TUser other(false);
  other.SetID(77);
  EXPECT_TRUE(fresh->isUserDone(other));
  fresh->Close(true);
  drain();
}

TEST_F(RoomLifeTest, ReadersRunTheRoomProgramsGetters)
{
  // The probe room's package has "get.version.str" ('1.2.3.4') and no configuration number.
  TCustomRoomInterf* room = open(u"@probe"_s, C::crmInternet, 0);
  drain();
  ASSERT_EQ(room->ServerID(), 1u);
  ASSERT_TRUE(room->GetinterfInitialized());
  EXPECT_EQ(room->VersionStr(), u"1.2.3.4"_s);
  EXPECT_EQ(room->Version(), 16909060u);
  EXPECT_EQ(room->Config(), 0u);
  EXPECT_TRUE(room->isUserDone(*room->User()));
}

TEST_F(RoomLifeTest, OutAtDestruction)
{
  TScreenWire& net = wire();
  struct TRow {
    const char* name;
    C mode;
    bool forced;
    QString expected;
  };
  const TRow rows[] = {
      {"OnlineSendsOut", C::crmInternet, false, lobbyRequest(u"out"_s, {u"15"_s, u"user"_s})},
      {"ForcedSendsNothing", C::crmInternet, true, QString()},
      {"OfflineSendsNothing", C::crmOffline, false, QString()},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    TCustomRoomInterf* room = open(u"lobby"_s, row.mode, 15);
    net.sendNext();
    room->Close(row.forced);
    drain();
    EXPECT_EQ(net.sendNext(), row.expected);
    EXPECT_EQ(net.sendNext(), QString());
  }
}

TEST_F(RoomLifeTest, HandOverSendsDeferredDestructOnce)
{
  TScreenWire& net = wire();
  TCustomRoomInterf* room = open(u"lobby"_s, C::crmInternet, 15);
  net.sendNext();
  // The window stays for the successor; with none here, the test lets it go.
  TMirvoForm* window = room->ScreenForm();
  room->SetReplaced(true);
  room->Close(false);
  drain();
  window->Release();
  drain();
  EXPECT_EQ(net.sendNext(), lobbyRequest(u"out"_s, {u"15"_s, u"deferreddestruct"_s}));
  EXPECT_EQ(net.sendNext(), QString());
}

TEST_F(RoomLifeTest, RequestsCarryTheServerIdFirst)
{
  TScreenWire& net = wire();
  TCustomRoomInterf* room = open(u"lobby"_s, C::crmInternet, 15);
  net.sendNext();
  EXPECT_TRUE(
      room->SendRequest(u"ping"_s, TVariantDynArray{TVariant(5)}, std::function<void(TRequestReply&)>(), false));
  drain();
  EXPECT_EQ(net.sendNext(), lobbyRequest(u"ping"_s, {u"15"_s, u"5"_s}));
  room->Close(true);
  drain();
}

// Every game data object gets its synchronised status "c__.e__<name>"; one that keeps private
// data also gets "s__.e__<name>", but only where this instance serves the room (a member's
// instance never holds the room's private section). Both are bound to the object.
TEST_F(RoomLifeTest, GameDataGetsItsStatusAndPrivateParameters)
{
  struct TRow {
    const char* name;
    const char16_t* room;
    quint32 serverId;
    bool keepsPrivateData;
    bool privateExpected;
  };
  const TRow rows[] = {
      {"ServedWithPrivateData", u"@probe", 0, true, true},
      {"ServedWithoutPrivateData", u"@probe", 0, false, false},
      {"MemberWithPrivateData", u"lobby", 15, true, false},
  };
  wire();
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    TCustomRoomInterf* room = open(QString::fromUtf16(row.room), C::crmInternet, row.serverId);
    // The development room starts (and serves) in-process; the online one waits for the
    // service's reply, which does not come here.
    if (row.serverId == 0)
      drain();
    ASSERT_NE(room->Room(), nullptr);
    screen_fakes::TFakeExData deck(u"custom"_s, u"Deck"_s, TCardsBits());
    deck.KeepsPrivateData = row.keepsPrivateData;
    room->prepareParamsExData(deck);
    TConfigParam* status = room->Room()->get(u"c__")->find(u"e__deck"_s);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->ParamType(), TConfigParamType::cpUInt64);
    EXPECT_EQ(varToInt64(status->GetValue()), 0);
    EXPECT_EQ(deck.Status, status);
    TConfigParam* privateData = room->Room()->get(u"s__")->find(u"e__deck"_s);
    EXPECT_EQ(privateData != nullptr, row.privateExpected);
    EXPECT_EQ(deck.Private, privateData);
    if (privateData) {
      EXPECT_EQ(privateData->ParamType(), TConfigParamType::cpDynArr);
    }
    room->Close(true);
    drain();
  }
}

TEST_F(RoomLifeTest, TimedFunctionOfAServedRoomIsOneSynchronisation)
{
  TCustomRoomInterf* room = open(u"@probe"_s, C::crmInternet, 0);
  drain();
  ASSERT_TRUE(room->Control()->isServer());
  const qint64 before = varToInt64(room->Room()->get(u"c__")->pGetParamValue(u"id"));
  room->timeOutEvent(true);
  EXPECT_EQ(room->Room()->ApplyMode(), 2);
  EXPECT_TRUE(room->Room()->Locked());
  room->timeOutEvent(false);
  EXPECT_EQ(varToInt64(room->Room()->get(u"c__")->pGetParamValue(u"id")), before + 1);
  EXPECT_EQ(room->Room()->ApplyMode(), 0);
  EXPECT_FALSE(room->Room()->Locked());
  // The change goes to the members now, not with the next request.
  EXPECT_TRUE(room->Control()->notificationTimerArmed());
  drain();
}

TEST_F(RoomLifeTest, TimeOutHookOfAClosedScreenDoesNothing)
{
  TCustomRoomInterf* room = open(u"@probe"_s, C::crmInternet, 0);
  drain();
  const THtInterfEvent hook = room_control::timeOutHook(*room);
  room->Close(true);
  drain();
  hook(nullptr);
}

} // namespace
} // namespace room_test
