// TAsyncWorkerPool, the threads that run the asynchronous routines of script engines: a few
// at a time for one engine, the rest of its calls queued in call order.
#pragma once

#include <QtGlobal>

#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>

// Threads one engine's asynchronous routines run on at a time. The routines of one engine
// take turns on its lock, so more threads would only wait; a few let routines that block
// with the lock let go (HTTP, sleep) overlap.
inline constexpr qint32 kMaxAsyncWorkers = 8;
// Calls of one engine that may wait for a thread: far beyond what a script starts at once,
// and a bound on what a script that calls Async in a loop ties up (each waiting call holds
// its arguments and a reference on its engine).
inline constexpr qint32 kMaxQueuedAsyncCalls = 1024;

// Any thread. Jobs are grouped by a key (the engine): at most maxWorkers threads run a key's
// jobs at a time; further jobs wait in the key's queue, at most maxQueued of them, and are
// taken by the key's threads as they finish one. A thread ends when its key's queue is empty,
// so no thread idles. Jobs must not throw.
class TAsyncWorkerPool {
public:
  using TJob = std::function<void()>;
  // Runs body on a new thread; std::system_error when the system has none to give.
  using TStartThread = std::function<void(TJob body)>;

  TAsyncWorkerPool(qint32 maxWorkers, qint32 maxQueued, TStartThread startThread);
  TAsyncWorkerPool(const TAsyncWorkerPool&) = delete;
  TAsyncWorkerPool& operator=(const TAsyncWorkerPool&) = delete;

  // Whether Submit would take a job of key now.
  bool HasRoom(const void* key) const;
  // Runs job for key on a new thread, or queues it behind key's earlier jobs when maxWorkers
  // of its threads run. False, with the job neither run nor queued, when key's queue is full.
  // The start's std::system_error passes on when no thread of key runs to take the job later
  // (the job is queued for them otherwise).
  bool Submit(const void* key, TJob job);

private:
  struct TShare {
    qint32 Running = 0;
    std::deque<TJob> Queue;
  };
  // A thread's body: job, then key's queued jobs until none is left.
  void drain(const void* key, TJob job);

  const qint32 fMaxWorkers;
  const qint32 fMaxQueued;
  const TStartThread fStartThread;
  mutable std::mutex fLock;
  std::unordered_map<const void*, TShare> fShares; // keys with a running thread
};
