// The main thread's queue of deferred calls, timers and synchronous calls from workers.
//
// Every layer reaches the main thread through this interface: workers hand results over with
// post() or callSync(), the user interface defers work with post() and postDelayed(), and
// timers run their task on the main thread. Two backends implement the clock and the wake-up:
// the Qt event loop in the program (platform/qt) and a virtual loop for tests
// (platform/headless), whose clock moves only when the test advances it. The queue logic
// itself lives here, so both backends order and run calls identically:
//   1. every waiting synchronous call (a worker is blocked on each);
//   2. the calls posted before the pass started, first in, first out;
//   3. the delayed calls and timer ticks whose time has come, by due time, then by the order
//      in which they were scheduled.
#pragma once

#include "core/Exception.h"

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

// A synchronous call could not run because the main loop has ended.
class EMainLoopClosed : public Exception {
public:
  using Exception::Exception;
};

class MainLoop {
public:
  using Task = std::function<void()>;
  // Whatever identifies the poster of a call (usually `this` of the object that posts), so
  // that its calls can be dropped together when it goes away.
  using Owner = const void*;
  using TimerId = quint64;

  // How often waitServing() re-tests its condition when nothing wakes it.
  static constexpr qint64 kWaitSliceMs = 10;

  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;
  virtual ~MainLoop();

  // Any thread: run `task` on the main thread after the calls posted before it.
  void post(Owner owner, Task task);
  // Any thread: run `task` on the main thread once `delayMs` have passed (0 or less: on the
  // next pass that runs due calls).
  void postDelayed(Owner owner, qint64 delayMs, Task task);
  // Any thread: drop every call of `owner` that has not started yet, immediate or delayed.
  void removePosted(Owner owner);
  // Any thread: run `task` on the main thread and wait until it has run; an exception it
  // raises is raised again here. Called on the main thread, it runs `task` at once. Raises
  // EMainLoopClosed when the loop has ended (also for a call still waiting at that moment).
  void callSync(Task task);

  // Any thread: a timer whose task runs on the main thread every `intervalMs` (repeating) or
  // once. Ids are never reused.
  TimerId startTimer(qint64 intervalMs, bool repeating, Task task);
  // Any thread: stops a timer; safe from inside the timer's own task and for unknown ids.
  void stopTimer(TimerId id);
  bool timerActive(TimerId id) const;

  // Milliseconds of the loop's monotonic clock.
  qint64 now() const { return clockNow(); }
  bool isMainThread() const { return std::this_thread::get_id() == fMainThread; }

  // Main thread: blocks until `done()` returns true, serving the synchronous calls of workers
  // meanwhile (never posted calls or timers), so that a thread the main thread waits for can
  // finish even while it is inside a synchronous call. `done` is tested again whenever a
  // synchronous call ran, wakeWaiters() was called, or kWaitSliceMs passed.
  void waitServing(const std::function<bool()>& done);
  // Any thread: makes waitServing() test its condition now (a thread calls it as it ends,
  // after the change its waiter tests for).
  void wakeWaiters();
  // Any thread: runs `change`, which makes a waiter's condition true, and wakes the waiters,
  // both under the loop's lock. For a thread's last use of the loop: once a waiter sees the
  // change, the loop may go, and closing it waits for this lock, so nothing of the loop is
  // touched after the change is seen (wakeWaiters() after the change could be).
  void wakeWaitersAfter(const std::function<void()>& change);
  // A thread's last change and wake, for a thread that may outlive the loop (its owner may
  // let the loop go once it has seen what the thread's last call did): while the loop is
  // open, wakeAfter() is wakeWaitersAfter(); once the loop has been closed, it runs the change
  // alone. The waker stays valid after the loop is gone, and closing the loop waits for a
  // wakeAfter() in progress, so the loop is never touched after it is closed.
  class TEndWaker {
  public:
    void wakeAfter(const std::function<void()>& change);

  private:
    friend class MainLoop;
    std::mutex fMutex;
    MainLoop* fLoop = nullptr;
  };
  // Any thread: the loop's waker; take it while the loop is surely alive (when the thread
  // starts), and keep it for the thread's end.
  std::shared_ptr<TEndWaker> endWaker() const { return fEndWaker; }

  // Any thread: how many synchronous calls of workers the main thread has run so far (a
  // waiter tells by it whether one ran meanwhile).
  quint64 syncCallsServed() const;

  // Ends the loop's service: synchronous calls waiting now or made later raise
  // EMainLoopClosed in their thread; posted calls and timers are dropped. Returns once no
  // other thread is inside a call of the loop any more, so the loop may then be destroyed
  // (each backend's destructor closes it first). Called by the loop's owner, never from a
  // call the loop is running (a synchronous call's worker could not leave before it).
  void close();
  bool closed() const;

protected:
  MainLoop();

  // Runs one pass in the order above and returns how many calls ran. Main thread only.
  int runReady();
  // Runs the first ready call of that order; false when nothing is ready. Main thread only.
  bool runOne();
  // Whether a synchronous call or a posted call waits (due calls not counted).
  bool hasImmediateWork() const;
  // Number of workers blocked in callSync() whose call has not started.
  size_t waitingSyncCalls() const;
  // Due time of the earliest delayed call or timer tick, if any.
  std::optional<qint64> nextDueTime() const;

  // Backend: something was queued; arrange for runReady() to run on the main thread soon
  // (and for the earliest due time to be watched). Called with no lock held, from any thread.
  virtual void wakeUp() = 0;
  virtual qint64 clockNow() const = 0;
  // Backend: a posted call, a delayed call or a timer task raised.
  virtual void taskFailed(std::exception_ptr error) = 0;

private:
  struct SyncCall {
    Task task;
    bool done = false;
    std::exception_ptr error;
  };
  struct Posted {
    Owner owner;
    Task task;
  };
  // A delayed call, or the next tick of a timer (timerId != 0, task kept in fTimers).
  struct Due {
    Owner owner = nullptr;
    Task task;
    TimerId timerId = 0;
  };
  struct Timer {
    qint64 interval;
    bool repeating;
    std::shared_ptr<Task> task;
    std::pair<qint64, quint64> key; // its entry in fDue
  };
  using DueKey = std::pair<qint64, quint64>; // due time, scheduling order

  bool runOneSync(std::unique_lock<std::mutex>& lock);
  bool runOnePosted(std::unique_lock<std::mutex>& lock);
  bool runOneDue(std::unique_lock<std::mutex>& lock, qint64 now, const DueKey* limit);
  void runTask(const Task& task);
  // A caller counted in fCallers is done with the loop (fMutex held).
  void leave(std::unique_lock<std::mutex>& lock);
  // Wakes the backend, then leaves: for callers that queued something.
  void wakeUpAndLeave();

  const std::thread::id fMainThread;
  const std::shared_ptr<TEndWaker> fEndWaker;
  mutable std::mutex fMutex;
  std::condition_variable fSyncDone;    // a synchronous call finished
  std::condition_variable fWaiters;     // waitServing() should look again
  std::condition_variable fCallersGone; // fCallers dropped to 0
  std::deque<SyncCall*> fSync;
  std::deque<Posted> fPosted;
  std::map<DueKey, Due> fDue;
  std::unordered_map<TimerId, Timer> fTimers;
  quint64 fNextSeq = 1;
  TimerId fNextTimer = 1;
  quint64 fWakeCount = 0;
  quint64 fSyncServed = 0;
  int fCallers = 0; // threads inside post(), postDelayed(), callSync() or startTimer()
  bool fClosed = false;
};
