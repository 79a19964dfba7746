// The watchdog of the main thread's script calls: see ScriptWatchdog.h.
#include "scripter/ScriptWatchdog.h"

#include "scripter/ScriptBudget.h"

#include <algorithm>
#include <chrono>

// Calls CheckScriptBudgets from its own thread, sleeping in between, until the destructor sets
// fStop under the lock, wakes the sleeper and joins.
TScriptWatchdog::TScriptWatchdog() : fThread([this] { run(); }) {}

TScriptWatchdog::~TScriptWatchdog()
{
  {
    const std::lock_guard guard(fLock);
    fStop = true;
  }
  fWake.notify_all();
  fThread.join();
}

void TScriptWatchdog::run()
{
  std::unique_lock guard(fLock);
  while (!fStop) {
    const qint64 left = ScriptBudgetLeftMs();
    // Negative means a full sleep; 300 left sleeps 300 ms, 5000 left sleeps 1000.
    const qint64 sleepMs = left < 0 ? kWatchdogLookMs : std::min(left, kWatchdogLookMs);
    fWake.wait_for(guard, std::chrono::milliseconds(sleepMs), [this] { return fStop; });
    CheckScriptBudgets();
  }
}
