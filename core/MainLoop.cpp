// The main thread's queue: see MainLoop.h for the order in which calls run.
#include "core/MainLoop.h"

#include <algorithm>
#include <vector>

MainLoop::MainLoop() : fMainThread(std::this_thread::get_id()), fEndWaker(std::make_shared<TEndWaker>())
{
  fEndWaker->fLoop = this;
}

MainLoop::~MainLoop()
{
  close();
}

void MainLoop::post(Owner owner, Task task)
{
  {
    std::lock_guard lock(fMutex);
    if (fClosed)
      return;
    fPosted.push_back({owner, std::move(task)});
    ++fCallers;
  }
  wakeUpAndLeave();
}

void MainLoop::postDelayed(Owner owner, qint64 delayMs, Task task)
{
  {
    std::lock_guard lock(fMutex);
    if (fClosed)
      return;
    const DueKey key{clockNow() + std::max<qint64>(delayMs, 0), fNextSeq++};
    fDue.emplace(key, Due{owner, std::move(task), 0});
    ++fCallers;
  }
  wakeUpAndLeave();
}

void MainLoop::removePosted(Owner owner)
{
  std::lock_guard lock(fMutex);
  std::erase_if(fPosted, [owner](const Posted& p) { return p.owner == owner; });
  std::erase_if(fDue, [owner](const auto& entry) { return entry.second.timerId == 0 && entry.second.owner == owner; });
}

void MainLoop::callSync(Task task)
{
  if (isMainThread()) {
    task();
    return;
  }
  SyncCall call;
  call.task = std::move(task);
  {
    std::lock_guard lock(fMutex);
    if (fClosed)
      throw EMainLoopClosed(QStringLiteral("The main loop has ended"));
    fSync.push_back(&call);
    ++fCallers;
  }
  fWaiters.notify_all();
  wakeUp();
  std::unique_lock lock(fMutex);
  fSyncDone.wait(lock, [&call] { return call.done; });
  leave(lock);
  if (call.error)
    std::rethrow_exception(call.error);
}

MainLoop::TimerId MainLoop::startTimer(qint64 intervalMs, bool repeating, Task task)
{
  TimerId id;
  {
    std::lock_guard lock(fMutex);
    id = fNextTimer++;
    if (fClosed)
      return id;
    intervalMs = std::max<qint64>(intervalMs, 0);
    const DueKey key{clockNow() + intervalMs, fNextSeq++};
    fTimers.emplace(id, Timer{intervalMs, repeating, std::make_shared<Task>(std::move(task)), key});
    fDue.emplace(key, Due{nullptr, {}, id});
    ++fCallers;
  }
  wakeUpAndLeave();
  return id;
}

void MainLoop::stopTimer(TimerId id)
{
  std::lock_guard lock(fMutex);
  const auto it = fTimers.find(id);
  if (it == fTimers.end())
    return;
  fDue.erase(it->second.key);
  fTimers.erase(it);
}

bool MainLoop::timerActive(TimerId id) const
{
  std::lock_guard lock(fMutex);
  return fTimers.contains(id);
}

void MainLoop::waitServing(const std::function<bool()>& done)
{
  for (;;) {
    std::unique_lock lock(fMutex);
    // The wakes are counted before the condition is tested: a change made and woken for
    // after the test (a thread ending) then ends the wait below at once, instead of the
    // slice.
    const quint64 wakes = fWakeCount;
    lock.unlock();
    if (done())
      return;
    lock.lock();
    bool ran = false;
    while (runOneSync(lock))
      ran = true;
    if (ran)
      continue;
    // A deadline on the system clock: libstdc++ waits for it with pthread_cond_timedwait,
    // which the thread sanitizer understands (a steady-clock wait uses
    // pthread_cond_clockwait, which it does not). A clock change costs one short slice.
    fWaiters.wait_until(lock, std::chrono::system_clock::now() + std::chrono::milliseconds(kWaitSliceMs), [&] {
      return !fSync.empty() || fWakeCount != wakes;
    });
  }
}

quint64 MainLoop::syncCallsServed() const
{
  std::lock_guard lock(fMutex);
  return fSyncServed;
}

void MainLoop::wakeWaiters()
{
  {
    std::lock_guard lock(fMutex);
    ++fWakeCount;
  }
  fWaiters.notify_all();
}

void MainLoop::wakeWaitersAfter(const std::function<void()>& change)
{
  const std::lock_guard lock(fMutex);
  change();
  ++fWakeCount;
  fWaiters.notify_all();
}

void MainLoop::TEndWaker::wakeAfter(const std::function<void()>& change)
{
  const std::lock_guard lock(fMutex);
  if (fLoop)
    fLoop->wakeWaitersAfter(change);
  else
    change();
}

