// The script-built screen's steps on the headless backend: when its data and online events
// fire, when it offers the language-constants item, its script name and parameters, and what
// its close and destruction do.
#include "appcore/SharedObjects.h"
#include "core/Hashes.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "net/DownloaderForm.h"
#include "net/DownloaderThread.h"
#include "net/RequestQueue.h"
#include "scripter/ScriptParser.h"
#include "tests/screens/gui/GuiInterfFixture.h"
#include "tests/screens/gui/SilentListener.h"

#include <gtest/gtest.h>

namespace {

using namespace screen_test;
using S = TInterfaceCreationState;

class GuiInterfStateTest : public TGuiInterfFixture {};

// --- Data and online events ---

const QString kEventsScript = u"procedure onData(Sender: TObject); begin print('data'); end;\n"
                              u"procedure onOnline(Sender: TObject); begin print('online'); end;\n"
                              u"self.OnData := @onData;\n"
                              u"self.onOnline := @onOnline;"_s;

// Names the call a table row makes on the screen. Both calls can print "data" and raise the launch
// counter, while "online" is expected after RequestCompleted alone.
enum class TCall : quint8 { RequestCompleted, DoInitialized };

// The defaults describe a quiet, finished screen with its handler bound, so a row spells out just
// what differs from that. Fired holds the printed lines in order. NewLaunches is the rise of
// Launches(), which is counted apart from the handler: new data without a handler prints nothing
// and still adds 1.
struct TEventRow {
  const char* Name;
  TCall Call;
  bool FromCache = false;
  bool DataChanged = false;
  bool RestartPending = false;
  bool ReplyReceived = false;
  bool HandlerBound = true;
  S State = S::icsDone;
  QStringList Fired;
  quint32 NewLaunches = 0;
};

// One screen serves the whole table, so each row sets every flag anew before its call. The rows
// fix three rules: new data or a script from the cache fires the data event, a reply received
// fires the online event, and both stay silent while a restart is pending or the state is not yet
// icsDone.
TEST_F(GuiInterfStateTest, DataAndOnlineEventsFireAsTheFlagsAndTheStateSay)
{
  using C = TCall;
  const QStringList none;
  const QStringList data{u"data"_s};
  const std::vector<TEventRow> rows = {
      {.Name = "reply, nothing new", .Call = C::RequestCompleted, .Fired = none},
      {.Name = "reply, new data", .Call = C::RequestCompleted, .DataChanged = true, .Fired = data, .NewLaunches = 1},
      {.Name = "reply, script from the cache",
       .Call = C::RequestCompleted,
       .FromCache = true,
       .Fired = data,
       .NewLaunches = 1},
      {.Name = "reply, new data without a handler",
       .Call = C::RequestCompleted,
       .DataChanged = true,
       .HandlerBound = false,
       .Fired = none,
       .NewLaunches = 1},
      {.Name = "reply, restart pending",
       .Call = C::RequestCompleted,
       .DataChanged = true,
       .RestartPending = true,
       .ReplyReceived = true,
       .Fired = none},
      {.Name = "reply received", .Call = C::RequestCompleted, .ReplyReceived = true, .Fired = {u"online"_s}},
      {.Name = "reply received with new data",
       .Call = C::RequestCompleted,
       .DataChanged = true,
       .ReplyReceived = true,
       .Fired = {u"data"_s, u"online"_s},
       .NewLaunches = 1},
      {.Name = "reply before the screen is done",
       .Call = C::RequestCompleted,
       .DataChanged = true,
       .ReplyReceived = true,
       .State = S::icsCompiled,
       .Fired = none},
      {.Name = "initialized, nothing new", .Call = C::DoInitialized, .Fired = none},
      {.Name = "initialized, new data", .Call = C::DoInitialized, .DataChanged = true, .Fired = data, .NewLaunches = 1},
      {.Name = "initialized, new data without a handler",
       .Call = C::DoInitialized,
       .DataChanged = true,
       .HandlerBound = false,
       .Fired = none,
       .NewLaunches = 1},
  };
  TTestGuiScreen* s = runScreen(kEventsScript);
  ASSERT_EQ(s->ICS(), S::icsDone);
  ASSERT_TRUE(s->GetinterfInitialized());
  // Looked up once, since the script stays compiled for all rows, and under a lower-case name
  // although the script spells it onData.
  TScriptFunc* onData = s->Scripter()->Engine().FindProc(u"ondata"_s);
  ASSERT_NE(onData, nullptr);
  for (const TEventRow& row : rows) {
    SCOPED_TRACE(row.Name);
    trace().clear();
    s->fScriptFromCache = row.FromCache;
    s->fDataChanged = row.DataChanged;
    s->fRestartPending = row.RestartPending;
    // A pending restart whose window is shown is not sent back to the download step.
    s->fWindowShown = true;
    // This flag stands for "a reply was received" and is what makes "online" fire. Set alone, it
    // gives just "online" and no launch; together with new data the result is "data", "online" and
    // one launch.
    s->fDataCachePending = row.ReplyReceived;
    s->OnData.Bind(row.HandlerBound ? onData : nullptr);
    // The state is forced last, after the flags, so that the call below meets exactly the row's
    // combination.
    s->setStateDirectly(row.State);
    // The counter runs on from row to row, so the difference around the call is compared and not
    // its value.
    const quint32 launches = s->Launches();
    if (row.Call == C::RequestCompleted)
      s->RequestCompleted(TRequestStatus::rsSuccess, u"cache/get"_s, QString());
    else
      s->DoInitialized();
    EXPECT_EQ(trace(), row.Fired);
    EXPECT_EQ(s->Launches() - launches, row.NewLaunches);
  }
}

TEST_F(GuiInterfStateTest, AFailedPackageRequestClosesTheScreen)
{
  TTestGuiScreen* s = runScreen(u"print('ran');"_s);
  // The request names the screen's package, not "cache/get" as in the table above, and it fails.
  // The screen has to leave the open screens at once, before drain() runs the queued work, so s is
  // merely looked up from here on.
  s->RequestCompleted(TRequestStatus::rsFail, u"dlgs/test/get"_s, QString());
  EXPECT_FALSE(listed(s));
  drain();
}

TEST_F(GuiInterfStateTest, APendingRestartOfAnUnshownWindowGoesBackToTheDownloadStep)
{
  TTestGuiScreen* s = runScreen(kEventsScript);
  trace().clear();
  // Unlike the table's restart row, the window has not been shown here. DoInitialized then steps
  // back to icsDownloaded instead of firing the data event, although new data is flagged too.
  s->fRestartPending = true;
  s->fWindowShown = false;
  s->fDataChanged = true;
  s->DoInitialized();
  EXPECT_EQ(s->ICS(), S::icsDownloaded);
  EXPECT_TRUE(trace().isEmpty());
  // The download step applies the package: the window is prepared again for it.
  drain();
  EXPECT_TRUE(s->WindowShown());
  EXPECT_FALSE(s->RestartPending());
}

// --- The download step ---

struct TDownloadedRow {
  // The three flags and UserId are set on the screen before the step. State, Trace and Boxes are
  // what is expected once the queue has run; State is not the starting state, which is
  // icsDownloaded for each row.
  const char* Name;
  bool WindowPrepared = false;
  bool WindowShown = false;
  bool RestartPending = false;
  quint32 UserId = 0;
  S State = S::icsDone;
  QStringList Trace{};
  QStringList Boxes{};
};

// An unprepared window is prepared first and the script waits: the first row stops at
// icsPrepareWindow without printing "ran". With the window prepared the same step runs the script
// to icsDone. The failed sign-in also ends in icsDone, but with an error box in place of the
// script's output.
TEST_F(GuiInterfStateTest, TheDownloadStepPreparesTheWindowOnceThenCompiles)
{
  const std::vector<TDownloadedRow> rows = {
      {.Name = "first time: the window", .State = S::icsPrepareWindow},
      {.Name = "prepared: the script", .WindowPrepared = true, .State = S::icsDone, .Trace = {u"ran"_s}},
      {.Name = "failed sign-in",
       .WindowPrepared = true,
       .UserId = TGuiInterf::kFailedAuthUserId,
       .State = S::icsDone,
       .Boxes = {u"_app_error_authentication"_s}},
      {.Name = "pending restart: the window again",
       .WindowPrepared = true,
       .RestartPending = true,
       .State = S::icsDownloaded},
      {.Name = "window shown: nothing", .WindowPrepared = true, .WindowShown = true, .State = S::icsDownloaded},
  };
  for (const TDownloadedRow& row : rows) {
    SCOPED_TRACE(row.Name);
    trace().clear();
    // The dialogs keep the boxes of earlier rows, so this count marks where the current row's
    // boxes begin.
    const size_t boxes = dialogs().messages().size();
    TTestGuiScreen* s = guiScreen();
    putText(*s, u"test.pas"_s, u"print('ran');"_s);
    s->SetscriptName(u"test"_s);
    s->fWindowPrepared = row.WindowPrepared;
    s->fWindowShown = row.WindowShown;
    s->fRestartPending = row.RestartPending;
    s->fUserID = row.UserId;
    // Set after the flags, because ProcessState decides from the state and the flags together.
    s->setStateDirectly(S::icsDownloaded);
    s->ProcessState();
    drain();
    EXPECT_EQ(s->ICS(), row.State);
    // Holds for the first row too, which starts unprepared: there the step itself has prepared the
    // window.
    EXPECT_TRUE(s->WindowPrepared());
    // The window is shown afterwards if it was shown before or if a restart was pending. The
    // restart row starts with false and must end with true, while the plain script row stays at
    // false.
    EXPECT_EQ(s->WindowShown(), row.WindowShown || row.RestartPending);
    EXPECT_EQ(trace(), row.Trace);
    QStringList shown;
    for (size_t i = boxes; i < dialogs().messages().size(); ++i)
      shown.append(dialogs().messages()[i].Text);
    EXPECT_EQ(shown, row.Boxes);
    s->Free();
    drain();
  }
}

// --- Language-constants item ---

struct TLanguageItemRow {
  // Facts are the inputs of the decision as plain values, so these rows need no screen. Wanted is
  // the answer expected for them.
  const char* Name;
  TTestGuiScreen::TLanguageItemFacts Facts;
  bool Wanted;
};

TEST_F(GuiInterfStateTest, TheLanguageConstantsItemNeedsEveryCondition)
{
  using F = TTestGuiScreen::TLanguageItemFacts;
  // The base case in which the item is offered: online, signed in as 123 while the shared account
  // is 999, init.offline off, lang_overload on, and a first parameter naming an ordinary dialog.
  // Each further row changes one of these facts, so a wrong answer points at a single condition.
  const F all{true, u"123"_s, u"999"_s, false, true, TVariant(u"dlgs_profile"_s)};
  // Works on a copy, so one row's change does not leak into the next.
  const auto with = [&all](const std::function<void(F&)>& change) {
    F facts = all;
    change(facts);
    return facts;
  };
  const std::vector<TLanguageItemRow> rows = {
      {"every condition", all, true},
      {"working offline", with([](F& f) { f.Online = false; }), false},
      {"the shared account", with([](F& f) { f.Login = u"999"_s; }), false},
      {"no shared account configured", with([](F& f) { f.SharedLogin.clear(); }), true},
      {"init.offline on", with([](F& f) { f.Offline = true; }), false},
      {"lang_overload off", with([](F& f) { f.LangOverload = false; }), false},
      {"the languages dialog", with([](F& f) { f.FirstParam = TVariant(u"dlgs_languages"_s); }), false},
      {"the program's own", with([](F& f) { f.FirstParam = TVariant(u"app"_s); }), false},
      {"a first parameter that is no text", with([](F& f) { f.FirstParam = TVariant(7); }), true},
      {"no parameters", with([](F& f) { f.FirstParam = TVariant(); }), true},
  };
  for (const TLanguageItemRow& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(TTestGuiScreen::languageItemWanted(row.Facts), row.Wanted);
  }
}

TEST_F(GuiInterfStateTest, TheFirstInitializationOfAnOnlineScreenAddsTheLanguageItem)
{
  // Set before the screens exist and left on for both, so the working mode is what separates the
  // screen that gets the item from the one that does not.
  setSetting(u"development"_s, u"lang_overload"_s, TVariant(true));
  TTestGuiScreen* online = guiScreen();
  online->SetIWM(TInterfaceWorkingMode::iwmOnline);
  online->DoInitialized();
  TMenuItem* item = dynamic_cast<TMenuItem*>(online->LanguageItem());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Name(), u"language_constants"_s);
  EXPECT_EQ(item->ShortCut(), u"shift+ctrl+l"_s);
  // Several windows: the item is there for its shortcut only.
  EXPECT_FALSE(item->Visible());
  // Needs an id of its own because the first screen is still open. It keeps the offline mode that
  // a new screen starts with.
  TTestGuiScreen* offline = guiScreen(u"dlgs_other"_s);
  offline->DoInitialized();
  EXPECT_EQ(offline->LanguageItem(), nullptr);
}

