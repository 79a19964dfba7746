// The main-loop queue, driven by the virtual loop: order of calls, delays, timers,
// synchronous calls from workers and waiting without deadlock.
#include "platform/headless/VirtualMainLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs the loop on the test's own thread, which queues calls and then lets them run by draining,
// advancing the clock, stepping or waiting. Tasks made by the recorder append their names to one
// unlocked list, so the list shows the order in which the loop ran them; they point back to the
// recorder, which must stay in place until they have run. Tests with a worker first make sure its
// synchronous call is queued, or wait in a way that serves it, because the worker is blocked until
// the loop answers.
struct Recorder {
  std::vector<std::string> calls;
  MainLoop::Task add(std::string name)
  {
    return [this, name = std::move(name)] { calls.push_back(name); };
  }
};

// Waits (real time) until a worker has queued a synchronous call.
void waitForSyncCall(TVirtualMainLoop& loop)
{
  // Draining too early would find no synchronous call, and the join after it would then wait for a
  // worker that nobody serves.
  while (loop.waitingSyncCalls() == 0)
    std::this_thread::yield();
}

} // namespace

TEST(VirtualMainLoop, RunsSyncThenPostedThenDueInOrder)
{
  TVirtualMainLoop loop;
  Recorder r;
  int owner = 0;
  // Queued before the posted calls but run after them: a delay of 0 still makes this a due call.
  loop.postDelayed(&owner, 0, r.add("due-a"));
  loop.post(&owner, r.add("posted-1"));
  loop.postDelayed(&owner, 0, r.add("due-b"));
  loop.post(&owner, [&] {
    r.calls.push_back("posted-2");
    loop.post(&owner, r.add("posted-later")); // next pass, after the due calls of this one
  });
  std::thread worker([&] { loop.callSync(r.add("sync")); });
  waitForSyncCall(loop);
  // Must come before the join, since the worker returns from its synchronous call only once it is
  // served here. That call was queued last and still runs first.
  loop.drain();
  worker.join();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"sync", "posted-1", "posted-2", "due-a", "due-b", "posted-later"}));
}

TEST(VirtualMainLoop, DelayedCallsWaitForTheClockAndRunByDueTime)
{
  TVirtualMainLoop loop;
  Recorder r;
  int owner = 0;
  loop.postDelayed(&owner, 300, r.add("300"));
  loop.postDelayed(&owner, 100, r.add("100"));
  loop.postDelayed(&owner, 100, r.add("100-second"));
  // Draining leaves the clock at 0, so none of the delayed calls is due.
  loop.drain();
  EXPECT_TRUE(r.calls.empty());
  loop.advance(99);
  EXPECT_TRUE(r.calls.empty());
  // The clock reaches 100: both calls due then run, in the order they were queued, and the one for
  // 300 stays.
  loop.advance(1);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"100", "100-second"}));
  loop.advance(1000);
  EXPECT_EQ(r.calls.back(), "300");
  EXPECT_EQ(loop.now(), 1100);
}

TEST(VirtualMainLoop, RemovePostedDropsOnlyThatOwnersCalls)
{
  TVirtualMainLoop loop;
  Recorder r;
  // The addresses tell the owners apart, so these must be two separate variables.
  int mine = 0;
  int other = 0;
  loop.post(&mine, r.add("mine"));
  loop.postDelayed(&mine, 50, r.add("mine-later"));
  loop.post(&other, r.add("other"));
  loop.postDelayed(&other, 50, r.add("other-later"));
  // A timer is started without an owner, so removing the calls of one leaves it running.
  const MainLoop::TimerId timer = loop.startTimer(50, false, r.add("timer"));
  loop.removePosted(&mine);
  loop.advance(100);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"other", "other-later", "timer"}));
  EXPECT_FALSE(loop.timerActive(timer));
}

TEST(VirtualMainLoop, RepeatingTimerTicksAtEachIntervalUntilStopped)
{
  TVirtualMainLoop loop;
  std::vector<qint64> ticks;
  MainLoop::TimerId id = 0;
  // The task reads the id by reference. It is assigned before the first tick, because ticks come
  // only while the clock advances.
  id = loop.startTimer(100, true, [&] {
    ticks.push_back(loop.now());
    if (ticks.size() == 5)
      loop.stopTimer(id); // from inside its own task
  });
  // The clock stops at each due time on the way, so the task reads 100, 200 and 300 rather than
  // 350.
  loop.advance(350);
  EXPECT_EQ(ticks, (std::vector<qint64>{100, 200, 300}));
  EXPECT_TRUE(loop.timerActive(id));
  // This goes on to 1350, but the fifth tick, at 500, stops the timer.
  loop.advance(1000);
  EXPECT_EQ(ticks, (std::vector<qint64>{100, 200, 300, 400, 500}));
  EXPECT_FALSE(loop.timerActive(id));
}

TEST(VirtualMainLoop, OneShotTimerRunsOnceAndStopOfUnknownIdIsHarmless)
{
  TVirtualMainLoop loop;
  int runs = 0;
  const MainLoop::TimerId id = loop.startTimer(10, false, [&] { ++runs; });
  loop.advance(100);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(loop.timerActive(id));
  loop.stopTimer(id);
  loop.stopTimer(12345);
}

