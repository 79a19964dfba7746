// An engine's pending workers: see WorkerList.h.
#include "scripter/WorkerList.h"

#include "scripter/HtAsync.h"
#include "scripter/ScriptFunc.h"

#include <algorithm>
#include <utility>

// Keeps shared references to an engine's workers in a vector, in the order they were added, with
// one mutex held for each access. Adding a worker cancels its rivals but leaves them listed;
// entries go only through Remove or DetachAll.
void THtWorkerList::Add(const std::shared_ptr<THtAsync>& worker)
{
  const std::lock_guard guard(fLock);
  // Cancel runs with fLock held, and std::mutex is not recursive, so it must not call back into
  // this list.
  for (const std::shared_ptr<THtAsync>& pending : fWorkers)
    if (pending->After() == worker->After() && !pending->Cleared())
      pending->Cancel();
  fWorkers.push_back(worker);
}

bool THtWorkerList::Remove(const THtAsync* worker)
{
  // The last reference may go with the entry: the worker is freed outside the lock.
  std::shared_ptr<THtAsync> removed;
  // Declared after removed, so it is destroyed first and unlocks before that reference goes.
  const std::lock_guard guard(fLock);
  const auto found = std::find_if(
      fWorkers.begin(), fWorkers.end(), [worker](const std::shared_ptr<THtAsync>& w) { return w.get() == worker; });
  if (found == fWorkers.end())
    return false;
  removed = std::move(*found);
  fWorkers.erase(found);
  return true;
}

std::shared_ptr<THtAsync> THtWorkerList::Find(quintptr address) const
{
  // The returned shared reference keeps the worker alive after the lock is released.
  const std::lock_guard guard(fLock);
  for (const std::shared_ptr<THtAsync>& worker : fWorkers)
    if (quintptr(worker.get()) == address)
      return worker;
  return nullptr;
}

qint32 THtWorkerList::Count() const
{
  const std::lock_guard guard(fLock);
  return qint32(fWorkers.size());
}

void THtWorkerList::DetachAll()
{
  std::vector<std::shared_ptr<THtAsync>> detached;
  {
    const std::lock_guard guard(fLock);
    // Once swapped out, a worker that finishes later gets false from Remove.
    detached.swap(fWorkers);
    for (const std::shared_ptr<THtAsync>& worker : detached)
      worker->Detach();
  }
}

QStringList THtWorkerList::TimerItems() const
{
  // Asynchronous routines and cancelled timers are no timers to restore.
  QStringList items;
  const std::lock_guard guard(fLock);
  for (const std::shared_ptr<THtAsync>& worker : fWorkers)
    if (worker->IsTimer() && !worker->Cleared() && worker->After() && !worker->After()->Name().isEmpty())
      items.append(worker->After()->Name() + u'/' + QString::number(worker->SleepTime));
  return items;
}
