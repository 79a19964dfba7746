// The room control as scripts see it, on the real interpreter over the recording host: the
// by-name members of TCustomRoomCtrl and TRequestIntercept, the members' walk, the global
// SetTimeout's time-out hook, and the registered declarations read back against a golden file.
#include "tests/TestRowName.h"
#include "tests/rooms/DeclarationsReadBack.h"
#include "tests/rooms/RoomControlFixture.h"

#include "rooms/RoomControl.h"
#include "scripter/ScriptFunc.h"

namespace room_test {
namespace {

const QString kProgram = uR"(
function FirstUser: integer; begin Result := control.users(0).ID; end;
procedure UsersWithoutIndex; var v: variant; begin v := control.users; end;
procedure UsersOutside; var v: variant; begin v := control.users(5); end;
procedure NotifyThree; begin control.sendnotification('1|2', 'synch', 'x'); end;
procedure NotifyTwo; begin control.sendnotification('1|2', 'plain'); end;
function AllNames: string; begin Result := control.getallusernames; end;
function Changed: string; begin Result := control.userpropertieschanged('5'); end;
function Walk: string; var u: TUser;
begin Result := ''; for u in control do Result := Result + IntToStr(u.ID) + ','; end;
procedure RelatedArray; begin control.relatedrooms := [1, 2]; end;
procedure RelatedOne; begin control.relatedrooms := 5; end;
function RoomRequest: string; begin Result := control.roomrequest(77, 'x', [1]); end;
procedure CopyFrom; begin control.copynotificationsfrom(control); end;
function FirstParam: string; begin Result := icpt.params(0); end;
function UserIsNil: boolean; begin Result := icpt.user = nil; end;
function ParamOutside: string; begin Result := icpt.getparam(3); end;
var SeenParam: string;
var SeenUserNil: boolean;
procedure Seen(Sender: TObject);
begin
  SeenParam := TRequestIntercept(Sender).params(0);
  SeenUserNil := TRequestIntercept(Sender).user = nil;
end;
function SeenText: string;
begin
  if SeenUserNil then Result := SeenParam + '/nil' else Result := SeenParam + '/member';
end;
procedure Tick(Sender: TObject); begin end;
procedure StartTimer; begin SetTimeout(@Tick, 1000); end;
procedure StartTimerFrom(Sender: TObject); begin SetTimeout(@Tick, 1000); end;
function MadeControlSends: boolean; var c: TCustomRoomCtrl;
begin
  c := TCustomRoomCtrl.Create();
  Result := c.sendRequest('x', [1], nil, false, nil, nil, '');
  c.Free();
end;
begin
end
)"_s;

class RoomControlScripts : public TRoomControlFixture {
protected:
  // A plain control (scripts know TCustomRoomCtrl by its exact class) over the program.
  TCustomRoomCtrl& makePlain(TControlRequestMode aMode = TControlRequestMode::crmOffline)
  {
    makeControl(aMode, kProgram);
    fPlain = std::make_unique<TCustomRoomCtrl>(fHost.get(), aMode, u"rcus_room"_s, kServerId, fRoom.get());
    fHost->Control = fPlain.get();
    fHost->Engine()->Publish(u"control"_s, fPlain.get(), u"TCustomRoomCtrl"_s);
    fHost->Engine()->Publish(u"self"_s, fHost.get());
    return *fPlain;
  }
  void TearDown() override
  {
    if (fHost)
      fHost->Control = nullptr;
    fPlain.reset();
    TRoomControlFixture::TearDown();
  }
  TUser* add(quint32 aId) { return fPlain->userConnect(QString::number(aId), user(aId), QString(), QString(), false); }
  QString call(const QString& aRoutine) { return varToStr(fHost->Engine()->Call(aRoutine)); }
  // The message the routine raised ("" when it ran through).
  QString raised(const QString& aRoutine)
  {
    try {
      fHost->Engine()->Call(aRoutine);
    } catch (const Exception& e) {
      return e.message();
    }
    return QString();
  }

