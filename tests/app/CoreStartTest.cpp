// The core start-up and shut-down on fakes of every subsystem: the order step by step, the
// version check, the leftover file and the close of the open screens.
#include "CoreFixture.h"

#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/SettingsFile.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "games/CustomGameEngine.h"
#include "games/CustomGameEngineThread.h"
#include "lang/CustomLang.h"
#include "screens/base/CustomInterf.h"
#include "scripter/ScriptMainLoop.h"

#include <QFile>

#include <condition_variable>
#include <latch>
#include <mutex>

namespace {

QString step(TCoreStep s)
{
  return u"step "_qs + QString::number(int(s));
}

TConfigParam& setting(const char* name)
{
  return *Conf->get(u"init")->find(QString::fromLatin1(name));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

QString appVersionNumber()
{
  return QString::number(quint32(versionToNumber(AppVersion)));
}

} // namespace

using CoreStartTest = CoreFixture;

TEST_F(CoreStartTest, StartsAndStopsInOrder)
{
  using S = TCoreStep;
  startProgram();
  const TTrace started = {
      step(S::AudioInit),
      u"AudioInit -1 -1 -1"_qs,
      step(S::Platform),
      u"create platform"_qs,
      step(S::Painter),
      u"create painter"_qs,
      step(S::AudioManager),
      u"create audio"_qs,
      step(S::Lang),
      step(S::Conf),
      step(S::RegisterSettings),
      step(S::LoadSettings),
      step(S::VersionCheck),
      step(S::DeleteFile),
      step(S::Recorder),
      u"create recorder"_qs,
      step(S::LastAuth),
      step(S::LangInit),
      step(S::LanguageHandler),
      step(S::OutputVolume),
      u"audio volume "_qs + QString::number(varToDouble(setting("audiodevice_out_volume").GetValue())),
      step(S::LocalUser),
      u"create me"_qs,
      u"me lang "_qs + GlobalLang->ID(),
      u"me version "_qs + appVersionNumber(),
      step(S::Speech),
      u"create speech"_qs,
      u"speech init"_qs,
      step(S::NetworkThread),
      u"create network "_qs,
      step(S::InterfaceList),
      step(S::MainScreen),
      u"create main screen"_qs,
      step(S::PushHandler),
      u"push handler"_qs,
      step(S::WebBrowser),
      u"InitWebBrowser"_qs,
      step(S::Started),
  };
  EXPECT_EQ(fTrace.join(u'\n').toStdString(), started.join(u'\n').toStdString());
  EXPECT_TRUE(CoreStarted);
  ASSERT_NE(InterfaceList, nullptr);
  EXPECT_EQ(InterfaceList->Count(), 1); // the main screen
  EXPECT_NE(MainInterf, nullptr);

  // A second start changes nothing.
  fTrace.clear();
  startCore(*fTray->mainForm(), fSubsystems);
  EXPECT_TRUE(fTrace.isEmpty());

  // Quit from the tray menu: the main screen closes through the queue, then the main window,
  // the core in its order and the tray window.
  trayIcon().chooseMenuItem(TTrayForm::menuQuit);
  EXPECT_TRUE(Quitting);
  EXPECT_FALSE(mainWindow().isVisible());
  EXPECT_TRUE(CoreStarted) << "the main screen goes through the main queue";
  fPlatform.mainLoop().drain();
  const TTrace stopped = {
      step(S::Stopping),
      step(S::CloseInterfaces),
      u"network stop"_qs,
      step(S::FreeObjects),
      u"free me"_qs,
      u"free recorder"_qs,
      u"free audio"_qs,
      u"free painter"_qs,
      u"free speech"_qs,
      u"free platform"_qs,
      step(S::DoneWebBrowser),
      u"DoneWebBrowser"_qs,
      step(S::AudioDone),
      u"AudioDone"_qs,
      u"quit"_qs, // the tray window closes last and ends the loop
  };
  EXPECT_EQ(fTrace.join(u'\n').toStdString(), stopped.join(u'\n').toStdString());
  EXPECT_FALSE(CoreStarted);
  EXPECT_TRUE(Closing);
  for (const void* global : {(void*)Conf,
                             (void*)GlobalLang,
                             (void*)Me,
                             (void*)GlobalAudio,
                             (void*)GlobalRecorder,
                             (void*)GlobalSpeech,
                             (void*)GlobalPlatform,
                             (void*)GlobalPainter,
                             (void*)InterfaceList,
                             (void*)MainInterf,
                             (void*)GlobalRequest})
    EXPECT_EQ(global, nullptr);
  EXPECT_TRUE(mainWindow().closed());
  EXPECT_FALSE(trayIcon().shown());

  // A second stop changes nothing.
  fTrace.clear();
  stopCore(fSubsystems);
  EXPECT_TRUE(fTrace.isEmpty());
}

TEST_F(CoreStartTest, StopWithoutStartDoesNothing)
{
  stopCore(fSubsystems);
  EXPECT_TRUE(fTrace.isEmpty());
}

TEST_F(CoreStartTest, CacheIsEmptiedOnAFirstStartOrANewVersionOnly)
{
  const QString marker = Dirs.Cache + u"/sub/kept.pas"_qs;
  const QString settings = TSettingsFile::defaultFolder() + u"/app.ini"_qs;
  struct {
    const char* stored; // the version the settings file holds; nullptr: no settings file
    bool emptied;
  } cases[] = {{nullptr, true}, {"1", true}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "first start");
    ASSERT_TRUE(QDir().mkpath(Dirs.Cache + u"/sub"_qs));
    writeFile(marker, "x");
    QFile::remove(settings);
    if (c.stored) {
      ASSERT_TRUE(QDir().mkpath(TSettingsFile::defaultFolder()));
      const QString version = *c.stored ? QString::fromLatin1(c.stored) : appVersionNumber();
      writeFile(settings, "\xEF\xBB\xBF[init]\r\nversion=" + version.toLatin1() + "\r\n");
    }
    // The new number is on disk before anything later in the start-up runs.
    QString savedAtRecorder;
    fSubsystems.fOnRecorder = [&] {
      QFile file(settings);
      if (file.open(QIODevice::ReadOnly))
        savedAtRecorder = QString::fromUtf8(file.readAll());
    };
    startProgram();
    EXPECT_EQ(QFile::exists(marker), !c.emptied);
    EXPECT_EQ(varToUInt64(setting("version").GetValue()), quint64(quint32(versionToNumber(AppVersion))));
    EXPECT_TRUE(savedAtRecorder.contains(u"version="_qs + appVersionNumber())) << savedAtRecorder.toStdString();
    fTray.reset();
  }
}

