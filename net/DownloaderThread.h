// TDownloaderThread: downloads one file over HTTPS into a path on a worker thread, for the
// download dialog, which shows its progress and carries the cancel request.
//
// Decisions:
// - Only https addresses, redirects only to https, certificates and host names verified
//   (THttpsClient); a body larger than the record's size (when not 0), and in any case larger
//   than kMaxDownloadBytes, ends with mrCancel.
// - The body goes to a temporary file in the target's folder that takes the target's name only
//   on success; on any failure the target keeps what it held and the temporary file goes.
// - The abort flag is read at every call of the transfer callback, so a stalled transfer is
//   cancelled at once; a transfer slower than THttpsClient::kLowSpeedBytesPerSecond for the
//   low-speed time fails. The progress steps stay at kProgressStepBytes.
// - Connecting by IP goes through the client's connect-to, not through a rewritten address,
//   so the service's certificate is still required.
#pragma once

#include <QString>

#include <atomic>
#include <memory>

class MainLoop;

// The description of a file to download; only the address is used here (the size as a cap).
struct THSH {
  QString url;
  quint32 size = 0;
  qint32 crc32 = 0;
  QString md5;
};

// The modal results the thread sets.
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// What the download dialog shows. Main thread only; the thread calls it only while the
// dialog's flags have no stop request.
class IDownloadView {
public:
  virtual ~IDownloadView() = default;
  virtual void setProgressPosition(int position) = 0;
  virtual void setModalResult(int result) = 0;
};

// What the dialog and its thread share. Any thread.
class TDownloadFlags {
public:
  // A cancel request; also set just before the thread sets the result.
  std::atomic<bool> Abort{false};
  // The dialog is going: the thread sets no result and touches the dialog no more.
  std::atomic<bool> Stop{false};
  // The thread has set the result or ended.
  std::atomic<bool> Finished{false};

  // The dialog's close query: it may close only when a cancel was already requested; in
  // every case a cancel is requested afterwards, so a first attempt only cancels.
  bool closeQuery() { return Abort.exchange(true); }
};

class TDownloaderThread {
public:
  // Received bytes between two progress steps on the main thread (just over 100 KB).
  static constexpr qint64 kProgressStepBytes = 102401;
  // The largest body ever taken, whatever the record says.
  static constexpr qint64 kMaxDownloadBytes = 2LL * 1024 * 1024 * 1024;
  // Seconds a transfer may stay below the low speed before it fails.
  static constexpr long kLowSpeedTimeS = 30;

  // Starts the download of hsh.url into fileName on a thread of its own, which frees itself
  // when done. view is called on loop's main thread until flags->Stop is set. Any thread.
  static void start(MainLoop& loop,
                    IDownloadView& view,
                    std::shared_ptr<TDownloadFlags> flags,
                    const THSH& hsh,
                    const QString& fileName);

  // The low-speed time of downloads started later (kLowSpeedTimeS unless a test lowers it).
  static void setLowSpeedTimeS(long seconds);
  // Download threads running now (tests wait for them to end).
  static int running();
};