void MainLoop::close()
{
  // The waker first, and not under the loop's lock (its wakeAfter takes that lock inside its
  // own): a wakeAfter in progress ends before the loop closes, and later ones leave it alone.
  {
    const std::lock_guard lock(fEndWaker->fMutex);
    fEndWaker->fLoop = nullptr;
  }
  std::unique_lock lock(fMutex);
  if (!fClosed) {
    fClosed = true;
    for (SyncCall* call : fSync) {
      call->error = std::make_exception_ptr(EMainLoopClosed(QStringLiteral("The main loop has ended")));
      call->done = true;
    }
    fSync.clear();
    fPosted.clear();
    fDue.clear();
    fTimers.clear();
    fSyncDone.notify_all();
    fWaiters.notify_all();
  }
  // Threads still inside post(), callSync() or startTimer() touch the loop until they leave:
  // the loop (and its backend's wake-up) must outlive them.
  fCallersGone.wait(lock, [this] { return fCallers == 0; });
}

void MainLoop::wakeUpAndLeave()
{
  wakeUp();
  std::unique_lock lock(fMutex);
  leave(lock);
}

void MainLoop::leave(std::unique_lock<std::mutex>&)
{
  if (--fCallers == 0)
    fCallersGone.notify_all();
}

bool MainLoop::closed() const
{
  std::lock_guard lock(fMutex);
  return fClosed;
}

int MainLoop::runReady()
{
  std::unique_lock lock(fMutex);
  int ran = 0;
  while (runOneSync(lock))
    ++ran;
  // Only what was posted before this pass: a call that posts again runs in the next pass,
  // so the backend's own events are never starved.
  for (size_t n = fPosted.size(); n > 0 && runOnePosted(lock); --n)
    ++ran;
  const qint64 now = clockNow();
  std::vector<DueKey> due;
  for (const auto& entry : fDue) {
    if (entry.first.first > now)
      break;
    due.push_back(entry.first);
  }
  for (const DueKey& key : due) {
    if (runOneDue(lock, now, &key))
      ++ran;
  }
  return ran;
}

bool MainLoop::runOne()
{
  std::unique_lock lock(fMutex);
  return runOneSync(lock) || runOnePosted(lock) || runOneDue(lock, clockNow(), nullptr);
}

bool MainLoop::hasImmediateWork() const
{
  std::lock_guard lock(fMutex);
  return !fSync.empty() || !fPosted.empty();
}

size_t MainLoop::waitingSyncCalls() const
{
  std::lock_guard lock(fMutex);
  return fSync.size();
}

std::optional<qint64> MainLoop::nextDueTime() const
{
  std::lock_guard lock(fMutex);
  if (fDue.empty())
    return std::nullopt;
  return fDue.begin()->first.first;
}

bool MainLoop::runOneSync(std::unique_lock<std::mutex>& lock)
{
  if (fSync.empty())
    return false;
  SyncCall* call = fSync.front();
  fSync.pop_front();
  lock.unlock();
  try {
    call->task();
  } catch (...) {
    call->error = std::current_exception();
  }
  lock.lock();
  call->done = true;
  ++fSyncServed;
  fSyncDone.notify_all();
  return true;
}

bool MainLoop::runOnePosted(std::unique_lock<std::mutex>& lock)
{
  if (fPosted.empty())
    return false;
  Task task = std::move(fPosted.front().task);
  fPosted.pop_front();
  lock.unlock();
  runTask(task);
  lock.lock();
  return true;
}

// Runs the entry `limit` when it is still scheduled, or without a limit the earliest entry
// when it is due at `now`.
bool MainLoop::runOneDue(std::unique_lock<std::mutex>& lock, qint64 now, const DueKey* limit)
{
  auto it = limit ? fDue.find(*limit) : fDue.begin();
  if (it == fDue.end() || it->first.first > now)
    return false;
  const DueKey key = it->first;
  Due entry = std::move(it->second);
  fDue.erase(it);

  Task task = std::move(entry.task);
  std::shared_ptr<Task> timerTask;
  if (entry.timerId != 0) {
    const auto timer = fTimers.find(entry.timerId);
    if (timer == fTimers.end())
      return false;
    timerTask = timer->second.task;
    if (timer->second.repeating) {
      // The next tick keeps the timer's phase; a loop that fell behind skips the missed
      // ticks instead of running them in a burst. Scheduled before the task runs, so the
      // task may stop its own timer and a task that raises keeps its timer.
      qint64 next = key.first + timer->second.interval;
      if (next <= now && timer->second.interval > 0)
        next = now + timer->second.interval;
      const DueKey nextKey{next, fNextSeq++};
      timer->second.key = nextKey;
      fDue.emplace(nextKey, Due{nullptr, {}, entry.timerId});
    } else {
      fTimers.erase(timer);
    }
  }
  lock.unlock();
  runTask(timerTask ? *timerTask : task);
  lock.lock();
  return true;
}

void MainLoop::runTask(const Task& task)
{
  try {
    task();
  } catch (...) {
    taskFailed(std::current_exception());
  }
}
