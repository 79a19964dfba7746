// A large HTTPS download from the loopback HTTP peer through the download engine, beside the
// curl command-line client fetching the same body from the same server.
#include "PairedBench.h"

#include "net/DownloaderThread.h"
#include "net/HttpsClient.h"
#include "platform/headless/VirtualMainLoop.h"
#include "tests/HttpPeer.h"

#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The body's size: large enough that the transfer, not the set-up, is measured. The smoke run
// under CTest takes a small one.
constexpr int kBodyMiB = 200;
constexpr int kSmokeBodyMiB = 2;

struct TBenchPeer {
  THttpPeer peer;
  QTemporaryDir dir;
  QString url() const { return u"%1/big?mib=%2"_s.arg(peer.https()).arg(benchSmokeRun() ? kSmokeBodyMiB : kBodyMiB); }
  QString target() const { return dir.filePath(u"body"_s); }
};

TBenchPeer* gPeer = nullptr;

class TDiscardingView : public IDownloadView {
public:
  void setProgressPosition(int) override {}
  void setModalResult(int result) override { Result = result; }
  int Result = 0;
};

void engine(benchmark::State& state)
{
  for (auto _ : state) {
    TVirtualMainLoop loop;
    auto flags = std::make_shared<TDownloadFlags>();
    TDiscardingView view;
    THSH hsh;
    hsh.url = gPeer->url();
    TDownloaderThread::start(loop, view, flags, hsh, gPeer->target());
    loop.waitServing([&] { return flags->Finished.load(); });
    testpeers::waitFor([] { return TDownloaderThread::running() == 0; }, testpeers::kStartTimeoutMs);
    if (view.Result != mrOk)
      state.SkipWithError("the download failed");
  }
}

void curlTool(benchmark::State& state)
{
  const QString curl = testpeers::program(u"curl"_s);
  for (auto _ : state) {
    TChildProcess child(curl,
                        {u"--silent"_s,
                         u"--fail"_s,
                         u"--tlsv1.2"_s,
                         u"--tls-max"_s,
                         u"1.2"_s,
                         u"--cacert"_s,
                         gPeer->peer.caFile(),
                         u"--output"_s,
                         gPeer->target(),
                         gPeer->url()},
                        testpeers::environment());
    if (!child.started() || !child.finished(600000) || child.exitCode() != 0)
      state.SkipWithError("curl failed");
  }
}

void prepare()
{
  gPeer = new TBenchPeer;
  THttpsClient::setDefaultCaFile(gPeer->peer.caFile());
}

constexpr TPair kPairs[] = {{"https_download", engine, curlTool, "curl"}};

} // namespace

int main(int argc, char** argv)
{
  const int status = runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "Download time, engine / curl (goal: 1.1 or less):", prepare);
  delete gPeer;
  return status;
}
