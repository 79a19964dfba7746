// The network thread's real waits: a wake descriptor (eventfd) polled together with the
// socket, so that arriving data, a command or Stop end an idle wait at once.
#pragma once

#include "core/CHandle.h"
#include "net/NetThreadLinks.h"

class TNetPacer : public INetPacer {
public:
  TNetPacer();
  std::chrono::steady_clock::time_point now() const override { return std::chrono::steady_clock::now(); }
  void backoff(std::chrono::milliseconds wait, const std::atomic<bool>& stop) override;
  void idle(std::chrono::milliseconds wait, int descriptor) override;
  void wake() override;

private:
  // Waits for the wake descriptor (and `descriptor` when not -1); true when woken.
  bool waitOnce(std::chrono::milliseconds wait, int descriptor);

  TFd fWake;
};
