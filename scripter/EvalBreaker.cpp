// The breakers of all engines: see EvalBreaker.h.
#include "scripter/EvalBreaker.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace {

struct TBreakers {
  std::mutex Lock;
  std::unordered_set<THtEvalBreaker*> Listed; // guarded by Lock
  std::atomic<bool> HaltedForGood = false;
};

// Made once and never freed: engines may still be freed while the process exits.
TBreakers& breakers()
{
  static auto* const all = new TBreakers;
  return *all;
}

} // namespace

THtEvalBreaker::THtEvalBreaker()
{
  TBreakers& all = breakers();
  const std::lock_guard guard(all.Lock);
  all.Listed.insert(this);
  if (all.HaltedForGood.load())
    Set(kHalt);
}

THtEvalBreaker::~THtEvalBreaker()
{
  TBreakers& all = breakers();
  const std::lock_guard guard(all.Lock);
  all.Listed.erase(this);
}

void THtEvalBreaker::Set(TBit bit) noexcept
{
  fBits.fetch_or(bit, std::memory_order_acq_rel);
  if ((bit & (kHalt | kHandOver)) == 0 || !fAnyCovered.load(std::memory_order_acquire))
    return;
  // Locks in one order only: a breaker's list, then a thread's record.
  const std::lock_guard guard(fCoverLock);
  for (TNestedRuns* runs : fCovered) {
    const std::lock_guard inner(runs->Lock);
    if (runs->Innermost)
      runs->Innermost->fBits.fetch_or(kOuter, std::memory_order_acq_rel);
  }
}

void THtEvalBreaker::Cover(TNestedRuns& runs)
{
  const std::lock_guard guard(fCoverLock);
  fCovered.push_back(&runs);
  fAnyCovered.store(true, std::memory_order_release);
}

void THtEvalBreaker::Uncover(TNestedRuns& runs)
{
  const std::lock_guard guard(fCoverLock);
  const auto at = std::find(fCovered.begin(), fCovered.end(), &runs);
  if (at != fCovered.end())
    fCovered.erase(at);
  fAnyCovered.store(!fCovered.empty(), std::memory_order_release);
}

void THtEvalBreaker::MakeInnermost(TNestedRuns& runs, THtEvalBreaker* breaker, bool told)
{
  const std::lock_guard guard(runs.Lock);
  runs.Innermost = breaker;
  // Set under the record's lock: a covering breaker's request made before this line reached
  // the previous innermost run, and one made after it reaches this one.
  if (breaker && told)
    breaker->fBits.fetch_or(kOuter, std::memory_order_acq_rel);
}

void THtEvalBreaker::Clear(TBit bit) noexcept
{
  fBits.fetch_and(~quint32(bit), std::memory_order_acq_rel);
  // Set after the clear, so that a HaltAllEngines meanwhile is never undone.
  if (bit == kHalt && AllEnginesHalted())
    Set(kHalt);
}

void HaltAllEngines()
{
  TBreakers& all = breakers();
  const std::lock_guard guard(all.Lock);
  all.HaltedForGood = true;
  for (THtEvalBreaker* breaker : all.Listed)
    breaker->Set(THtEvalBreaker::kHalt);
}

bool AllEnginesHalted() noexcept
{
  return breakers().HaltedForGood.load();
}

void LetEnginesRunAgain() noexcept
{
  breakers().HaltedForGood = false;
}
