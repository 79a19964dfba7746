// The script-built screen's package: its request and reply, the decision table of the reply
// handler, the package and data caches (names, bytes, who may write them, what a damaged one
// does), and which script and unit texts a screen takes.
#include "appcore/SharedObjects.h"
#include "core/Codecs.h"
#include "core/FileWrite.h"
#include "core/Hashes.h"
#include "core/Zlib.h"
#include "net/RequestQueue.h"
#include "screens/package_text/PackageText.h"
#include "tests/TestRowName.h"
#include "tests/screens/base/ScreenWire.h"
#include "tests/screens/gui/GuiInterfFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace screen_test;
using S = TInterfaceCreationState;

// A screen whose package members the test reaches; its completions go into the trace.
class TCacheScreen : public TTestGuiScreen {
public:
  using TCustomInterf::SetInterfInitialized;
  using TGuiInterf::ClearCaches;
  using TGuiInterf::fCacheText;
  using TGuiInterf::fContent;
  using TGuiInterf::fIDSuffix;
  using TGuiInterf::fLastData;
  using TGuiInterf::fRestarting;
  using TGuiInterf::fScriptLines;
  using TGuiInterf::GetUnitSource;
  using TGuiInterf::loadCache;
  using TGuiInterf::LoadSource;
  using TGuiInterf::ParsePackageReply;
  using TGuiInterf::saveCache;
  using TGuiInterf::saveDataCache;
  using TGuiInterf::SendPackageRequest;
  using TTestGuiScreen::TTestGuiScreen;

  // Described as the test screen's child, so that scripts reach the screen's members.
  static const TClassInfo& ScriptClassInfo()
  {
    // Built once, at the first call. It is static because the returned reference points into it
    // and the script engine goes on using it after the call.
    static const TFiledClass filed(
        TClassBuilder<TCacheScreen>(u"TCacheScreen"_s, u"tests"_s, &TTestGuiScreen::ScriptClassInfo()).Build());
    return filed.Info;
  }

  // The script text that the last successful LoadSource took.
  const QString& Source() const { return fSource; }
  // The text store reads its embedded texts from that folder.
  void UseEmbeddedTexts(const QString& folder) { fText = std::make_unique<TTextManager>(folder); }
  // The text of that name as a package put it; '' when the store has none.
  QString PackageText(const QString& name) const
  {
    TStringList* text = packageText(name);
    return text ? text->Text() : QString();
  }

  // The line is traced before the base shows the box, so the trace keeps the order in which errors
  // came up.
  void showMessageErr(const QString& aMsg) override
  {
    trace() << u"box "_s + aMsg;
    TGuiInterf::showMessageErr(aMsg);
  }
  // Traced before the base handles the reply. A start from the cache reads "completed cache/get
  // [d=1]", with the request's id first and the reply in brackets.
  void RequestCompleted(TRequestStatus aStatus, const QString& aId, const QString& aReply) override
  {
    trace() << u"completed %1 [%2]"_s.arg(aId, aReply);
    TGuiInterf::RequestCompleted(aStatus, aId, aReply);
  }
};

// Each header line gives a name and the number of lines that belong to it: two for main.pas, one
// for main.ini. Whoever changes a body has to change its count, or the unpacking goes astray.
const QString kMainPackage =
    u"[INTERF_BEGIN]\r\nmain.pas=2\r\nbegin\r\nend.\r\nmain.ini=1\r\n[window]\r\n[INTERF_END]"_s;
// The package text kMainPackage leaves in fCacheText, as the cache file holds it.
const QString kMainText = u"main.pas=2\r\nbegin\r\nend.\r\nmain.ini=1\r\n[window]"_s;

