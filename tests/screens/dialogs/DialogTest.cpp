// Dialogs opened through the main screen (fake main window and network), with the program's
// network thread on the fake wire where a test needs one: the identifier and package request,
// development dialogs from temporary development folders, the data-cache marker, the
// announcements on the window's status bar on the virtual clock, the F2 item's speech, and the
// openings (a dialog still loading, parameter identity, a hidden dialog shown again, names
// refused before they become paths).
#include "core/Codecs.h"
#include "core/FileWrite.h"
#include "core/Log.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "media/Speech.h"
#include "platform/ShortCutText.h"
#include "platform/headless/HeadlessForm.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "platform/headless/HeadlessStatusBar.h"
#include "screens/dialogs/DialogForm.h"
#include "screens/dialogs/DialogInterf.h"
#include "screens/package_text/PackageText.h"
#include "scripter/ScriptClass.h"
#include "tests/TestRowName.h"
#include "tests/screens/base/ScreenReaderSpeech.h"
#include "tests/screens/base/ScreenWire.h"
#include "tests/screens/dialogs/ShippedEnglish.h"
#include "tests/screens/main/MainInterfFixture.h"

#include <QDir>
#include <QFile>

namespace screen_test {
namespace {

using S = TInterfaceCreationState;

// The text a development folder without main.pas gets for the dialog "hello".
const QString kDefaultMainPas = u"self.title := lang.hello; self.menu.addItem('close','esc',true).onClick := "
                                u"procedure(sender) begin self.close(); end;"_s;
// The request line of a package request for dlgs/<name> with no parameters and no cache.
QString packageRequest(const QString& aPath, const QString& aHash = u"*"_s, const QString& aParams = QString())
{
  // The fields are joined by carriage returns, but aParams follows aHash with nothing between, so
  // a caller's aParams must bring its own leading one. With the path dlgs/x, the hash * and the
  // parameters "\r1", the line ends in get, *, 1, each after a carriage return.
  return u"en\rinterf\r"_s + aPath + u"\r1.0.9.7.win64R\rget\r"_s + aHash + aParams;
}

// The main screen with the language-constants item's way to its dialogs.
// Registered, so that the embedded scripts the start-up choice runs reach its members.
class TDialogMainScreen : public screen_fakes::TTestMainScreen {
public:
  using TMainInterf::openDialog;
  using TTestMainScreen::TTestMainScreen;
  static const TClassInfo& ScriptClassInfo()
  {
    // Built once, on the first call, and kept for the rest of the process, because the function
    // hands out a reference into it. The parent's class information goes into the builder, so the
    // class is declared as a descendant of TTestMainScreen.
    static const TFiledClass filed(
        TClassBuilder<TDialogMainScreen>(u"TDialogMainScreen"_s, u"tests"_s, &TTestMainScreen::ScriptClassInfo())
            .Build());
    return filed.Info;
  }
};

class DialogTest : public MainInterfTest {
protected:
  void SetUp() override
  {
    MainInterfTest::SetUp();
    // The shipped English language, current.
    fLang = std::make_unique<TShippedEnglish>(Conf);
    // A fatal failure here ends SetUp and skips the test's body, but TearDown still runs, so
    // TearDown has to cope with members that were not set yet.
    ASSERT_TRUE(fLang->Ready);
    // SetUp runs before each test, while the initialiser of a static local runs once per process,
    // so the class is registered a single time however many tests follow.
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TDialogMainScreen::ScriptClassInfo());
      return true;
    }();
    (void)registered;
    auto* form = new TMirvoForm();
    fMain = new TDialogMainScreen(form, form->NativeWindow(), Window, Network);
    // The main screen's start-up work runs from the queue. It is finished here and its trace
    // dropped, so that a test sees only what it caused itself.
    drain();
    trace().clear();
  }
  void TearDown() override
  {
    // The order matters: the screens close while the network thread and the language still exist,
    // then the thread is stopped and freed, then the language goes, and the base fixture's own
    // tear-down comes last.
    closeAll();
    GlobalSpeech = nullptr;
    if (fWire) {
      EXPECT_TRUE(fWire->stop());
    }
    fWire.reset();
    fLang.reset();
    MainInterfTest::TearDown();
  }

  // The program's network thread on the fake wire, signed in as the last sign-in login.
  TScreenWire& wire()
  {
    // The thread is made on the first call, so a test that never calls wire() runs without a
    // network thread. Tests that expect a request call it before open(), so that the thread is
    // there when the dialog asks for its package.
    if (!fWire)
      fWire = std::make_unique<TScreenWire>(loop(), [] { return offlineSetting(); });
    return *fWire;
  }
  // Reads the configuration anew at each call, so a test may change init/offline after the wire
  // was made and the thread's next question gets the new value.
  static bool offlineSetting() { return varToBoolean(Conf->get(u"init"_s)->find(u"offline"_s)->GetValue()); }

