// The script-built screen's update path and file operations on the headless backend: the
// version comparisons of the update offer, the divert of the main screen to "updater", the
// offer taken once without a download or a start, the installer's parameters, and the
// scripts' downloadfile and selectdirectory with a recording downloader and folder chooser.
#include "appcore/CoreGlobals.h"
#include "core/Dirs.h"
#include "core/StrUtils.h"
#include "net/DownloaderThread.h"
#include "screens/gui/ScreenDownload.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/screens/gui/GuiInterfFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <deque>
#include <functional>

namespace {

using namespace screen_test;

// --- The version comparisons ---

struct TVersionRow {
  // Newer and Forces are the answers expected from OfferNewer and OfferForcesUpdate for the same
  // pair of versions.
  const char* Name;
  QString Program;
  QString Offered;
  bool Newer;
  bool Forces;
};

TEST(GuiInterfUpdateOffer, IsNewerInAllBitsAndForcesOnlyInTheFirstTwoNumbers)
{
  const std::vector<TVersionRow> rows = {
      {"third number newer", u"1.2.3.4"_s, u"1.2.9.0"_s, true, false},
      {"fourth number newer", u"1.2.3.4"_s, u"1.2.3.5"_s, true, false},
      {"second number newer", u"1.2.3.4"_s, u"1.3.0.0"_s, true, true},
      {"the same", u"1.2.3.4"_s, u"1.2.3.4"_s, false, false},
      {"older", u"1.3.0.0"_s, u"1.2.9.0"_s, false, false},
      {"three parts", u"1.2.3.4"_s, u"9.0.0"_s, false, false},
      {"first number over 127 compared unsigned", u"1.2.3.4"_s, u"200.0.0.0"_s, true, true},
      {"not a number", u"1.2.3.4"_s, u"9.x.0.0"_s, false, false},
  };
  for (const TVersionRow& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(TGuiInterf::OfferNewer(row.Program, row.Offered), row.Newer);
    EXPECT_EQ(TGuiInterf::OfferForcesUpdate(row.Program, row.Offered), row.Forces);
  }
}

// TUpdateQuirk::NoSilentAsksForTheSilentInstall
TEST(GuiInterfUpdateOffer, InstallerParametersNameTheProgramsParentFolder)
{
  // The flag decides whether /SILENT is put in front. The folder loses its last part, so
  // /opt/vynd/bin becomes /opt/vynd, and it is quoted so that a path with blanks stays one
  // parameter.
  EXPECT_EQ(TGuiInterf::InstallerParameters(true, u"/opt/vynd/bin"_s), u"/SILENT /DIR=\"/opt/vynd\""_s);
  EXPECT_EQ(TGuiInterf::InstallerParameters(false, u"/opt/vynd/bin"_s), u"/DIR=\"/opt/vynd\""_s);
}

// --- Recording downloader ---

// The downloads the screens ask for, recorded in place of the dialog; each ends with the next
// result given (none left: cancelled), and an mrOk writes the file as a finished download does.
class TRecordingDownloads {
public:
  // What was true at the moment of the request, taken before the runner writes anything: the
  // request itself, whether its target file was absent, and the text that the test's callback
  // returned.
  struct TSeen {
    TScreenDownloadRequest Request;
    bool TargetWasFree = false;
    QString WhileOpen;
  };
  // Puts a runner in place that refers to this object, so the object has to outlive the downloads
  // of its test. The callback is optional; without it WhileOpen stays empty.
  explicit TRecordingDownloads(std::deque<int> results, std::function<QString()> whileOpen = {})
      : fResults(std::move(results)), fWhileOpen(std::move(whileOpen))
  {
    setScreenDownloadRunner([this](const TScreenDownloadRequest& request) {
      // Recorded before the result is handled, because an mrOk creates the target file and
      // TargetWasFree would then be false each time.
      Seen.push_back({request, !QFile::exists(request.fileName), fWhileOpen ? fWhileOpen() : QString()});
      // Results are used up from the front. With {mrOk} the first download succeeds and a second
      // one would be cancelled.
      const int result = fResults.empty() ? mrCancel : fResults.front();
      if (!fResults.empty())
        fResults.pop_front();
      if (result == mrOk) {
        QFile file(request.fileName);
        if (file.open(QIODevice::WriteOnly))
          file.write("fresh");
      }
      return result;
    });
  }
  // Removes the runner, which would otherwise keep a pointer to the destroyed object.
  ~TRecordingDownloads() { setScreenDownloadRunner(nullptr); }
  // A copy would not be the object that the runner refers to, and its destructor would take the
  // runner away from the original.
  TRecordingDownloads(const TRecordingDownloads&) = delete;
  TRecordingDownloads& operator=(const TRecordingDownloads&) = delete;

