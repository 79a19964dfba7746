// A screen's content package on the headless backend: downloads run by a fake that copies
// archives made by Python's zipfile (data/content_archives.py), the checks of the downloaded
// file, the extraction into the content folder with its hash file, the file system's failures
// tried again on the virtual clock, and the step giving up while another download is open.
#include "core/CHandle.h"
#include "core/Dirs.h"
#include "core/Process.h"
#include "media/AudioManager.h"
#include "net/DownloaderForm.h"
#include "net/DownloaderThread.h"
#include "screens/gui/ContentPackage.h"
#include "screens/gui/ScreenDownload.h"
#include "screens/package_text/PackageText.h"
#include "tests/net/NetThreadFakes.h"
#include "tests/screens/gui/GuiInterfFixture.h"
#include "tests/screens/gui/SilentListener.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>

#include <zlib.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using namespace screen_test;
using S = TInterfaceCreationState;

const QString kUrlBase = u"https://content.test/packs/"_s;
// What the downloaded file is called in the temporary folder (the url's last component with
// its query).
const QString kQuery = u"?v=1"_s;

// Bounds only a failure: a check of the downloaded file that waits for a writer.
constexpr std::chrono::seconds kStuckCheck{10};

const QString kLogout = u"logout"_s;
const QString kFriendListForgotten = u"friend list forgotten"_s;

// A screen whose content a test reaches; its sign-out and friend list hooks write to the trace
// (which outlives a screen that closes).
class TContentScreen : public TTestGuiScreen {
public:
  using TGuiInterf::fContent;
  using TGuiInterf::fContentDir;
  using TGuiInterf::fRestarting;
  using TTestGuiScreen::TTestGuiScreen;

protected:
  void Logout() override { trace() << kLogout; }
  void forgetFriendList() override { trace() << kFriendListForgotten; }
};

// The package that describes a file: its size, signed CRC-32 and lower-case MD5.
THSH packageOf(const QString& archive)
{
  QFile file(archive);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << archive.toStdString();
  const QByteArray bytes = file.readAll();
  THSH hsh;
  hsh.url = kUrlBase + QFileInfo(archive).fileName() + kQuery;
  hsh.size = quint32(bytes.size());
  hsh.crc32 = qint32(quint32(::crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()))));
  hsh.md5 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
  return hsh;
}

QByteArray readBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every entry below root (links not followed) with its size, the log folder left out: what a
// step wrote anywhere shows as a difference.
QStringList treeOf(const QString& root)
{
  QStringList entries;
  QDirIterator it(
      root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info = it.nextFileInfo();
    if (!info.filePath().startsWith(Dirs.Log))
      entries.append(info.filePath().mid(root.size()) + u' ' + QString::number(info.isSymLink() ? -1 : info.size()));
  }
  entries.sort();
  return entries;
}

class GuiInterfContentTest : public TGuiInterfFixture {
protected:
  static void SetUpTestSuite()
  {
    sArchives = new QTemporaryDir();
    const pid_t python =
        startProcess(u"python3"_s, {QStringLiteral(VYND_TEST_DATA "/content_archives.py"), sArchives->path()}, true);
    ASSERT_GT(python, 0);
    ASSERT_EQ(waitForProcess(python), 0);
  }
  static void TearDownTestSuite()
  {
    delete sArchives;
    sArchives = nullptr;
  }

  void SetUp() override
  {
    TGuiInterfFixture::SetUp();
    setScreenDownloadRunner([this](const TScreenDownloadRequest& request) {
      fRequests.push_back(request);
      const QString source = archive(request.hsh.url.section(u'/', -1).section(u'?', 0, 0));
      QFile::remove(request.fileName);
      return QFile::copy(source, request.fileName) ? mrOk : mrCancel;
    });
  }
  void TearDown() override
  {
    setScreenDownloadRunner({});
    TGuiInterfFixture::TearDown();
  }