TEST_F(CoreStartTest, LeftoverFileIsDeletedOnlyInsideTheTemporaryFolder)
{
  const QString outside = fTemp.path() + u"/outside.bin"_qs;
  struct {
    QString stored;
    QString existing; // created before the start; empty: none
    bool deleted;
    bool emptied;
  } cases[] = {
      {Dirs.Temp + u"/setup.run"_qs, Dirs.Temp + u"/setup.run"_qs, true, true},
      {Dirs.Temp + u"/gone.run"_qs, QString(), false, false},
      {outside, outside, false, true},
      {Dirs.Temp + u"/../outside.bin"_qs, outside, false, true},
      {u"setup.run"_qs, QString(), false, false}, // relative: inside the temporary folder, missing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    if (!c.existing.isEmpty())
      writeFile(c.existing, "installer");
    ASSERT_TRUE(QDir().mkpath(TSettingsFile::defaultFolder()));
    writeFile(TSettingsFile::defaultFolder() + u"/app.ini"_qs,
              "[init]\r\nversion=" + appVersionNumber().toLatin1() + "\r\ndeletefile=" + c.stored.toUtf8() + "\r\n");
    startProgram();
    if (!c.existing.isEmpty()) {
      EXPECT_EQ(QFile::exists(c.existing), !c.deleted);
    }
    EXPECT_EQ(varToString(setting("deletefile").GetValue()), c.emptied ? QString() : c.stored);
    fTray.reset();
    QFile::remove(outside);
  }
}

TEST_F(CoreStartTest, CloseInterfacesFreesFromTheLastToTheFirst)
{
  startProgram();
  TFakeScreen first(fTrace, u"first"_qs), destroyed(fTrace, u"destroyed"_qs), failing(fTrace, u"failing"_qs),
      last(fTrace, u"last"_qs);
  destroyed.fDestroyed = true;
  failing.fFailsToFree = true;
  for (TFakeScreen* s : {&first, &destroyed, &failing, &last})
    addOpenScreen(s->fName, s);
  fTrace.clear();
  closeInterfaces();
  // The main screen was opened first; it frees itself without closing the window now.
  EXPECT_EQ(fTrace, (TTrace{u"network stop"_qs, u"free last"_qs, u"free failing"_qs, u"free first"_qs}));
  EXPECT_EQ(InterfaceList->Count(), 0);
  EXPECT_EQ(MainInterf, nullptr);
  EXPECT_FALSE(mainWindow().closed());
  fTrace.clear();
  closeInterfaces(); // once per run
  EXPECT_TRUE(fTrace.isEmpty());
}

