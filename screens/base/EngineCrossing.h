// The rule for a thread that enters another screen's engine (a script's call of a function of
// another screen): first it lets go of every engine lock it holds, and it takes each back, to
// the same depth, when the call returns. A thread thus never holds two engines' locks, so two
// threads calling into each other's screens cannot wait for each other; the main thread, while
// it waits for an engine a worker holds, serves the workers' synchronous calls as the engine
// lock always does.
//
// The engines let go of are the caller's and those whose routines are on the calling thread's
// stack. Any thread.
#pragma once

#include "scripter/EngineUnlock.h"

#include <memory>
#include <vector>

class THtScriptParser;
class TScriptEngine;

class TEngineCrossing {
public:
  // aCaller: the engine of the calling script, when known; aTarget: the engine entered, whose
  // own lock the thread keeps when it holds it already.
  TEngineCrossing(THtScriptParser* aCaller, const TScriptEngine& aTarget);
  // Takes the locks back, the last let go of first.
  ~TEngineCrossing();
  TEngineCrossing(const TEngineCrossing&) = delete;
  TEngineCrossing& operator=(const TEngineCrossing&) = delete;

private:
  std::vector<std::unique_ptr<TEngineUnlock>> fUnlocks;
};
