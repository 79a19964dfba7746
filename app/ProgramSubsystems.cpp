// The program's subsystems: see ProgramSubsystems.h.
#include "app/ProgramSubsystems.h"

#include "app/MainForm.h"
#include "appcore/CoreGlobals.h"
#include "appcore/OpenScreenList.h"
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
#include "cross_controls/web/WebBrowserLoader.h"
#include "games/GameRoomFactory.h"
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
#include "rooms/AudioRecorder.h"
#include "rooms/ChatRoomFactory.h"
#include "rooms/CustomRoomFactory.h"
#include "screens/main/MainInterf.h"
#include "screens/main/MainNetwork.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptStrings.h"

namespace {

// Texts as script parameters.
TVariantDynArray scriptTexts(const QStringList& texts)
{
  TVariantDynArray values;
  for (const QString& text : texts)
    values.push_back(TVariant(text));
  return values;
}

// The open script screens other than the main screen, for the connection events.
template <class F> void forOtherScreens(TMainInterf* main, F&& f)
{
  if (!InterfaceList)
    return;
  for (qint32 i = 0; i < InterfaceList->Count(); ++i)
    if (auto* screen = dynamic_cast<TGuiInterf*>(InterfaceList->GetObject(i));
        screen && screen != main && !screen->Destroyed())
      f(*screen);
}

TMainInterf* currentMainScreen()
{
  return dynamic_cast<TMainInterf*>(MainInterf);
}

// The main screen as the network thread and the sign-in see it: the current main screen,
// read at each call (nothing while there is none). The friend list is the view the main
// script bound to the main window.
class TMainScreenLink : public INetMainScreen {
public:
  void Start(const QString& name, const QStringList& params) override
  {
    if (TMainInterf* screen = currentMainScreen())
      screen->Start(name, scriptTexts(params));
    else if (MainInterf)
      MainInterf->Start(name);
  }
  void OnFailure() override
  {
    if (TMainInterf* screen = currentMainScreen())
      screen->OnFailure(screen);
  }
  void onOffline() override
  {
    TMainInterf* main = currentMainScreen();
    if (main)
      main->fireOffline();
    forOtherScreens(main, [](TGuiInterf& screen) { screen.fireOffline(); });
  }
  void titleUpdate() override
  {
    if (TMainInterf* screen = currentMainScreen())
      screen->titleUpdate();
  }
  void showMessageErr(const QString& text) override { writeLog(QStringLiteral("Network: ") + text); }
  void playSound(const QString& fileName) override
  {
    if (GlobalSounds)
      GlobalSounds->playFromStart(fileName);
  }
  TXMPPPresence PresenceFromRooms() override
  {
    TMainInterf* screen = currentMainScreen();
    return screen ? screen->PresenceFromRooms() : TXMPPPresence::psChat;
  }
  bool showsFriendList() override { return FriendList() != nullptr; }
  QString CacheHash(const QString& name) override
  {
    TMainInterf* screen = currentMainScreen();
    return screen ? screen->CacheHash(name) : QStringLiteral("*");
  }
  void GetInterface(QString& data) override
  {
    if (TMainInterf* screen = currentMainScreen())
      screen->GetInterface(data);
  }
  void RequestCompleted(TRequestStatus status, const QString& id, const QString& reply) override
  {
    if (TMainInterf* screen = currentMainScreen())
      screen->RequestCompleted(status, id, reply);
  }
  void onOnline() override
  {
    forOtherScreens(currentMainScreen(), [](TGuiInterf& screen) { screen.fireOnline(); });
  }
  TListView* FriendList() override
  {
    TMainInterf* screen = currentMainScreen();
    return screen ? screen->MainWindow().ListView(TMainListKind::Friends) : nullptr;
  }
  qint32 friendFilters() override
  {
    TMainInterf* screen = currentMainScreen();
    return screen ? qint32(screen->friendFilters()) : 0;
  }
  bool reloadingPackage() override
  {
    TMainInterf* screen = currentMainScreen();
    return screen && screen->ReloadingPackage();
  }
  bool formIsActive() override
  {
    TMainInterf* screen = currentMainScreen();
    return screen && screen->formIsActive();
  }
  QString LangText(const QString& key) override
  {
    TMainInterf* screen = currentMainScreen();
    return screen ? screen->LangGet(key) : key;
  }
  void Announcement(const QString& text, qint32 lifetime, bool interrupt) override
  {
    if (TMainInterf* screen = currentMainScreen())
      screen->Announcement(text, lifetime, interrupt);
  }
};

TMainScreenLink gMainScreenLink;

// The main screen as a web sign-in sees it: script starts and calls of the current main
// screen. Each sign-in's own end goes to the owner the main screen gave it, not here.
class TAltAuthLink : public IAltAuthScreen {
public:
  void Start(const QString& name, const QStringList& params) override
  {
    if (TMainInterf* screen = currentMainScreen())
      screen->Start(name, scriptTexts(params));
  }
  void Call(const QString& method, const QStringList& params) override
  {
    if (TMainInterf* screen = currentMainScreen())
      screen->Call(method, scriptTexts(params));
  }
  void ClearAltAuth() override {}
};

TAltAuthLink gAltAuthLink;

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

INetMainScreen& mainScreenLink()
{
  return gMainScreenLink;
}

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
    setup.sharedLogin = setup.options.sharedLogin;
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
  setup.links.pacer = networkPacer();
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
    fAltAuth.loop = &fLoop;
    fAltAuth.endpoint = TAltAuth::endpoint();
    fAltAuth.machineId = machineId;
    fAltAuth.platformWord = setup.options.platformWord;
    fAltAuth.signIn = fSignIn.get();
    fAltAuth.mainScreen = []() -> IAltAuthScreen* { return MainInterf ? &gAltAuthLink : nullptr; };
    fAltAuth.language = setup.language;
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
  if (!fNetwork) {
    TProgramNetwork::TSetup setup;
    setup.signIn = fSignIn.get();
    // A new thread starts without an account: the main screen gives it one.
    setup.createThread = [this] { return createNetworkThread(QString()); };
    // Without a sign-in (the service's values were unusable) no web sign-in starts.
    if (fSignIn)
      setup.altAuth = fAltAuth;
    setup.engine = []() -> THtScriptParser* {
      TMainInterf* screen = currentMainScreen();
      TScriptEngine* engine = screen ? screen->Scripter() : nullptr;
      return engine && !engine->Closed() ? &engine->Engine() : nullptr;
    };
    fNetwork = std::make_unique<TProgramNetwork>(std::move(setup));
  }
  // Frees itself after it closes; its destruction closes the main window.
  auto* screen = new TMainInterf(&form, *form.Container(), form, *fNetwork);
  // The kinds of rooms the program opens.
  screen->SetRoomFactory(TRoomKind::Custom, customRoomFactory());
  screen->SetRoomFactory(TRoomKind::User, userRoomFactory());
  screen->SetRoomFactory(TRoomKind::Chat, chatRoomFactory());
  screen->SetRoomFactory(TRoomKind::Game, gameRoomFactory());
  return screen;
}