// --- Script name, parameters, unique id ---

TEST_F(GuiInterfStateTest, TheMainScreensOwnScriptsWorkOnline)
{
  for (const QString& name : {u"main"_s, u"frozen"_s, u"other"_s}) {
    SCOPED_TRACE(name.toStdString());
    TTestGuiScreen* s = guiScreen();
    // A new screen's script name is "main": an unchanged name changes nothing.
    s->SetscriptName(u"main"_s);
    EXPECT_EQ(s->IWM(), TInterfaceWorkingMode::iwmOffline);
    // The detour makes the next call a real change of name. Without it, setting "main" again would
    // be ignored and the screen would stay offline, as the check above shows.
    s->SetscriptName(u"login"_s);
    s->SetscriptName(name);
    EXPECT_EQ(s->IWM() == TInterfaceWorkingMode::iwmOnline, name != u"other"_s);
    s->Free();
    drain();
  }
}

TEST_F(GuiInterfStateTest, TheParametersSuffixNamesTheScreenAmongItsNamesakes)
{
  TTestGuiScreen* s = guiScreen(u"dlgs_profile"_s);
  QStringList texts;
  QString suffix;
  // One parameter for each special case of the text form: quotes, an empty text, and a value that
  // is no text.
  const TVariantDynArray params{TVariant(u"say \"hi\""_s), TVariant(QString()), TVariant(true)};
  // The 2 limits how many parameters enter the suffix. The texts and the stored parameters still
  // cover all three.
  s->PrepareParams(texts, suffix, true, params, 2);
  // Quotes are escaped, an empty text becomes a single NUL character, and the boolean becomes
  // "true".
  EXPECT_EQ(texts, (QStringList{u"say &#34;hi&#34;"_s, QString(QChar(u'\0')), u"true"_s}));
  // The hash runs over the first two texts, each with an underscore before it. The third, "true",
  // is left out because of the count of 2. Changing the escaping or the NUL would therefore change
  // the suffix as well.
  EXPECT_EQ(suffix, u"_"_s + md5(u"_say &#34;hi&#34;_"_s + QChar(u'\0')));
  EXPECT_EQ(suffix, TGuiInterf::ParamsSuffix(params, 2));
  EXPECT_EQ(s->Params(), params);
  EXPECT_EQ(TGuiInterf::ParamsSuffix({}, -1), QString());
  // A count of -1 takes all parameters, here the same as 3. With an empty list it gives an empty
  // suffix, as the line above checks, and not the hash of an empty text.
  EXPECT_EQ(TGuiInterf::ParamsSuffix(params, -1), TGuiInterf::ParamsSuffix(params, 3));
  // Preparing the parameters hands the suffix back without renaming the screen, which is still
  // found under its plain id.
  EXPECT_EQ(TGuiInterf::FindInterfByUniqueID(u"dlgs_profile"_s), s);
  EXPECT_EQ(TGuiInterf::FindInterfByUniqueID(u"dlgs_other"_s), nullptr);
}