  TDialogInterf* open(const QString& aName, const TVariantDynArray& aParams = {}, int aCount = -1)
  {
    // Gives nullptr both when the main screen opens nothing and when the returned screen is no
    // TDialogInterf. An aCount of -1 makes all the parameters count towards the dialog's identity;
    // a smaller count leaves the later ones out.
    return dynamic_cast<TDialogInterf*>(fMain->startDialog(aName, aParams, aCount));
  }
  // The cast is dereferenced unchecked, so the dialog must be open and have a TDialogForm as its
  // window.
  static TDialogForm& formOf(TDialogInterf* aDialog) { return *dynamic_cast<TDialogForm*>(aDialog->ScreenForm()); }
  // The text a dialog's store holds under that name as a package or loader put it.
  static QString textOf(TDialogInterf* aDialog, const QString& aName)
  {
    TTextManager& store = aDialog->Text();
    // The lookup is done with resource mode off, and the store is left with it on. A name that is
    // not there gives an empty string, the same as an empty text.
    store.setResourceMode(false);
    const QString text = store.Exists(aName) ? store.GetItems(aName)->Text() : QString();
    store.setResourceMode(true);
    return text;
  }

  // A file of the development folder <Dev>/dlgs/<aDialog>.
  static void writeDevFile(const QString& aDialog, const QString& aPath, const QString& aText)
  {
    // aPath may name sub-folders, such as source/main.pas, so the file's whole parent path is made
    // first. A failed ASSERT leaves only this helper: the test is marked as failed but its body
    // goes on.
    const QString path = Dirs.Dev + u"/dlgs/"_s + aDialog + u'/' + aPath;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    writeFileAtomically(path, aText.toUtf8(), TFileAccess::Private);
  }
  static QString cacheDir() { return Dirs.Cache + u'/' + getCacheFolderName(QString()); }
  static QString cachePath(const QString& aName) { return cacheDir() + u'/' + aName; }
  static void writeCacheFile(const QString& aName, const QByteArray& aBytes)
  {
    // The folder is taken from the full file path and not from cacheDir(), because aName may
    // itself hold a slash, as dlgs_a/b.cin does.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cachePath(aName)).path()));
    writeFileAtomically(cachePath(aName), aBytes, TFileAccess::Private);
  }
  // The open screens' identifiers.
  static QStringList openIds()
  {
    QStringList ids;
    // A closed screen can still be in the list until the queue has run, so destroyed ones are
    // passed over. The result keeps the list's order, and the tests compare it as such, with the
    // main window first.
    for (qint32 i = 0; i < InterfaceList->Count(); ++i)
      if (auto* s = dynamic_cast<TCustomInterf*>(InterfaceList->GetObject(i)); s && !s->Destroyed())
        ids << s->Id();
    return ids;
  }

  // What the user hears and sees of the main screen: its sounds and status panel 1.
  QStringList mainTranscript() const
  {
    // Holds the sounds traced since the last trace().clear(), followed by the panel's present
    // text, so a test clears the trace just before the step it checks.
    QStringList lines = traced({u"sound "_s});
    lines << u"status "_s + Window.Panels[1];
    return lines;
  }

  TDialogMainScreen* fMain = nullptr;
  // Null until a test first calls wire(); TearDown checks for that before it stops the thread.
  std::unique_ptr<TScreenWire> fWire;

private:
  std::unique_ptr<TShippedEnglish> fLang;
};

// --- Identifier, request and development dialogs ------------------------------------------------

TEST_F(DialogTest, ADevelopmentDialogKeepsTheAtInItsIdentifierAndAsksForItsPackageWithout)
{
  wire();
  // The name is trimmed and put in lower case for both uses. The @ stays in the identifier, which
  // keeps a development dialog apart from the service's dialog of the same name, and is dropped
  // from the request path.
  TDialogInterf* d = open(u" @Name "_s);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Id(), u"dlgs_@name"_s);
  EXPECT_TRUE(d->IsDevelopment());
  EXPECT_EQ(wire().sendNext(), packageRequest(u"dlgs/name"_s));
}

TEST_F(DialogTest, ADialogAsksForItsPackageWithItsParametersTexts)
{
  wire();
  ASSERT_NE(open(u"Rules"_s, {TVariant(u"rgam_x"_s), TVariant(true)}, 1), nullptr);
  // The count of 1 limits only the dialog's identity: the request still carries both parameters,
  // with the boolean written as the word true.
  EXPECT_EQ(wire().sendNext(), packageRequest(u"dlgs/rules"_s, u"*"_s, u"\rrgam_x\rtrue"_s));
}

struct TDefaultRow {
  const char* name;
  bool networkThread;
  bool offline;
};
// GoogleTest finds PrintTo by the argument's type and uses it when it describes a row, so a
// failure shows the row's name and not a dump of its bytes.
void PrintTo(const TDefaultRow& row, std::ostream* out)
{
  *out << row.name;
}

class DefaultMainRows : public DialogTest, public ::testing::WithParamInterface<TDefaultRow> {};

