// The room screen's identity and start: identifiers and the invisible entry, the start request
// as the service receives it on the fake wire, the package cache's hash, the other pending
// rooms closed, and development instances on the fixture folder data/dev/rcus/probe.
#include "appcore/ShellHelpers.h"
#include "config/LiveRef.h"
#include "core/Exception.h"
#include "screens/dialogs/RoomDev.h"
#include "screens/package_text/PackageText.h"
#include "tests/rooms/RoomInterfFixture.h"
#include "tests/screens/main/RoomScreenFakes.h"

#include <QDir>
#include <QFile>

namespace room_test {
namespace {

using C = TControlRequestMode;

// The package request's text for rcus/<name> as the wire carries it, then the parameters.
QString startRequest(const QString& aName, const QString& aHash, const QStringList& aParams)
{
  return u"en\rinterf\rrcus/"_s + aName + u"\r1.0.9.7.win64R\rget\r"_s + aHash + u'\r' + aParams.join(u'\r');
}

TEST(RoomUniqueIdTest, ServerIdAndSuffix)
{
  struct TRow {
    const char* name;
    quint32 server;
    QString suffix;
    QString expected;
  };
  const TRow rows[] = {
      {"NoSuffix", 15, QString(), u"rcus_lobby_15"_s},
      {"PlainSuffix", 15, u"a"_s, u"rcus_lobby_15_a"_s},
      {"SuffixWithItsUnderscore", 15, u"_a"_s, u"rcus_lobby_15_a"_s},
      {"StarNotAppended", 15, u"*"_s, u"rcus_lobby_15"_s},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TCustomRoomInterf::RoomUniqueID(u"rcus_lobby"_s, row.server, row.suffix), row.expected);
  }
}

class RoomStartTest : public RoomInterfFixture {};

TEST_F(RoomStartTest, IdentifiersAndInvisibleEntry)
{
  wire();
  TCustomRoomInterf* lobby = open(u"lobby"_s, C::crmInternet, 15);
  EXPECT_EQ(lobby->Id(), u"rcus_lobby"_s);
  EXPECT_EQ(lobby->GetuniqueID(), u"rcus_lobby_15"_s);
  EXPECT_EQ(lobby->RoomName(), u"lobby"_s);
  EXPECT_FALSE(lobby->DefInvisible());
  // Server id 0: the GUI screen's own uniqueID.
  TCustomRoomInterf* fresh = open(u"hall"_s, C::crmInternet, 0);
  EXPECT_EQ(fresh->GetuniqueID(), fresh->TGuiInterf::GetuniqueID());
  EXPECT_EQ(fresh->GetuniqueID(), u"rcus_hall"_s);
  // "^" enters invisible and leaves the identifier.
  TCustomRoomInterf* hidden = open(u"^lobby"_s, C::crmInternet, 16);
  EXPECT_EQ(hidden->Id(), u"rcus_lobby"_s);
  EXPECT_TRUE(hidden->DefInvisible());
  EXPECT_TRUE(hidden->User()->Invisible());
  // Without "^" only an invisible Me enters invisible.
  dynamic_cast<TUser*>(Me)->SetInvisible(true);
  TCustomRoomInterf* asMe = open(u"den"_s, C::crmInternet, 17);
  EXPECT_TRUE(asMe->DefInvisible());
}

TEST_F(RoomStartTest, StartRequestsOnTheWire)
{
  TScreenWire& net = wire();
  struct TRow {
    const char* name;
    bool invisible;
    C mode;
    quint32 server;
    TVariantDynArray params;
    QString expected;
  };
  const TRow rows[] = {
      {"InvisibleOpens",
       true,
       C::crmInternet,
       15,
       {TVariant(u"x"_s)},
       startRequest(u"lobby"_s, u"*"_s, {u"hello/ri"_s, u"open"_s, u"15"_s, u"x"_s})},
      {"NewRoom", false, C::crmInternet, 0, {}, startRequest(u"lobby"_s, u"*"_s, {u"hello"_s, u"new"_s})},
      {"Offline", false, C::crmOffline, 0, {}, startRequest(u"lobby"_s, u"*"_s, {u"hello"_s, u"offline"_s})},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    dynamic_cast<TUser*>(Me)->SetInvisible(row.invisible);
    TCustomRoomInterf* room = open(u"lobby"_s, row.mode, row.server, row.params);
    EXPECT_EQ(room->IWM(), TInterfaceWorkingMode::iwmOnline);
    EXPECT_EQ(net.sendNext(), row.expected);
    EXPECT_EQ(room->GetdataCacheEnabled(), row.mode == C::crmOffline);
    room->Close(true);
    drain();
    // Closed by force: no "out".
    EXPECT_EQ(net.sendNext(), QString());
  }
}

TEST_F(RoomStartTest, StartRequestCarriesTheCacheHash)
{
  TScreenWire& net = wire();
  const QString text = u"lobby.interface.pas=1\r\n// cached"_s;
  writeRoomCache(u"rcus_lobby"_s, text);
  open(u"lobby"_s, C::crmInternet, 15);
  EXPECT_EQ(net.sendNext(),
            startRequest(u"lobby"_s, u"*#"_s + packageCacheHash(text), {u"hello"_s, u"open"_s, u"15"_s}));
}

TEST_F(RoomStartTest, WithoutANetworkThreadAnOnlineRoomCloses)
{
  TCustomRoomInterf* room = open(u"lobby"_s, C::crmInternet, 15);
  EXPECT_FALSE(listed(room));
  drain();
}

// A room's start closes, with force, the other rooms still waiting for their start (server id
// other than 0, not done, not restored), once the main screen is past its fresh start; the
// done room and the reopened offline game stay.
TEST_F(RoomStartTest, AStartClosesTheOtherPendingRooms)
{
  wire();
  for (TRoomKind kind : {TRoomKind::Chat, TRoomKind::Game})
    Main->SetRoomFactory(kind, screen_fakes::fakeRoomFactory(kind));
  // The fresh start ends as the main screen reopens a saved offline game.
  setSetting(u"games"_s, u"autostart_offline_games"_s, TVariant(true));
  ASSERT_TRUE(QDir().mkpath(getOfflineDir()));
  QFile saved(getOfflineDir() + u"/rgam_solo.dat"_s);
  ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
  saved.write("Solo\rstate");
  saved.close();
  Network.State = TXMPPReadyState::rsOnline;
  Main->RequestCompleted(TRequestStatus::rsSuccess, QString(), QString());
  ASSERT_FALSE(Main->FreshStart());
  auto* pending = dynamic_cast<screen_fakes::TFakeRoomScreen*>(Main->startChatRoom(u"pending"_s, 5));
  auto* done = dynamic_cast<screen_fakes::TFakeRoomScreen*>(Main->startChatRoom(u"done"_s, 7));
  ASSERT_NE(pending, nullptr);
  ASSERT_NE(done, nullptr);
  pending->State = TRoomState::rsPrepare;
  done->State = TRoomState::rsDone;
  const TLiveRef<TGuiInterf> pendingRef(pending);

  TCustomRoomInterf* room = open(u"lobby"_s, C::crmInternet, 15);
  EXPECT_FALSE(listed(pending));
  EXPECT_TRUE(pending->BeSureToClose());
  EXPECT_TRUE(listed(done));
  EXPECT_TRUE(listed(room));
  drain();
  EXPECT_EQ(pendingRef.get(), nullptr);
  room->Close(true);
  drain();
}

// --- Development instances ---

TEST_F(RoomStartTest, DevelopmentManagerStartsAtOnce)
{
  TCustomRoomInterf* room = open(u"@probe"_s, C::crmInternet, 0);
  EXPECT_EQ(room->Id(), u"rcus_probe"_s);
  EXPECT_TRUE(room->IsDevelopment());
  EXPECT_EQ(room->RequestMode(), C::crmDevel);
  EXPECT_TRUE(room->isManager());
  EXPECT_EQ(room->User()->ID(), 1u);
  EXPECT_EQ(room->User()->Name(), room->LangGet(u"userrole_user"_s) + u"1"_s);
  EXPECT_NE(room->LangGet(u"userrole_user"_s), u"userrole_user"_s);
  ASSERT_EQ(room->StartParams().size(), 2);
  EXPECT_EQ(varToStr(room->StartParams()[0]), room->User()->Serialize());
  EXPECT_EQ(varToStr(room->StartParams()[1]), u"new"_s);
  EXPECT_EQ(room->StartHash(), u"*"_s);
  EXPECT_EQ(room->IWM(), TInterfaceWorkingMode::iwmOnline);
  // Its program runs at once; the queue activates it with its own number as server id.
  drain();
  EXPECT_TRUE(dialogs().messages().empty());
  EXPECT_EQ(room->ICS(), TInterfaceCreationState::icsDone);
  EXPECT_EQ(room->ServerID(), 1u);
  EXPECT_EQ(room->Room()->GetID(), 1u);
  EXPECT_EQ(room->Control()->findUserByID(1), room->User());
}

TEST_F(RoomStartTest, DevelopmentClientWaitsForItsStart)
{
  TCustomRoomInterf* manager = open(u"@probe"_s, C::crmInternet, 0);
  drain();
  TCustomRoomInterf* client = open(u"@probe"_s, C::crmInternet, 7);
  EXPECT_FALSE(client->isManager());
  EXPECT_TRUE(client->StartParams().isEmpty());
  EXPECT_EQ(client->User()->ID(), 2u);
  // Linked as the loaders link it (which starts it), its start reaches the managing
  // instance's control.
  manager->RoomDev()->addClient(client->RoomDev());
  ASSERT_EQ(client->StartParams().size(), 3);
  EXPECT_EQ(varToStr(client->StartParams()[0]), client->User()->Serialize());
  EXPECT_EQ(varToStr(client->StartParams()[1]), u"open"_s);
  EXPECT_EQ(varToInt64(client->StartParams()[2]), 7);
  EXPECT_EQ(client->StartHash(), u"*"_s);
  EXPECT_NE(manager->Control()->findUserByID(2), nullptr);
  drain();
}

TEST_F(RoomStartTest, DevelopmentFolderMissingRaises)
{
  try {
    open(u"@missing"_s, C::crmInternet, 0);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), TCustomRoomInterf::kDevelopmentError.toString());
  }
  drain();
}

} // namespace
} // namespace room_test
