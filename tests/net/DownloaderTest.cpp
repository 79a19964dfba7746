// The download engine against the loopback HTTP peer: results, progress steps, the target kept
// on failure, cancel and the low-speed limit, https only, size caps, and connecting by IP.
#include "config/ConnectionSettings.h"
#include "core/ServiceConfig.h"
#include "net/DownloaderThread.h"
#include "net/HttpsClient.h"
#include "platform/headless/VirtualMainLoop.h"
#include "tests/HttpPeer.h"
#include "tests/TestRowName.h"
#include "tests/net/DownloadPeer.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Bounds only a failure: a download that never ends fails the test instead of hanging it.
constexpr int kDownloadBoundMs = 20000;
using namespace download_peer;

// Records what the thread shows.
class TRecordingView : public IDownloadView {
public:
  void setProgressPosition(int position) override { Positions.push_back(position); }
  void setModalResult(int result) override { Results.push_back(result); }
  std::vector<int> Positions;
  std::vector<int> Results;
};

struct TDownloadResult {
  std::vector<int> Positions;
  std::vector<int> Results;
  QByteArray Target;
  QStringList Files; // what the target's folder holds afterwards
};

// Downloads url over the old target file, serving the main loop's calls until it ends; Cancel
// is pressed once cancelAfterSteps progress steps have been shown (never when negative).
TDownloadResult download(const QString& url, quint32 size = 0, int cancelAfterSteps = -1)
{
  QTemporaryDir dir;
  const QString target = dir.filePath(u"target.bin"_s);
  QFile old(target);
  if (old.open(QIODevice::WriteOnly))
    old.write(kOldText);
  old.close();
  TVirtualMainLoop loop;
  auto flags = std::make_shared<TDownloadFlags>();
  TRecordingView view;
  THSH hsh;
  hsh.url = url;
  hsh.size = size;
  TDownloaderThread::start(loop, view, flags, hsh, target);
  const qint64 bound = QDateTime::currentMSecsSinceEpoch() + kDownloadBoundMs;
  loop.waitServing([&] {
    if (cancelAfterSteps >= 0 && int(view.Positions.size()) >= cancelAfterSteps)
      flags->Abort = true;
    return flags->Finished.load() || QDateTime::currentMSecsSinceEpoch() > bound;
  });
  // A thread that never ends must not outlive the view it calls: it is told to stop.
  flags->Stop = true;
  testpeers::waitFor([] { return TDownloaderThread::running() == 0; }, kDownloadBoundMs);
  TDownloadResult result{view.Positions, view.Results, {}, QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)};
  QFile after(target);
  if (after.open(QIODevice::ReadOnly))
    result.Target = after.readAll();
  return result;
}

class Downloader : public testing::Test {
protected:
  static void SetUpTestSuite() { sPeer = new TDownloadPeer(); }
  static void TearDownTestSuite() { delete sPeer; }
  void SetUp() override { ASSERT_TRUE(sPeer->peer().started()); }
  void TearDown() override { TDownloaderThread::setLowSpeedTimeS(TDownloaderThread::kLowSpeedTimeS); }

  static QString address(QString text)
  {
    return text.replace(u"$HTTPS"_s, sPeer->peer().https()).replace(u"$HTTP"_s, sPeer->peer().http());
  }

  static TDownloadPeer* sPeer;
};

TDownloadPeer* Downloader::sPeer = nullptr;

struct TDownloadRow {
  std::string name;
  QString url;      // $HTTPS and $HTTP stand for the peer's addresses
  quint32 size = 0; // the record's size
  long lowSpeedS = TDownloaderThread::kLowSpeedTimeS;
  int cancelAfterSteps = -1; // Cancel pressed after that many progress steps (never: -1)
  int result = mrOk;
  qint64 body = 0;    // the served file's size on mrOk
  bool moves = false; // whether the progress bar moves
};

void PrintTo(const TDownloadRow& row, std::ostream* out)
{
  *out << row.name;
}

class DownloadTable : public Downloader, public testing::WithParamInterface<TDownloadRow> {};

TEST_P(DownloadTable, ResultProgressAndTarget)
{
  const TDownloadRow& row = GetParam();
  TDownloaderThread::setLowSpeedTimeS(row.lowSpeedS);
  const TDownloadResult got = download(address(row.url), row.size, row.cancelAfterSteps);
  EXPECT_EQ(got.Results, std::vector<int>{row.result});
  EXPECT_EQ(got.Target, row.result == mrOk ? served(row.body) : kOldText);
  EXPECT_EQ(got.Files, QStringList{u"target.bin"_s}); // no temporary file left
  EXPECT_EQ(!got.Positions.empty(), row.moves);
  for (size_t i = 0; i < got.Positions.size(); ++i) {
    EXPECT_LE(got.Positions[i], 100);
    if (i > 0) {
      EXPECT_GT(got.Positions[i], got.Positions[i - 1]);
    }
  }
}

