// The program's subsystems: see ProgramSubsystems.h.
#include "app/ProgramSubsystems.h"

#include "app/MinimalMainScreen.h"
#include "appcore/CoreGlobals.h"
#include "appcore/Platform.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/SettingsFile.h"
#include "core/DeviceIdentity.h"
#include "core/Dirs.h"
#include "core/Log.h"
#include "core/MainInterf.h"
#include "core/ServiceConfig.h"
#include "core/VariantUtils.h"
#include "cross_controls/WebBrowserLoader.h"
#include "media/AudioManager.h"
#include "media/Painter.h"
#include "media/SoundLibrary.h"
#include "media/Speech.h"
#include "media/UrlStream.h"
#include "net/AltAuth.h"
#include "net/DownloaderThread.h"
#include "net/FriendList.h"
#include "net/NetServiceSettings.h"
#include "net/Request.h"
#include "net/SignIn.h"
#include "net/User.h"

namespace {

// The main screen as the network thread sees it, over the one the core made. The minimal
// main screen runs no script and shows no friend list: starting a script passes the name on,
// and the rest waits for the script-built main screen.
class TMainScreenLink : public INetMainScreen {
public:
  void Start(const QString& name, const QStringList&) override
  {
    if (MainInterf)
      MainInterf->Start(name);
  }
  void OnFailure() override {}
  void onOffline() override {}
  void titleUpdate() override {}
  void showMessageErr(const QString& text) override { writeLog(QStringLiteral("Network: ") + text); }
  void playSound(const QString& fileName) override
  {
    if (GlobalSounds)
      GlobalSounds->playFromStart(fileName);
  }
  TXMPPPresence PresenceFromRooms() override { return TXMPPPresence::psChat; }
  bool showsFriendList() override { return false; }
  QString CacheHash(const QString&) override { return QStringLiteral("*"); }
  void GetInterface(QString&) override {}
  void RequestCompleted(TRequestStatus, const QString&, const QString&) override {}
  void onOnline() override {}
  TListView* FriendList() override { return nullptr; }
  qint32 friendFilters() override { return 0; }
  bool reloadingPackage() override { return false; }
  bool formIsActive() override { return false; }
  QString LangText(const QString& key) override { return key; }
  void Announcement(const QString&, qint32, bool) override {}
};

TMainScreenLink gMainScreenLink;

// The local user as the network thread and the sign-in see it: the record the core published
// as Me, read at each call since Me lives only from the core's local-user step to its end.
class TLocalUserLink : public INetLocalUser {
public:
  void SetRole(int role) override
  {
    if (Me)
      Me->SetRole(quint8(role));
  }
  QString Name() override { return Me ? Me->Name() : QString(); }
  quint32 Version() override { return Me ? Me->Version() : 0; }
  int Role() override { return Me ? Me->Role() : 0; }
  quint32 ID() override { return Me ? Me->ID() : 0; }
  bool Invisible() override
  {
    const auto* user = dynamic_cast<const TUser*>(Me);
    return user && user->Invisible();
  }
};

TLocalUserLink gLocalUserLink;

// After a completed sign-in the count of failed attempts starts again, and the settings are
// saved (a failure is logged).
void signInCompleted()
{
  if (!Conf)
    return;
  if (TConfigParam* attempts = Conf->get(u"init")->find(QStringLiteral("attempts")))
    attempts->SetValue(TVariant(qint32(0)));
  try {
    TSettingsFile::Save(*Conf);
  } catch (const std::exception& e) {
    writeLog(QStringLiteral("Cannot save the general settings: ") + QString::fromUtf8(e.what()));
  }
}

// The thread's request queue: the version line from the shipped platform texts, the content
// folder of the screens' packages, and the general settings' offline switch.
std::shared_ptr<TRequestQueue> createRequestQueue(MainLoop& loop, const QByteArray& shipped)
{
  TRequestQueue::TSetup setup;
  setup.loop = &loop;
  setup.versionLine = AppVersion + u'.' + serviceIniValue(shipped, u"service", u"platform_text")
                      + serviceIniValue(shipped, u"service", u"build_letter");
  setup.contentFolder = Dirs.Data.isEmpty() ? QString() : Dirs.Data + u"/content";
  setup.offline = [] {
    TConfigParam* offline = Conf ? Conf->get(u"init")->find(u"offline") : nullptr;
    return offline && varIsTrue(offline->GetValue());
  };
  setup.languageCode = [] { return CurrentLangID; };
  return std::make_shared<TRequestQueue>(std::move(setup));
}

} // namespace

INetLocalUser& localUserLink()
{
  return gLocalUserLink;
}

TProgramSubsystems::TProgramSubsystems(MainLoop& loop) : fLoop(loop) {}

