// The core on the headless desktop: folders in a temporary folder, fake subsystems that
// record every call into one trace beside the core's own steps, and fake screens.
#pragma once

#include "app/CoreStart.h"
#include "app/CoreSubsystems.h"
#include "app/MainForm.h"
#include "app/TrayForm.h"
#include "appcore/CoreGlobals.h"
#include "appcore/CoreObjects.h"
#include "appcore/CoreScreen.h"
#include "appcore/OpenScreenList.h"
#include "core/Dirs.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "scripter/ScriptStrings.h"
#include "tests/app/FakeMainScreen.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

#include <gtest/gtest.h>

#include <stdexcept>

// One shared trace: the steps of the core and what the fakes are asked.
using TTrace = QStringList;

// GoogleTest finds this overload through the type of its argument when a failed check prints a
// QString, also one held in a TTrace. Without it the text would be printed as a container of
// characters.
inline void PrintTo(const QString& text, std::ostream* out)
{
  *out << '"' << text.toStdString() << '"';
}

// The headless desktop, recording when the event loop is told to end.
class TRecordingPlatform : public THeadlessGuiPlatform {
public:
  explicit TRecordingPlatform(TTrace& trace) : fTrace(trace) {}
  void quit() override
  {
    // Noted before the base class acts, so the entry stands in the trace at the moment the end of
    // the loop was asked for.
    fTrace << u"quit"_qs;
    THeadlessGuiPlatform::quit();
  }
  TTrace& fTrace;
};

// The destructor writes to the trace too, so a test can check when the core frees the object as
// well as how it uses it. The other fakes with a "free" entry work the same way.
class TFakeSoundStore : public TCoreSoundStore {
public:
  explicit TFakeSoundStore(TTrace& trace) : fTrace(trace) {}
  ~TFakeSoundStore() override { fTrace << u"free audio"_qs; }
  void SetVolume(double v) override { fTrace << u"audio volume "_qs + QString::number(v); }
  TTrace& fTrace;
};

class TFakeRecorder : public TCoreRecorder {
public:
  explicit TFakeRecorder(TTrace& trace) : fTrace(trace) {}
  ~TFakeRecorder() override { fTrace << u"free recorder"_qs; }
  void SetVolume(double v) override { fTrace << u"recorder volume "_qs + QString::number(v); }
  // Fixed: a value given to SetVolume() reaches the trace but is not read back here.
  double Volume() const override { return 1.0; }
  std::shared_ptr<TAudioPushStream> createUserChannel() override { return nullptr; }
  void destroyUserChannel(const std::shared_ptr<TAudioPushStream>&) override {}
  TTrace& fTrace;
};

// Records the id, version and language setters and the release. The getters return constants, so
// nothing set here can be read back.
class TFakeLocalUser : public TCoreLocalUser {
public:
  explicit TFakeLocalUser(TTrace& trace) : fTrace(trace) {}
  ~TFakeLocalUser() override { fTrace << u"free me"_qs; }
  void SetID(quint32 v) override { fTrace << u"me id "_qs + QString::number(v); }
  void SetVersion(quint32 v) override { fTrace << u"me version "_qs + QString::number(v); }
  void SetLang(const QString& v) override { fTrace << u"me lang "_qs + v; }
  quint32 ID() const override { return 0; }
  quint32 Version() const override { return 0; }
  QString Name() const override { return QString(); }
  void SetGender(quint8) override {}
  quint8 Gender() const override { return 0; }
  void SetRole(quint8) override {}
  quint8 Role() const override { return 0; }
  bool Unserialize(const QString&) override { return true; }
  TTrace& fTrace;
};

class TFakeSpeech : public TCoreSpeech {
public:
  explicit TFakeSpeech(TTrace& trace) : fTrace(trace) {}
  ~TFakeSpeech() override { fTrace << u"free speech"_qs; }
  void Init() override { fTrace << u"speech init"_qs; }
  void ReinitSpeech(int mode) override { fTrace << u"speech mode "_qs + QString::number(mode); }
  TTrace& fTrace;
};