// Where a cache goes, and whether it is written, depends on the globals LastAuth and CurrentLangID
// and on the login of the wire. The fixture sets them before each test and puts the old values
// back after it, so that no test sees another's sign-in.
class PackageCacheTest : public TGuiInterfFixture {
protected:
  void SetUp() override
  {
    TGuiInterfFixture::SetUp();
    // A static initialised once for the process: SetUp runs before each test, but the class is
    // registered a single time.
    static const bool registered = [] {
      GetScriptGlobal()->RegisterClass(TCacheScreen::ScriptClassInfo());
      return true;
    }();
    (void)registered;
    // The old values are saved before they are overwritten below; TearDown relies on these copies.
    fSavedLastAuth = LastAuth;
    fSavedLang = CurrentLangID;
    LastAuth = TScreenWire::kLogin.toString();
    CurrentLangID = u"en"_s;
    startWire();
  }
  void TearDown() override
  {
    // The screens close while the wire still runs, since they may have requests in it; the wire is
    // stopped next, and the base fixture goes last.
    closeAll();
    EXPECT_TRUE(fWire->stop());
    fWire.reset();
    CoreStarted = false;
    CurrentLangID = fSavedLang;
    LastAuth = fSavedLastAuth;
    TGuiInterfFixture::TearDown();
  }

  // Starts the wire, or replaces it when a test needs one with a shared login. SetUp calls it with
  // no wire yet, hence the null check.
  void startWire(const QString& sharedLogin = QString())
  {
    if (fWire) {
      EXPECT_TRUE(fWire->stop());
    }
    // The old wire is destroyed here, before the next statement: make_unique would otherwise build
    // the new one while the old one still exists.
    fWire.reset();
    fWire = std::make_unique<TScreenWire>(
        loop(), [this] { return offline(); }, sharedLogin);
  }