// A screen base that joins the open screens as the derived screens do, and says when it goes.
class TListedScreen : public TCustomInterf {
public:
  TListedScreen(TNativeControl& host, const QString& id, TTrace& trace) : TCustomInterf(host, id), fTrace(trace)
  {
    addOpenScreen(fullID(), this);
  }
  ~TListedScreen() override { fTrace << u"free screen "_qs + Id(); }
  TTrace& fTrace;
};

TEST_F(CoreStartTest, CloseInterfacesFreesOpenScreensFromTheLastToTheFirst)
{
  startProgram();
  const std::unique_ptr<TNativeControl> host = fPlatform.createNativeControl(TNativeKind::Panel);
  new TListedScreen(*host, u"dlgs_first"_qs, fTrace);
  new TListedScreen(*host, u"dlgs_second"_qs, fTrace);
  fTrace.clear();
  closeInterfaces();
  EXPECT_EQ(fTrace.filter(u"free screen"_qs), (TTrace{u"free screen dlgs_second"_qs, u"free screen dlgs_first"_qs}));
  EXPECT_EQ(InterfaceList->Count(), 0);
}

TEST_F(CoreStartTest, FailedStartReleasesWhatItMadeAndCanStartAgain)
{
  fSubsystems.fOnRecorder = [] { throw std::runtime_error("no recording device"); };
  EXPECT_THROW(startProgram(), std::runtime_error);
  EXPECT_FALSE(CoreStarted);
  // No global is left pointing into a half-made core, and what was made was freed.
  EXPECT_EQ(GlobalPlatform, nullptr);
  EXPECT_EQ(GlobalPainter, nullptr);
  EXPECT_EQ(GlobalAudio, nullptr);
  EXPECT_EQ(GlobalLang, nullptr);
  EXPECT_EQ(Conf, nullptr);
  EXPECT_EQ(InterfaceList, nullptr);
  for (const QString& freed : {u"free audio"_qs, u"free painter"_qs, u"free platform"_qs, u"AudioDone"_qs})
    EXPECT_TRUE(fTrace.contains(freed)) << freed.toStdString();
  fTray.reset();

  fSubsystems.fOnRecorder = nullptr;
  startProgram();
  EXPECT_TRUE(CoreStarted);
  EXPECT_NE(Conf, nullptr);
  EXPECT_NE(MainInterf, nullptr);
}

namespace {

// A computation that runs until it is asked to stop.
class TUntilStoppedThread : public TCustomGameEngineThread {
public:
  using TCustomGameEngineThread::TCustomGameEngineThread;
  std::latch Running{1};

protected:
  void Execute() override
  {
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    Running.count_down();
    never.wait(lock, StopToken(), [] { return false; });
    SetResult(u"stopped"_qs);
  }
};

class TSearchingEngine : public TCustomGameEngine {
public:
  TSearchingEngine() : TCustomGameEngine(nullptr) {}
  using TCustomGameEngine::SetThread;
};

} // namespace

// The core owns the reaper of game engine threads from before the first screen to the
// shut-down, which stops and joins a worker that its engine still holds.
TEST_F(CoreStartTest, ShutDownJoinsARunningGameEngineThread)
{
  struct TScriptLoop {
    explicit TScriptLoop(MainLoop& loop) { SetScriptMainLoop(&loop); }
    ~TScriptLoop() { SetScriptMainLoop(nullptr); }
  } scriptLoop(fPlatform.mainLoop());
  startProgram();
  ASSERT_NE(GameThreadReaper, nullptr);
  auto engine = std::make_unique<TSearchingEngine>();
  engine->SetThread(std::make_unique<TUntilStoppedThread>(engine.get()));
  auto& thread = static_cast<TUntilStoppedThread&>(*engine->Thread());
  thread.Running.wait();

  trayIcon().chooseMenuItem(TTrayForm::menuQuit);
  fPlatform.mainLoop().drain();
  EXPECT_FALSE(CoreStarted);
  EXPECT_EQ(GameThreadReaper, nullptr);
  EXPECT_TRUE(thread.Terminated());
  EXPECT_TRUE(thread.Finished());
  EXPECT_EQ(thread.Result(), u"stopped"_qs);
  engine.reset(); // its thread was joined by the shut-down
}
