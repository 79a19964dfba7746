// The program's main screen against the test service (prosody on loopback, which the suite
// starts and stops): with a saved token the service accepts, it waits, signs in, receives its
// package and runs the package's main script; signing out closes that connection and ends in
// the package's sign-in script on a fresh network thread. Signed in, the service's pushes of
// the account reach the main screen (those forged by another account do not), and a friend
// request's reply renames the friend as the service did.
#include "CoreFixture.h"

#include "app/ProgramSubsystems.h"
#include "appcore/TextManager.h"
#include "config/SettingsFile.h"
#include "core/Codecs.h"
#include "core/DeviceIdentity.h"
#include "media/AudioManager.h"
#include "media/Sound.h"
#include "net/LoginToken.h"
#include "net/Request.h"
#include "net/User.h"
#include "screens/MainInterf.h"
#include "screens/ScreenScripts.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/TestRowName.h"
#include "tests/net/Prosody.h"

#include <QFile>
#include <QMessageAuthenticationCode>

namespace {

using namespace testpeers;
using namespace Qt::StringLiterals;

// A key number of a saved sign-in (saved keys start at 1000000000) that the service takes for
// the fixtures' account.
constexpr quint32 kSavedKey = 3141592653u;
const QByteArray kDeviceKey = QByteArrayLiteral("fedcba9876543210");

// Each script makes its run visible in the count scripts may write: it appends its digit, so
// the count spells the order of the runs.
constexpr quint32 kWaitRan = 1;
constexpr quint32 kMainRan = 2;
constexpr quint32 kLoginRan = 3;
constexpr quint32 kWaitThenMain = 12;
constexpr quint32 kThenLogin = 123;
QString markingScript(const QString& name, quint32 digit)
{
  return u"// %1\r\nself.unreadNotifications := self.unreadNotifications * 10 + %2;"_s.arg(name).arg(digit);
}

// The main package as the service sends it: the package block with the main and the sign-in
// scripts, then one data line; zlib and Base64 on one line.
QString mainPackageReply()
{
  QString block = u"[INTERF_BEGIN]\r\n"_s;
  for (const auto& [name, digit] : {std::pair{u"main"_s, kMainRan}, std::pair{u"login"_s, kLoginRan}}) {
    const QString script = markingScript(name, digit);
    block += u"%1.pas=%2\r\n%3\r\n"_s.arg(name).arg(script.count(u"\r\n"_s) + 1).arg(script);
  }
  block += u"[INTERF_END]\r\nhello"_s;
  return compressStr(block).remove(u"\r\n"_s);
}

// The roster of the fixtures' account (bob is a friend both ways, carol only we are subscribed
// to, erin only is subscribed to us), and the names the service gives friends that are added.
const QString kRosterOptions = uR"(vynd_rosters = { ["%1"] = {
		["bob@vynd.test"] = { name = "Bob", subscription = "both" },
		["carol@vynd.test"] = { name = "Carol", subscription = "to" },
		["erin@vynd.test"] = { name = "erin", subscription = "from" },
	} }
	vynd_friend_names = { ["erin@vynd.test"] = "Erin Fisher", ["frank@vynd.test"] = "Frank Green" })"_s;

// The program's subsystems; the main screen gets the waiting script that the program does not
// carry yet, before its queued start loads it.
class TWaitingSubsystems : public TProgramSubsystems {
public:
  using TProgramSubsystems::TProgramSubsystems;
  IMainInterf* createMainScreen(TMainForm& form) override
  {
    IMainInterf* screen = TProgramSubsystems::createMainScreen(form);
    if (auto* main = dynamic_cast<TMainInterf*>(screen)) {
      TTextManager& texts = main->Text();
      const bool resourceMode = texts.resourceMode();
      texts.setResourceMode(false);
      texts.GetItems(u"wait.pas"_s)->SetText(markingScript(u"wait"_s, kWaitRan));
      texts.setResourceMode(resourceMode);
    }
    return screen;
  }
};

// The main screen's sign-out, which its script members will call (a member pointer named through
// a derived class reaches the protected operation).
struct TSignOut : TMainInterf {
  static constexpr void (TMainInterf::*kLogout)() = &TSignOut::Logout;
};