  // Gives each screen a form of its own. Tests that leave the screen open rely on closeAll in
  // TearDown; those that call Free do so because its end, or what it has posted, matters.
  TCacheScreen* cacheScreen(const QString& id = u"dlgs_test"_s)
  {
    auto* form = new TMirvoForm();
    return new TCacheScreen(form, form->NativeWindow(), id);
  }
  // The folder of the signed-in login's caches in English.
  static QString cacheDir()
  {
    // The folder is the MD5 of "login/machine id" with the language below it. The "en" is fixed
    // and does not follow CurrentLangID, so a test that switches the language still looks at the
    // English files.
    return Dirs.Cache + u'/' + md5(TScreenWire::kLogin + u'/' + QString::number(kTestMachineId)) + u"/en"_s;
  }
  // The inflated text of a cache file; '' when it is missing.
  static QString cacheFileOf(const QString& name)
  {
    QFile file(cacheDir() + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
      return QString();
    // A missing file and an empty text give the same result, so tests that ask whether a file
    // exists use cached() instead.
    return QString::fromUtf8(zlibInflate(file.readAll()));
  }
  static bool cached(const QString& name) { return QFile::exists(cacheDir() + u'/' + name); }
  // Returns void because ASSERT_TRUE needs that; when it fails it leaves this helper, not the
  // calling test.
  static void writeCacheFile(const QString& name, const QByteArray& bytes)
  {
    ASSERT_TRUE(QDir().mkpath(cacheDir()));
    writeFileAtomically(cacheDir() + u'/' + name, bytes, TFileAccess::Private);
  }
  // Every file under the cache folder.
  static QStringList cacheFiles()
  {
    // Searches the whole cache root and not just cacheDir(), so a file written under another login
    // or language is found as well.
    QStringList files;
    QDirIterator it(Dirs.Cache, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
      files << it.next();
    return files;
  }
  // A screen that took kMainPackage and "d=1" from a reply and wrote both caches.
  void cacheMainPackage()
  {
    // Stays raised after this helper returns; TearDown lowers it again.
    CoreStarted = true;
    TCacheScreen* s = cacheScreen();
    QString reply = kMainPackage + u"\r\nd=1"_s;
    // Parsing comes first because it fills what the two saves write: fCacheText for the package
    // and fLastData for the data. The reply is a variable since the call cuts it down to the data.
    s->ParsePackageReply(reply);
    s->saveCache();
    s->saveDataCache(s->fLastData);
    // Done, so that its end clears no cache.
    s->setStateDirectly(S::icsDone);
    s->Free();
  }

  // Null until SetUp has called startWire; it has to be stopped before it is released.
  std::unique_ptr<TScreenWire> fWire;

private:
  QString fSavedLastAuth;
  QString fSavedLang;
};

// --- The reply in the screen --------------------------------------------------------------------

TEST_F(PackageCacheTest, APackageReplyUnpacksIntoTheTextStoreAndLeavesTheData)
{
  TCacheScreen* s = cacheScreen();
  QString reply = kMainPackage + u"\r\n$cg$=1\r\nd=1"_s;
  s->ParsePackageReply(reply);
  EXPECT_EQ(s->PackageText(u"main.pas"_s), u"begin\r\nend.\r\n"_s);
  EXPECT_EQ(s->PackageText(u"main.ini"_s), u"[window]\r\n"_s);
  // Two headers and three body lines; the begin and end marks are not kept.
  EXPECT_EQ(s->fCacheText.size(), 5);
  EXPECT_TRUE(s->fScriptLines.isEmpty());
  EXPECT_EQ(s->fLastData, u"$cg$=1\r\nd=1"_s) << "the meta lines stay in the last data";
  EXPECT_EQ(s->Data, u"d=1"_s);
  // The caller's string is changed too: the package and the meta line are cut out and the bare
  // data is left.
  EXPECT_EQ(reply, u"d=1"_s);
}

TEST_F(PackageCacheTest, TwoEntriesOfOneNameAddUp)
{
  TCacheScreen* s = cacheScreen();
  // The lng entry stands between the two main.pas entries, which shows that texts are joined by
  // name and not because they follow each other.
  QString reply = u"[INTERF_BEGIN]\r\nmain.pas=1\r\na\r\nlng=1\r\nx=y\r\nmain.pas=1\r\nb\r\n[INTERF_END]"_s;
  s->ParsePackageReply(reply);
  EXPECT_EQ(s->PackageText(u"main.pas"_s), u"a\r\nb\r\n"_s);
}

TEST_F(PackageCacheTest, AReplyWithoutAPackageLeavesTheScriptLines)
{
  TCacheScreen* s = cacheScreen();
  // Set by hand to see that a reply without a package block does not clear it, whereas the first
  // test shows it empty after a package.
  s->fScriptLines = QStringList{u"kept"_s};
  QString reply = u"hello\r\n$cg$=1"_s;
  s->ParsePackageReply(reply);
  EXPECT_EQ(s->fScriptLines, QStringList{u"kept"_s});
  EXPECT_EQ(s->Data, u"hello"_s);
}

TEST_F(PackageCacheTest, ABadHeaderCountFromTheServiceKeepsTheEntriesBeforeItAndCachesNothing)
{
  TCacheScreen* s = cacheScreen();
  // "x" is no line count. The main.pas entry before it is already in the store and stays usable,
  // but the text for the cache is emptied, so a half-read package cannot be stored.
  QString reply = u"[INTERF_BEGIN]\r\nmain.pas=1\r\nbegin end.\r\nmain.ini=x\r\n[window]\r\n[INTERF_END]"_s;
  s->ParsePackageReply(reply);
  EXPECT_EQ(s->PackageText(u"main.pas"_s), u"begin end.\r\n"_s);
  EXPECT_TRUE(s->fCacheText.isEmpty());
  s->saveCache();
  EXPECT_FALSE(cached(u"dlgs_test.cin"_s));
}

// --- The decision table of the reply handler --------------------------------------------------

struct TDecisionRow {
  // Also becomes the name of the generated test, so it has to be unique and made of letters,
  // digits and underscores.
  const char* name;
  // The reply brings a package block.
  bool newPackage;
  // The running script came from the cache before the reply.
  bool fromCache;
  // The reply brings the announcement block as well.
  bool announced;
  bool restarting;
  bool windowShown;
  bool initialized;
  // After the reply:
  S state;
  // The new package waits and is applied at a later window preparation.
  bool restartPending;
  // The package counts as newly arrived.
  bool freshPackage;
  bool scriptFromCache;
  bool shown;
  // Starts false in each row, so true means that the handler switched it on.
  bool cacheEnabled;
};
// googletest finds this function through the type's namespace and prints the name instead of the
// raw bytes of the row.
void PrintTo(const TDecisionRow& row, std::ostream* out)
{
  *out << row.name;
}

class PackageDecisionRows : public PackageCacheTest, public ::testing::WithParamInterface<TDecisionRow> {};

// Compare two rows to read the table. With a cached script, a new package and a restart under way,
// a window not yet shown ends as shown with no restart pending; one already shown leaves the
// restart pending. In both, the state stays icsLogin and the package counts as fresh.
TEST_P(PackageDecisionRows, FlagsAndNextState)
{
  const TDecisionRow& row = GetParam();
  TCacheScreen* s = cacheScreen();
  // Set directly, without the steps of a real sign-in. A row that expects icsLogin therefore says
  // that the handler left the state alone.
  s->setStateDirectly(S::icsLogin);
  s->fScriptFromCache = row.fromCache;
  s->fRestarting = row.restarting;
  s->fWindowShown = row.windowShown;
  s->SetInterfInitialized(row.initialized);
  s->InterfCacheEnabled = false;
  // Builds the reply from the two flags. With both false just the data line is left, which is how
  // a reply looks when the screen's package has not changed.
  QString reply =
      (row.newPackage ? u"[INTERF_BEGIN]\r\nmain.pas=1\r\nbegin end.\r\n[INTERF_END]\r\n"_s : QString())
      + (row.announced ? u"[CONVYND_BEGIN]\r\nu=https://h/c.zip\r\nm=ab\r\ns=1024\r\nc=-5\r\n[CONVYND_END]"_s
                       : QString())
      + u"\r\nd=1"_s;
  s->ParsePackageReply(reply);
  EXPECT_EQ(s->ICS(), row.state);
  EXPECT_EQ(s->fRestartPending, row.restartPending);
  EXPECT_EQ(s->fFreshPackage, row.freshPackage);
  EXPECT_EQ(s->fScriptFromCache, row.scriptFromCache);
  EXPECT_EQ(s->fWindowShown, row.shown);
  EXPECT_EQ(s->InterfCacheEnabled, row.cacheEnabled);
  // The steps the new state posted are not run: the screen goes first.
  s->Free();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Replies, PackageDecisionRows, ::testing::Values(
  //            name                                  new    cache  annou  restar shown  init   state             pend   fresh  fromC  shown  cacheOn
  TDecisionRow{"New_Announced",                       true,  false, true,  false, false, false, S::icsInitialized, false, true,  false, false, false},
  TDecisionRow{"New_NotAnnounced",                    true,  false, false, false, false, false, S::icsDownloaded,  false, true,  false, false, false},
  TDecisionRow{"New_NotAnnounced_WindowShown",        true,  false, false, false, true,  false, S::icsLogin,       false, true,  false, true,  false},
  TDecisionRow{"New_Announced_Restarting",            true,  false, true,  true,  false, false, S::icsLogin,       false, true,  false, false, false},
  TDecisionRow{"NewOverCached_Announced",             true,  true,  true,  false, false, true,  S::icsInitialized, true,  false, false, false, true},
  TDecisionRow{"NewOverCached_NotAnnounced",          true,  true,  false, false, false, true,  S::icsDownloaded,  true,  false, false, false, true},
  TDecisionRow{"NewOverCached_NotAnnounced_Shown",    true,  true,  false, false, true,  true,  S::icsLogin,       true,  false, false, true,  true},
  TDecisionRow{"NewOverCached_Restarting_NotShown",   true,  true,  false, true,  false, true,  S::icsLogin,       false, true,  false, true,  true},
  TDecisionRow{"NewOverCached_Restarting_Shown",      true,  true,  true,  true,  true,  true,  S::icsLogin,       true,  true,  false, true,  true},
  TDecisionRow{"Cached_Announced",                    false, true,  true,  false, false, true,  S::icsInitialized, true,  false, true,  false, true},
  TDecisionRow{"Cached_Announced_Restarting_NotShown",false, true,  true,  true,  false, true,  S::icsLogin,       false, true,  true,  true,  true},
  TDecisionRow{"Cached_Announced_Restarting_Shown",   false, true,  true,  true,  true,  true,  S::icsLogin,       true,  false, true,  true,  true},
  TDecisionRow{"Cached_NotAnnounced_NotInitialized",  false, false, false, false, false, false, S::icsLogin,       false, false, true,  false, false},
  TDecisionRow{"Cached_NotAnnounced_Initialized",     false, true,  false, false, false, true,  S::icsLogin,       false, false, false, false, false}),
  test_rows::TNameFrom<&TDecisionRow::name>());
// clang-format on

TEST_F(PackageCacheTest, ANewScriptNameCountsAsANewPackage)
{
  TCacheScreen* s = cacheScreen();
  s->SetscriptName(u"main"_s);
  s->setStateDirectly(S::icsLogin);
  // The blanks around the name show that it is trimmed to "lobby" for the screen, while the data
  // keeps the line as it came.
  QString reply = u"$sn$= lobby \r\nd=1"_s;
  s->ParsePackageReply(reply);
  EXPECT_EQ(s->scriptName(), u"lobby"_s);
  // No package block came: the changed name alone makes the reply count as fresh and moves the
  // state on to icsDownloaded.
  EXPECT_TRUE(s->fFreshPackage);
  EXPECT_TRUE(s->fDataChanged);
  EXPECT_EQ(s->ICS(), S::icsDownloaded);
  EXPECT_EQ(s->fLastData, u"$sn$= lobby \r\nd=1"_s);
  EXPECT_EQ(reply, u"$sn$= lobby \r\nd=1"_s) << "the line stays in the data";
  // Freed without a drain, so the steps posted for the new state do not run.
  s->Free();
}

// --- The caches -------------------------------------------------------------------------------

TEST_F(PackageCacheTest, TheCacheFilesAreNamedAfterTheScreenInTheLoginsFolderAndHoldTheTrimmedTexts)
{
  cacheMainPackage();
  // The file ends with "[window]" and no line break after it, while the text store holds
  // "[window]" with one.
  EXPECT_EQ(cacheFileOf(u"dlgs_test.cin"_s), kMainText);
  EXPECT_EQ(cacheFileOf(u"dlgs_test.cda"_s), u"d=1"_s);
}

TEST_F(PackageCacheTest, ASecondScreenStartsFromTheCacheAtOnceAndReportsItsHash)
{
  cacheMainPackage();
  // Drops what filling the cache has traced, so that the completion below is the new screen's.
  trace().clear();
  TCacheScreen* s = cacheScreen();
  ASSERT_TRUE(s->SendPackageRequest(TGuiInterf::PackagePath(s->Id()), {TVariant(5)}));
  EXPECT_EQ(s->ICS(), S::icsDownloaded) << "before any reply";
  EXPECT_TRUE(s->fScriptFromCache);
  EXPECT_EQ(s->PackageText(u"main.pas"_s), u"begin\r\nend.\r\n"_s);
  // The cached data goes through the same completion as a reply, before anything is sent.
  EXPECT_EQ(trace(), QStringList{u"completed cache/get [d=1]"_s});
  // The fields are parted by CR. The id's underscore goes out as a slash, dlgs_test as dlgs/test;
  // the mark "*#" is followed by the hash of the cached package text, and the request's parameter
  // 5 comes last.
  EXPECT_EQ(fWire->sendNext(),
            u"en\rinterf\rdlgs/test\r1.0.9.7.win64R\rget\r*#"_s + packageCacheHash(kMainText) + u"\r5"_s);
  // The hash is remembered: the cache is not read again.
  ASSERT_TRUE(QFile::remove(cacheDir() + u"/dlgs_test.cin"_s));
  EXPECT_EQ(s->loadCache(u"main"_s), packageCacheHash(kMainText));
}

TEST_F(PackageCacheTest, TheServicesReplyReachesTheHandlerAndTheCompletion)
{
  TCacheScreen* s = cacheScreen();
  ASSERT_TRUE(s->SendPackageRequest(TGuiInterf::PackagePath(u"rgam_a_b"_s), {}));
  // With nothing cached the hash field is a bare "*", and with no parameters no field follows it.
  EXPECT_EQ(fWire->sendNext(), u"en\rinterf\rrgam/a/b\r1.0.9.7.win64R\rget\r*"_s);
  // sendNext has to come first, because this answers the request it took. The text is compressed,
  // as the screen expects replies.
  fWire->reply(compressStr(kMainPackage + u"\r\nd=2"_s).toUtf8());
  // The queue tells the completion when the request goes out, then the reply.
  EXPECT_EQ(trace(), (QStringList{u"completed rgam/a/b/get [interf]"_s, u"completed rgam/a/b/get [d=2]"_s}));
  EXPECT_EQ(s->PackageText(u"main.ini"_s), u"[window]\r\n"_s);
}

TEST_F(PackageCacheTest, ANewPackageWhileTheCachedScriptRunsIsAppliedAtTheNextWindowPreparation)
{
  cacheMainPackage();
  TCacheScreen* s = cacheScreen();
  s->SetIWM(TInterfaceWorkingMode::iwmOnline);
  s->loadCache(u"main"_s);
  // This state and the initialized flag make the screen look as if its cached script were running,
  // without a script having to start.
  s->setStateDirectly(S::icsDone);
  s->SetInterfInitialized(true);
  ASSERT_TRUE(s->fScriptFromCache);
  QString reply = u"[INTERF_BEGIN]\r\nmain.pas=1\r\nnew\r\n[INTERF_END]"_s;
  s->ParsePackageReply(reply);
  // Nothing is replaced yet: the reply only notes the restart and marks the window as not shown.
  // The drain then runs the posted preparation, which puts in the new text, and the flags turn
  // round.
  EXPECT_TRUE(s->fRestartPending);
  EXPECT_FALSE(s->fWindowShown);
  drain();
  EXPECT_FALSE(s->fRestartPending);
  EXPECT_TRUE(s->fWindowShown);
  EXPECT_EQ(s->PackageText(u"main.pas"_s), u"new\r\n"_s);
  // The new package has also replaced the old one in the cache file.
  EXPECT_EQ(cacheFileOf(u"dlgs_test.cin"_s), u"main.pas=1\r\nnew"_s);
}

struct TNoCacheRow {
  const char* name;
  // Raw bytes for the package cache file, written over the good one.
  QByteArray cin; // empty: kMainText's
  QString lang;
  // Whether loadCache removes both files, the data cache included, although the package file alone
  // was changed.
  bool filesGo;
};
void PrintTo(const TNoCacheRow& row, std::ostream* out)
{
  *out << row.name;
}

class NoCacheRows : public PackageCacheTest, public ::testing::WithParamInterface<TNoCacheRow> {};

// In each row the answer is "*", the same as with no cache, and the screen is left as it was: no
// text, no change of state.
TEST_P(NoCacheRows, ReportsNoCache)
{
  cacheMainPackage();
  if (!GetParam().cin.isEmpty())
    writeCacheFile(u"dlgs_test.cin"_s, GetParam().cin);
  // Switched after the files were written in English, so that the screen looks in another
  // language's folder and finds nothing there.
  CurrentLangID = GetParam().lang;
  TCacheScreen* s = cacheScreen();
  EXPECT_EQ(s->loadCache(u"main"_s), u"*"_s);
  EXPECT_FALSE(s->fScriptFromCache);
  EXPECT_EQ(s->ICS(), S::icsInitialization);
  EXPECT_EQ(s->PackageText(u"main.pas"_s), QString());
  EXPECT_EQ(cached(u"dlgs_test.cin"_s), !GetParam().filesGo);
  EXPECT_EQ(cached(u"dlgs_test.cda"_s), !GetParam().filesGo);
}

// A file that cannot be read as a package is removed, whether it fails to inflate, is cut off
// after 12 bytes or has a word for a count. A readable package that lacks the screen's main script
// is refused but stays, and so do the files of another language.
INSTANTIATE_TEST_SUITE_P(
    Caches,
    NoCacheRows,
    ::testing::Values(TNoCacheRow{"AnotherLanguage", {}, u"ru"_s, false},
                      TNoCacheRow{"NotZlib", "damaged", u"en"_s, true},
                      TNoCacheRow{"CutShort", zlibCompress(kMainText.toUtf8()).left(12), u"en"_s, true},
                      TNoCacheRow{"BadHeaderCount", zlibCompress("main.pas=one\r\nbegin end."), u"en"_s, true},
                      TNoCacheRow{"WithoutTheScreensScript", zlibCompress("other.pas=1\r\nx"), u"en"_s, false}),
    test_rows::TNameFrom<&TNoCacheRow::name>());

TEST_F(PackageCacheTest, NoTokenLineReachesTheDataCacheNorItsHandler)
{
  CoreStarted = true;
  TCacheScreen* s = cacheScreen();
  // The handler prints what it is given and then adds a token line of its own, so the test sees
  // both the text before the handler and the file after it.
  putText(*s,
          u"test.pas"_s,
          u"procedure save(Sender: TObject);\n"
          u"begin\n"
          u"  print(Sender.Text);\n"
          u"  Sender.Add('$sc$=AGAIN');\n"
          u"end;\n"
          u"self.onSaveCacheData := @save;"_s);
  s->Start(u"test"_s, TVariantDynArray());
  drain();
  // A script that failed to start would leave the checks below without meaning; the trace is
  // printed to show why.
  ASSERT_TRUE(listed(s)) << trace().join(u'|').toStdString();
  ASSERT_EQ(s->ICS(), S::icsDone);
  trace().clear();
  QString reply = u"d=1\r\n$sc$=TOKEN\r\ne=2"_s;
  s->ParsePackageReply(reply);
  s->saveDataCache(s->fLastData);
  // The token line is gone before the handler gets the text.
  EXPECT_EQ(trace(), QStringList{u"d=1\r\ne=2\r\n"_s});
  // The line added by the handler is missing too, so the text is filtered once more after the
  // handler and before the write.
  EXPECT_EQ(cacheFileOf(u"dlgs_test.cda"_s), u"d=1\r\ne=2"_s);
}

struct TLoginRow {
  const char* name;
  // The shared account's login given to the wire; null when there is none.
  QString shared;
  QString lastAuth;
  bool cached;
};
void PrintTo(const TLoginRow& row, std::ostream* out)
{
  *out << row.name;
}

class CacheLoginRows : public PackageCacheTest, public ::testing::WithParamInterface<TLoginRow> {};

TEST_P(CacheLoginRows, OnlyTheLastSignedInLoginIsCached)
{
  // Replaces the wire from SetUp, which has no shared login. This and LastAuth have to be set
  // before the caches are written.
  startWire(GetParam().shared);
  LastAuth = GetParam().lastAuth;
  cacheMainPackage();
  // Two files are the package and the data cache. In the other rows none may exist anywhere under
  // the cache root, not even in another login's folder.
  EXPECT_EQ(cacheFiles().size(), GetParam().cached ? 2 : 0) << cacheFiles().join(u' ').toStdString();
}

// Caching needs both conditions: the signed-in login equals LastAuth, and it is not the shared
// account. The second row meets the first condition and fails the other; the third fails the
// first.
INSTANTIATE_TEST_SUITE_P(Logins,
                         CacheLoginRows,
                         ::testing::Values(TLoginRow{"TheLastLogin", QString(), u"79001234567"_s, true},
                                           TLoginRow{"TheSharedAccount", u"79001234567"_s, u"79001234567"_s, false},
                                           TLoginRow{"AnotherLogin", QString(), u"79009999999"_s, false}),
                         test_rows::TNameFrom<&TLoginRow::name>());

TEST_F(PackageCacheTest, ADataCacheWithAParameterSuffixOutlivesClearCaches)
{
  cacheMainPackage();
  TCacheScreen* s = cacheScreen();
  // The suffix goes between the screen's id and the extension, giving dlgs_test_ABC.cda beside the
  // plain dlgs_test.cda.
  s->fIDSuffix = u"_ABC"_s;
  s->saveDataCache(u"x=1"_s);
  ASSERT_TRUE(cached(u"dlgs_test_ABC.cda"_s));
  // The suffix is still set at this point, and yet the files without it are the ones removed.
  s->ClearCaches();
  EXPECT_FALSE(cached(u"dlgs_test.cin"_s));
  EXPECT_FALSE(cached(u"dlgs_test.cda"_s));
  EXPECT_EQ(cacheFileOf(u"dlgs_test_ABC.cda"_s), u"x=1"_s);
}

TEST_F(PackageCacheTest, ARefusedScreenNameReadsAndWritesNoCache)
{
  TCacheScreen* s = cacheScreen(u".hidden"_s);
  QString reply = kMainPackage;
  // Gives the screen a package text first, so that saveCache has something to write and the
  // missing file is due to the name, which begins with a dot.
  s->ParsePackageReply(reply);
  s->saveCache();
  EXPECT_EQ(s->loadCache(u"main"_s), u"*"_s);
  EXPECT_TRUE(cacheFiles().isEmpty());
}

// --- Script and unit texts --------------------------------------------------------------------

TEST_F(PackageCacheTest, TheSignInScriptComesFromTheEmbeddedTextsAndAPackageComesFirst)
{
  TCacheScreen* s = cacheScreen();
  s->UseEmbeddedTexts(u":/tests/screens/interfs/"_s);
  ASSERT_TRUE(s->LoadSource(u"login"_s, false));
  EXPECT_EQ(s->Source(), u"program login;\r\nbegin\r\nend.\r\n"_s);
  EXPECT_TRUE(s->Text().resourceMode()) << "the mode is back";
  // The same name now exists in both places, and the delivered text wins over the embedded one.
  putText(*s, u"login.pas"_s, u"program mine;"_s);
  ASSERT_TRUE(s->LoadSource(u"login"_s, false));
  EXPECT_EQ(s->Source(), u"program mine;\r\n"_s);
  putText(*s, u"main.pas"_s, u"program main;"_s);
  EXPECT_FALSE(s->LoadSource(u"missing"_s, false)) << "no fall-back to main.pas";
  // Only an empty name takes main.pas; a name that is not found makes the load fail.
  ASSERT_TRUE(s->LoadSource(QString(), false));
  EXPECT_EQ(s->Source(), u"program main;\r\n"_s);
}

struct TUnitRow {
  const char* name;
  QString unit;
  QStringList texts; // the names the package delivers, each with its own name as its text
  // Empty when the unit must not be found; GetUnitSource then has to return false.
  QString source;
};
void PrintTo(const TUnitRow& row, std::ostream* out)
{
  *out << row.name;
}

class UnitNameRows : public PackageCacheTest, public ::testing::WithParamInterface<TUnitRow> {};

TEST_P(UnitNameRows, TheUnitsText)
{
  TCacheScreen* s = cacheScreen();
  // The blanks around each text show that the source comes back trimmed.
  for (const QString& name : GetParam().texts)
    putText(*s, name, u" "_s + name + u" "_s);
  QString source;
  EXPECT_EQ(s->GetUnitSource(GetParam().unit, source), !GetParam().source.isEmpty());
  EXPECT_EQ(source, GetParam().source);
}

// A "glob_" prefix, in any case, leads to the .glob folder, and later underscores stay: glob_x_y
// is .glob/x_y.pas. Other names are tried as written first and then with slashes for underscores,
// so a_b.pas wins over a/b.pas. A glob name is not looked up as glob/x.pas.
INSTANTIATE_TEST_SUITE_P(
    Units,
    UnitNameRows,
    ::testing::Values(TUnitRow{"GlobPrefix", u"glob_x_y"_s, {u".glob/x_y.pas"_s}, u".glob/x_y.pas"_s},
                      TUnitRow{"GlobPrefixInAnyCase", u"Glob_Cards"_s, {u".glob/cards.pas"_s}, u".glob/cards.pas"_s},
                      TUnitRow{"UnderscoresAreFolders", u"a_b"_s, {u"a/b.pas"_s}, u"a/b.pas"_s},
                      TUnitRow{"TheNameAsWrittenFirst", u"a_b"_s, {u"a/b.pas"_s, u"a_b.pas"_s}, u"a_b.pas"_s},
                      TUnitRow{"OnlyOneOfTheOtherForms", u"glob_x"_s, {u"glob/x.pas"_s}, QString()}),
    test_rows::TNameFrom<&TUnitRow::name>());

} // namespace