const TDownloadRow kDownloadRows[] = {
    {.name = "SmallFileNeverMovesTheBar", .url = u"$HTTPS/file/small"_s, .body = kSmallBytes},
    {.name = "LargeFileMovesTheBar", .url = u"$HTTPS/file/large"_s, .body = kLargeBytes, .moves = true},
    {.name = "NoContentLengthLeavesTheBarAtZero", .url = u"$HTTPS/nolength/large"_s, .body = kLargeBytes},
    {.name = "ChunkedLeavesTheBarAtZero", .url = u"$HTTPS/chunked/large"_s, .body = kLargeBytes},
    {.name = "HttpsToHttpsRedirectFollowed", .url = u"$HTTPS/redirect?to=$HTTPS/file/small"_s, .body = kSmallBytes},
    {.name = "SizeEqualToTheRecordTaken", .url = u"$HTTPS/file/small"_s, .size = kSmallBytes, .body = kSmallBytes},
    {.name = "NotFoundKeepsTheOldFile", .url = u"$HTTPS/file/missing"_s, .result = mrCancel},
    {.name = "ServerErrorKeepsTheOldFile", .url = u"$HTTPS/status/500"_s, .result = mrCancel},
    {.name = "PlainHttpRefused", .url = u"$HTTP/file/small"_s, .result = mrCancel},
    {.name = "HttpsToHttpRedirectRefused", .url = u"$HTTPS/redirect?to=$HTTP/file/small"_s, .result = mrCancel},
    {.name = "BodyAboveTheRecordSizeStops", .url = u"$HTTPS/file/small"_s, .size = 1000, .result = mrCancel},
    {.name = "UnannouncedBodyAboveTheRecordSizeStops",
     .url = u"$HTTPS/nolength/small"_s,
     .size = 1000,
     .result = mrCancel},
    {.name = "CancelDuringASlowTransfer",
     .url = u"$HTTPS/throttled/large?bps=262144"_s,
     .cancelAfterSteps = 1,
     .result = mrCancel,
     .moves = true},
    {.name = "CancelDuringAStalledTransfer",
     .url = u"$HTTPS/stalled/large?after=1000"_s,
     .lowSpeedS = 0,
     .cancelAfterSteps = 0,
     .result = mrCancel},
    {.name = "StalledTransferFailsAfterTheLowSpeedTime",
     .url = u"$HTTPS/stalled/large?after=1000"_s,
     .lowSpeedS = 1,
     .result = mrCancel},
};

INSTANTIATE_TEST_SUITE_P(Rows,
                         DownloadTable,
                         testing::ValuesIn(kDownloadRows),
                         test_rows::TNameFrom<&TDownloadRow::name>());

// A dialog going away mid-transfer stops its thread, which then sets no result and shows no
// more progress; the target keeps what it held.
TEST_F(Downloader, StoppedThreadLeavesTheDialogAlone)
{
  QTemporaryDir dir;
  const QString target = dir.filePath(u"target.bin"_s);
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(kOldText);
  old.close();
  TVirtualMainLoop loop;
  auto flags = std::make_shared<TDownloadFlags>();
  TRecordingView view;
  THSH hsh;
  hsh.url = address(u"$HTTPS/throttled/large?bps=262144"_s);
  TDownloaderThread::start(loop, view, flags, hsh, target);
  loop.waitServing([&] { return !view.Positions.empty() || flags->Finished.load(); });
  flags->Stop = true;
  const size_t shown = view.Positions.size();
  loop.waitServing([] { return TDownloaderThread::running() == 0; });
  EXPECT_EQ(view.Positions.size(), shown);
  EXPECT_TRUE(view.Results.empty());
  EXPECT_TRUE(flags->Finished);
  QFile after(target);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), kOldText);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"target.bin"_s});
}

// A first attempt to close the dialog only requests the cancel; the second may close it.
TEST(DownloadFlags, FirstCloseAttemptOnlyCancels)
{
  TDownloadFlags flags;
  EXPECT_FALSE(flags.closeQuery());
  EXPECT_TRUE(flags.Abort);
  EXPECT_TRUE(flags.closeQuery());
}

// Connecting by IP sends the wire to the published address while the certificate must still
// name the service's host.
struct TViaIpRow {
  std::string name;
  QString certificateName; // "$DOMAIN" stands for the service's domain
  int result;
};

void PrintTo(const TViaIpRow& row, std::ostream* out)
{
  *out << row.name;
}

class DownloadViaIp : public testing::TestWithParam<TViaIpRow> {};

TEST_P(DownloadViaIp, CertificateOfTheServiceHostRequired)
{
  const QString domain = serviceDomain();
  QTemporaryDir files;
  QFile out(files.filePath(u"small"_s));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(served(kSmallBytes));
  out.close();
  const QString name = GetParam().certificateName == u"$DOMAIN"_s ? domain : GetParam().certificateName;
  THttpPeer peer(files.path(), {name}, u"127.0.0.2"_s);
  ASSERT_TRUE(peer.started());
  THttpsClient::setDefaultCaFile(peer.caFile());
  TConnectionSettings::publish(TConnectionSettings{.connectViaIp = true, .ip = u"127.0.0.2"_s});
  const TDownloadResult got = download(u"https://%1:%2/file/small"_s.arg(domain).arg(peer.httpsPort()));
  TConnectionSettings::publish(TConnectionSettings{});
  THttpsClient::setDefaultCaFile(QString());
  EXPECT_EQ(got.Results, std::vector<int>{GetParam().result});
}

const TViaIpRow kViaIpRows[] = {
    {"ServiceCertificateAccepted", u"$DOMAIN"_s, mrOk},
    {"OtherHostsCertificateRefused", u"localhost"_s, mrCancel},
};

INSTANTIATE_TEST_SUITE_P(Rows, DownloadViaIp, testing::ValuesIn(kViaIpRows), test_rows::TNameFrom<&TViaIpRow::name>());

} // namespace
