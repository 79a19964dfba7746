// THtEngineLock, the lock of one script engine: held by whichever thread runs the engine's
// script code. It is recursive (a script calls into its own engine through the host API) and
// counts the holds of its owner, so that a thread about to block can let go of every hold at
// once and take the same number back afterwards (TEngineUnlock).
//
// The main thread never simply blocks on it: while a worker holds the lock, the main thread
// keeps serving the workers' synchronous calls (MainLoop::waitServing), so a worker that
// calls the main thread while holding the lock cannot deadlock it.
//
// A script that never blocks still shares its engine: a thread that has waited for the lock
// longer than kSwitchIntervalMs sets the engine's hand-over bit (EvalBreaker.h), again and
// again while it waits; the holder, at its next loop back-edge or call of a script routine,
// lets go of the lock for the waiter (ReleaseToWaiter) and takes it back only once another
// thread had it (ReacquireAfterWaiter), as interpreters with one lock per engine do.
#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class THtEvalBreaker;

// How long a thread waits for an engine's lock before it asks the holder to hand it over:
// short enough that the main thread answers the user at once while a worker spins, long
// enough that each thread runs thousands of statements before it gives the lock away.
inline constexpr int kSwitchIntervalMs = 5;

class THtEngineLock {
public:
  // breaker: the engine's, where waiters ask for the hand-over.
  explicit THtEngineLock(THtEvalBreaker& breaker) : fBreaker(breaker) {}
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
  // ReleaseAll for a holder asked to hand the lock over, when another thread waits for it
  // (0, nothing let go, when none does); turn receives what ReacquireAfterWaiter needs.
  int ReleaseToWaiter(quint64& turn);
  // Reacquire once another thread had the lock since ReleaseToWaiter gave turn, or once no
  // other thread waits for it any more.
  void ReacquireAfterWaiter(int depth, quint64 turn);

private:
  // Takes the lock depth times when it is free or the caller's; fMutex held.
  bool tryTake(int depth);
  // Waits until the lock can be taken (after another thread's turn when afterTurn is set).
  void take(int depth, const quint64* afterTurn);
  // Whether a thread other than me waits for the lock; fMutex held.
  bool othersWait(std::thread::id me) const;
  int releaseAll(bool onlyForWaiter, quint64* turn);
  // Wakes the waiters once the lock is free.
  void freed(bool wakeMain);

  THtEvalBreaker& fBreaker;
  mutable std::mutex fMutex; // guards the fields below
  std::condition_variable fFree;
  std::thread::id fOwner;
  int fDepth = 0;
  // The threads inside take() that have not taken the lock yet, once per take: the main
  // thread may wait again inside a synchronous call it serves while it waits.
  std::vector<std::thread::id> fWaiters;
  quint64 fTakes = 0;        // how often the lock went from free to held
  bool fMainWaiting = false; // the main thread waits serving: unlock() must wake it
  bool fTimedWaiter = false; // a worker keeps the switch interval's time (EngineLock.cpp)
};