  static QString archive(const QString& name) { return sArchives->filePath(name); }
  TContentScreen* contentScreen(const QString& id)
  {
    auto* form = new TMirvoForm();
    return new TContentScreen(form, form->NativeWindow(), id);
  }
  // The content step with hsh as the announced package.
  void runContentStep(TContentScreen& s, const THSH& hsh)
  {
    s.fContent = hsh;
    s.SetICS(S::icsInitialized);
    drain();
  }
  static QString downloaded(const QString& archiveName) { return Dirs.Temp + u'/' + archiveName + kQuery; }

  std::vector<TScreenDownloadRequest> fRequests;

private:
  static QTemporaryDir* sArchives;
};

QTemporaryDir* GuiInterfContentTest::sArchives = nullptr;

struct TGoodRow {
  const char* Name;
  QString Id;
  bool Running; // the screen's script runs: the content restarts it
  S After;
};

TEST_F(GuiInterfContentTest, AGoodArchiveTakesTheContentFoldersPlaceWithItsHashFile)
{
  const TGoodRow rows[] = {
      {"first open of a dialog", u"dlgs_test"_s, false, S::icsPrepareWindow},
      {"first open of the main screen", u"mwnd_vynd"_s, false, S::icsPrepareWindow},
      {"a running screen restarts", u"dlgs_test"_s, true, S::icsDone},
  };
  for (const TGoodRow& row : rows) {
    SCOPED_TRACE(row.Name);
    trace().clear();
    fRequests.clear();
    TContentScreen* s = contentScreen(row.Id);
    if (row.Running) {
      putText(*s, u"test.pas"_s, u"if Audio.Exists('ding.ogg') then print('sound there') else print('no sound');"_s);
      s->Start(u"test"_s, TVariantDynArray());
      drain();
      ASSERT_EQ(s->ICS(), S::icsDone);
      s->fRestarting = true;
    }
    ASSERT_TRUE(QDir().mkpath(s->fContentDir));
    QFile old(s->fContentDir + u"/old.ogg"_s);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    const THSH hsh = packageOf(archive(u"good.zip"_s));

    runContentStep(*s, hsh);

    ASSERT_EQ(fRequests.size(), 1u);
    EXPECT_EQ(fRequests[0].owner, s->Form());
    EXPECT_EQ(fRequests[0].fileName, downloaded(u"good.zip"_s));
    EXPECT_EQ(fRequests[0].hsh.md5, hsh.md5);
    const QString dir = s->fContentDir;
    EXPECT_EQ(readBytes(dir + u"/snd/ding.ogg"_s).left(4), "OggS");
    EXPECT_EQ(readBytes(dir + u"/img/pic.png"_s).left(4), "\x89PNG");
    EXPECT_FALSE(QFile::exists(dir + u"/old.ogg"_s));
    EXPECT_EQ(readBytes(dir + u"/.hsh"_s), contentHashFileText(hsh.size, hsh.crc32, hsh.md5));
    EXPECT_FALSE(QFile::exists(downloaded(u"good.zip"_s)));
    EXPECT_EQ(QDir(QFileInfo(dir).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(dir).fileName()});
    EXPECT_EQ(s->Audio().count(), 0);
    EXPECT_EQ(s->ICS(), row.After);
    EXPECT_EQ(trace().count(kFriendListForgotten), row.Id == u"mwnd_vynd"_s ? 1 : 0);
    // The script's sounds are looked up in the new content once it runs again.
    EXPECT_EQ(trace().filter(u"sound"_s), row.Running ? QStringList({u"no sound"_s, u"sound there"_s}) : QStringList());
    if (row.Running) {
      EXPECT_FALSE(s->WindowShown());
    }
    s->Free();
    drain();
    deleteDirectory(dir);
  }
}

struct TRefusedRow {
  const char* Name;
  QString Archive;
  std::function<void(THSH&)> Change; // the announced package made to differ from the file
  bool Downloaded;
  bool GivesUp; // a failed download (the dialog screen closes) rather than a refused archive
};

