// What a running script does when its engine's breaker (EvalBreaker.h) asks something of it:
// stop when halted, hand the lock to a thread that has waited for it (its engine's, or that of
// an engine it runs inside), raise when the main thread's call is over its budget. Tested at
// every loop back-edge and script routine call.
#pragma once

#include "scripter/ScriptParser.h"

// The slow path, once the breaker is not quiet: in order, a run nested in a halted engine is
// halted too, and the lock of an engine it is nested in goes to the thread that waits for it;
// a halted run stops (false); the lock goes to a thread that waits for it and this thread waits for its
// next turn; on the main thread, a call over its budget raises "Script ran longer than %d
// seconds" (logged once). Gives whether the run goes on.
bool ServiceBreaker(THtScriptParser& engine);

// The test itself: one relaxed load while nothing is asked of the run.
inline bool KeepRunning(THtScriptParser& engine)
{
  return engine.Breaker().Quiet() || ServiceBreaker(engine);
}