// --- Close and destruction ---

// The global sound store's plays.
class TRecordingSounds : public ISoundStore {
public:
  // Notes the file name as it was passed and plays nothing.
  void playFromStart(const QString& fileName) override { Played.append(fileName); }
  QStringList Played;
};

// Fresh, Replaced and RestartPending go into the screen's flags and State is the state in which it
// is freed. Played lists the sounds expected from its destruction.
struct TEndRow {
  const char* Name;
  bool Fresh;
  S State;
  bool Replaced;
  bool RestartPending;
  QStringList Played;
};

// The sound needs a fresh package, a state before icsDone, no successor and no pending restart.
// The first row meets these conditions, and each later row breaks exactly one of them.
TEST_F(GuiInterfStateTest, AScreenEndedEarlyWithAPackageFromTheServicePlaysTheErrorSoundOnce)
{
  TRecordingSounds sounds;
  // The global takes the address of a local object, so it is set back to nullptr before the test
  // ends.
  GlobalSounds = &sounds;
  const std::vector<TEndRow> rows = {
      {"fresh package, ended early", true, S::icsCompiled, false, false, {u"error.ogg"_s}},
      {"package from the cache", false, S::icsCompiled, false, false, {}},
      {"fresh package, done", true, S::icsDone, false, false, {}},
      {"replaced", true, S::icsCompiled, true, false, {}},
      {"restart pending", true, S::icsCompiled, false, true, {}},
  };
  for (const TEndRow& row : rows) {
    SCOPED_TRACE(row.Name);
    sounds.Played.clear();
    TTestGuiScreen* s = guiScreen();
    // Fetched while the screen still exists, because the replaced row needs the window after the
    // screen is freed.
    TMirvoForm* form = s->ScreenForm();
    s->fFreshPackage = row.Fresh;
    s->fReplaced = row.Replaced;
    s->fRestartPending = row.RestartPending;
    s->setStateDirectly(row.State);
    s->Free();
    // A replaced screen leaves its window to its successor; here nobody takes it.
    if (row.Replaced) {
      // The window lets go of the freed screen before it closes, so that closing does not reach
      // back to it.
      form->setInterf(nullptr);
      form->NativeForm().close();
    }
    drain();
    EXPECT_EQ(sounds.Played, row.Played);
  }
  GlobalSounds = nullptr;
}

