// The virtual main loop: see VirtualMainLoop.h.
#include "platform/headless/VirtualMainLoop.h"

#include <stdexcept>

// Runs queued calls on a clock moved by hand: advancing hops from one due time to the next and
// drains the queue at each stop.
TVirtualMainLoop::~TVirtualMainLoop()
{
  close();
}

int TVirtualMainLoop::drain()
{
  int total = 0;
  for (int pass = 0; pass < kMaxPassesPerInstant; ++pass) {
    const int ran = runReady();
    if (ran == 0)
      return total;
    total += ran;
  }
  throw std::logic_error("virtual main loop: calls keep re-posting themselves at one instant");
}

void TVirtualMainLoop::advance(qint64 ms)
{
  const qint64 target = fNow.load() + std::max<qint64>(ms, 0);
  drain();
  for (auto due = nextDueTime(); due && *due <= target; due = nextDueTime()) {
    // A call that is already overdue runs at the present time; the clock never goes back.
    if (*due > fNow.load())
      fNow.store(*due);
    drain();
  }
  fNow.store(target);
  drain();
}
