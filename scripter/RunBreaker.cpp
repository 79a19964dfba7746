// The breaker's slow path: see RunBreaker.h.
#include "scripter/RunBreaker.h"

#include "core/Log.h"
#include "scripter/EngineUnlock.h"
#include "scripter/ScriptBudget.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptMainLoop.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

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

// Hands the lock of outer, entered at index at of the thread's engines, to the thread that
// waits for it, together with the locks of the engines this thread entered inside it (the
// waiter may need them, and nothing runs on this thread meanwhile); takes them back after the
// waiter's turn, outer first and the others in the order they were entered, as every thread
// takes them.
void handOverOuter(const std::vector<THtScriptParser*>& engines, size_t at)
{
  THtScriptParser* outer = engines[at];
  std::vector<std::unique_ptr<TEngineUnlock>> unlocks;
  unlocks.push_back(std::make_unique<TEngineUnlock>(outer, TEngineUnlock::TFor::Waiter));
  if (!unlocks.front()->Released())
    return; // nobody waits for it any more
  for (size_t i = at + 1; i < engines.size(); ++i)
    if (engines[i] != outer && engines[i]->Lock().HeldByMe() > 0)
      unlocks.push_back(std::make_unique<TEngineUnlock>(engines[i]));
  for (std::unique_ptr<TEngineUnlock>& unlock : unlocks)
    unlock.reset();
}

// What the engines the run of engine is nested in on this thread ask (EvalBreaker.h): a
// halted one halts this run too; the lock of one that a thread waits for, and that this thread
// holds, goes to that thread, since the outer run itself waits here until this one returns.
void serveOuterEngines(THtScriptParser& engine)
{
  const std::vector<THtScriptParser*>& engines = evalContext().Engines;
  // The engines entered before engine's innermost entry, innermost first.
  const auto entry = std::find(engines.rbegin(), engines.rend(), &engine);
  const auto first = entry == engines.rend() ? engines.rbegin() : std::next(entry);
  for (auto at = first; at != engines.rend(); ++at) {
    if (*at != &engine && (*at)->Halted()) {
      engine.Breaker().Set(THtEvalBreaker::kOuterHalt);
      return;
    }
  }
  for (auto at = first; at != engines.rend(); ++at) {
    THtScriptParser* outer = *at;
    if (outer != &engine && outer->Breaker().Has(THtEvalBreaker::kHandOver) && outer->Lock().HeldByMe() > 0) {
      outer->Breaker().Clear(THtEvalBreaker::kHandOver);
      handOverOuter(engines, size_t(std::distance(at, engines.rend()) - 1));
    }
  }
}

} // namespace

bool ServiceBreaker(THtScriptParser& engine)
{
  THtEvalBreaker& breaker = engine.Breaker();
  // 0. An engine this run is nested in was halted or asked for its lock.
  if (breaker.Has(THtEvalBreaker::kOuter)) {
    breaker.Clear(THtEvalBreaker::kOuter);
    serveOuterEngines(engine);
  }
  // 1. A halted run stops (also inside a halted engine).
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
