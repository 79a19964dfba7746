// The main thread's budget for one script call: see ScriptBudget.h.
//
// The main thread's calls form a stack of budgets: the running call's, below it the calls
// that wait (a call made while another one waits gets a budget of its own, above it). Each
// budget lists the engines running in it, one entry per host call, so that every engine of
// an overrun call gets the over-budget bit and loses it when its calls there end.
#include "scripter/ScriptBudget.h"

#include "core/MainLoop.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

struct TBudget {
  qint64 Deadline = 0; // on the loop's clock, while running
  qint64 Left = 0;     // while waiting
  bool Waiting = false;
  bool Over = false; // used up: its engines carry the over-budget bit
  bool Reported = false;
  std::vector<THtScriptParser*> Engines;
};

struct TBudgets {
  std::mutex Lock; // guards Stack: the main thread changes it, the watchdog reads it
  std::vector<TBudget> Stack;
};

TBudgets& budgets()
{
  static auto* const all = new TBudgets;
  return *all;
}

std::atomic<TScriptBudgetClock> gClock{nullptr};

// The budgets' clock: the host's, or the script main loop's.
qint64 loopNow()
{
  if (const TScriptBudgetClock clock = gClock.load(std::memory_order_acquire))
    return clock();
  const MainLoop* loop = ScriptMainLoop();
  return loop ? loop->now() : 0;
}

void markOver(const TBudget& budget)
{
  for (THtScriptParser* engine : budget.Engines)
    engine->Breaker().Set(THtEvalBreaker::kOverBudget);
}

} // namespace

void SetScriptBudgetClock(TScriptBudgetClock clock) noexcept
{
  gClock.store(clock, std::memory_order_release);
}

TMainThreadCall::TMainThreadCall(THtScriptParser* engine) : fEngine(OnScriptMainThread() ? engine : nullptr)
{
  if (!fEngine)
    return;
  TBudgets& all = budgets();
  const std::lock_guard guard(all.Lock);
  if (all.Stack.empty() || all.Stack.back().Waiting) {
    all.Stack.emplace_back();
    all.Stack.back().Deadline = loopNow() + kMainThreadBudgetMs;
  }
  TBudget& budget = all.Stack.back();
  budget.Engines.push_back(fEngine);
  if (budget.Over)
    fEngine->Breaker().Set(THtEvalBreaker::kOverBudget);
}

TMainThreadCall::~TMainThreadCall()
{
  if (!fEngine)
    return;
  TBudgets& all = budgets();
  const std::lock_guard guard(all.Lock);
  if (all.Stack.empty())
    return;
  TBudget& budget = all.Stack.back();
  const auto last = std::find(budget.Engines.rbegin(), budget.Engines.rend(), fEngine);
  if (last != budget.Engines.rend())
    budget.Engines.erase(std::next(last).base());
  if (std::find(budget.Engines.begin(), budget.Engines.end(), fEngine) == budget.Engines.end())
    fEngine->Breaker().Clear(THtEvalBreaker::kOverBudget);
  if (budget.Engines.empty())
    all.Stack.pop_back();
}

void CheckScriptBudgets()
{
  TBudgets& all = budgets();
  const std::lock_guard guard(all.Lock);
  if (all.Stack.empty())
    return;
  TBudget& budget = all.Stack.back();
  if (budget.Waiting || budget.Over || loopNow() < budget.Deadline)
    return;
  budget.Over = true;
  markOver(budget);
}

qint64 ScriptBudgetLeftMs()
{
  TBudgets& all = budgets();
  const std::lock_guard guard(all.Lock);
  if (all.Stack.empty())
    return -1;
  const TBudget& budget = all.Stack.back();
  if (budget.Waiting || budget.Over)
    return -1;
  return std::max<qint64>(0, budget.Deadline - loopNow());
}

bool PauseScriptBudget()
{
  if (!OnScriptMainThread())
    return false;
  TBudgets& all = budgets();
  const std::lock_guard guard(all.Lock);
  if (all.Stack.empty() || all.Stack.back().Waiting)
    return false;
  TBudget& budget = all.Stack.back();
  budget.Waiting = true;
  budget.Left = budget.Deadline - loopNow();
  return true;
}

void ResumeScriptBudget()
{
  TBudgets& all = budgets();
  const std::lock_guard guard(all.Lock);
  if (all.Stack.empty() || !all.Stack.back().Waiting)
    return;
  TBudget& budget = all.Stack.back();
  budget.Waiting = false;
  budget.Deadline = loopNow() + budget.Left;
  // A call made during the wait may have cleared the bit of an engine both ran.
  if (budget.Over)
    markOver(budget);
}

bool FirstOverBudgetReport()
{
  TBudgets& all = budgets();
  const std::lock_guard guard(all.Lock);
  if (all.Stack.empty() || !all.Stack.back().Over || all.Stack.back().Reported)
    return false;
  all.Stack.back().Reported = true;
  return true;
}
