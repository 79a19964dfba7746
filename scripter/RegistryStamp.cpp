// Registry stamps and the calling thread's lookup horizon: see RegistryStamp.h.
#include "scripter/RegistryStamp.h"

#include <atomic>

namespace {

// Stamp 0 is never given: it stays free for "before everything".
std::atomic<quint64> gLastStamp{0};
thread_local quint64 tHorizon = kNoLookupHorizon;

} // namespace

quint64 NextRegistryStamp()
{
  return gLastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

quint64 LookupHorizon()
{
  return tHorizon;
}

TLookupHorizon::TLookupHorizon(quint64 stamp) : fOuter(tHorizon)
{
  tHorizon = stamp;
}

TLookupHorizon::~TLookupHorizon()
{
  tHorizon = fOuter;
}
