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
    fGate.wait_for(kHangBound);
    return THeadlessAudio::openOutput(device);
  }
  // Lets the output open (any thread; again does nothing).
  void open()
  {
    std::call_once(fOpened, [this] { fRelease.set_value(); });
  }

private:
  std::once_flag fOpened;
  std::promise<void> fRelease;
  std::shared_future<void> fGate = fRelease.get_future().share();
};
