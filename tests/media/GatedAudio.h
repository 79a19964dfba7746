// TGatedAudio: the recording audio library, opening its devices on a worker as the real one
// does, whose output opens only once the test lets it: what a start does before the device
// is open can be seen, and nothing is ordered by the clock. A test that never lets it open
// (a start that waits for the device never gets to) sees it open after kHangBound, so that
// the wait fails the test's checks instead of holding it until the suite's time limit.
#pragma once

#include "platform/headless/HeadlessAudio.h"

#include <chrono>
#include <future>
#include <mutex>

class TGatedAudio : public THeadlessAudio {
public:
  static constexpr std::chrono::seconds kHangBound{60};

  bool opensDevicesOnWorker() const override { return true; }
  bool openOutput(int device) override
  {
    std::call_once(fReached, [this] { fArrival.set_value(); });
    fGate.wait_for(kHangBound);
    return THeadlessAudio::openOutput(device);
  }
  // Lets the output open (any thread; again does nothing).
  void open()
  {
    std::call_once(fOpened, [this] { fRelease.set_value(); });
  }
  // Any thread: waits until the output's opening has started and stands at the gate (false
  // after kHangBound without it).
  bool waitUntilOpening() { return fArrived.wait_for(kHangBound) == std::future_status::ready; }

private:
  std::once_flag fOpened;
  std::promise<void> fRelease;
  std::shared_future<void> fGate = fRelease.get_future().share();
  std::once_flag fReached;
  std::promise<void> fArrival;
  std::shared_future<void> fArrived = fArrival.get_future().share();
};
