// The lock of one script engine: see EngineLock.h.
#include "scripter/EngineLock.h"

#include "core/MainLoop.h"
#include "scripter/EvalBreaker.h"
#include "scripter/ScriptMainLoop.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr std::chrono::milliseconds kSwitchInterval{kSwitchIntervalMs};

} // namespace

bool THtEngineLock::tryTake(int depth)
{
  const std::thread::id me = std::this_thread::get_id();
  if (fDepth != 0 && fOwner != me)
    return false;
  if (fDepth == 0)
    ++fTakes;
  fOwner = me;
  fDepth += depth;
  return true;
}

bool THtEngineLock::othersWait(std::thread::id me) const
{
  return std::any_of(fWaiters.begin(), fWaiters.end(), [me](std::thread::id waiter) { return waiter != me; });
}

void THtEngineLock::take(int depth, const quint64* afterTurn)
{
  const std::thread::id me = std::this_thread::get_id();
  std::unique_lock guard(fMutex);
  fWaiters.push_back(me);
  // Whether the caller has the lock, taken at the first call that can; fMutex held.
  bool have = false;
  const auto taken = [&] {
    if (have)
      return true;
    if (afterTurn && fTakes == *afterTurn && othersWait(me))
      return false; // the waiter it was let go for has not had it yet
    if (!tryTake(depth))
      return false;
    fWaiters.erase(std::find(fWaiters.begin(), fWaiters.end(), me));
    have = true;
    return true;
  };
  if (taken())
    return;
  if (!OnScriptMainThread()) {
    // One worker at a time keeps the switch interval's time and asks for the hand-over; the
    // others sleep until the lock is let go or that role is free (a thousand waiting workers
    // do not wake a thousand times per interval).
    bool timing = false;
    while (!taken()) {
      if (!fTimedWaiter)
        timing = fTimedWaiter = true;
      if (!timing)
        fFree.wait(guard, [&] { return !fTimedWaiter || taken(); });
      else if (!fFree.wait_for(guard, kSwitchInterval, taken))
        fBreaker.Set(THtEvalBreaker::kHandOver);
    }
    if (timing) {
      fTimedWaiter = false;
      fFree.notify_one(); // a waiter that sleeps takes over the role
    }
    return;
  }
  fMainWaiting = true;
  guard.unlock();
  // The main thread serves the workers' synchronous calls while it waits; unlock() wakes it.
  const auto since = std::chrono::steady_clock::now();
  ScriptMainLoop()->waitServing([&] {
    const std::lock_guard relock(fMutex);
    if (taken()) {
      fMainWaiting = false;
      return true;
    }
    if (std::chrono::steady_clock::now() - since >= kSwitchInterval)
      fBreaker.Set(THtEvalBreaker::kHandOver);
    return false;
  });
}

void THtEngineLock::freed(bool wakeMain)
{
  fFree.notify_all();
  if (!wakeMain)
    return;
  if (MainLoop* loop = ScriptMainLoop())
    loop->wakeWaiters();
}

void THtEngineLock::lock()
{
  take(1, nullptr);
}

bool THtEngineLock::try_lock()
{
  std::lock_guard guard(fMutex);
  return tryTake(1);
}

void THtEngineLock::unlock()
{
  bool wakeMain = false;
  {
    std::lock_guard guard(fMutex);
    if (--fDepth > 0)
      return;
    fOwner = std::thread::id();
    wakeMain = fMainWaiting;
  }
  freed(wakeMain);
}

int THtEngineLock::HeldByMe() const
{
  std::lock_guard guard(fMutex);
  return fDepth != 0 && fOwner == std::this_thread::get_id() ? fDepth : 0;
}

int THtEngineLock::releaseAll(bool onlyForWaiter, quint64* turn)
{
  int depth = 0;
  bool wakeMain = false;
  {
    std::lock_guard guard(fMutex);
    const std::thread::id me = std::this_thread::get_id();
    if (fDepth == 0 || fOwner != me || (onlyForWaiter && !othersWait(me)))
      return 0;
    depth = fDepth;
    fDepth = 0;
    fOwner = std::thread::id();
    if (turn)
      *turn = fTakes;
    wakeMain = fMainWaiting;
  }
  freed(wakeMain);
  return depth;
}

int THtEngineLock::ReleaseAll()
{
  return releaseAll(false, nullptr);
}

void THtEngineLock::Reacquire(int depth)
{
  if (depth > 0)
    take(depth, nullptr);
}

int THtEngineLock::ReleaseToWaiter(quint64& turn)
{
  return releaseAll(true, &turn);
}

void THtEngineLock::ReacquireAfterWaiter(int depth, quint64 turn)
{
  if (depth > 0)
    take(depth, &turn);
}