class MainScreenProsody : public TProsodySuite {
protected:
  static void SetUpTestSuite()
  {
    // The program registers the screens' script classes before its core starts.
    RegisterGlobalScreenScripts();
    // The account's key moves into the range of saved keys (the host's later option replaces
    // the earlier), and the main package is the fixture's.
    const QString options = u"vynd_keys = { [\"%1\"] = %2, [\"%3\"] = %4 }\n"
                            "\tvynd_packages = { [\"mwnd/vynd\"] = \"%5\" }"_s.arg(kProsodyLogin)
                                .arg(kSavedKey)
                                .arg(kProsodySharedLogin)
                                .arg(kProsodySharedKey)
                                .arg(mainPackageReply())
                            + u"\n\t"_s + kRosterOptions.arg(kProsodyLogin);
    startProsody(options);
  }

  void SetUp() override
  {
    TProsodySuite::SetUp();
    ASSERT_TRUE(fTemp.isValid());
    fSavedDirs = Dirs;
    fSavedMachineId = machineId;
    fSavedDeviceKey = deviceKey;
    ASSERT_TRUE(pointDirsInto(fTemp.path()));
    Dirs.Auth = Dirs.Data + u"/auth"_s;
    ASSERT_TRUE(QDir().mkpath(Dirs.Auth));
    ASSERT_TRUE(QDir().mkpath(TSettingsFile::defaultFolder()));
    machineId = kProsodyMachineId;
    deviceKey = kDeviceKey;
    writeSettings();
    saveToken();
    MainScreenValues.unreadNotifications = 0;
  }
  void TearDown() override
  {
    fTray.reset();
    if (GlobalRequest) {
      GlobalRequest->Stop();
      GlobalRequest = nullptr;
    }
    EXPECT_TRUE(serveUntil([] { return TRequest::liveThreads() == 0; }));
    SignedIn = false;
    LastAuth.clear();
    MainScreenValues.unreadNotifications = 0;
    machineId = fSavedMachineId;
    deviceKey = fSavedDeviceKey;
    Dirs = fSavedDirs;
  }

  // The service's values and the last signed-in login, reached through loopback.
  void writeSettings()
  {
    QFile file(TSettingsFile::defaultFolder() + u"/app.ini"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        u"[service]\r\ndomain=vynd.test\r\ntls_names=vynd.test\r\nca_file=%1/ca.pem\r\nxmpp_port=%2\r\n"
        "salt=%3\r\ntoken_key=%4\r\n[init]\r\nlastauth=%5\r\nconnect_via_ip=1\r\nip=127.0.0.1\r\n"_s.arg(sCerts->path())
            .arg(sProsody->port())
            .arg(kProsodySalt, QString::fromLatin1(kProsodyTokenKey), kProsodyLogin)
            .toUtf8());
  }
  // The token the service issued for the account on this machine, saved as the program does.
  void saveToken()
  {
    const QString k = QString::number(kSavedKey);
    const QByteArray mac =
        QMessageAuthenticationCode::hash(u"%1/%2/%3"_s.arg(k, kProsodyLogin).arg(kProsodyMachineId).toUtf8(),
                                         kProsodyTokenKey,
                                         QCryptographicHash::Sha256);
    saveLoginTokenFile(Dirs.Auth + u'/' + loginTokenFileName(kProsodyLogin, kProsodyMachineId),
                       k + u'.' + QString::fromLatin1(mac.toHex()),
                       kDeviceKey);
  }