TEST_F(GuiInterfStateTest, AForcedCloseSkipsARefusingCloseQuery)
{
  const QString script = u"procedure ask(Sender: TObject; var CanClose: boolean);\n"
                         u"begin print('asked'); CanClose := false; end;\n"
                         u"self.OnCloseQuery := @ask;"_s;
  // The handler refuses to close. An ordinary close asks it once and the screen stays open.
  TTestGuiScreen* kept = runScreen(script);
  trace().clear();
  kept->Close(false);
  EXPECT_TRUE(listed(kept));
  EXPECT_EQ(trace(), QStringList{u"asked"_s});
  TTestGuiScreen* forced = runScreen(script, u"dlgs_forced"_s);
  trace().clear();
  // The empty trace shows that a forced close does not run the handler at all, rather than asking
  // it and ignoring the answer.
  forced->Close(true);
  EXPECT_TRUE(forced->BeSureToClose());
  EXPECT_FALSE(listed(forced));
  EXPECT_TRUE(trace().isEmpty());
  drain();
}

TEST_F(GuiInterfStateTest, APredecessorFreedMeanwhileIsOnlyForgotten)
{
  TTestGuiScreen* gone = guiScreen(u"dlgs_gone"_s);
  TTestGuiScreen* kept = guiScreen(u"dlgs_kept"_s);
  TTestGuiScreen* first = guiScreen();
  TTestGuiScreen* second = guiScreen();
  first->SetPredecessor(gone);
  second->SetPredecessor(kept);
  // Freeing the predecessor must clear the pointer held by first; otherwise freeing first would
  // reach for a screen that is gone.
  gone->Free();
  drain();
  EXPECT_EQ(first->Predecessor(), nullptr);
  first->Free();
  EXPECT_TRUE(listed(kept));
  // The counterpart to first: a screen freed while its predecessor is still open closes that
  // predecessor with it.
  second->Free();
  EXPECT_FALSE(listed(kept));
  drain();
}

