// Lets go of an engine's lock while the calling thread blocks (a sleep, an HTTP request, a
// synchronous call to the main thread) and takes it back when the scope ends, so that other
// threads can run the engine's script code meanwhile. The thread's run state (RunState.h)
// leaves the engine with the lock and comes back with it.
#pragma once

#include "scripter/RunState.h"

class THtScriptParser;

class TEngineUnlock {
public:
  // Releases the engine's lock when the calling thread holds it; does nothing otherwise.
  explicit TEngineUnlock(THtScriptParser* engine);
  // Takes the lock back, as often as it was held before.
  ~TEngineUnlock();
  TEngineUnlock(const TEngineUnlock&) = delete;
  TEngineUnlock& operator=(const TEngineUnlock&) = delete;

private:
  THtScriptParser* fEngine;
  int fDepth = 0; // how often the calling thread held the lock
  THtRunState fState;
};
