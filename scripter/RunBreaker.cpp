// The breaker's slow path: see RunBreaker.h.
#include "scripter/RunBreaker.h"

#include "core/Log.h"
#include "scripter/EngineUnlock.h"
#include "scripter/ScriptBudget.h"
#include "scripter/ScriptMainLoop.h"

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void raiseOverBudget(THtScriptParser& engine)
{
  const qint64 seconds = kMainThreadBudgetMs / 1000;
  if (FirstOverBudgetReport())
    writeLog(u"Script %1 halted: it ran longer than %2 seconds on the main thread"_s.arg(
        engine.ScriptID.isEmpty() ? engine.ProgramName() : engine.ScriptID, QString::number(seconds)));
  engine.RaiseRuntimeError(u"Script ran longer than %1 seconds"_s.arg(seconds));
}

} // namespace

bool ServiceBreaker(THtScriptParser& engine)
{
  THtEvalBreaker& breaker = engine.Breaker();
  // 1. A halted run stops.
  if (engine.Halted())
    return false;
  // 2. A thread has waited for the lock long enough: it runs now; this thread takes the lock
  //    back once it had it.
  if (breaker.Has(THtEvalBreaker::kHandOver)) {
    breaker.Clear(THtEvalBreaker::kHandOver);
    const TEngineUnlock handOver(&engine, TEngineUnlock::TFor::Waiter);
  }
  // 3. The main thread's call has used up its budget: every further loop iteration and
  //    routine call raises, until the call has ended.
  if (breaker.Has(THtEvalBreaker::kOverBudget) && OnScriptMainThread())
    raiseOverBudget(engine);
  return !engine.Halted();
}