TEST_F(GuiInterfContentTest, RefusedFilesAndArchivesWriteNothingOutsideTheContentFolder)
{
  const auto same = [](THSH&) {};
  const TRefusedRow rows[] = {
      {"wrong size", u"good.zip"_s, [](THSH& h) { h.size += 1; }, true, true},
      {"wrong CRC-32", u"good.zip"_s, [](THSH& h) { h.crc32 ^= 1; }, true, true},
      {"wrong MD5", u"good.zip"_s, [](THSH& h) { h.md5.replace(0, 1, h.md5[0] == u'0' ? u'1' : u'0'); }, true, true},
      {"an url without a file name", u"good.zip"_s, [](THSH& h) { h.url = kUrlBase; }, false, true},
      {"an entry with ../", u"parent.zip"_s, same, true, false},
      {"an absolute entry", u"absolute.zip"_s, same, true, false},
      {"a link entry", u"link.zip"_s, same, true, false},
      {"over the byte cap", u"over-bytes.zip"_s, same, true, false},
      {"over the entry cap", u"over-entries.zip"_s, same, true, false},
      {"a path deeper than the bound", u"deep.zip"_s, same, true, false},
      {"over the folder cap", u"many-folders.zip"_s, same, true, false},
      {"a name too long for the file system", u"long-name.zip"_s, same, true, false},
  };
  for (const TRefusedRow& row : rows) {
    SCOPED_TRACE(row.Name);
    fRequests.clear();
    TContentScreen* s = contentScreen(u"dlgs_test"_s);
    const QString dir = s->fContentDir;
    THSH hsh = packageOf(archive(row.Archive));
    row.Change(hsh);
    // The folder of the content folders is made in any case.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(dir).path()));
    const QStringList before = treeOf(path(QString()));

    runContentStep(*s, hsh);

    EXPECT_EQ(fRequests.size(), row.Downloaded ? 1u : 0u);
    EXPECT_EQ(treeOf(path(QString())), before);
    EXPECT_FALSE(QFile::exists(u"/vynd-content-test-absolute.txt"_s));
    EXPECT_FALSE(QFileInfo::exists(dir));
    EXPECT_FALSE(loop().nextDueTime().has_value()) << "nothing is tried again";
    EXPECT_EQ(listed(s), !row.GivesUp);
    if (!row.GivesUp) {
      EXPECT_EQ(s->ICS(), S::icsPrepareWindow);
      s->Free();
    }
    drain();
  }
}

TEST_F(GuiInterfContentTest, TheMd5IsComparedInAnyCase)
{
  TContentScreen* s = contentScreen(u"dlgs_test"_s);
  THSH hsh = packageOf(archive(u"good.zip"_s));
  hsh.md5 = hsh.md5.toUpper();
  runContentStep(*s, hsh);
  EXPECT_TRUE(QFile::exists(s->fContentDir + u"/snd/ding.ogg"_s));
  EXPECT_EQ(s->ICS(), S::icsPrepareWindow);
}

struct TRetryRow {
  const char* Name;
  std::optional<qint64> FreedAtMs; // when the file system lets the extraction through
  bool WithContent;
};

TEST_F(GuiInterfContentTest, AFileSystemFailureIsTriedAgainOnTheClockElevenTimesInAll)
{
  const TRetryRow rows[] = {
      {"recovers at the fourth attempt", 3000, true},
      {"gives up after the eleventh", std::nullopt, false},
  };
  const qint64 lastAttemptMs = (kContentUnpackAttempts - 1) * kContentRetryMs;
  for (const TRetryRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // A file where the folder of every content folder must be: no folder can be made there.
    const QString blocker = Dirs.Data + u"/content"_s;
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TContentScreen* s = contentScreen(u"dlgs_test"_s);
    const qint64 start = loop().now();

    runContentStep(*s, packageOf(archive(u"good.zip"_s)));

    // The loop is free meanwhile: the next attempt is a delayed step of the screen.
    EXPECT_EQ(s->ICS(), S::icsDownloading);
    EXPECT_EQ(loop().nextDueTime(), std::optional<qint64>(start + kContentRetryMs));
    const qint64 until = row.FreedAtMs.value_or(lastAttemptMs);
    loop().advance(until - 1);
    EXPECT_EQ(s->ICS(), S::icsDownloading);
    EXPECT_TRUE(QFile::exists(downloaded(u"good.zip"_s)));
    if (row.FreedAtMs) {
      ASSERT_TRUE(QFile::remove(blocker));
    }
    loop().advance(1);
    EXPECT_EQ(s->ICS(), S::icsPrepareWindow);
    EXPECT_EQ(QFile::exists(s->fContentDir + u"/snd/ding.ogg"_s), row.WithContent);
    EXPECT_FALSE(QFile::exists(downloaded(u"good.zip"_s)));
    EXPECT_FALSE(loop().nextDueTime().has_value());
    s->Free();
    drain();
    QFile::remove(blocker);
    deleteDirectory(blocker);
  }
}