TEST_F(GuiInterfStateTest, ThePredecessorClosesOnceTheScriptRuns)
{
  TTestGuiScreen* old = guiScreen(u"dlgs_old"_s);
  TTestGuiScreen* s = guiScreen();
  // Set before Start, as the old screen is closed and forgotten in the course of the start.
  s->SetPredecessor(old);
  putText(*s, u"test.pas"_s, u"print('ran');"_s);
  s->Start(u"test"_s, TVariantDynArray());
  drain();
  EXPECT_FALSE(listed(old));
  EXPECT_EQ(s->Predecessor(), nullptr);
}

TEST_F(GuiInterfStateTest, TheMainScreenLeavingAScriptOtherThanItsOwnDropsTheUpdateOffer)
{
  for (const QString& name : {u"test"_s, u"main"_s}) {
    SCOPED_TRACE(name.toStdString());
    // Both rows begin with an offer in the global Updater. Freeing the main screen after "test"
    // clears it, while after its own script "main" the offer remains.
    Updater.Exists = true;
    Updater.version = u"9.0.0.0"_s;
    TTestGuiScreen* s = guiScreen(u"mwnd_vynd"_s);
    putText(*s, name + u".pas"_s, u"print('ran');"_s);
    s->Start(name, TVariantDynArray());
    drain();
    // Makes sure the script engine was created, so that the screen is freed after a start and not
    // before one.
    ASSERT_NE(s->Scripter(), nullptr);
    s->Free();
    drain();
    EXPECT_EQ(Updater.Exists, name == u"main"_s);
  }
  Updater = TUpdater();
}

