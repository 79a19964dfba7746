// TCustomRoomCtrl::sendRequest over fake room hosts: the request mode, the development loader
// and its link, the manager flag, the request name and the callbacks decide who answers, and
// every in-process reply reaches its callback before sendRequest returns.
#include "tests/TestRowName.h"
#include "tests/rooms/RoomFixture.h"

#include "rooms/RoomControl.h"

#include <memory>
#include <optional>

namespace room_test {
namespace {

// A control whose answer names the request, the requester and itself; "bad" fails.
class TAnsweringControl : public TCustomRoomCtrl {
public:
  // Room name and number are fixed for all tests; "rgam_chess" is what the queued path
  // "rgam/chess" goes back to. The tag tells the replies of two controls apart.
  TAnsweringControl(IRoomHost* aHost, TControlRequestMode aMode, const QString& aTag)
      : TCustomRoomCtrl(aHost, aMode, u"rgam_chess"_s, 77, nullptr), fTag(aTag)
  {}
  QString
  requestProcessing(const QString&, const QString& aName, const TVariantDynArray&, const QString& aUser) override
  {
    // The failure is an ordinary reply text, which lets the table show that a callback still gets
    // status 1 with "err:invalid_request".
    if (aName == u"bad")
      return u"err:invalid_request"_s;
    // Tag "own", request "synch" and user 5 give "own:synch:5". Language and parameters don't show
    // in the answer.
    return fTag + u':' + aName + u':' + aUser;
  }

private:
  QString fTag;
};

// One room screen: its host, with the control as its room control.
struct TSide {
  TSide(TControlRequestMode aMode, const QString& aTag, quint32 aOwnId)
  {
    // The host gets its mode and user id before the control is constructed over it, and learns of
    // the control last, once that exists.
    Host = std::make_unique<TFakeRoomHost>();
    Host->Mode = aMode;
    Host->Me->SetID(aOwnId);
    Control = std::make_unique<TAnsweringControl>(Host.get(), aMode, aTag);
    Host->Control = Control.get();
  }
  ~TSide()
  {
    // The host's pointer is cleared before the control is freed, so the host is not left pointing
    // at a dead control. The control goes before the host it was built on.
    Host->Control = nullptr;
    Control.reset();
  }
  std::unique_ptr<TFakeRoomHost> Host;
  std::unique_ptr<TAnsweringControl> Control;
};

// NoLoader leaves the host's DevLoader unset. The other two set it, and Linked also registers the
// client with the managing host.
enum class TLink : quint8 { NoLoader, Unlinked, Linked };
enum class TCallbacks : quint8 { ReqProc, Proc, Both, None };

// The rows are filled by position, and QueueAccepts, Cached and Result are three bools in a row:
// swapping two of them still compiles.
struct TRoutingRow {
  const char* Name;
  TControlRequestMode Mode;
  TLink Link;
  bool Manager;
  const char* Request;
  // Only whether a getter is passed matters; the one the test passes has an empty body.
  bool Getter;
  TCallbacks Callbacks;
  std::optional<QString> NetLogin; // the network thread's login (the screen recorded "me@x")
  // Sets the answer of the fake queue and of the screen's SendRequest alike, whichever of them the
  // route takes.
  bool QueueAccepts;
  bool Cached;
  bool Result;
  const char* Reply;  // what the callback heard before sendRequest returned ("" nothing)
  const char* Queued; // what reached the fake queue or the screen's SendRequest ("" nothing)
  const char* Trace;  // the host's trace (requests and closing)
};

void PrintTo(const TRoutingRow& row, std::ostream* out)
{
  *out << row.Name;
}

class RoomRoutingTable : public TRoomFixture, public ::testing::WithParamInterface<TRoutingRow> {};

TEST_P(RoomRoutingTable, RoutesAndAnswers)
{
  const TRoutingRow& row = GetParam();
  // The ids 5 and 9 separate requester from answerer: "managing:synch:5" means that the managing
  // side's control replied to a request made by user 5.
  TSide client(row.Mode, u"own"_s, 5);
  TSide manager(row.Mode, u"managing"_s, 9);
  TFakeRoomHost& host = *client.Host;
  host.Manager = row.Manager;
  host.NetLogin = row.NetLogin;
  host.QueueAccepts = row.QueueAccepts;
  host.SendAccepts = row.QueueAccepts;
  host.CachedProgram = row.Cached;
  if (row.Link != TLink::NoLoader)
    host.DevLoader = true;
  // The managing side exists in all rows, but without this link the client has no way to it, which
  // is what the Unlinked rows rely on.
  if (row.Link == TLink::Linked)
    manager.Host->addClient(host);

  // Declared before the callbacks that capture it by reference; it has to outlive them through the
  // loop run below.
  QStringList heard;
  const bool withReqProc = row.Callbacks == TCallbacks::ReqProc || row.Callbacks == TCallbacks::Both;
  const bool withProc = row.Callbacks == TCallbacks::Proc || row.Callbacks == TCallbacks::Both;
  TRequestEvent reqProc;
  // Left empty when the row doesn't want it, since sendRequest chooses its route partly by which
  // callbacks are set.
  if (withReqProc)
    reqProc = [&](TRequestStatus rs, const QString& id, const QString& reply) {
      // Callback, status, request name and reply, as in "reqProc 1 synch own:synch:5". The leading
      // word shows which callback was served when both are given.
      heard << u"reqProc "_s + QString::number(qint32(rs)) + u' ' + id + u' ' + reply;
    };
  TRequestReply::TReplyCallback proc;
  if (withProc)
    proc = [&](TRequestReply& r) {
      heard << u"proc "_s + QString::number(r.status()) + u' ' + r.ID() + u' ' + r.Data();
    };
  TGetInterfaceEvent getter;
  if (row.Getter)
    getter = [](QString&) {};

  // The hash "sha" is passed in all rows so that the queue's record can show whether it came
  // through.
  const bool result = client.Control->sendRequest(
      QString::fromUtf8(row.Request), {TVariant(u"x"_s)}, proc, false, reqProc, getter, u"sha"_s);

  // The result alone doesn't say that anyone answered: a development client without a link gets
  // true and hears nothing. That is why the callbacks, the queue and the trace are compared too.
  EXPECT_EQ(result, row.Result);
  EXPECT_EQ(heard.join(u'\n'), QString::fromUtf8(row.Reply));
  // Nothing is heard later from the loop: a reply comes before the return or from the queue.
  loop().advance(60 * 1000);
  EXPECT_EQ(heard.join(u'\n'), QString::fromUtf8(row.Reply));
  QStringList queued;
  // Path, owner key and hash, as in "rgam/chess 41 sha". A request sent through the screen has no
  // hash, so its text ends in a blank, as in "get 41 ".
  for (const TFakeRoomHost::TQueued& q : host.Queued)
    queued << q.Path + u' ' + QString::number(q.OwnerKey) + u' ' + q.Hash;
  EXPECT_EQ(queued.join(u'\n'), QString::fromUtf8(row.Queued));
  // The trace holds the attempt even if it was refused: with QueueAccepts false the queue stays
  // empty while the trace still names QueuePackageRequest.
  EXPECT_EQ(host.Trace.join(u'\n'), QString::fromUtf8(row.Trace));
}

using M = TControlRequestMode;
// Equal to the login the screen recorded, so the online rows using it get past the login
// comparison; "other@x" closes the screen instead.
const std::optional<QString> kSameLogin = u"me@x"_s;
// No value means that there is no network thread at all, which makes an online request fail
// without closing the screen.
const std::optional<QString> kNoThread = std::nullopt;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, RoomRoutingTable, ::testing::Values(
  // Offline: the control answers all but the start request.
  TRoutingRow{"OfflineSynchAnsweredBeforeReturn", M::crmOffline, TLink::NoLoader, false, "synch", false,
              TCallbacks::ReqProc, kNoThread, true, false, true, "reqProc 1 synch own:synch:5", "", ""},
  TRoutingRow{"OfflineReqProcTakesPrecedence", M::crmOffline, TLink::NoLoader, false, "synch", false,
              TCallbacks::Both, kNoThread, true, false, true, "reqProc 1 synch own:synch:5", "", ""},
  TRoutingRow{"OfflineErrorIsASuccessToTheProc", M::crmOffline, TLink::NoLoader, false, "bad", false,
              TCallbacks::Proc, kNoThread, true, false, true, "proc 1 bad err:invalid_request", "", ""},
  TRoutingRow{"OfflineNoCallbackDropsTheReply", M::crmOffline, TLink::NoLoader, false, "synch", false,
              TCallbacks::None, kNoThread, true, false, true, "", "", ""},
  TRoutingRow{"OfflineGetQueuedAccepted", M::crmOffline, TLink::NoLoader, false, "get", true,
              TCallbacks::Both, kNoThread, true, false, true, "", "rgam/chess 41 sha",
              "QueuePackageRequest rgam/chess 41"},
  TRoutingRow{"OfflineGetRefusedWithCachedProgram", M::crmOffline, TLink::NoLoader, false, "get", true,
              TCallbacks::ReqProc, kNoThread, false, true, true, "", "", "QueuePackageRequest rgam/chess 41"},
  TRoutingRow{"OfflineGetRefusedWithoutCachedProgram", M::crmOffline, TLink::NoLoader, false, "get", true,
              TCallbacks::ReqProc, kNoThread, false, false, false, "", "", "QueuePackageRequest rgam/chess 41"},
  TRoutingRow{"OfflineGetWithoutGetterUsesTheScreen", M::crmOffline, TLink::NoLoader, false, "get", false,
              TCallbacks::Proc, kNoThread, true, false, true, "", "get 41 ", "SendRequest get"},
  // Development rooms: the managing instance's control answers in-process.
  TRoutingRow{"DevelWithoutLoaderAnswersItself", M::crmDevel, TLink::NoLoader, false, "get", true,
              TCallbacks::ReqProc, kNoThread, true, false, true, "reqProc 1 get own:get:5", "", ""},
  TRoutingRow{"DevelLinkedClientReachesTheManager", M::crmDevel, TLink::Linked, false, "synch", false,
              TCallbacks::Proc, kNoThread, true, false, true, "proc 1 synch managing:synch:5", "", ""},
  TRoutingRow{"DevelUnlinkedManagerAnswersItself", M::crmDevel, TLink::Unlinked, true, "out", false,
              TCallbacks::ReqProc, kNoThread, true, false, true, "reqProc 1 out own:out:5", "", ""},
  TRoutingRow{"DevelUnlinkedClientAnswersNothing", M::crmDevel, TLink::Unlinked, false, "synch", false,
              TCallbacks::Both, kNoThread, true, false, true, "", "", ""},
  // Online: the service answers, after the local control's pre-answer to aReqProc.
  TRoutingRow{"OnlineWithoutNetworkThread", M::crmInternet, TLink::NoLoader, false, "get", true,
              TCallbacks::Both, kNoThread, true, false, false, "", "", ""},
  TRoutingRow{"OnlineChangedLoginClosesTheScreen", M::crmInternet, TLink::NoLoader, false, "get", true,
              TCallbacks::Both, u"other@x"_s, true, false, false, "", "", "Close forced"},
  TRoutingRow{"OnlineGetBothCallbacks", M::crmInternet, TLink::NoLoader, false, "get", true,
              TCallbacks::Both, kSameLogin, true, false, true, "reqProc 1 get own:get:5", "rgam/chess 41 sha",
              "QueuePackageRequest rgam/chess 41"},
  TRoutingRow{"OnlineRefusedByTheQueue", M::crmInternet, TLink::NoLoader, false, "get", true,
              TCallbacks::None, kSameLogin, false, true, false, "", "", "QueuePackageRequest rgam/chess 41"},
  TRoutingRow{"OnlineOtherRequestThroughTheScreen", M::crmInternet, TLink::NoLoader, false, "msg", false,
              TCallbacks::Proc, kSameLogin, true, false, true, "", "msg 41 ", "SendRequest msg"}
), test_rows::TNameFrom<&TRoutingRow::Name>());
// clang-format on

class RoomRouting : public TRoomFixture {};

TEST_F(RoomRouting, OnlineGetHearsIgnoreAtOnceAndTheServiceLater)
{
  TSide side(TControlRequestMode::crmInternet, u"own"_s, 5);
  side.Host->NetLogin = u"me@x"_s;
  QStringList heard;
  const auto reqProc = [&](TRequestStatus, const QString&, const QString& reply) { heard << reply; };
  // The request callback is heard twice for one request: at once with the local control's answer,
  // then with the service's reply when the queued entry is answered.
  ASSERT_TRUE(side.Control->sendRequest(
      u"get"_s, {}, nullptr, false, reqProc, [](QString&) {}, u"*"_s));
  EXPECT_EQ(heard, QStringList{u"own:get:5"_s});
  side.Host->answerQueued(0, u"start"_s);
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(heard, (QStringList{u"own:get:5"_s, u"start"_s}));
}

TEST_F(RoomRouting, ReplyObjectIsFreedAfterItsCallback)
{
  TSide side(TControlRequestMode::crmOffline, u"own"_s, 5);
  // An address can be reused by a later object, so the serial is kept with it to identify this
  // very reply.
  quintptr address = 0;
  quint64 serial = 0;
  const auto proc = [&](TRequestReply& reply) {
    // The cast takes the address of the TObject part, which is the form liveObject is asked about.
    address = quintptr(static_cast<TObject*>(&reply));
    serial = reply.objectSerial();
    EXPECT_TRUE(TObject::liveObject(address, serial));
  };
  ASSERT_TRUE(side.Control->sendRequest(u"synch"_s, {}, proc, false, nullptr, nullptr, QString()));
  // Shows that the callback ran. Without it, an address and serial still at 0 could let the last
  // check pass for the wrong reason.
  ASSERT_NE(address, 0u);
  EXPECT_FALSE(TObject::liveObject(address, serial));
}

// The managing screen goes first: the links are undone from both ends, and the client, no
// manager itself, routes nothing (no freed control is reached; asan watches).
TEST_F(RoomRouting, ClientWhoseManagerWentAnswersAsUnlinked)
{
  TSide client(TControlRequestMode::crmDevel, u"own"_s, 5);
  // Held by pointer so that it can be destroyed while the client lives on, the reverse of what
  // leaving the scope would do.
  auto manager = std::make_unique<TSide>(TControlRequestMode::crmDevel, u"managing"_s, 9);
  manager->Host->addClient(*client.Host);
  manager.reset();
  bool called = false;
  // True is expected even though nobody answers, so the flag is what shows that the request
  // reached no control.
  EXPECT_TRUE(client.Control->sendRequest(
      u"synch"_s, {}, [&](TRequestReply&) { called = true; }, false, nullptr, nullptr, QString()));
  EXPECT_FALSE(called);

  // A managing screen being destroyed is no longer reached either.
  TSide second(TControlRequestMode::crmDevel, u"managing"_s, 9);
  second.Host->addClient(*client.Host);
  // The link is still in place and the second control still exists, so the Destroying mark alone
  // must keep the request from being answered.
  second.Host->Destroying = true;
  EXPECT_TRUE(client.Control->sendRequest(
      u"synch"_s, {}, [&](TRequestReply&) { called = true; }, false, nullptr, nullptr, QString()));
  EXPECT_FALSE(called);
}

} // namespace
} // namespace room_test