// A named plain object standing for the platform facts and the painter.
class TFakeObject : public TObject {
public:
  TFakeObject(TTrace& trace, QString name) : fTrace(trace), fName(std::move(name)) {}
  ~TFakeObject() override { fTrace << u"free "_qs + fName; }
  TTrace& fTrace;
  QString fName;
};

// Starts no real thread: Stop() only leaves its entry and raises the flag that Terminated()
// reports.
class TFakeNetworkThread : public TCoreNetworkThread {
public:
  explicit TFakeNetworkThread(TTrace& trace) : fTrace(trace) {}
  bool Terminated() const override { return fStopped; }
  void Stop() override
  {
    fTrace << u"network stop"_qs;
    fStopped = true;
  }
  void setPushHandler(std::function<void(const QString&)>) override { fTrace << u"push handler"_qs; }
  TTrace& fTrace;
  bool fStopped = false;
};

// A screen that records what is done to it.
class TFakeScreen : public TObject, public ICoreScreen {
public:
  TFakeScreen(TTrace& trace, QString name, bool takesKeys = false)
      : fTrace(trace), fName(std::move(name)), fTakesKeys(takesKeys)
  {}
  // Leaves the list of open screens by itself, so a screen on a test's stack leaves no dangling
  // pointer there.
  ~TFakeScreen() override { removeOpenScreen(this); }
  bool Destroyed() const override { return fDestroyed; }
  bool ApplyHotKey(quint16 atom) override
  {
    // Written whether or not the key is taken: atom 5 on a screen named "first" gives "first key
    // 5".
    fTrace << fName + u" key "_qs + QString::number(atom);
    return fTakesKeys;
  }
  bool keepScreenOn() const override { return fKeepScreenOn; }
  void Hide() override { fTrace << fName + u" hide"_qs; }
  // Deletes nothing, so the tests can keep these screens on the stack. The entry comes before the
  // throw: a screen that refuses still shows its "free" entry, while fFreed stays false.
  void Free() override
  {
    fTrace << u"free "_qs + fName;
    if (fFailsToFree)
      throw std::runtime_error("screen refuses");
    fFreed = true;
  }
  void setKeepScreenOn(bool on)
  {
    // Set before the notice goes out, so that a reader it prompts gets the new value from
    // keepScreenOn().
    fKeepScreenOn = on;
    openScreensChanged();
  }

  TTrace& fTrace;
  QString fName;
  bool fTakesKeys;
  bool fDestroyed = false;
  bool fKeepScreenOn = false;
  bool fFailsToFree = false;
  bool fFreed = false;
};

class TFakeSubsystems : public ICoreSubsystems {
public:
  TFakeSubsystems(TTrace& trace, MainLoop& loop) : fTrace(trace), fLoop(loop) {}

  void reached(TCoreStep step) override { fTrace << u"step "_qs + QString::number(int(step)); }
  void AudioInit(int a, int b, int c) override { fTrace << u"AudioInit %1 %2 %3"_qs.arg(a).arg(b).arg(c); }
  void AudioDone() override { fTrace << u"AudioDone"_qs; }
  std::unique_ptr<TObject> createPlatform() override { return make<TFakeObject>(u"platform"_qs); }
  std::unique_ptr<TObject> createPainter() override { return make<TFakeObject>(u"painter"_qs); }
  std::unique_ptr<TCoreSoundStore> createAudioManager() override { return make<TFakeSoundStore>(u"audio"_qs); }
  std::unique_ptr<TCoreRecorder> createRecorder() override
  {
    // Runs before the entry and the object, so a hook that throws stands for a failed device:
    // "create recorder" is then absent from the trace.
    if (fOnRecorder)
      fOnRecorder();
    return make<TFakeRecorder>(u"recorder"_qs);
  }
  std::unique_ptr<TCoreLocalUser> createLocalUser() override { return make<TFakeLocalUser>(u"me"_qs); }
  std::unique_ptr<TCoreSpeech> createSpeech() override { return make<TFakeSpeech>(u"speech"_qs); }
  TCoreNetworkThread* createNetworkThread(const QString& lastAuth) override
  {
    // With an empty lastAuth the entry keeps its trailing space, "create network ", and an
    // expected trace must have it too.
    fTrace << u"create network "_qs + lastAuth;
    // Stays a member of this object; the caller gets a plain pointer and must not delete it.
    return &fNetwork;
  }
  IMainInterf* createMainScreen(TMainForm& form) override
  {
    fTrace << u"create main screen"_qs;
    if (fOnMainScreen)
      fOnMainScreen(form);
    return new TFakeMainScreen(form, fLoop);
  }
  // Passes an empty handler: only the fact and the moment of the connection are recorded.
  void connectPushes(IMainInterf&, TCoreNetworkThread& thread) override { thread.setPushHandler({}); }
  void InitWebBrowser() override { fTrace << u"InitWebBrowser"_qs; }
  void DoneWebBrowser() override { fTrace << u"DoneWebBrowser"_qs; }

