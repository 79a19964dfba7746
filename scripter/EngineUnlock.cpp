// Letting go of an engine's lock around a blocking call: see EngineUnlock.h.
#include "scripter/EngineUnlock.h"

#include "scripter/ScriptParser.h"

TEngineUnlock::TEngineUnlock(THtScriptParser* engine) : fEngine(engine)
{
  if (!fEngine || fEngine->Lock().HeldByMe() == 0)
    return;
  // The engine is left with a fresh state for whoever takes the lock next.
  fEngine->SwapRunState(fState);
  fDepth = fEngine->Lock().ReleaseAll();
}

TEngineUnlock::~TEngineUnlock()
{
  if (fDepth == 0)
    return;
  fEngine->Lock().Reacquire(fDepth);
  fEngine->SwapRunState(fState);
}
