// The main screen's road from its creation to icsDone when it starts from a cached, signed-in
// main package of 2,000 lines (the start-up choice, the cache read and unpacked, the compile
// and run), beside compiling and running the same script on a bare engine in the same run.
// The main window and the network thread are stand-ins that answer at once.
#include "appcore/CoreGlobals.h"
#include "appcore/ShellHelpers.h"
#include "bench/GeneratedScreenScript.h"
#include "bench/PairedBench.h"
#include "config/ConfigManager.h"
#include "config/GeneralSettings.h"
#include "core/Dirs.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "screens/base/ScreenScripts.h"
#include "screens/main/MainInterf.h"
#include "screens/package_text/PackageText.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptStrings.h"
#include "scripter/all/ScriptLibrary.h"
#include "scripter/lib/ScriptStringList.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

// A saved sign-in's key number: with it and a signed-in cache, the main package starts from the cache.
constexpr quint32 kSavedKey = 1000000000u;

// Each query gets a fixed answer and each change is dropped, so next to none of the measured time
// belongs to a window. ListView gives null and SetListView forgets what it is handed, so a list
// the screen sets is not given back.
class TWindow : public IMainWindow {
public:
  int StatusPanelCount() const override { return 3; }
  QString StatusText(int) const override { return QString(); }
  void SetStatusText(int, const QString&) override {}
  void SetStatusPanelWidth(int, int) override {}
  void RepaintStatusBar() override {}
  int ClientWidth() const override { return 600; }
  void Localize() override {}
  void ShowOrRaise() override {}
  void HideTrayWindow() override {}
  bool FriendListBound() const override { return false; }
  void ForgetFriendList() override {}
  TListView* ListView(TMainListKind) const override { return nullptr; }
  void SetListView(TMainListKind, TListView*) override {}
};

// A network thread signed in with a saved key.
class TNetwork : public IMainNetwork {
public:
  bool Exists() const override { return true; }
  bool Terminated() const override { return false; }
  void Stop() override {}
  void Create(std::function<void(const QString&)>) override {}
  // The same login that TDesktop puts in LastAuth; change the two together.
  QString Login() const override { return u"79001234567"_s; }
  bool IsSharedLogin(const QString&) const override { return false; }
  quint32 ReadLoginToken() override { return kSavedKey; }
  quint32 ReadLoginToken(const QString&) override { return kSavedKey; }
  void SaveLoginToken(const QString&) override {}
  void SetAccount(const QString&, quint32) override {}
  bool IsConnectionActive() const override { return true; }
  bool IsSignedIn() const override { return true; }
  TXMPPReadyState ReadyState() const override { return TXMPPReadyState::rsOnline; }
  bool PresenceSent(TXMPPPresence&) const override { return false; }
  void ClearFriendList() override {}
  void RefreshFriendList() override {}
  void UpdatePresence() override {}
  TRoster* RosterByJID(const QString&) const override { return nullptr; }
  TRoster* RosterByItem(int) override { return nullptr; }
  bool ReloadRoster() override { return false; }
  bool RemoveFriend(const QString&) override { return false; }
  bool RenameFriend(const QString&, const QString&) override { return false; }
  bool BlockUser(const QString&) override { return false; }
  bool UnblockUser(const QString&) override { return false; }
  // Starts nothing: the caller gets null and neither callback is ever called.
  TAltAuth* StartAltAuth(IAltAuthScreen&, TAltAuthMode, TAltAuth::TCallback, TAltAuth::TCallback) override
  {
    return nullptr;
  }
};

// The desktop, the folders with the cached main package, the settings and the open screens.
struct TDesktop {
  // Members are destroyed in reverse order, so the temporary folder goes last, after the settings
  // and the platform.
  QTemporaryDir root;
  THeadlessGuiPlatform platform;
  // Made by platform, which therefore has to be declared above it; the host is then also destroyed
  // before its platform.
  std::unique_ptr<TNativeControl> host = platform.createNativeControl(TNativeKind::Panel);
  TConfigManager settings{QString(kGeneralSettingsName.toString())};
  TStringList openScreens;
  TWindow window;
  TNetwork network;

  TDesktop()
  {
    // Scripts get the loop that mainScreenToDone drains; work they queued on another one would not
    // run there.
    SetScriptMainLoop(&platform.mainLoop());
    // All three folders lie inside root, so the run keeps out of the user's own folders and its
    // files go away with root.
    Dirs.Data = root.filePath(u"data"_s);
    Dirs.Cache = root.filePath(u"cache"_s);
    Dirs.Temp = root.filePath(u"temp"_s);
    registerGeneralSettings({}, settings, {}, nullptr);
    // Conf and InterfaceList borrow members of this object, so they are valid only while it lives;
    // the destructor clears them.
    Conf = &settings;
    InterfaceList = &openScreens;
    LastAuth = u"79001234567"_s;
    const QString folder = Dirs.Cache + u'/' + getCacheFolderName(QString());
    // Makes the missing parent folders too. QFile creates no folders, so without this step
    // writeFile could not open its files.
    QDir().mkpath(folder);
    // The header line gives the number of line breaks in the script that follows: 2,000 of them
    // give "main.pas=2000". arg is applied to the header before the script is joined on, so a
    // percent sign in the script stays as it is.
    writeFile(folder + u"/mwnd_vynd.cin"_s,
              cacheFileBytes(u"main.pas=%1\r\n"_s.arg(generatedScreenScript().count(u'\n')) + generatedScreenScript()));
    writeFile(folder + u"/mwnd_vynd.cda"_s, cacheFileBytes(u"$ni$=5\r\nd=1"_s));
  }
  ~TDesktop()
  {
    // This body runs before any member is destroyed, so the globals let go of the settings, the
    // list and the loop while these still exist.
    InterfaceList = nullptr;
    Conf = nullptr;
    SetScriptMainLoop(nullptr);
  }
  static void writeFile(const QString& path, const QByteArray& bytes)
  {
    // A file that cannot be opened is passed over without an error. The bytes are flushed when
    // file closes at the end of the function.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write(bytes);
  }
};

// One desktop serves all iterations and is built outside the timed loop. Each iteration makes a
// new screen, runs its queued work, checks its state and frees it; the timer is not paused, so the
// freeing counts too.
void mainScreenToDone(benchmark::State& state)
{
  TDesktop desktop;
  for (auto _ : state) {
    auto* screen = new TMainInterf(nullptr, *desktop.host, desktop.window, desktop.network);
    // Creation must be complete once this drain returns, as the state is checked right after it.
    desktop.platform.mainLoop().drain();
    if (screen->ICS() != TInterfaceCreationState::icsDone)
      state.SkipWithError("the main screen did not reach icsDone");
    // Reached after a failed check as well, so that a screen that missed icsDone is still freed.
    screen->Free();
    // Runs what freeing the screen left in the queue, so that the next iteration does not start
    // with it.
    desktop.platform.mainLoop().drain();
  }
}

// The ratio is the first function's time over the second's: 13 ms beside 10 ms gives 1.3, the most
// the goal allows.
const TPair kPairs[] = {
    {"cached_main_to_done", mainScreenToDone, bareEngineRunsGeneratedScript, "bare_engine"},
};

// Fills the one global script registry apart from mainScreenToDone, whose loop therefore times no
// registration.
void prepare()
{
  RegisterScriptLibrary(*GetScriptGlobal());
  RegisterScreenScripts(GetScriptGlobal());
}

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(argc,
                             argv,
                             kPairs,
                             benchmark::kMillisecond,
                             "Main screen from a cached main package to icsDone / bare engine (goal: 1.3 or less)",
                             &prepare);
}