TEST_P(DefaultMainRows, AFolderWithoutMainGetsTheDefaultTextWhichRunsWithTheNameTranslatedAsTitle)
{
  // Writing only the language file creates the folder without a main.pas, which is the case under
  // test, and gives lang.hello the text that must come out as the title.
  writeDevFile(u"hello"_s, u"language/en.lng"_s, u"hello=Hello there\n"_s);
  if (GetParam().networkThread)
    wire();
  // Set after the wire may have been made, which works because the thread asks offlineSetting()
  // for the value each time.
  setSetting(u"init"_s, u"offline"_s, TVariant(GetParam().offline));
  TDialogInterf* d = open(u"@hello"_s);
  ASSERT_NE(d, nullptr);
  // Checked before the queue runs: the default text is put into the store during the opening
  // itself, with a line end added, while its script runs only in the drain below.
  EXPECT_EQ(textOf(d, u"main.pas"_s), kDefaultMainPas + u"\r\n"_s);
  drain();
  // No reply is given in any row, so a development dialog reaches icsDone without waiting for the
  // service, even in the row with a network thread that is online.
  EXPECT_EQ(d->ICS(), S::icsDone);
  EXPECT_EQ(d->GetTitle(), u"Hello there"_s);
  EXPECT_TRUE(formOf(d).Visible());
  EXPECT_EQ(dialogs().messages().size(), 0u) << "no script error";
}

INSTANTIATE_TEST_SUITE_P(Dialogs,
                         DefaultMainRows,
                         ::testing::Values(TDefaultRow{"NoNetworkThread", false, false},
                                           TDefaultRow{"NoNetworkThreadOffline", false, true},
                                           TDefaultRow{"NetworkThreadOffline", true, true},
                                           TDefaultRow{"NetworkThreadOnline", true, false}),
                         test_rows::TNameFrom<&TDefaultRow::name>());

TEST_F(DialogTest, AFolderWithItsOwnMainKeepsIt)
{
  writeDevFile(u"own"_s, u"source/main.pas"_s, u"self.title := 'own';"_s);
  TDialogInterf* d = open(u"@own"_s);
  ASSERT_NE(d, nullptr);
  drain();
  EXPECT_EQ(textOf(d, u"main.pas"_s), u"self.title := 'own';\r\n"_s);
  EXPECT_EQ(d->GetTitle(), u"own"_s);
}

TEST_F(DialogTest, AReplyWithAScriptBlockLeavesADevelopmentDialogsTextsAloneAndGivesItsData)
{
  writeDevFile(u"own"_s, u"source/main.pas"_s, u"self.title := 'own';"_s);
  wire();
  TDialogInterf* d = open(u"@own"_s);
  ASSERT_NE(d, nullptr);
  drain();
  // The request has to be taken from the wire before the reply is given. By now the dialog has
  // already run its own main.pas, so the reply arrives at a finished dialog.
  ASSERT_FALSE(wire().sendNext().isEmpty());
  // The reply holds a script block, a second block and one data line after them. Only that line,
  // d=1, may reach the dialog, in its Data; the title would read 'service' if the script block had
  // replaced main.pas and run.
  wire().reply(
      compressStr(u"[INTERF_BEGIN]\r\nmain.pas=1\r\nself.title := 'service';\r\n[INTERF_END]\r\n"
                  u"[CONVYND_BEGIN]\r\nu=https://h.example/c.zip\r\ns=10\r\nc=5\r\nm=abc\r\n[CONVYND_END]\r\nd=1"_s)
          .toUtf8());
  drain();
  EXPECT_EQ(textOf(d, u"main.pas"_s), u"self.title := 'own';\r\n"_s);
  EXPECT_EQ(d->GetTitle(), u"own"_s);
  EXPECT_EQ(d->Data, u"d=1"_s);
  EXPECT_EQ(d->ICS(), S::icsDone);
}

// staysOpen lists the identifiers still open after the failed request, in the order openIds()
// gives them.
struct TFailRow {
  const char* name;
  QString dialog;
  QStringList staysOpen;
};
void PrintTo(const TFailRow& row, std::ostream* out)
{
  *out << row.name;
}

class FailedRequestRows : public DialogTest, public ::testing::WithParamInterface<TFailRow> {};

TEST_P(FailedRequestRows, AFailedPackageRequestClosesOnlyADialogFromTheService)
{
  wire();
  ASSERT_NE(open(GetParam().dialog), nullptr);
  ASSERT_FALSE(wire().sendNext().isEmpty());
  // The same failed reply goes to both rows. The dialog named x has no text but the service's and
  // closes, while @x has its development text and stays open.
  wire().reply(compressStr(u"err"_s).toUtf8());
  drain();
  EXPECT_EQ(openIds(), GetParam().staysOpen);
}

INSTANTIATE_TEST_SUITE_P(Dialogs,
                         FailedRequestRows,
                         ::testing::Values(TFailRow{"FromTheService", u"x"_s, {u"mwnd_vynd"_s}},
                                           TFailRow{"Development", u"@x"_s, {u"mwnd_vynd"_s, u"dlgs_@x"_s}}),
                         test_rows::TNameFrom<&TFailRow::name>());