TEST_F(GuiInterfStateTest, ClosingAScreenWhoseDownloadRunsCancelsTheDownloadInstead)
{
  const TSilentListener listener;
  ASSERT_TRUE(listener.listening());
  TTestGuiScreen* s = runScreen(u"print('ran');"_s);
  THSH hsh;
  hsh.url = listener.url(u"/file"_s);
  auto dialog = std::make_unique<TDownloaderForm>(s->Form(), hsh, path(u"temp/file"_s), QString());
  // The test sets by hand the globals that mark a download as open. Close() finds the dialog
  // through them and sees from the owner that it belongs to this screen.
  OpenDownloadDialog = dialog.get();
  OpenDownloadDialogOwner = s->Form();
  // This close is spent on the download: the dialog is told to abort and the screen stays open.
  // The second close further down, with no dialog registered, closes it.
  s->Close(false);
  EXPECT_TRUE(dialog->Abort());
  EXPECT_TRUE(listed(s));
  OpenDownloadDialog = nullptr;
  OpenDownloadDialogOwner = nullptr;
  // The dialog is destroyed only after the downloader threads have ended, so that none is still
  // running when it goes.
  loop().waitServing([] { return TDownloaderThread::running() == 0; });
  dialog.reset();
  s->Close(false);
  EXPECT_FALSE(listed(s));
  drain();
}

TEST_F(GuiInterfStateTest, TheLanguageItemWithoutAMainScreenBeeps)
{
  TRecordingSounds sounds;
  GlobalSounds = &sounds;
  setSetting(u"development"_s, u"lang_overload"_s, TVariant(true));
  TTestGuiScreen* dialog = guiScreen();
  dialog->SetIWM(TInterfaceWorkingMode::iwmOnline);
  dialog->DoInitialized();
  auto* item = dynamic_cast<TMenuItem*>(dialog->LanguageItem());
  ASSERT_NE(item, nullptr);
  // The click is queued, so the beep comes in drain() and not here.
  item->QueueClick();
  drain();
  EXPECT_EQ(sounds.Played, QStringList{u"beep_short.ogg"_s});
  GlobalSounds = nullptr;
}

} // namespace
