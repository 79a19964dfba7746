// TScriptWatchdog, the thread that holds the main thread's script calls to their budget
// (ScriptBudget.h): it looks when the running call's budget ends (at least every
// kWatchdogLookMs) and marks the call's engines once it has run past it. The program runs one
// from the start of its event loop to its end; tests call CheckScriptBudgets themselves.
#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>

// The longest the watchdog sleeps between two looks: a call that began while it slept, or a
// budget that resumed after a wait, is held to its budget at most this much late.
inline constexpr qint64 kWatchdogLookMs = 1000;

class TScriptWatchdog {
public:
  TScriptWatchdog();
  // Stops the thread and waits for it.
  ~TScriptWatchdog();
  TScriptWatchdog(const TScriptWatchdog&) = delete;
  TScriptWatchdog& operator=(const TScriptWatchdog&) = delete;

private:
  void run();

  std::mutex fLock; // guards fStop
  std::condition_variable fWake;
  bool fStop = false;
  std::thread fThread; // last: it starts once the fields above exist
};
