// The threads of asynchronous routines: see AsyncWorkerPool.h.
#include "scripter/AsyncWorkerPool.h"

#include <memory>
#include <system_error>
#include <utility>

TAsyncWorkerPool::TAsyncWorkerPool(qint32 maxWorkers, qint32 maxQueued, TStartThread startThread)
    : fMaxWorkers(maxWorkers), fMaxQueued(maxQueued), fStartThread(std::move(startThread))
{}

bool TAsyncWorkerPool::HasRoom(const void* key) const
{
  const std::lock_guard guard(fLock);
  const auto found = fShares.find(key);
  return found == fShares.end() || found->second.Running < fMaxWorkers
         || qsizetype(found->second.Queue.size()) < fMaxQueued;
}

bool TAsyncWorkerPool::Submit(const void* key, TJob job)
{
  std::unique_lock guard(fLock);
  TShare& share = fShares[key];
  if (share.Running >= fMaxWorkers) {
    if (qsizetype(share.Queue.size()) >= fMaxQueued)
      return false;
    share.Queue.push_back(std::move(job));
    return true;
  }
  // Counted before it starts, so that it cannot end before it is counted.
  ++share.Running;
  guard.unlock();
  // Shared with the thread's body, so that it stays here when the start fails.
  auto held = std::make_shared<TJob>(std::move(job));
  try {
    fStartThread([this, key, held] { drain(key, std::move(*held)); });
  } catch (const std::system_error&) {
    // The job waits for a running thread of key, when there is one.
    guard.lock();
    TShare& again = fShares[key];
    if (--again.Running > 0) {
      again.Queue.push_back(std::move(*held));
      return true;
    }
    if (again.Queue.empty())
      fShares.erase(key);
    throw;
  }
  return true;
}

void TAsyncWorkerPool::drain(const void* key, TJob job)
{
  for (;;) {
    job();
    job = nullptr; // what it holds goes before the next one runs
    const std::lock_guard guard(fLock);
    const auto found = fShares.find(key);
    TShare& share = found->second;
    if (share.Queue.empty()) {
      if (--share.Running == 0)
        fShares.erase(found);
      return;
    }
    job = std::move(share.Queue.front());
    share.Queue.pop_front();
  }
}