std::unique_ptr<TCoreLocalUser> TProgramSubsystems::createLocalUser()
{
  return std::make_unique<TUser>(true);
}

void TProgramSubsystems::AudioInit(int aDevice, int aRecordDevice, int aRecordInput)
{
  // URL streams verify servers against the service's CA file when it names one (tests).
  TUrlStream::SetCaFile(serviceIniValue(serviceIniText(), u"service", u"ca_file"));
  // The start plays nothing before its first screen asks for a sound: the devices (and the
  // system's sound back-ends behind them) open then, and a device that fails is logged then.
  ::AudioInitOnFirstUse(aDevice, aRecordDevice, aRecordInput);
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

std::unique_ptr<TCoreRecorder> TProgramSubsystems::createRecorder()
{
  return std::make_unique<TAudioRecorder>(fLoop);
}

void TProgramSubsystems::connectPushes(IMainInterf&, TCoreNetworkThread& thread)
{
  // Read at each push: the main screen may have gone before the thread.
  thread.setPushHandler([](const QString& text) {
    if (TMainInterf* screen = currentMainScreen())
      screen->ProcessServerPush(text);
  });
}

void TProgramSubsystems::InitWebBrowser()
{
  ::InitWebBrowser(Dirs.Data);
}

void TProgramSubsystems::DoneWebBrowser()
{
  ::DoneWebBrowser();
}
