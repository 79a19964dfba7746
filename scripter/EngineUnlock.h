// Lets go of an engine's lock while the calling thread blocks (a sleep, an HTTP request, a
// synchronous call to the main thread) or hands it to a thread that waits for it, and takes
// it back when the scope ends, so that other threads can run the engine's script code
// meanwhile. The thread's run state (RunState.h) leaves the engine with the lock and comes
// back with it, and on the main thread the running call's budget (ScriptBudget.h) stops
// meanwhile: a wait with the lock let go does not count.
#pragma once

#include "scripter/RunState.h"

#include <QtGlobal>

class THtScriptParser;

class TEngineUnlock {
public:
  enum class TFor : quint8 {
    Blocking, // the calling thread is about to block
    Waiter,   // a thread waits for the lock: it takes it, then this one waits for its turn
  };

  // Releases the engine's lock when the calling thread holds it (for Waiter: and another
  // thread waits for it); does nothing otherwise.
  explicit TEngineUnlock(THtScriptParser* engine, TFor purpose = TFor::Blocking);
  // Takes the lock back, as often as it was held before.
  ~TEngineUnlock();
  // Whether the lock was let go (and is taken back at the end).
  bool Released() const noexcept { return fDepth > 0; }
  TEngineUnlock(const TEngineUnlock&) = delete;
  TEngineUnlock& operator=(const TEngineUnlock&) = delete;

private:
  THtScriptParser* fEngine;
  TFor fPurpose;
  int fDepth = 0;    // how often the calling thread held the lock
  quint64 fTurn = 0; // for Waiter: the lock's turn when it was let go
  bool fBudgetPaused = false;
  THtRunState fState;
};