// A screen that goes while its unpacking waits for another attempt takes the downloaded
// archive with it.
TEST_F(GuiInterfContentTest, AScreenGoingBetweenAttemptsDeletesTheDownloadedArchive)
{
  const QString blocker = Dirs.Data + u"/content"_s;
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  TContentScreen* s = contentScreen(u"dlgs_test"_s);
  runContentStep(*s, packageOf(archive(u"good.zip"_s)));
  loop().advance(kContentRetryMs);
  ASSERT_EQ(s->ICS(), S::icsDownloading);
  ASSERT_TRUE(QFile::exists(downloaded(u"good.zip"_s)));
  s->Free();
  drain();
  EXPECT_FALSE(QFile::exists(downloaded(u"good.zip"_s)));
  EXPECT_FALSE(loop().nextDueTime().has_value());
  QFile::remove(blocker);
}

struct TOpenDialogRow {
  const char* Name;
  QString Id;
  bool SignedIn;
  bool SignsOut;
  bool StaysOpen;
};

TEST_F(GuiInterfContentTest, AnOpenDownloadDialogMakesTheStepGiveUp)
{
  // The open dialog's download waits until it is cancelled.
  const TSilentListener listener;
  ASSERT_TRUE(listener.listening());
  THSH other;
  other.url = listener.url(u"/other"_s);
  auto dialog = std::make_unique<TDownloaderForm>(nullptr, other, path(u"temp/other"_s), QString());
  netthread::TThreadHarness network(0, QString());
  GlobalRequest = network.thread;

  const TOpenDialogRow rows[] = {
      {"the signed-in main screen signs out", u"mwnd_vynd"_s, true, true, true},
      {"the main screen not signed in stays", u"mwnd_vynd"_s, false, false, true},
      {"a dialog closes", u"dlgs_test"_s, true, false, false},
  };
  for (const TOpenDialogRow& row : rows) {
    SCOPED_TRACE(row.Name);
    fRequests.clear();
    trace().clear();
    network.thread->setSignedIn(row.SignedIn);
    TContentScreen* s = contentScreen(row.Id);
    OpenDownloadDialog = dialog.get();
    runContentStep(*s, packageOf(archive(u"good.zip"_s)));
    OpenDownloadDialog = nullptr;
    EXPECT_TRUE(fRequests.empty());
    EXPECT_EQ(trace().contains(kLogout), row.SignsOut);
    EXPECT_EQ(listed(s), row.StaysOpen);
    if (row.StaysOpen)
      s->Free();
    drain();
  }

  GlobalRequest = nullptr;
  dialog->Cancel();
  loop().waitServing([] { return TDownloaderThread::running() == 0; });
  dialog.reset();
  EXPECT_TRUE(network.stop());
}

// The downloaded file's check reads it through the program's one capped reader: a FIFO in its
// place, which no one writes to, is no package, and the check says so at once instead of
// holding the main thread until a writer comes.
TEST(ContentFileCheckTest, AFifoInPlaceOfTheDownloadedFileIsRefusedAtOnce)
{
  QTemporaryDir dir;
  const QByteArray fifo = QFile::encodeName(dir.filePath(u"package.zip"_s));
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  THSH hsh;
  hsh.size = 10;
  auto check = std::async(std::launch::async, [&] { return contentFileMismatch(QFile::decodeName(fifo), hsh); });
  const bool returned = check.wait_for(kStuckCheck) == std::future_status::ready;
  if (!returned) {
    // A writer that comes and goes lets the stuck check end, and with it the test.
    const TFd writer(::open(fifo.constData(), O_WRONLY));
  }
  ASSERT_TRUE(returned) << "the check waited for a writer";
  EXPECT_TRUE(check.get().contains(u"Not a regular file"_s));
}

} // namespace
