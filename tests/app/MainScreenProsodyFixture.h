// The program against the test service (prosody on loopback, which each suite starts with its
// own host options and stops): the program's folders in a temporary folder, the service's
// values in app.ini, this machine's identity fixed, the program started through its tray
// window on the headless desktop, the main loop served until a condition holds, and the main
// screen's controls found by their component names on the headless native controls.
#pragma once

#include "CoreFixture.h"

#include "app/ProgramScripts.h"
#include "app/ProgramSubsystems.h"
#include "appcore/TextManager.h"
#include "config/SettingsFile.h"
#include "core/Codecs.h"
#include "core/DeviceIdentity.h"
#include "net/LoginToken.h"
#include "net/Request.h"
#include "screens/main/MainInterf.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/net/Prosody.h"
#include "tests/platform/HeadlessControlSearch.h"

#include <QFile>
#include <QMessageAuthenticationCode>

#include <utility>

namespace main_screen_prosody {

using namespace testpeers;
using namespace Qt::StringLiterals;

// A key number of a saved sign-in (saved keys start at 1000000000) that the service takes for
// the fixtures' account.
inline constexpr quint32 kSavedKey = 3141592653u;
inline const QByteArray kDeviceKey = QByteArrayLiteral("fedcba9876543210");

// Each script makes its run visible in the count scripts may write: it appends its digit, so
// the count spells the order of the runs.
inline constexpr quint32 kWaitRan = 1;
inline constexpr quint32 kMainRan = 2;
inline constexpr quint32 kLoginRan = 3;
inline QString markingScript(const QString& name, quint32 digit)
{
  return u"// %1\r\nself.unreadNotifications := self.unreadNotifications * 10 + %2;"_s.arg(name).arg(digit);
}

// A package as the service sends it: the package block with the marking scripts, then the
// data lines; zlib and Base64 on one line.
inline QString packageReply(std::initializer_list<std::pair<QString, quint32>> scripts, const QString& data)
{
  QString block = u"[INTERF_BEGIN]\r\n"_s;
  for (const auto& [name, digit] : scripts) {
    const QString script = markingScript(name, digit);
    block += u"%1.pas=%2\r\n%3\r\n"_s.arg(name).arg(script.count(u"\r\n"_s) + 1).arg(script);
  }
  block += u"[INTERF_END]\r\n"_s + data;
  return compressStr(block).remove(u"\r\n"_s);
}

// The token the service issues for the account on this machine, with kSavedKey.
inline QString savedToken()
{
  const QString k = QString::number(kSavedKey);
  const QByteArray mac =
      QMessageAuthenticationCode::hash(u"%1/%2/%3"_s.arg(k, kProsodyLogin).arg(kProsodyMachineId).toUtf8(),
                                       kProsodyTokenKey,
                                       QCryptographicHash::Sha256);
  return k + u'.' + QString::fromLatin1(mac.toHex());
}

// Host options: the account's key moves into the range of saved keys (the host's later option
// replaces the earlier), and the main package is `mainPackage`.
inline QString accountOptions(const QString& mainPackage)
{
  return u"vynd_keys = { [\"%1\"] = %2, [\"%3\"] = %4 }\n"
         "\tvynd_packages = { [\"mwnd/vynd\"] = \"%5\" }"_s.arg(kProsodyLogin)
             .arg(kSavedKey)
             .arg(kProsodySharedLogin)
             .arg(kProsodySharedKey)
             .arg(mainPackage);
}

// The program's subsystems; the main screen gets a waiting script that marks its run, before
// its queued start loads it; the network threads wait through `pacer` when a test sets one.
class TWaitingSubsystems : public TProgramSubsystems {
public:
  using TProgramSubsystems::TProgramSubsystems;
  INetPacer* pacer = nullptr;
  INetPacer* networkPacer() override { return pacer; }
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

// A suite derives from it and starts the service with its host options in its SetUpTestSuite
// (startService).
class TMainScreenProsodyFixture : public TProsodySuite {
protected:
  // The program registers its scripts' view before its core starts; then the service starts.
  static void startService(const QString& hostOptions)
  {
    RegisterProgramScripts();
    startProsody(hostOptions);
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
    MainScreenValues.unreadNotifications = 0;
  }
  void TearDown() override
  {
    shutDown();
    SignedIn = false;
    LastAuth.clear();
    MainScreenValues.unreadNotifications = 0;
    machineId = fSavedMachineId;
    deviceKey = fSavedDeviceKey;
    Dirs = fSavedDirs;
  }

