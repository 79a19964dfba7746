// THtEngineLock, the lock of one script engine: held by whichever thread runs the engine's
// script code. It is recursive (a script calls into its own engine through the host API) and
// counts the holds of its owner, so that a thread about to block can let go of every hold at
// once and take the same number back afterwards (TEngineUnlock).
//
// The main thread never simply blocks on it: while a worker holds the lock, the main thread
// keeps serving the workers' synchronous calls (MainLoop::waitServing), so a worker that
// calls the main thread while holding the lock cannot deadlock it.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

class THtEngineLock {
public:
  THtEngineLock() = default;
  THtEngineLock(const THtEngineLock&) = delete;
  THtEngineLock& operator=(const THtEngineLock&) = delete;

  // BasicLockable, so std::lock_guard works; recursive for the owner.
  void lock();
  bool try_lock();
  void unlock();

  // How often the calling thread holds the lock (0 when it does not).
  int HeldByMe() const;
  // Lets go of every hold of the calling thread and gives their number (0: none held).
  int ReleaseAll();
  // Takes the lock depth times; depth 0 does nothing.
  void Reacquire(int depth);

private:
  // Takes the lock depth times when it is free or the caller's; fMutex held.
  bool tryTake(int depth);
  void take(int depth);
  // Wakes the waiters once the lock is free.
  void freed(bool wakeMain);

  mutable std::mutex fMutex; // guards fOwner and fDepth
  std::condition_variable fFree;
  std::thread::id fOwner;
  int fDepth = 0;
  bool fMainWaiting = false; // the main thread waits serving: unlock() must wake it
};