  std::vector<TSeen> Seen;

private:
  std::deque<int> fResults;
  std::function<QString()> fWhileOpen;
};

class GuiInterfUpdateTest : public TGuiInterfFixture {
protected:
  // The offer lives in a global, so it is reset here to keep it from reaching the next test.
  void TearDown() override
  {
    Updater = TUpdater();
    TGuiInterfFixture::TearDown();
  }
  // The update offer the service's meta lines would set.
  static void offer(const QString& version, const QString& url, quint32 size, bool noSilent = false)
  {
    // Sets the global directly, so a test needs no service reply to have an offer.
    Updater.Exists = true;
    Updater.NoSilent = noSilent;
    Updater.version = version;
    Updater.url = url;
    Updater.size = size;
  }
  // The setting is read through the pointer that find() returns, so it has to exist in the init
  // section.
  static QString deleteFileSetting() { return varToStr(Conf->get(u"init"_s)->find(u"deletefile"_s)->GetValue()); }
  static void writeFile(const QString& path, const QByteArray& bytes)
  {
    QFile file(path);
    // A failed ASSERT leaves this helper but not the test that called it; the test is marked as
    // failed and goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QByteArray readFile(const QString& path)
  {
    QFile file(path);
    // A file that cannot be opened reads as empty, so comparing with non-empty bytes also fails
    // when the file is missing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The version with its second or third number raised by one.
  static QString raised(const QString& version, int part)
  {
    QStringList parts = version.split(u'.');
    parts[part] = QString::number(parts[part].toInt() + 1);
    for (int k = part + 1; k < parts.size(); ++k)
      parts[k] = u"0"_s;
    return parts.join(u'.');
  }
};

// --- The update path ---

TEST_F(GuiInterfUpdateTest, AnOfferNewerInTheFirstTwoNumbersDivertsTheMainScreenToTheUpdater)
{
  struct TRow {
    const char* Name;
    // Index for raised(): 2 is the third number, 1 the second.
    int RaisedPart;
    bool Diverted;
  };
  for (const TRow& row : {TRow{"third number newer", 2, false}, TRow{"second number newer", 1, true}}) {
    SCOPED_TRACE(row.Name);
    // Each number of a version has eight bits here. The third must be below 255, or raising it by
    // one would no longer fit and the offer would not be newer as the row says.
    ASSERT_LT(versionToNumber(AppVersion) & 0x0000FF00, 0x0000FF00) << "raise the test's versions";
    offer(raised(AppVersion, row.RaisedPart), u"https://h.test/u.zip"_s, 1);
    trace().clear();
    TTestGuiScreen* s = guiScreen(TCustomInterf::kMainScreenId.toString());
    // Both scripts are stored before the start, so the trace tells which of them ran and the
    // updater's script is there when the screen turns to it.
    putText(*s, u"main.pas"_s, u"print('main');"_s);
    putText(*s, u"updater.pas"_s, u"print('updater');"_s);
    s->Start(u"main"_s, TVariantDynArray());
    drain();
    // The main screen's package arrived: it works online and initialises again.
    s->SetIWM(TInterfaceWorkingMode::iwmOnline);
    // True in both rows: the offer is seen either way, and the rows differ in whether it diverts
    // the screen.
    EXPECT_TRUE(s->applicationUpdateExists());
    s->DoInitialized();
    drain();
    const QStringList expected = row.Diverted ? QStringList{u"main"_s, u"updater"_s} : QStringList{u"main"_s};
    // The trace runs from the start of the row, so a diverted screen shows "main" from its first
    // start and then "updater".
    EXPECT_EQ(trace(), expected);
    EXPECT_EQ(s->scriptName(), row.Diverted ? u"updater"_s : u"main"_s);
    // A diverted screen falls back to offline, although it was switched to online just before.
    EXPECT_EQ(s->IWM(), row.Diverted ? TInterfaceWorkingMode::iwmOffline : TInterfaceWorkingMode::iwmOnline);
    s->Free();
    drain();
  }
}

TEST_F(GuiInterfUpdateTest, OnlyTheMainScreenWorkingOnlineSeesTheOffer)
{
  offer(u"255.0.0.0"_s, u"https://h.test/u.zip"_s, 1);
  TTestGuiScreen* dialog = runScreen(u"print('dialog');"_s);
  EXPECT_FALSE(dialog->applicationUpdateExists());
  TTestGuiScreen* offline = runScreen(u"print('offline');"_s, TCustomInterf::kMainScreenId.toString());
  EXPECT_FALSE(offline->applicationUpdateExists());
  // The same screen and the same offer as in the check above, so the working mode alone changes
  // the answer.
  offline->SetIWM(TInterfaceWorkingMode::iwmOnline);
  EXPECT_TRUE(offline->applicationUpdateExists());
  Updater.Exists = false;
  EXPECT_FALSE(offline->applicationUpdateExists());
}

TEST_F(GuiInterfUpdateTest, TakingTheOfferTwiceShowsOneBoxClosesTheMainScreenAndNeitherDownloadsNorStarts)
{
  // An "installer" of the offer's name waiting in the temporary folder: were it started, the
  // marker would appear.
  ASSERT_TRUE(QDir().mkpath(Dirs.Temp));
  const QString installer = Dirs.Temp + u"/vynd-setup.sh"_s;
  const QString marker = path(u"started"_s);
  const QByteArray script = "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n";
  writeFile(installer, script);
  ASSERT_TRUE(QFile::setPermissions(installer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  // A download, if one were asked for, would succeed and replace the installer's content with
  // "fresh". The unchanged script checked at the end therefore tells that none took place.
  const TRecordingDownloads downloads({mrOk});
  // The file name in the url and the size both match the waiting file, so a mismatch cannot be the
  // reason why it is not started.
  offer(u"9.1.0.0"_s, u"https://h.test/files/vynd-setup.sh"_s, quint32(script.size()), true);
  TTestGuiScreen* s = runScreen(u"print('main');"_s, TCustomInterf::kMainScreenId.toString());
  // Gives the text a known wording with %s for the version, so the box can be compared word for
  // word.
  s->constants().setValue(u"_app_update_manual"_s, u"Install version %s from your system's packages."_s);
  s->applicationUpdate();
  // Called before the queue runs. The first call has to use up the offer at once, or a second box
  // would appear.
  s->applicationUpdate();
  drain();
  EXPECT_FALSE(Updater.Exists);
  ASSERT_EQ(dialogs().messages().size(), 1u);
  EXPECT_EQ(dialogs().messages()[0].Text, u"Install version 9.1.0.0 from your system's packages."_s);
  EXPECT_EQ(dialogs().messages()[0].Icon, TMessageIcon::Information);
  EXPECT_FALSE(listed(s));
  EXPECT_TRUE(downloads.Seen.empty());
  EXPECT_FALSE(QFile::exists(marker));
  EXPECT_EQ(readFile(installer), script);
  // The setting stays empty, so no installer is noted there for deletion.
  EXPECT_EQ(deleteFileSetting(), QString());
}

// --- downloadfile ---

struct TDownloadRow {
  // Results feeds the recording downloader and Target is the file name expected from Url and
  // FileName. Called tells whether the script's function must print the path. ShownAfter is looked
  // at just for rows with a Target; the failure row expects the window to be still hidden.
  const char* Name;
  QString Url = {};
  QString FileName = {};
  bool WithFunction = true;
  std::deque<int> Results = {};
  QString Target = {}; // in the temporary folder; empty: nothing is downloaded
  bool Called = false;
  bool ShownAfter = true;
};

// The script's name wins over the url's, and only the last part of either counts: "../x" becomes
// "x" inside the temporary folder, and the query in "b.zip?v=1" stays in the name. No name, a
// control character in it or no function to answer means that no download is asked for.
TEST_F(GuiInterfUpdateTest, DownloadFileNamesTheFileInTheTemporaryFolderAndAnswersOnlyOnSuccess)
{
  const std::vector<TDownloadRow> rows = {
      {.Name = "url ending in a query",
       .Url = u"https://h.test/a/b.zip?v=1"_s,
       .Results = {mrOk},
       .Target = u"b.zip?v=1"_s,
       .Called = true},
      {.Name = "script name climbing out",
       .Url = u"https://h.test/a/b.zip"_s,
       .FileName = u"../x"_s,
       .Results = {mrOk},
       .Target = u"x"_s,
       .Called = true},
      {.Name = "failure",
       .Url = u"https://h.test/a/b.zip"_s,
       .FileName = u"y"_s,
       .Results = {mrCancel},
       .Target = u"y"_s,
       .ShownAfter = false},
      {.Name = "url without a file name", .Url = u"https://h.test/a/"_s},
      {.Name = "control character in the name", .Url = u"https://h.test/a/b"_s, .FileName = u"a\tb"_s},
      {.Name = "no function", .Url = u"https://h.test/a/b.zip"_s, .WithFunction = false},
  };
  for (const TDownloadRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // The temporary folder is made when missing; an earlier file of the name goes first.
    QDir(Dirs.Temp).removeRecursively();
    TTestGuiScreen* main = runScreen(u"print('main');"_s, TCustomInterf::kMainScreenId.toString());
    TTestGuiScreen* s = runScreen(u"procedure got(path: string); begin print('got ' + path); end;"_s);
    // Both windows must be visible beforehand, or "hidden hidden" during the download would prove
    // nothing.
    main->ScreenForm()->Show();
    ASSERT_TRUE(s->formIsVisible());
    if (!row.Target.isEmpty()) {
      ASSERT_TRUE(QDir().mkpath(Dirs.Temp));
      // The stale file takes the target's name, so TargetWasFree further down shows that it was
      // removed before the download began and not just overwritten.
      writeFile(Dirs.Temp + u'/' + row.Target, "stale");
    }
    // Runs inside the download, the one moment at which both windows are expected to be hidden.
    // After the call it would be too late to see that.
    const TRecordingDownloads downloads(row.Results, [&] {
      return u"%1 %2"_s.arg(s->formIsVisible() ? u"shown"_s : u"hidden"_s,
                            main->formIsVisible() ? u"shown"_s : u"hidden"_s);
    });
    trace().clear();
    // A null function stands for a script that passed none.
    TScriptFunc* got = row.WithFunction ? s->Scripter()->Engine().FindProc(u"got"_s) : nullptr;
    s->downloadfile(got, row.Url, row.FileName);
    drain();
    if (row.Target.isEmpty()) {
      EXPECT_TRUE(downloads.Seen.empty());
      EXPECT_TRUE(s->formIsVisible());
    } else {
      ASSERT_EQ(downloads.Seen.size(), 1u);
      const TRecordingDownloads::TSeen& seen = downloads.Seen[0];
      EXPECT_EQ(seen.Request.fileName, Dirs.Temp + u'/' + row.Target);
      EXPECT_EQ(seen.Request.hsh.url, row.Url);
      // The script's call has no argument for a size, so the request carries 0.
      EXPECT_EQ(seen.Request.hsh.size, 0u);
      EXPECT_EQ(seen.Request.caption, u"downloader"_s);
      EXPECT_EQ(seen.Request.owner, s->Form());
      EXPECT_TRUE(seen.TargetWasFree);
      EXPECT_EQ(seen.WhileOpen, u"hidden hidden"_s);
      EXPECT_EQ(s->formIsVisible(), row.ShownAfter);
    }
    EXPECT_EQ(trace(), row.Called ? QStringList{u"got "_s + Dirs.Temp + u'/' + row.Target} : QStringList());
    // The next row opens screens under the same ids again, so these have to be gone first.
    closeAll();
  }
}

// --- selectdirectory ---

TEST_F(GuiInterfUpdateTest, SelectDirectoryAnswersOnlyAConfirmedFolder)
{
  struct TRow {
    const char* Name;
    bool WithFunction;
    QString Answer; // empty: cancelled
    bool Opened;
  };
  const std::vector<TRow> rows = {
      {"confirmed", true, u"/home/u/music"_s, true},
      {"cancelled", true, QString(), true},
      {"no function", false, u"/home/u/music"_s, false},
  };
  TTestGuiScreen* s = runScreen(u"procedure chosen(folder: string); begin print('chosen ' + folder); end;"_s);
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    dialogs().setFolderAnswers({row.Answer});
    // The dialogs keep the choosers of earlier rows, so the row is judged by the growth of the
    // list: 1 when a chooser opens and 0 without a function.
    const size_t before = dialogs().folderChoices().size();
    trace().clear();
    TScriptFunc* chosen = row.WithFunction ? s->Scripter()->Engine().FindProc(u"chosen"_s) : nullptr;
    s->selectdirectory(chosen, u"Where to save"_s, u"/home/u"_s);
    // An ASSERT because back() below needs a list that is not empty.
    ASSERT_EQ(dialogs().folderChoices().size(), before + (row.Opened ? 1 : 0));
    if (row.Opened) {
      const THeadlessDesktopDialogs::TFolderChoice& choice = dialogs().folderChoices().back();
      EXPECT_EQ(choice.Caption, u"Where to save"_s);
      EXPECT_EQ(choice.Folder, u"/home/u"_s);
      EXPECT_EQ(choice.Owner, s->Form());
    }
    // Cancelling opens the chooser but prints nothing: the script's function is not called with an
    // empty folder.
    EXPECT_EQ(trace(), row.Opened && !row.Answer.isEmpty() ? QStringList{u"chosen "_s + row.Answer} : QStringList());
  }
}

} // namespace