  TTrace& fTrace;
  MainLoop& fLoop;
  // Must stay below fTrace, because members are initialised in the order of their declaration and
  // this one takes that reference.
  TFakeNetworkThread fNetwork{fTrace};
  std::function<void()> fOnRecorder;
  // Runs as the core start-up makes the main screen.
  std::function<void(TMainForm&)> fOnMainScreen;

private:
  // Writes "create <name>" and then makes the fake. Only TFakeObject keeps the name for its "free"
  // entry; the others have that word fixed in their destructors, so "audio" here has to match
  // "free audio" there.
  template <class T> std::unique_ptr<T> make(const QString& name)
  {
    fTrace << u"create "_qs + name;
    if constexpr (std::is_same_v<T, TFakeObject>)
      return std::make_unique<T>(fTrace, name);
    else
      return std::make_unique<T>(fTrace);
  }
};

// Points the program's folders into a fresh data folder under root; false when they cannot be
// made.
inline bool pointDirsInto(const QString& root)
{
  Dirs.Data = root + u"/data"_qs;
  Dirs.Temp = root + u"/temp"_qs;
  Dirs.Cache = Dirs.Data + u"/cache"_qs;
  Dirs.Log = Dirs.Data + u"/logs"_qs;
  Dirs.Lng = Dirs.Data + u"/langs"_qs;
  Dirs.Dev = Dirs.Data + u"/developer"_qs;
  // Only the data and temporary folders are made here; the cache, log, language and developer
  // paths are just set. When the data folder fails, the temporary one is not tried.
  return QDir().mkpath(Dirs.Data) && makePrivateDirs(Dirs.Temp);
}

// Folders of a fresh data folder, restored afterwards.
class CoreFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(fTemp.isValid());
    // Has to come before pointDirsInto(), which overwrites the global that TearDown() puts back.
    fSavedDirs = Dirs;
    ASSERT_TRUE(pointDirsInto(fTemp.path()));
  }
  void TearDown() override
  {
    // The tray window goes first, while Dirs still names the test's folders and the fakes it was
    // given are alive.
    fTray.reset();
    Dirs = fSavedDirs;
  }

  // The tray window, the main window and the core, started.
  void startProgram()
  {
    fTray = std::make_unique<TTrayForm>(fPlatform, fSubsystems, nullptr);
    // Called once fTray holds the window, so when the start throws, the test still owns the window
    // and can reset it and start again.
    fTray->FormCreate();
  }
  // This and trayIcon() dereference without a check, so call them only after startProgram().
  THeadlessMainWindow& mainWindow() { return *fPlatform.mainWindow(); }
  THeadlessTrayIcon& trayIcon() { return *fPlatform.trayIcon(); }

  // The order of these members matters: the platform and the subsystems hold references to fTrace,
  // and the subsystems also to the platform's loop. Destruction runs in reverse, so fTray goes
  // first, "free" entries still find the trace, and the folder is removed last.
  QTemporaryDir fTemp;
  TDirs fSavedDirs;
  TTrace fTrace;
  TRecordingPlatform fPlatform{fTrace};
  TFakeSubsystems fSubsystems{fTrace, fPlatform.mainLoop()};
  std::unique_ptr<TTrayForm> fTray;
};
