// The lock of one script engine: see EngineLock.h.
#include "scripter/EngineLock.h"

#include "core/MainLoop.h"
#include "scripter/ScriptMainLoop.h"

bool THtEngineLock::tryTake(int depth)
{
  const std::thread::id me = std::this_thread::get_id();
  if (fDepth != 0 && fOwner != me)
    return false;
  fOwner = me;
  fDepth += depth;
  return true;
}

void THtEngineLock::take(int depth)
{
  {
    std::unique_lock guard(fMutex);
    if (tryTake(depth))
      return;
    if (!OnScriptMainThread()) {
      fFree.wait(guard, [&] { return tryTake(depth); });
      return;
    }
    fMainWaiting = true;
  }
  // The main thread serves the workers' synchronous calls while it waits; unlock() wakes it.
  ScriptMainLoop()->waitServing([&] {
    std::lock_guard guard(fMutex);
    if (!tryTake(depth))
      return false;
    fMainWaiting = false;
    return true;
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
  take(1);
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

int THtEngineLock::ReleaseAll()
{
  int depth = 0;
  bool wakeMain = false;
  {
    std::lock_guard guard(fMutex);
    if (fDepth == 0 || fOwner != std::this_thread::get_id())
      return 0;
    depth = fDepth;
    fDepth = 0;
    fOwner = std::thread::id();
    wakeMain = fMainWaiting;
  }
  freed(wakeMain);
  return depth;
}

void THtEngineLock::Reacquire(int depth)
{
  if (depth > 0)
    take(depth);
}
