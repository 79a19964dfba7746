// THtWorkerList, an engine's pending workers: its asynchronous routines and timers (HtAsync.h)
// in start order, from the start of each until its completion is taken or the engine lets it
// go. Any thread; guarded by a lock of its own, not the engine lock, so that closing an engine
// never waits for a worker running script code.
#pragma once

#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <mutex>
#include <vector>

class THtAsync;

class THtWorkerList {
public:
  // Cancels every pending worker whose completion routine is worker's (two absent ones count as
  // the same), then lists worker.
  void Add(const std::shared_ptr<THtAsync>& worker);
  // Takes worker out; false when it was not there (it completed, or was detached).
  bool Remove(const THtAsync* worker);
  // The worker at address (an object value a script holds; the object is not touched), or
  // nullptr.
  std::shared_ptr<THtAsync> Find(quintptr address) const;
  qint32 Count() const;
  // Detaches every worker and empties the list: none of their completions runs. Timers are
  // freed here, outside the lock; a running routine keeps its worker.
  void DetachAll();
  // The pending timers with a named completion routine, each as "name/ms" with its full delay.
  QStringList TimerItems() const;

private:
  mutable std::mutex fLock;
  std::vector<std::shared_ptr<THtAsync>> fWorkers;
};
