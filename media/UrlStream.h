// A sound given by URL: a worker thread per sound opens the address with libcurl, follows a
// playlist once, decodes the data as they arrive and feeds a push stream of the audio library,
// so that an endless radio stream plays; its ICY metadata text becomes the stream's tags. The
// result (the stream, or an error word) reaches the sound on the main thread by a synchronous
// call, unless the sound was freed first: then the worker drops it and ends, releasing the
// stream with its connection.
//
// Error words (language keys the scripts show): host not found, refused connection and
// certificate or TLS failures "error_no_net"; a time-out "error_timeout"; an HTTP status of 400
// or more, or no data, "error_no_stream"; data no decoder reads, and every mms:// address,
// "unsupported_format"; any other libcurl failure "error_failure#" and its code.
//
// start and terminate: main thread; the worker: its own thread.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class MainLoop;
class TAudioChannel;
class TAudioLibrary;

// Connecting and each wait for data give up after this long.
inline constexpr qint64 kStreamTimeoutMs = 10000;
// A stream decodes at most this much audio ahead of what has been played.
inline constexpr qint64 kStreamMaxAheadMs = 10000;

class TUrlStream {
public:
  using TResult = std::function<void(std::shared_ptr<TAudioChannel> channel, const QString& error)>;

  // Starts the worker for url while the audio library is started (the decoder is chosen by the
  // data's signature, so a "#flac" flag changes nothing). onResult runs once on the main thread
  // unless terminate() came first.
  static std::shared_ptr<TUrlStream> start(const QString& url, TResult onResult);
  // The sound no longer waits: its result is dropped, and the worker stops feeding and ends.
  void terminate() { fTerminated = true; }
  bool terminated() const { return fTerminated; }

  // The CA file that verifies servers instead of the system store (the service's ca_file;
  // tests); empty for the system store. Any thread.
  static void SetCaFile(const QString& path);
  // The connect and read time-out (kStreamTimeoutMs unless a test lowers it). Any thread.
  static void SetTimeoutMs(qint64 ms);
  // Workers running now (tests wait for them to end).
  static int runningWorkers();

  TUrlStream(const QString& url, TResult onResult);

private:
  void run(TAudioLibrary* library, MainLoop* loop, const QString& userAgent);

  const QString fUrl;
  TResult fOnResult;
  std::atomic<bool> fTerminated{false};
};
