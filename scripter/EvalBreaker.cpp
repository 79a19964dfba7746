// The breakers of all engines: see EvalBreaker.h.
#include "scripter/EvalBreaker.h"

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
