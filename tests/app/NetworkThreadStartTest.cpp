// The program's start-up with its real network thread: made before the main screen with its
// push handler set, stopped by the shut-down; a [service] section in app.ini points it at the
// test prosody and its CA, and a script cannot add to that section, which every save keeps.
#include "CoreFixture.h"

#include "app/ProgramSubsystems.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/IniText.h"
#include "config/ScriptWriteScope.h"
#include "config/SettingsFile.h"
#include "net/Request.h"
#include "tests/net/Prosody.h"

#include <QFile>

namespace {

using namespace testpeers;

// The program's subsystems, with the steps that matter here traced.
class TTracedSubsystems : public TProgramSubsystems {
public:
  TTracedSubsystems(MainLoop& loop, TTrace& trace) : TProgramSubsystems(loop), fTrace(trace) {}
  TCoreNetworkThread* createNetworkThread(const QString& lastAuth) override
  {
    TCoreNetworkThread* thread = TProgramSubsystems::createNetworkThread(lastAuth);
    fTrace << (thread ? u"network thread"_qs : u"no network thread"_qs);
    return thread;
  }
  IMainInterf* createMainScreen(TMainForm& form) override
  {
    fTrace << u"main screen"_qs;
    return TProgramSubsystems::createMainScreen(form);
  }
  void connectPushes(IMainInterf& screen, TCoreNetworkThread& thread) override
  {
    TProgramSubsystems::connectPushes(screen, thread);
    auto* request = dynamic_cast<TRequest*>(&thread);
    fTrace << (request && request->hasPushHandler() ? u"push handler set"_qs : u"no push handler"_qs);
  }

private:
  TTrace& fTrace;
};

class NetworkThreadStart : public TProsodySuite {
protected:
  void SetUp() override
  {
    TProsodySuite::SetUp();
    ASSERT_TRUE(fTemp.isValid());
    fSavedDirs = Dirs;
    ASSERT_TRUE(pointDirsInto(fTemp.path()));
    ASSERT_TRUE(QDir().mkpath(TSettingsFile::defaultFolder()));
  }
  void TearDown() override
  {
    fTray.reset();
    if (GlobalRequest) {
      GlobalRequest->Stop();
      GlobalRequest = nullptr;
    }
    waitForThreadsToEnd();
    Dirs = fSavedDirs;
  }
  // Serves the ending threads' synchronous calls until none is left.
  void waitForThreadsToEnd()
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExchangeTimeoutMs);
    fPlatform.mainLoop().waitServing(
        [&] { return TRequest::liveThreads() == 0 || std::chrono::steady_clock::now() > deadline; });
    EXPECT_EQ(TRequest::liveThreads(), 0);
  }

  QString appIni() const { return TSettingsFile::defaultFolder() + u"/app.ini"_qs; }
  void writeServiceSection()
  {
    QFile file(appIni());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[service]\r\ndomain=vynd.test\r\ntls_names=vynd.test\r\nca_file=%1/ca.pem\r\n")
                   .arg(sCerts->path())
                   .toUtf8());
  }
  void startProgram()
  {
    fTray = std::make_unique<TTrayForm>(fPlatform, fSubsystems, nullptr);
    fTray->FormCreate();
  }

  QTemporaryDir fTemp;
  TDirs fSavedDirs;
  TTrace fTrace;
  TRecordingPlatform fPlatform{fTrace};
  TTracedSubsystems fSubsystems{fPlatform.mainLoop(), fTrace};
  std::unique_ptr<TTrayForm> fTray;
};

TEST_F(NetworkThreadStart, IsMadeBeforeTheMainScreenAndStoppedByTheShutDown)
{
  startProgram();
  EXPECT_EQ(fTrace.mid(0, 3), (TTrace{u"network thread"_qs, u"main screen"_qs, u"push handler set"_qs}));
  ASSERT_NE(GlobalRequest, nullptr);
  TCoreNetworkThread* thread = GlobalRequest;
  EXPECT_FALSE(thread->Terminated());
  closeInterfaces();
  EXPECT_EQ(GlobalRequest, nullptr);
  EXPECT_TRUE(thread->Terminated());
  waitForThreadsToEnd();
}

TEST_F(NetworkThreadStart, TheServiceSectionPointsTheThreadAtTheTestServiceAndItsCA)
{
  writeServiceSection();
  startProgram();
  auto* thread = dynamic_cast<TRequest*>(GlobalRequest);
  ASSERT_NE(thread, nullptr);
  TNetAccount account;
  account.login = kProsodyLogin;
  account.host = u"vynd.test"_qs;
  account.port = QString::number(sProsody->port());
  account.ip = u"127.0.0.1"_qs;
  const QByteArray before = sProsody->authLog();
  thread->applyAccount(account);
  // The credential (refused: no sign-in builds the password yet) went out over TLS checked
  // against the test CA.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExchangeTimeoutMs);
  fPlatform.mainLoop().waitServing(
      [&] { return sProsody->authLog().size() > before.size() || std::chrono::steady_clock::now() > deadline; });
  EXPECT_TRUE(sProsody->authLog().mid(before.size()).startsWith("auth secure=true"));
}

TEST_F(NetworkThreadStart, AScriptCannotAddToTheServiceSection)
{
  writeServiceSection();
  startProgram();
  {
    // What a script's conf.get('service').addParam(...) does.
    const TScriptWriteScope script(true);
    EXPECT_THROW(
        Conf->get(u"service")->addLocalParam(u"ca_file"_qs, TConfigParamType::cpStr, u"/evil/ca.pem"_qs, false),
        Exception);
  }
  TSettingsFile::Save(*Conf);
  QFile file(appIni());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const TIniText ini(file.readAll());
  EXPECT_EQ(ini.value(u"service", u"ca_file"), sCerts->path() + u"/ca.pem"_qs);
}

} // namespace
