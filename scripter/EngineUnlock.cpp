// Letting go of an engine's lock around a blocking call: see EngineUnlock.h.
#include "scripter/EngineUnlock.h"

#include "scripter/ScriptBudget.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptParser.h"

TEngineUnlock::TEngineUnlock(THtScriptParser* engine, TFor purpose) : fEngine(engine), fPurpose(purpose)
{
  if (!fEngine || fEngine->Lock().HeldByMe() == 0)
    return;
  // The engine is left with a fresh state for whoever takes the lock next.
  fEngine->SwapRunState(fState);
  fDepth = fPurpose == TFor::Waiter ? fEngine->Lock().ReleaseToWaiter(fTurn) : fEngine->Lock().ReleaseAll();
  if (fDepth == 0) {
    fEngine->SwapRunState(fState); // nobody waits: the lock was kept
    return;
  }
  fBudgetPaused = PauseScriptBudget();
}

TEngineUnlock::~TEngineUnlock()
{
  if (fDepth == 0)
    return;
  if (fPurpose == TFor::Waiter)
    fEngine->Lock().ReacquireAfterWaiter(fDepth, fTurn);
  else
    fEngine->Lock().Reacquire(fDepth);
  fEngine->SwapRunState(fState);
  if (fBudgetPaused)
    ResumeScriptBudget();
  // While another thread had the engine, its run there may have taken what the engines this
  // run is nested in asked (EvalBreaker.h): this run looks at them again.
  const std::vector<THtScriptParser*>& engines = evalContext().Engines;
  if (engines.size() > 1 && engines.back() == fEngine)
    fEngine->Breaker().Set(THtEvalBreaker::kOuter);
}
