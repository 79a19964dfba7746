// Drives a test or tool's virtual main loop until the scripts' asynchronous work is done.
#pragma once

#include "scripter/HtAsync.h"

#include <algorithm>

// Runs the loop until no worker runs, nothing is queued and no timer is due: completions of
// asynchronous routines and timers run, the clock moving to each next due time. Loop is the
// headless backend's virtual loop (drain, waitServing, nextDueTime, advance, now).
template <class Loop> void RunUntilScriptsIdle(Loop& loop)
{
  for (;;) {
    loop.drain();
    if (THtAsync::RunningWorkers() > 0)
      loop.waitServing([&loop] { return loop.hasImmediateWork() || THtAsync::RunningWorkers() == 0; });
    else if (const auto due = loop.nextDueTime())
      loop.advance(std::max<qint64>(*due - loop.now(), 0));
    else
      return;
  }
}
