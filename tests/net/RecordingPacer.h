// The network thread's waits for tests: the real idle waits, counted, and back-offs that return
// at once; its clock is the test's to move on.
#pragma once

#include "net/NetPacer.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace netthread {

// The real waits, except that the back-off returns at once and is recorded, and every idle
// wait is counted. Its clock (the keep-alive's) moves only by the back-offs it skipped and when
// the test moves it (advance): pings fall due when the test says so, never by themselves.
// A back-off that ends at or after the hold (holdFrom) waits there, its time counted, until
// the test lets it go (release) or the thread stops: the test then knows where the thread is.
class TRecordingPacer : public INetPacer {
public:
  using TClock = std::chrono::steady_clock;

  TClock::time_point now() const override
  {
    const std::lock_guard lock(fMutex);
    return fStart + fOffset;
  }
  void backoff(std::chrono::milliseconds wait, const std::atomic<bool>& stop) override
  {
    std::unique_lock lock(fMutex);
    fBackoffs.push_back(int(wait.count()));
    fOffset += wait;
    if (!fHold || fStart + fOffset < *fHold)
      return;
    fHeld = true;
    fChanged.notify_all();
    fChanged.wait(lock, [&] { return !fHold || stop.load(); });
    fHeld = false;
  }
  void idle(std::chrono::milliseconds wait, int descriptor) override
  {
    ++fIdles;
    fReal.idle(wait, descriptor);
  }
  void wake() override
  {
    {
      const std::lock_guard lock(fMutex);
    }
    fChanged.notify_all();
    fReal.wake();
  }
  std::vector<int> backoffs() const
  {
    const std::lock_guard lock(fMutex);
    return fBackoffs;
  }
  int idles() const { return fIdles.load(); }
  // Time passes for the thread's clock.
  void advance(std::chrono::milliseconds by)
  {
    {
      const std::lock_guard lock(fMutex);
      fOffset += by;
    }
    fReal.wake();
  }
  // Back-offs that end at or after `from` wait there; release() lets them go on.
  void holdFrom(TClock::time_point from)
  {
    const std::lock_guard lock(fMutex);
    fHold = from;
  }
  void release()
  {
    {
      const std::lock_guard lock(fMutex);
      fHold.reset();
    }
    fChanged.notify_all();
  }
  // Whether a back-off waits at the hold now.
  bool held() const
  {
    const std::lock_guard lock(fMutex);
    return fHeld;
  }

private:
  TNetPacer fReal;
  const TClock::time_point fStart = TClock::now();
  mutable std::mutex fMutex;
  std::condition_variable fChanged;
  std::vector<int> fBackoffs;
  std::chrono::milliseconds fOffset{0};
  std::optional<TClock::time_point> fHold;
  bool fHeld = false;
  std::atomic<int> fIdles{0};
};

} // namespace netthread
