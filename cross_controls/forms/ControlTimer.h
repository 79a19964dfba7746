// TControlTimer, a control's timer on the main loop of the installed platform (the virtual
// clock in tests): an interval, a tick, and Start, Stop and Restart as a window-system timer
// has them. A control owns its timers; freeing one stops it, so no tick reaches a freed control.
//
// Main thread only.
#pragma once

#include "core/MainLoop.h"

#include <functional>

class TControlTimer {
public:
  TControlTimer(qint64 aIntervalMs, std::function<void()> aTick);
  TControlTimer(const TControlTimer&) = delete;
  TControlTimer& operator=(const TControlTimer&) = delete;
  ~TControlTimer();

  bool Running() const { return fId != 0; }
  // Nothing when it runs already.
  void Start();
  void Stop();
  // Stops it and starts it again: the interval begins anew.
  void Restart();
  // The next start uses the new interval; a running timer keeps its own until then.
  void SetInterval(qint64 aIntervalMs) { fIntervalMs = aIntervalMs; }

private:
  MainLoop& fLoop;
  qint64 fIntervalMs;
  std::function<void()> fTick;
  MainLoop::TimerId fId = 0;
};