TProgramSubsystems::~TProgramSubsystems()
{
  // Threads that post their results to the loop end before it goes: the network thread, web
  // sign-ins and downloads (their owners stopped them when they closed).
  fLoop.waitServing(
      [] { return TRequest::liveThreads() == 0 && TAltAuth::running() == 0 && TDownloaderThread::running() == 0; });
}

std::unique_ptr<TObject> TProgramSubsystems::createPlatform()
{
  return std::make_unique<TPlatform>();
}

std::unique_ptr<TCoreSpeech> TProgramSubsystems::createSpeech()
{
  return std::make_unique<TSpeech>(fLoop);
}

TCoreNetworkThread* TProgramSubsystems::createNetworkThread(const QString& lastAuth)
{
  TRequest::TSetup setup;
  try {
    const TAppIniSettings serviceSettings(TSettingsFile::defaultFolder());
    setup.options = loadXmppOptions(&serviceSettings);
    const QByteArray shipped = serviceIniText();
    setup.sharedLogin = serviceIniValue(shipped, u"service", u"shared_login");
    setup.errorHost = serviceIniValue(shipped, u"service", u"error_host");
    setup.requestQueue = createRequestQueue(fLoop, shipped);
  } catch (const Exception& e) {
    writeLog(QStringLiteral("No network thread: ") + e.message());
    return nullptr;
  }
  setup.language = std::make_shared<TGlobalLanguage>(fLoop);
  setup.loop = &fLoop;
  setup.links.mainScreen = []() -> INetMainScreen* { return MainInterf ? &gMainScreenLink : nullptr; };
  if (!fFriendList)
    fFriendList = std::make_unique<TFriendList>();
  setup.links.friendList = fFriendList.get();
  setup.links.localUser = &gLocalUserLink;
  if (!fSignIn) {
    TSignIn::TSetup signIn;
    signIn.loop = &fLoop;
    signIn.service.domain = setup.options.domain;
    signIn.service.port = setup.options.port;
    signIn.service.sharedLogin = setup.sharedLogin;
    signIn.service.platformWord = setup.options.platformWord;
    signIn.service.platformText = setup.options.platformText;
    signIn.service.salt = setup.options.salt;
    signIn.service.tokenKey = setup.options.tokenKey.toUtf8();
    signIn.authFolder = Dirs.Auth;
    signIn.machineId = machineId;
    signIn.deviceKey = deviceKey;
    signIn.hardwareId = getHardwareId();
    signIn.mainScreen = setup.links.mainScreen;
    signIn.friendList = fFriendList.get();
    signIn.localUser = &gLocalUserLink;
    // No local user yet (the user model gives its own): the sign-in knows nobody.
    fSignIn = std::make_unique<TSignIn>(std::move(signIn));
  }
  setup.links.signIn = fSignIn.get();
  setup.links.loginDone = signInCompleted;
  setup.links.shuttingDown = [] { return Closing; };
  setup.links.clearSignedIn = [] { SignedIn = false; };
  setup.lastAuth = lastAuth;
  setup.onTerminate = [](TRequest& thread) {
    if (GlobalRequest == &thread)
      GlobalRequest = nullptr;
  };
  return TRequest::Create(std::move(setup));
}

IMainInterf* TProgramSubsystems::createMainScreen(TMainForm& form)
{
  return new TMinimalMainScreen(form, fLoop); // frees itself after it closes
}

std::unique_ptr<TCoreLocalUser> TProgramSubsystems::createLocalUser()
{
  return std::make_unique<TUser>(true);
}

void TProgramSubsystems::AudioInit(int aDevice, int aRecordDevice, int aRecordInput)
{
  // URL streams verify servers against the service's CA file when it names one (tests).
  TUrlStream::SetCaFile(serviceIniValue(serviceIniText(), u"service", u"ca_file"));
  ::AudioInit(aDevice, aRecordDevice, aRecordInput);
}

void TProgramSubsystems::AudioDone()
{
  ::AudioDone();
}

const IAudioDeviceList* TProgramSubsystems::audioDevices()
{
  return &audioDeviceList();
}

// The painter every picture modification shares (GlobalPainter).
std::unique_ptr<TObject> TProgramSubsystems::createPainter()
{
  return std::make_unique<TPainter>();
}

std::unique_ptr<TCoreSoundStore> TProgramSubsystems::createAudioManager()
{
  return std::make_unique<TAudioManager>();
}

void TProgramSubsystems::connectPushes(IMainInterf&, TCoreNetworkThread& thread)
{
  // The minimal main screen dispatches no push; the script-built one hands its dispatcher here.
  thread.setPushHandler([](const QString&) {});
}

void TProgramSubsystems::InitWebBrowser()
{
  ::InitWebBrowser(Dirs.Data);
}

void TProgramSubsystems::DoneWebBrowser()
{
  ::DoneWebBrowser();
}