// --- The data-cache marker ------------------------------------------------------------------------

// A package whose main.ini sets cachedata.
QByteArray packageReply(bool aCacheData)
{
  // The number after each file name is the count of its lines that follow: one for main.pas, two
  // for main.ini. A change to either text has to keep its number in step. What stands after
  // [INTERF_END] is the dialog's data.
  return compressStr(u"[INTERF_BEGIN]\r\nmain.pas=1\r\nself.title := 'x';\r\nmain.ini=2\r\n[interface]\r\ncachedata="_s
                     + (aCacheData ? u"1"_s : u"0"_s) + u"\r\n[INTERF_END]\r\nd=1"_s)
      .toUtf8();
}

struct TMarkerRow {
  const char* name;
  TVariantDynArray params;
  QString marker;
};
void PrintTo(const TMarkerRow& row, std::ostream* out)
{
  *out << row.name;
}

class MarkerRows : public DialogTest, public ::testing::WithParamInterface<TMarkerRow> {};

TEST_P(MarkerRows, CacheDataOffCreatesTheMarkerAndOnDeletesIt)
{
  // Screens cache their data only while this flag says that the program runs. The fixture's
  // tear-down clears it again.
  CoreStarted = true;
  wire();
  TDialogInterf* first = open(u"x"_s, GetParam().params);
  ASSERT_NE(first, nullptr);
  wire().sendNext();
  wire().reply(packageReply(false));
  drain();
  EXPECT_EQ(first->ICS(), S::icsDone);
  // The marker's name carries the parameter suffix, while the package is dlgs_x.cin in both rows:
  // one package serves every set of parameters, but whether data is cached is recorded for each
  // set.
  EXPECT_TRUE(QFile::exists(cachePath(GetParam().marker)));
  EXPECT_FALSE(first->GetdataCacheEnabled());
  first->Close(true);
  // The closed dialog goes through the queue. Without this drain the second open could still meet
  // the first dialog.
  drain();
  // The next open takes the service's package again, which caches data.
  ASSERT_TRUE(QFile::remove(cachePath(u"dlgs_x.cin"_s)));
  TDialogInterf* second = open(u"x"_s, GetParam().params);
  ASSERT_NE(second, nullptr);
  wire().sendNext();
  wire().reply(packageReply(true));
  drain();
  EXPECT_EQ(second->ICS(), S::icsDone);
  EXPECT_FALSE(QFile::exists(cachePath(GetParam().marker)));
  EXPECT_TRUE(second->GetdataCacheEnabled());
}

INSTANTIATE_TEST_SUITE_P(Dialogs,
                         MarkerRows,
                         ::testing::Values(TMarkerRow{"NoParameters", {}, u"dlgs_x.ncd"_s},
                                           TMarkerRow{"ParameterSuffix",
                                                      {TVariant(7)},
                                                      u"dlgs_x"_s + TGuiInterf::ParamsSuffix({TVariant(7)}, -1)
                                                          + u".ncd"_s}),
                         test_rows::TNameFrom<&TMarkerRow::name>());

struct TCacheUseRow {
  const char* name;
  // A data file or marker written beside the package ('' none).
  QString dataFile;
  bool cacheUsed;
};
void PrintTo(const TCacheUseRow& row, std::ostream* out)
{
  *out << row.name;
}

class CacheUseRows : public DialogTest, public ::testing::WithParamInterface<TCacheUseRow> {};

// The dialog opens with the parameter 1 (counted).
const QString kSuffixOfOne = TGuiInterf::ParamsSuffix({TVariant(1)}, -1);
// The cache file and the expected hash are both made from this one text, so they agree whatever it
// says.
const QString kCachedText = u"main.pas=1\r\nself.title := 'cached';"_s;

