// A main loop for tests: its clock moves only when the test advances it, and its queue runs
// only when the test drains it, so every test sees the same order of calls.
#pragma once

#include "core/MainLoop.h"

#include <atomic>

class TVirtualMainLoop : public MainLoop {
public:
  // Passes run at one clock time before drain() gives up: a task that re-posts itself forever
  // (or a repeating timer of interval 0) is a bug of the code under test.
  static constexpr int kMaxPassesPerInstant = 100000;

  TVirtualMainLoop() = default;
  ~TVirtualMainLoop() override;

  // Runs the first ready call (synchronous calls, then posted calls, then due calls).
  using MainLoop::runOne;
  // Runs passes at the current time until nothing is ready; returns how many calls ran.
  int drain();
  // Moves the clock forward by `ms`, stopping at every due time on the way to run what is
  // due then, and drains at the end.
  void advance(qint64 ms);
  // Whether a synchronous or posted call waits to run now (due calls not counted).
  bool hasImmediateWork() const { return MainLoop::hasImmediateWork(); }
  std::optional<qint64> nextDueTime() const { return MainLoop::nextDueTime(); }
  using MainLoop::waitingSyncCalls;

protected:
  void wakeUp() override {}
  qint64 clockNow() const override { return fNow.load(); }
  // A failing task fails the test: the exception leaves drain(), advance() or runOne().
  void taskFailed(std::exception_ptr error) override { std::rethrow_exception(error); }

private:
  std::atomic<qint64> fNow{0};
};