TEST(VirtualMainLoop, RaisingTaskReachesTheTestAndKeepsItsTimerAndTheQueue)
{
  TVirtualMainLoop loop;
  Recorder r;
  int owner = 0;
  int ticks = 0;
  loop.startTimer(10, true, [&] {
    ++ticks;
    throw std::runtime_error("tick failed");
  });
  loop.post(&owner, [] { throw std::runtime_error("boom"); });
  loop.post(&owner, r.add("after"));
  // The exception leaves the drain with "after" still queued. The failed call is already off the
  // queue, or the second drain would throw again.
  EXPECT_THROW(loop.drain(), std::runtime_error);
  loop.drain();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"after"}));
  EXPECT_THROW(loop.advance(10), std::runtime_error);
  // A second throw, one interval later, shows that the timer stayed armed although its task
  // failed.
  EXPECT_THROW(loop.advance(10), std::runtime_error);
  EXPECT_EQ(ticks, 2);
}

TEST(VirtualMainLoop, SelfRepostingCallIsReportedInsteadOfHanging)
{
  TVirtualMainLoop loop;
  int owner = 0;
  // Each run posts a copy of itself, so the queue never empties and the drain has to give up with
  // an error.
  std::function<void()> again = [&] { loop.post(&owner, again); };
  loop.post(&owner, again);
  EXPECT_THROW(loop.drain(), std::logic_error);
}

TEST(VirtualMainLoop, SyncCallRunsOnMainThreadAndCarriesResultAndError)
{
  TVirtualMainLoop loop;
  const std::thread::id mainThread = std::this_thread::get_id();

  // On the main thread the call runs at once.
  bool ranInline = false;
  loop.callSync([&] { ranInline = true; });
  EXPECT_TRUE(ranInline);

  std::thread::id ranOn;
  std::string error;
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    loop.callSync([&] { ranOn = std::this_thread::get_id(); });
    try {
      // The task throws on the main thread, and the exception comes out of this call in the
      // worker.
      loop.callSync([] { throw std::runtime_error("refused"); });
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    // The flag is set before the wake; the other way round, the waiter could check it too early
    // and go back to sleep.
    finished = true;
    loop.wakeWaiters();
  });
  loop.waitServing([&] { return finished.load(); });
  worker.join();
  EXPECT_EQ(ranOn, mainThread);
  EXPECT_EQ(error, "refused");
}

TEST(VirtualMainLoop, WaitingForAWorkerInsideASyncCallDoesNotDeadlock)
{
  TVirtualMainLoop loop;
  std::atomic<bool> finished{false};
  int servedValue = 0;
  std::thread worker([&] {
    loop.callSync([&] { servedValue = 42; }); // needs the main thread while it waits for us
    finished = true;
    loop.wakeWaiters();
  });
  // A plain join here would deadlock: the worker waits for its call to run on this thread, while
  // this thread waits for the worker.
  loop.waitServing([&] { return finished.load(); });
  worker.join();
  EXPECT_EQ(servedValue, 42);
}

TEST(VirtualMainLoop, DrainsStepByStepInQueueOrder)
{
  TVirtualMainLoop loop;
  Recorder r;
  int owner = 0;
  loop.post(&owner, r.add("first"));
  loop.post(&owner, r.add("second"));
  loop.postDelayed(&owner, 0, r.add("due"));
  // Each step runs a single call and returns true; with nothing left to run it returns false.
  EXPECT_TRUE(loop.runOne());
  EXPECT_EQ(r.calls, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(loop.runOne());
  EXPECT_TRUE(loop.runOne());
  EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "second", "due"}));
  EXPECT_FALSE(loop.runOne());
}

TEST(VirtualMainLoop, DestroyingTheLoopReleasesAWorkerInsideASyncCall)
{
  auto loop = std::make_unique<TVirtualMainLoop>();
  bool released = false;
  std::thread worker([&] {
    try {
      loop->callSync([] {});
    } catch (const EMainLoopClosed&) {
      released = true;
    }
  });
  // Also makes sure the worker has finished reading the loop pointer before the reset below
  // changes it.
  waitForSyncCall(*loop);
  loop.reset(); // returns only once the worker no longer touches the loop
  worker.join();
  EXPECT_TRUE(released);
}

// A thread's last change through the loop's end waker: it ends the main thread's wait while
// the loop lives, and once the loop is gone the change still runs without touching it (the
// sanitizers' build reports a use of the freed loop).
TEST(VirtualMainLoop, EndWakerWakesWhileTheLoopLivesAndOnlyChangesAfter)
{
  auto loop = std::make_unique<TVirtualMainLoop>();
  // Taken while the loop lives; the shared pointer keeps the waker usable after the loop is gone.
  const std::shared_ptr<MainLoop::TEndWaker> waker = loop->endWaker();
  std::atomic<int> live{1};
  std::thread worker([&] { waker->wakeAfter([&] { --live; }); });
  loop->waitServing([&] { return live.load() == 0; });
  loop.reset(); // while the worker may still be inside its wake: closing waits for it
  worker.join();
  // The loop no longer exists, yet the change still runs and takes the count from 0 to 1.
  std::thread([&] { waker->wakeAfter([&] { ++live; }); }).join();
  EXPECT_EQ(live.load(), 1);
}

TEST(VirtualMainLoop, CloseReleasesWaitingAndLaterSyncCalls)
{
  auto loop = std::make_unique<TVirtualMainLoop>();
  std::atomic<int> closedErrors{0};
  std::thread worker([&] {
    try {
      loop->callSync([] {});
    } catch (const EMainLoopClosed&) {
      ++closedErrors;
    }
  });
  waitForSyncCall(*loop);
  // Closing keeps the object alive, so the second thread can still call it. That call must throw
  // as well instead of waiting for a loop that serves nobody, which makes two errors.
  loop->close();
  worker.join();
  std::thread([&] {
    try {
      loop->callSync([] {});
    } catch (const EMainLoopClosed&) {
      ++closedErrors;
    }
  }).join();
  EXPECT_EQ(closedErrors, 2);
}