  std::unique_ptr<TCustomRoomCtrl> fPlain;
};

TEST_F(RoomControlScripts, UsersByIndexOnly)
{
  makePlain();
  add(7);
  add(8);
  EXPECT_EQ(call(u"FirstUser"_s), u"7"_s);
  const QString noIndex = raised(u"UsersWithoutIndex"_s);
  EXPECT_FALSE(noIndex.isEmpty());
  EXPECT_FALSE(noIndex.contains(u"List index"_s)) << noIndex.toStdString();
  EXPECT_TRUE(raised(u"UsersOutside"_s).contains(u"List index out of bounds (5)"_s));
  EXPECT_EQ(call(u"Walk"_s), u"7,8,"_s);
}

TEST_F(RoomControlScripts, SendNotificationThreeArgumentsAddressTwoThePlainMethod)
{
  TCustomRoomCtrl& control = makePlain();
  call(u"NotifyThree"_s);
  EXPECT_EQ(control.PendingNotifications(), u"\rsynch=77|x"_s);
  call(u"NotifyTwo"_s);
  EXPECT_EQ(control.PendingNotifications(), u"\rsynch=77|x\rplain"_s);
}

TEST_F(RoomControlScripts, MemberNamesWhereServedAndNot)
{
  makePlain();
  add(5);
  add(6);
  add(7);
  fHost->NotDone.insert(7);
  EXPECT_EQ(call(u"AllNames"_s), u"5|6"_s);
  EXPECT_EQ(call(u"Changed"_s), u"6"_s);
}

TEST_F(RoomControlScripts, MemberNamesEmptyWhereNotServed)
{
  makePlain(TControlRequestMode::crmInternet);
  add(5);
  EXPECT_EQ(call(u"AllNames"_s), QString());
}

TEST_F(RoomControlScripts, RelatedRoomsRoomRequestAndCopy)
{
  TCustomRoomCtrl& control = makePlain();
  call(u"RelatedArray"_s);
  EXPECT_EQ(control.relatedRooms(), (QList<quint32>{1, 2}));
  call(u"RelatedOne"_s);
  EXPECT_EQ(control.relatedRooms(), QList<quint32>{5});
  EXPECT_EQ(call(u"RoomRequest"_s), QString());
  EXPECT_EQ(raised(u"CopyFrom"_s), QString());
  EXPECT_EQ(control.PendingNotifications(), QString());
}

TEST_F(RoomControlScripts, InterceptParamsAndUser)
{
  TCustomRoomCtrl& control = makePlain();
  TRequestIntercept* intercept = control.requestIntercept(u"move"_s);
  intercept->Params = {TVariant(u"a"_s), TVariant(u"b"_s)};
  fHost->Engine()->Publish(u"icpt"_s, intercept, u"TRequestIntercept"_s);
  EXPECT_EQ(call(u"FirstParam"_s), u"a"_s);
  EXPECT_EQ(call(u"UserIsNil"_s), u"True"_s);
  EXPECT_TRUE(raised(u"ParamOutside"_s).contains(u"List index out of bounds (3)"_s));
}

// What an intercept's routine reads while its request is processed: the request's first
// parameter, and its sender as a member (nil for a key that is no member).
TEST_F(RoomControlScripts, InterceptRoutineSeesTheRequestAndItsSender)
{
  TCustomRoomCtrl& control = makePlain();
  add(10);
  control.requestIntercept(u"move"_s)->onRequest.Bind(proc(u"Seen"_s));
  const struct {
    QString Key;
    QString Seen;
  } rows[] = {{u"10"_s, u"a/member"_s}, {u"42"_s, u"a/nil"_s}};
  for (const auto& row : rows) {
    EXPECT_EQ(control.requestProcessing(u"en"_s, u"move"_s, {TVariant(u"a"_s), TVariant(u"b"_s)}, row.Key), QString());
    EXPECT_EQ(call(u"SeenText"_s), row.Seen) << row.Key.toStdString();
  }
}

TEST_F(RoomControlScripts, ControlMadeByScriptSendsNothing)
{
  makePlain();
  EXPECT_EQ(call(u"MadeControlSends"_s), u"False"_s);
}

// SetTimeout binds the screen's time-out event only while a served room applies (apply state
// 2): inside a member's synchronisation, as the room's onSynchronized runs it. An intercept
// runs in apply state 1, so a timer it starts leaves the hook cleared; so does any timer of a
// room that is not served here.
enum class TTimerFrom : quint8 {
  ApplyState,   // the test sets the apply state and calls the routine
  Synchronized, // onSynchronized, as a member's "synch" ... "synchd" is finished
  Intercept,    // an intercept's onRequest, as its request is processed
};

struct TTimeoutRow {
  const char* Name;
  TControlRequestMode Mode;
  TTimerFrom From;
  quint8 ApplyState; // for ApplyState
  bool Bound;
};

void PrintTo(const TTimeoutRow& row, std::ostream* out)
{
  *out << row.Name;
}

class RoomSetTimeout : public RoomControlScripts, public ::testing::WithParamInterface<TTimeoutRow> {};

TEST_P(RoomSetTimeout, BindsTheHookOnlyWhileAServedRoomApplies)
{
  const TTimeoutRow& row = GetParam();
  TCustomRoomCtrl& control = makePlain(row.Mode);
  THtScriptParser& engine = fHost->Engine()->Engine();
  control.start();
  add(10);
  engine.onInterf = [](THtScriptParser*) {}; // a hook left from before
  switch (row.From) {
  case TTimerFrom::ApplyState:
    control.Room()->setApplyMode(row.ApplyState);
    call(u"StartTimer"_s);
    control.Room()->setApplyMode(0);
    break;
  case TTimerFrom::Synchronized:
    control.onSynchronized.Bind(proc(u"StartTimerFrom"_s));
    EXPECT_EQ(control.requestProcessing(u"en"_s, u"synch"_s, {TVariant(u"*"_s), TVariant(u"synchd"_s)}, u"10"_s),
              QString());
    break;
  case TTimerFrom::Intercept:
    control.requestIntercept(u"roll"_s)->onRequest.Bind(proc(u"StartTimerFrom"_s));
    EXPECT_EQ(control.requestProcessing(u"en"_s, u"roll"_s, {}, u"10"_s), QString());
    break;
  }
  ASSERT_EQ(bool(engine.onInterf), row.Bound);
  if (row.Bound) {
    engine.onInterf(&engine);
    EXPECT_EQ(fHost->Trace.filter(u"time-out"_s).size(), 1);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, RoomSetTimeout, ::testing::Values(
  TTimeoutRow{"ServedSynchronizationBindsHook", TControlRequestMode::crmOffline, TTimerFrom::Synchronized, 0, true},
  TTimeoutRow{"ServedApplyState2BindsHook", TControlRequestMode::crmOffline, TTimerFrom::ApplyState, 2, true},
  TTimeoutRow{"ServedInterceptRunLeavesHookCleared", TControlRequestMode::crmOffline, TTimerFrom::Intercept, 0, false},
  TTimeoutRow{"ServedApplyState1LeavesHookCleared", TControlRequestMode::crmOffline, TTimerFrom::ApplyState, 1, false},
  TTimeoutRow{"ServedAtRestLeavesHookCleared", TControlRequestMode::crmOffline, TTimerFrom::ApplyState, 0, false},
  TTimeoutRow{"OnlineApplyingLeavesHookCleared", TControlRequestMode::crmInternet, TTimerFrom::ApplyState, 2, false}
), test_rows::TNameFrom<&TTimeoutRow::Name>());
// clang-format on

TEST_F(RoomControlScripts, DeclarationsMatchTheGoldenListInOrder)
{
  EXPECT_EQ(readBackDeclarations({u"settimeout"_s}, {u"TRequestIntercept"_s, u"TCustomRoomCtrl"_s}).toStdString(),
            declarationsGolden(QStringLiteral(VYND_TEST_DATA "/declarations/room_control.txt")).toStdString());
}

} // namespace
} // namespace room_test