  // Serves the main loop until condition holds; false when the exchange took too long. With
  // clockSteps the virtual clock moves on to each next due step whenever nothing else is
  // ready, and the serving waits for a network thread to end as well (the restarts poll for
  // the end of the old thread on that clock).
  bool serveUntil(const std::function<bool()>& condition, bool clockSteps = false)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExchangeTimeoutMs);
    const auto late = [&] { return std::chrono::steady_clock::now() > deadline; };
    TVirtualMainLoop& loop = fPlatform.mainLoop();
    while (!condition() && !late()) {
      loop.drain();
      if (condition())
        break;
      const int live = TRequest::liveThreads();
      if (const std::optional<qint64> due = loop.nextDueTime(); clockSteps && due) {
        loop.advance(std::max<qint64>(*due - fClock, 0));
        fClock = std::max(fClock, *due);
      }
      loop.waitServing([&] {
        return condition() || loop.hasImmediateWork() || late() || (clockSteps && TRequest::liveThreads() != live);
      });
    }
    return condition();
  }
  TMainInterf* mainScreen() const { return dynamic_cast<TMainInterf*>(MainInterf); }
  static TRequest* networkThread() { return dynamic_cast<TRequest*>(GlobalRequest); }

  // Starts the program and serves until the service's main script ran.
  TMainInterf* signIn()
  {
    fTray = std::make_unique<TTrayForm>(fPlatform, fSubsystems, nullptr);
    fTray->FormCreate();
    TMainInterf* screen = mainScreen();
    if (!screen || !serveUntil([&] { return screen->unreadNotifications() == kWaitThenMain; }))
      return nullptr;
    return screen;
  }
  // Sends a request of the main screen's path through the network thread's queue and serves
  // until its reply; nullopt when it failed or took too long.
  std::optional<QString> ask(const QString& method, const QStringList& params = {})
  {
    TRequest* thread = networkThread();
    if (!thread || !thread->requestQueue())
      return std::nullopt;
    TVariantDynArray values;
    for (const QString& param : params)
      values.push_back(TVariant(param));
    // Shared with the reply event, which a late reply may still run after a time-out here.
    struct TAnswer {
      std::optional<TRequestStatus> status;
      QString reply;
    };
    auto answer = std::make_shared<TAnswer>();
    thread->requestQueue()->QueueRequest(
        nullptr,
        0,
        [answer](TRequestStatus rs, const QString&, const QString& text) {
          if (rs != TRequestStatus::rsWait)
            *answer = {rs, text};
        },
        u"mwnd/vynd"_s,
        method,
        QString(),
        values,
        nullptr);
    thread->wake();
    if (!serveUntil([&] { return answer->status.has_value(); }) || answer->status != TRequestStatus::rsSuccess)
      return std::nullopt;
    return answer->reply;
  }
  // Whether the main screen's sound of that name is playing (the headless channels play until
  // stopped).
  static bool playing(TMainInterf& screen, const QString& sound) { return screen.Audio().GetSounds(sound)->isPlay(); }
  // The sessions prosody has seen end.
  static qsizetype endedSessions() { return sProsody->log().count(u"Client disconnected"_s); }
  std::string report() const
  {
    return QString(sProsody->log() + u"\n--- requests\n"_s + sProsody->requestLog()).toStdString();
  }

  QTemporaryDir fTemp;
  TDirs fSavedDirs;
  quint32 fSavedMachineId = 0;
  QByteArray fSavedDeviceKey;
  TTrace fTrace;
  TRecordingPlatform fPlatform{fTrace};
  TWaitingSubsystems fSubsystems{fPlatform.mainLoop()};
  std::unique_ptr<TTrayForm> fTray;
  // The virtual clock's time, as far as this test moved it.
  qint64 fClock = 0;
};

TEST_F(MainScreenProsody, ASavedTokenWaitsSignsInRunsMainAndLogoutEndsInLogin)
{
  fTray = std::make_unique<TTrayForm>(fPlatform, fSubsystems, nullptr);
  fTray->FormCreate();
  TMainInterf* screen = mainScreen();
  ASSERT_NE(screen, nullptr);

  // Signed in with the saved key, the service's package runs its main script.
  ASSERT_TRUE(serveUntil([&] { return screen->unreadNotifications() == kWaitThenMain; })) << report();
  EXPECT_EQ(screen->scriptName(), u"main"_s);
  EXPECT_TRUE(sProsody->requestLog().contains(u"|interf|mwnd/vynd|"_s)) << report();
  EXPECT_TRUE(sProsody->log().contains(u"Authenticated as %1@vynd.test"_s.arg(kProsodyLogin))) << report();
  auto* first = dynamic_cast<TRequest*>(GlobalRequest);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsSignedIn());

  // Signing out: the service sees that session end; a new thread without an account is made
  // and the package's sign-in script runs.
  const qsizetype ended = endedSessions();
  (screen->*TSignOut::kLogout)();
  ASSERT_TRUE(serveUntil([&] { return screen->unreadNotifications() == kThenLogin && endedSessions() > ended; }, true))
      << report();
  EXPECT_EQ(screen->scriptName(), u"login"_s);
  auto* next = dynamic_cast<TRequest*>(GlobalRequest);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->Login().isEmpty());
  EXPECT_FALSE(next->IsConnectionActive());
}