  // The service's values (its shared account too) and the last signed-in login, reached
  // through loopback: prosody's port, or `port` (a proxy in front of it); `initLines`
  // ("name=value\r\n" each) go into the [init] section too.
  void writeSettings(quint16 port = 0, const QString& initLines = QString())
  {
    QFile file(TSettingsFile::defaultFolder() + u"/app.ini"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(u"[service]\r\ndomain=vynd.test\r\ntls_names=vynd.test\r\nca_file=%1/ca.pem\r\nxmpp_port=%2\r\n"
               "salt=%3\r\ntoken_key=%4\r\nshared_login=%5\r\n"
               "[init]\r\nlastauth=%6\r\nconnect_via_ip=1\r\nip=127.0.0.1\r\n"_s.arg(sCerts->path())
                   .arg(port != 0 ? port : sProsody->port())
                   .arg(kProsodySalt, QString::fromLatin1(kProsodyTokenKey), kProsodySharedLogin, kProsodyLogin)
                   .toUtf8()
               + initLines.toUtf8());
  }
  // Where the program keeps the account's saved sign-in.
  static QString tokenFile() { return Dirs.Auth + u'/' + loginTokenFileName(kProsodyLogin, kProsodyMachineId); }
  // The service's token for the account, saved as the program does.
  static void saveToken() { saveLoginTokenFile(tokenFile(), savedToken(), kDeviceKey); }

  // Starts the program: the tray window, the main window and the core.
  TMainInterf* start()
  {
    fTray = std::make_unique<TTrayForm>(fPlatform, fSubsystems, nullptr);
    fTray->FormCreate();
    return mainScreen();
  }
  // Ends the program and serves until its network threads have gone.
  void shutDown()
  {
    fTray.reset();
    if (GlobalRequest) {
      GlobalRequest->Stop();
      GlobalRequest = nullptr;
    }
    EXPECT_TRUE(serveUntil([] { return TRequest::liveThreads() == 0; }));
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
  static TMainInterf* mainScreen() { return dynamic_cast<TMainInterf*>(MainInterf); }
  static TRequest* networkThread() { return dynamic_cast<TRequest*>(GlobalRequest); }

  // The main window's headless control of that component name; nullptr when it shows none.
  THeadlessNativeControl* control(const QString& name) const
  {
    TMainForm* form = fTray ? fTray->mainForm() : nullptr;
    return form ? findHeadlessControl(static_cast<THeadlessNativeControl&>(form->NativeWindow()), name) : nullptr;
  }
  // Serves until the main screen runs that script and shows the control of that name.
  bool shows(const QString& script, const QString& name)
  {
    return serveUntil([&] { return mainScreen() && mainScreen()->scriptName() == script && control(name); }, true);
  }
  // Types into the named edit and clicks the named button, as the user does.
  void type(const QString& name, const QString& text)
  {
    THeadlessNativeControl* c = control(name);
    ASSERT_NE(c, nullptr) << name.toStdString();
    c->setText(text);
  }
  void click(const QString& name)
  {
    THeadlessNativeControl* c = control(name);
    ASSERT_NE(c, nullptr) << name.toStdString();
    c->nativeClick();
  }

  std::string report() const
  {
    return QString(sProsody->log() + u"\n--- auth\n"_s + QString::fromUtf8(sProsody->authLog()) + u"\n--- requests\n"_s
                   + sProsody->requestLog())
        .toStdString();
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

} // namespace main_screen_prosody
