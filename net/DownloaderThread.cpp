// TDownloaderThread: the transfer into a temporary file, its progress steps and its result.
#include "net/DownloaderThread.h"

#include "core/MainLoop.h"
#include "net/HttpsClient.h"

#include <QSaveFile>

#include <thread>

namespace {

std::atomic<long> gLowSpeedTimeS{TDownloaderThread::kLowSpeedTimeS};
std::atomic<int> gRunning{0};

class TDownload {
public:
  TDownload(MainLoop& loop, IDownloadView& view, std::shared_ptr<TDownloadFlags> flags, THSH hsh, QString fileName)
      : fLoop(loop), fView(view), fFlags(std::move(flags)), fHSH(std::move(hsh)), fFileName(std::move(fileName))
  {}

  void run()
  {
    int result = mrCancel;
    try {
      result = transfer() ? mrOk : mrCancel;
    } catch (const std::exception&) {
      result = mrCancel; // the main loop has ended (EMainLoopClosed) or the file failed
    }
    try {
      onMainThread([&] {
        fFlags->Abort = true;
        fView.setModalResult(result);
        fFlags->Finished = true;
      });
    } catch (const std::exception&) {
      // the main loop has ended: nobody waits for a result
    }
    fFlags->Finished = true;
    fLoop.wakeWaiters();
  }

private:
  // 1. The temporary file, 2. the GET into it with a progress step every kProgressStepBytes,
  // 3. the temporary file takes the target's name when the transfer is complete.
  bool transfer()
  {
    QSaveFile file(fFileName);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
      return false;
    THttpsClient client;
    client.setLowSpeedTimeS(gLowSpeedTimeS.load());
    const qint64 cap = fHSH.size > 0 ? std::min<qint64>(fHSH.size, TDownloaderThread::kMaxDownloadBytes)
                                     : TDownloaderThread::kMaxDownloadBytes;
    client.setMaxBodyBytes(cap);
    const THttpsClient::TSink sink = [&file](const char* data, qint64 size) { return file.write(data, size) == size; };
    const THttpsClient::TTransfer progress = [this](qint64 total, qint64 received) {
      if (total > 0)
        fSize = total;
      if (received - fDownload >= TDownloaderThread::kProgressStepBytes) {
        fDownload = received;
        onMainThread([this] {
          if (fSize > 0)
            fView.setProgressPosition(int(fDownload * 100 / fSize));
        });
      }
      return !fFlags->Abort && !fFlags->Stop;
    };
    const THttpsClient::TResult answer = client.get(fHSH.url, sink, progress);
    if (!answer.ok || fFlags->Abort || fFlags->Stop) {
      file.cancelWriting();
      return false;
    }
    return file.commit();
  }

  // Runs step on the main thread unless the dialog is going (tested there, where it goes).
  template <typename F> void onMainThread(F step)
  {
    if (fFlags->Stop)
      return;
    fLoop.callSync([&] {
      if (!fFlags->Stop)
        step();
    });
  }

  MainLoop& fLoop;
  IDownloadView& fView;
  const std::shared_ptr<TDownloadFlags> fFlags;
  const THSH fHSH;
  const QString fFileName;
  qint64 fDownload = 0; // received bytes at the last progress step
  qint64 fSize = 0;     // the announced total; 0 when unknown
};

} // namespace

void TDownloaderThread::start(MainLoop& loop,
                              IDownloadView& view,
                              std::shared_ptr<TDownloadFlags> flags,
                              const THSH& hsh,
                              const QString& fileName)
{
  auto download = std::make_unique<TDownload>(loop, view, std::move(flags), hsh, fileName);
  ++gRunning;
  std::thread([download = std::move(download), &loop]() mutable {
    download->run();
    download.reset();
    // The count drops and the loop's waiters wake in one step: once it is 0 the loop may go.
    loop.wakeWaitersAfter([] { --gRunning; });
  }).detach();
}

void TDownloaderThread::setLowSpeedTimeS(long seconds)
{
  gLowSpeedTimeS = seconds;
}

int TDownloaderThread::running()
{
  return gRunning.load();
}