TEST_F(MainScreenProsody, TheServicesAccountPushesReachTheMainScreenAndForgedOnesDoNot)
{
  // The program embeds no sounds of Me's invisibility: the service's are in the sounds folder
  // (the headless audio takes any bytes for a sound).
  Dirs.SND = fTemp.path() + u"/sounds"_s;
  ASSERT_TRUE(QDir().mkpath(Dirs.SND));
  for (const QString& sound : {u"cap_on.ogg"_s, u"cap_off.ogg"_s}) {
    QFile file(Dirs.SND + u'/' + sound);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("OggS");
  }
  TMainInterf* screen = signIn();
  ASSERT_NE(screen, nullptr) << report();
  auto* me = dynamic_cast<TUser*>(Me);
  ASSERT_NE(me, nullptr);
  ASSERT_FALSE(me->Invisible());

  // The service pushes "capinv=1" and a notification counting 5 unread; then another account
  // sends the lines that would make Me visible again and count 9. The reply comes after both.
  EXPECT_EQ(ask(u"trigger:account-pushes"_s), u"pushed"_s) << report();
  EXPECT_EQ(screen->unreadNotifications(), 5u);
  EXPECT_TRUE(me->Invisible());
  EXPECT_TRUE(playing(*screen, u"notification.ogg"_s));
  EXPECT_TRUE(playing(*screen, u"cap_on.ogg"_s));
  EXPECT_FALSE(playing(*screen, u"cap_off.ogg"_s));
}

struct TAddFriendRow {
  const char* name;
  QString jid;
  bool sent;
  // The name of the friend's entry on the client and its item on the service afterwards
  // ("<name>/<subscription>").
  QString clientName;
  QString serverItem;
};

void PrintTo(const TAddFriendRow& row, std::ostream* out)
{
  *out << row.name;
}

class MainScreenAddFriend : public MainScreenProsody, public ::testing::WithParamInterface<TAddFriendRow> {};

TEST_P(MainScreenAddFriend, TheRepliedNameRenamesTheFriendOnBothSides)
{
  const TAddFriendRow& row = GetParam();
  TMainInterf* screen = signIn();
  ASSERT_NE(screen, nullptr) << report();
  // The roster has arrived: its entries decide whether the request may be sent.
  ASSERT_TRUE(serveUntil([] { return networkThread()->RosterByJID(u"bob@vynd.test"_s) != nullptr; })) << report();

  // The service renames its item and replies "ok/added/<jid>/<name>" without a roster push:
  // the client's entry takes the name only through the reply.
  EXPECT_EQ(screen->addToFriends(row.jid), row.sent);
  if (row.sent) {
    EXPECT_TRUE(serveUntil([&] {
      const TRoster* entry = networkThread()->RosterByJID(row.jid);
      return entry && entry->Name() == row.clientName;
    })) << report();
  }
  EXPECT_EQ(ask(u"roster"_s, {row.jid}), row.serverItem) << report();
  const TRoster* entry = networkThread()->RosterByJID(row.jid);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Name(), row.clientName);
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    MainScreenAddFriend,
    ::testing::Values(
        TAddFriendRow{"SubscribedToUsOnly", u"erin@vynd.test"_s, true, u"Erin Fisher"_s, u"Erin Fisher/from"_s},
        TAddFriendRow{"NotInTheRoster", u"frank@vynd.test"_s, true, u"Frank Green"_s, u"Frank Green/none"_s},
        TAddFriendRow{"OnlyWeAreSubscribed", u"carol@vynd.test"_s, false, u"Carol"_s, u"Carol/to"_s},
        TAddFriendRow{"FriendsBothWays", u"bob@vynd.test"_s, false, u"Bob"_s, u"Bob/both"_s}),
    test_rows::TNameFrom<&TAddFriendRow::name>());

} // namespace