TEST_P(CacheUseRows, ACachedPackageIsUsedOnlyWithTheMarkerOrDataOfTheSameSuffix)
{
  // The package is present in every row, so only the data file or marker beside it decides whether
  // the cache is used.
  writeCacheFile(u"dlgs_x.cin"_s, cacheFileBytes(kCachedText));
  if (!GetParam().dataFile.isEmpty())
    writeCacheFile(GetParam().dataFile, cacheFileBytes(u"d=1"_s));
  wire();
  ASSERT_NE(open(u"x"_s, {TVariant(1)}), nullptr);
  // A used cache shows in the request as *# and the package's hash, an unused one as * alone. So
  // the test reads the decision from the request line and needs no reply.
  const QString hash = GetParam().cacheUsed ? u"*#"_s + packageCacheHash(kCachedText) : u"*"_s;
  EXPECT_EQ(wire().sendNext(), packageRequest(u"dlgs/x"_s, hash, u"\r1"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs,
    CacheUseRows,
    ::testing::Values(TCacheUseRow{"NoDataNoMarker", QString(), false},
                      TCacheUseRow{"MarkerOfTheSuffix", u"dlgs_x"_s + kSuffixOfOne + u".ncd"_s, true},
                      TCacheUseRow{"DataOfTheSuffix", u"dlgs_x"_s + kSuffixOfOne + u".cda"_s, true},
                      TCacheUseRow{"MarkerWithoutTheSuffix", u"dlgs_x.ncd"_s, false},
                      TCacheUseRow{"DataOfAnotherSuffix",
                                   u"dlgs_x"_s + TGuiInterf::ParamsSuffix({TVariant(2)}, -1) + u".cda"_s,
                                   false}),
    test_rows::TNameFrom<&TCacheUseRow::name>());

TEST_F(DialogTest, AScriptCannotCreateADialogAndOpensNothing)
{
  writeDevFile(
      u"maker"_s, u"source/main.pas"_s, u"try TDialogInterf.Create(); except self.title := ExceptionMessage(); end;"_s);
  TDialogInterf* d = open(u"@maker"_s);
  drain();
  // The script catches the exception from Create() and puts its message into the title, which is
  // how the test reads it. The list of open screens then shows that no second dialog came into
  // being.
  EXPECT_EQ(d->GetTitle(), TDialogInterf::kScriptCreateError.toString());
  EXPECT_EQ(openIds(), (QStringList{u"mwnd_vynd"_s, u"dlgs_@maker"_s}));
}

TEST_F(DialogTest, TheDialogClassHasItsOwnConstructorText)
{
  const TScriptClass* cls = GetScriptGlobal()->FindClass(u"TDialogInterf"_s);
  ASSERT_NE(cls, nullptr);
  // The declarations are gathered first so that a failure can print the whole list.
  QStringList declarations;
  for (const auto& method : cls->Methods().All())
    declarations << method->Declaration;
  EXPECT_TRUE(declarations.contains(u"constructor Create()"_s)) << declarations.join(u'|').toStdString();
}

// --- Announcements --------------------------------------------------------------------------------

struct TAnnounceStep {
  QString text;
  int lifetime;
};
struct TAnnounceRow {
  const char* name;
  std::vector<TAnnounceStep> steps;
  // The status text right after the steps and once every time is up.
  QString shown;
  QString after;
};
void PrintTo(const TAnnounceRow& row, std::ostream* out)
{
  *out << row.name;
}

class AnnounceRows : public DialogTest, public ::testing::WithParamInterface<TAnnounceRow> {};

TEST_P(AnnounceRows, TheStatusBarShowsTheTextForItsTimeThenWhatItCovered)
{
  // No network thread is made and no folder is written: a development dialog finishes from the
  // default text alone, which makes it a cheap dialog for tests that only need one open.
  TDialogInterf* d = open(u"@a"_s);
  ASSERT_NE(d, nullptr);
  drain();
  d->SetStatusText(u"before"_s);
  for (const TAnnounceStep& step : GetParam().steps)
    d->Announcement(step.text, step.lifetime, false);
  EXPECT_EQ(d->statusBar(), GetParam().shown);
  // The clock is virtual, so this takes no real time. A minute is far beyond the longest lifetime
  // in the rows, 3000, so every timer has run out.
  loop().advance(60000);
  EXPECT_EQ(d->statusBar(), GetParam().after);
}

// An announcement keeps what the first of a running series covered. In
// TwoTimedBringTheFirstSavedBack, "second" covers "first", yet "before" returns. In
// LifetimeZeroUnderARunningTimer the second text has no time of its own, but the first one's timer
// still runs and ends it; with no timer running, a lifetime of zero stays.
INSTANTIATE_TEST_SUITE_P(
    Announcements,
    AnnounceRows,
    ::testing::Values(
        TAnnounceRow{"LifetimeZeroStays", {{u"hello"_s, 0}}, u"hello"_s, u"hello"_s},
        TAnnounceRow{"TimedComesBack", {{u"hello"_s, 1000}}, u"hello"_s, u"before"_s},
        TAnnounceRow{
            "TwoTimedBringTheFirstSavedBack", {{u"first"_s, 1000}, {u"second"_s, 3000}}, u"second"_s, u"before"_s},
        TAnnounceRow{
            "LifetimeZeroUnderARunningTimer", {{u"first"_s, 1000}, {u"second"_s, 0}}, u"second"_s, u"before"_s},
        TAnnounceRow{"EmptyTextShowsTheStatusText", {{QString(), 1000}}, u"before"_s, u"before"_s}),
    test_rows::TNameFrom<&TAnnounceRow::name>());

TEST_F(DialogTest, TwoTimedAnnouncementsEndWhenTheLaterTimeIsUp)
{
  TDialogInterf* d = open(u"@a"_s);
  drain();
  d->SetStatusText(u"before"_s);
  d->Announcement(u"first"_s, 1000, false);
  loop().advance(500);
  // The speech delay (high half) adds to the time it shows.
  d->Announcement(u"second"_s, (1000 << 16) | 1000, false);
  // The second text starts at 500 and lasts its delay of 1000 plus its lifetime of 1000, so it
  // ends at 2500. This step goes to 2499, past 1000 where the first would have ended, and the next
  // millisecond brings the covered text back.
  loop().advance(1999);
  EXPECT_EQ(d->statusBar(), u"second"_s);
  loop().advance(1);
  EXPECT_EQ(d->statusBar(), u"before"_s);
}

TEST_F(DialogTest, AnEmptyStatusTextHidesTheBarAndTheMainPanelKeepsTheStrip)
{
  TDialogInterf* d = open(u"@a"_s);
  drain();
  TDialogForm& form = formOf(d);
  d->SetStatusText(u"shown"_s);
  EXPECT_TRUE(form.StatusBarVisible());
  // Two spaces count as empty, so the text is trimmed before the bar's visibility is decided.
  d->SetStatusText(u"  "_s);
  EXPECT_FALSE(form.StatusBarVisible());
  form.Realign();
  const QSize client = form.NativeForm().clientSize();
  // The bar is hidden by now, yet the container still ends kStatusBarHeight above the bottom edge.
  // The layout is forced just before, so this is not a leftover from when the bar was shown.
  EXPECT_EQ(form.Container()->bounds(), QRect(0, 0, client.width(), client.height() - TDialogForm::kStatusBarHeight));
}

// The window's status bar (a headless status bar).
THeadlessStatusBar& statusBarOf(TDialogForm& aForm)
{
  // The downcasts hold because the tests run on the headless platform. The bar is found by its
  // component name, so renaming it in the form breaks this lookup.
  for (THeadlessNativeControl* child : static_cast<THeadlessForm&>(aForm.NativeWindow()).children())
    if (child->componentName() == u"statusBar"_s)
      return static_cast<THeadlessStatusBar&>(*child);
  throw std::runtime_error("no status bar");
}

TEST_F(DialogTest, ALeftClickOnTheWindowsStatusBarRunsTheDialogsFunction)
{
  // The script leaves the title alone until its function is called, so an empty title after the
  // right click proves that nothing ran, and the panel number in the title proves what the left
  // click passed.
  writeDevFile(u"bar"_s,
               u"source/main.pas"_s,
               u"procedure clicked(panel: integer); begin self.title := 'panel ' + IntToStr(panel); end;\n"
               u"self.statusBarOnClick := @clicked;"_s);
  TDialogInterf* d = open(u"@bar"_s);
  drain();
  d->SetStatusText(u"ready"_s);
  THeadlessStatusBar& bar = statusBarOf(formOf(d));
  bar.clickByUser(TNativeMouseButton::Right);
  drain();
  EXPECT_EQ(d->GetTitle(), QString()) << "the right button runs nothing";
  bar.clickByUser(TNativeMouseButton::Left);
  drain();
  EXPECT_EQ(d->GetTitle(), u"panel 0"_s);
}

class DialogSpeechTest : public DialogTest {
protected:
  void SetUp() override
  {
    DialogTest::SetUp();
    fSpeech = std::make_unique<TScreenReaderSpeech>(*fPlatform);
  }
  void TearDown() override
  {
    // The base tear-down closes the screens and sets GlobalSpeech to null first, so the speech
    // object outlives everything that might still speak through it.
    DialogTest::TearDown();
    fSpeech.reset();
  }
  // What the screen reader was given to speak.
  QStringList heard() const { return fSpeech->Heard(); }

  std::unique_ptr<TScreenReaderSpeech> fSpeech;
};

TEST_F(DialogSpeechTest, TheF2ItemSpeaksTheStatusText)
{
  TDialogInterf* d = open(u"@a"_s);
  drain();
  TMenuItemList* announce = d->AnnounceMenu();
  ASSERT_NE(announce, nullptr);
  ASSERT_EQ(announce->Count(), 1);
  auto* item = dynamic_cast<TMenuItem*>(announce->Item(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Name(), u"announce_statusbar"_s);
  EXPECT_EQ(item->ShortCut(), u"f2"_s);
  EXPECT_FALSE(announce->Visible()) << "no status text, one item";
  d->SetStatusText(u"3 players at the table"_s);
  EXPECT_TRUE(announce->Visible());
  // Drops what was spoken while the dialog opened and its status text was set, so that only the
  // item's own speech is compared. QueueClick only queues the click; the drain after it runs the
  // function.
  fPlatform->speechOutput().clearEntries();
  item->QueueClick();
  drain();
  EXPECT_EQ(heard(), QStringList{u"3 players at the table"_s});
}

TEST_F(DialogSpeechTest, AnAnnouncementIsSpokenAndShownButNotWhileDeactivated)
{
  TDialogInterf* d = open(u"@a"_s);
  drain();
  fPlatform->speechOutput().clearEntries();
  d->Announcement(u"your turn"_s, 0, true);
  d->Deactivate();
  d->Announcement(u"still your turn"_s, 0, false);
  // The queue runs only after both announcements. The first was made while the dialog was active
  // and is heard although the dialog is deactivated by now; the second reaches the status bar
  // alone.
  drain();
  EXPECT_EQ(heard(), QStringList{u"your turn"_s});
  EXPECT_EQ(d->statusBar(), u"still your turn"_s);
}

// --- Opening --------------------------------------------------------------------------------------

TEST_F(DialogTest, ASecondOpenWhileTheFirstLoadsGivesNilAndPleaseWait)
{
  wire();
  ASSERT_NE(open(u"x"_s), nullptr);
  trace().clear();
  // No reply is given, so the first dialog is still loading. The capital X names the same dialog,
  // because names are put in lower case before they are compared.
  EXPECT_EQ(open(u"X"_s), nullptr);
  EXPECT_EQ(mainTranscript(), (QStringList{u"sound error.ogg"_s, u"status "_s + fMain->LangGet(u"please_wait"_s)}));
  EXPECT_EQ(openIds(), (QStringList{u"mwnd_vynd"_s, u"dlgs_x"_s}));
}

TEST_F(DialogTest, OnlyTheCountedParametersMakeTheIdentity)
{
  wire();
  TDialogInterf* d = open(u"x"_s, {TVariant(1), TVariant(2)}, 1);
  ASSERT_NE(d, nullptr);
  // With a count of 1 the second parameter plays no part: {1, 2} and {1, 3} give the same
  // identifier, which is also that of {1} alone. A different first parameter, as in the last
  // check, finds nothing.
  EXPECT_EQ(d->GetuniqueID(), TDialogInterf::DialogId(u"x"_s, {TVariant(1), TVariant(3)}, 1));
  EXPECT_EQ(d->GetuniqueID(), u"dlgs_x"_s + TGuiInterf::ParamsSuffix({TVariant(1)}, -1));
  EXPECT_EQ(fMain->findDialog(u"X"_s, {TVariant(1), TVariant(3)}, 1), d);
  EXPECT_EQ(open(u"x"_s, {TVariant(1), TVariant(3)}, 1), nullptr) << "the same dialog, still loading";
  EXPECT_EQ(fMain->findDialog(u"x"_s, {TVariant(2)}, 1), nullptr);
}

TEST_F(DialogTest, AHiddenFinishedDialogIsShownAgainAndTheMainWindowHidden)
{
  TDialogInterf* d = open(u"@a"_s);
  drain();
  ASSERT_EQ(d->ICS(), S::icsDone);
  formOf(d).Hide();
  // The main window is shown first so that its hiding by the open can be observed. The open gives
  // nullptr because it makes no new dialog and brings the existing one back.
  fMain->ScreenForm()->Show();
  EXPECT_EQ(open(u"@a"_s), nullptr);
  EXPECT_TRUE(formOf(d).Visible());
  EXPECT_FALSE(fMain->ScreenForm()->Visible());
  EXPECT_EQ(openIds(), (QStringList{u"mwnd_vynd"_s, u"dlgs_@a"_s}));
}

TEST_F(DialogTest, AVisibleFinishedDialogIsReplacedInItsWindow)
{
  TDialogInterf* first = open(u"@a"_s);
  drain();
  // The window is remembered so it can be compared with the second dialog's: the new dialog takes
  // over the same form. The first dialog is read only before the drain, since after it just one
  // dialog is left open.
  TMirvoForm* window = first->ScreenForm();
  TDialogInterf* second = open(u"@a"_s);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->Replaced());
  EXPECT_EQ(second->ScreenForm(), window);
  drain();
  EXPECT_EQ(openIds(), (QStringList{u"mwnd_vynd"_s, u"dlgs_@a"_s}));
  EXPECT_EQ(fMain->findDialog(u"@a"_s, {}, -1), second);
}

TEST_F(DialogTest, TheLanguageConstantsItemOpensItsDialog)
{
  wire();
  fMain->openDialog(u"languages"_s, {TVariant(u"dlgs_x"_s)});
  EXPECT_NE(fMain->findDialog(u"languages"_s, {TVariant(u"dlgs_x"_s)}, -1), nullptr);
}

TEST_F(DialogTest, CacheDialogExistsKeepsTheNamesCase)
{
  const QString suffix = TGuiInterf::ParamsSuffix({TVariant(u"rgam_x"_s)}, -1);
  writeCacheFile(u"dlgs_Rules.cin"_s, cacheFileBytes(kCachedText));
  EXPECT_TRUE(fMain->cacheDialogExists(u"Rules"_s, false, QStringList(), -1));
  EXPECT_FALSE(fMain->cacheDialogExists(u"rules"_s, false, QStringList(), -1));
  // With true as the second argument the package alone is not enough: a data file or marker with
  // the suffix of these parameters must exist too. The empty marker written next is sufficient,
  // and texts and variants give the same suffix.
  EXPECT_FALSE(fMain->cacheDialogExists(u"Rules"_s, true, QStringList{u"rgam_x"_s}, -1));
  writeCacheFile(u"dlgs_Rules"_s + suffix + u".ncd"_s, QByteArray());
  EXPECT_TRUE(fMain->cacheDialogExists(u"Rules"_s, true, QStringList{u"rgam_x"_s}, -1));
  EXPECT_TRUE(fMain->cacheDialogExists(u"Rules"_s, true, TVariantDynArray{TVariant(u"rgam_x"_s)}, -1));
  EXPECT_FALSE(fMain->cacheDialogExists(u"Rules"_s, true, QStringList{u"rgam_y"_s}, -1));
}

struct TNameRow {
  const char* name;
  QString dialog;
  // The identifier it opens under; '' when refused.
  QString id;
};
void PrintTo(const TNameRow& row, std::ostream* out)
{
  *out << row.name;
}

class DialogNameRows : public DialogTest, public ::testing::WithParamInterface<TNameRow> {};

TEST_P(DialogNameRows, NamesThatWouldLeaveTheirFolderAreRefusedAndValidOnesKept)
{
  const TNameRow& row = GetParam();
  const QString savedLog = logFolder();
  // A refusal is written to the log, so the log goes to the test's folder just for the open and is
  // put back at once, before any check could end the test.
  setLogFolder(Dirs.Log);
  TDialogInterf* d = open(row.dialog);
  setLogFolder(savedLog);
  QFile logFile(Dirs.Log + u"/vynd.log"_s);
  const QString log = logFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(logFile.readAll()) : QString();
  if (row.id.isEmpty()) {
    EXPECT_EQ(d, nullptr);
    EXPECT_TRUE(log.contains(u"No dialog opens under the name \""_s + row.dialog + u'"')) << log.toStdString();
    EXPECT_EQ(openIds(), QStringList{u"mwnd_vynd"_s});
    EXPECT_FALSE(fMain->cacheDialogExists(row.dialog, false, QStringList(), -1));
  } else {
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Id(), row.id);
  }
}

// The length limit is tested on both sides: 200 letters open, 201 are refused. Dots are refused at
// the start of a name, also after the @, but kept inside it, and an @ with nothing after it is no
// name.
INSTANTIATE_TEST_SUITE_P(Opening,
                         DialogNameRows,
                         ::testing::Values(TNameRow{"ParentFolder", u"../x"_s, QString()},
                                           TNameRow{"Backslash", u"a\\b"_s, QString()},
                                           TNameRow{"Slash", u"a/b"_s, QString()},
                                           TNameRow{"LeadingDot", u".x"_s, QString()},
                                           TNameRow{"DevelopmentLeadingDot", u"@.x"_s, QString()},
                                           TNameRow{"Colon", u"x:y"_s, QString()},
                                           TNameRow{"ControlCharacter", u"a\u0001b"_s, QString()},
                                           TNameRow{"OnlyTheAt", u"@"_s, QString()},
                                           TNameRow{"OverTwoHundredBytes", QString(201, u'a'), QString()},
                                           TNameRow{
                                               "TwoHundredBytes", QString(200, u'a'), u"dlgs_"_s + QString(200, u'a')},
                                           TNameRow{"Plain", u" Hello "_s, u"dlgs_hello"_s},
                                           TNameRow{"Development", u"@Hello"_s, u"dlgs_@hello"_s},
                                           TNameRow{"InnerDots", u"a..b"_s, u"dlgs_a..b"_s}),
                         test_rows::TNameFrom<&TNameRow::name>());

TEST_F(DialogTest, ARefusedNamesFileIsNotFoundInTheCache)
{
  // A name with a "/" would reach a sub-folder of the cache.
  writeCacheFile(u"dlgs_a/b.cin"_s, cacheFileBytes(kCachedText));
  // The file does exist, in the sub-folder dlgs_a, so the answer comes from refusing the name and
  // not from a missing file.
  EXPECT_FALSE(fMain->cacheDialogExists(u"a/b"_s, false, QStringList(), -1));
}

TEST_F(DialogTest, EscapeClosesTheDefaultDevelopmentDialog)
{
  writeDevFile(u"hello"_s, u"language/en.lng"_s, u"hello=Hello there\n"_s);
  TDialogInterf* d = open(u"@hello"_s);
  ASSERT_NE(d, nullptr);
  drain();
  ASSERT_EQ(d->ICS(), S::icsDone);
  // The default main.pas adds a menu item with the shortcut esc whose function closes the dialog.
  // The key press therefore tests that text's script as well, and d must not be used after the
  // drain that follows.
  EXPECT_TRUE(fPlatform->pressShortCut(d->ScreenForm()->NativeWindow(), textToShortCut(u"Esc")));
  drain();
  EXPECT_EQ(openIds(), (QStringList{u"mwnd_vynd"_s}));
  EXPECT_EQ(dialogs().messages().size(), 0u) << "no script error";
}

} // namespace
} // namespace screen_test
