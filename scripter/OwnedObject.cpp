// Freeing what owning lists hold: see OwnedObject.h.
#include "scripter/OwnedObject.h"

#include "scripter/ScriptParser.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

// The owners being freed on this thread, innermost last.
thread_local std::vector<const TObject*> tFreeingOwners;

// Whether this thread is inside FreeOwnedObject, and the objects owned by those it freed,
// still to free (the next one first).
thread_local bool tFreeingOwned = false;
thread_local std::deque<TObjectRef> tOwnedToFree;

bool mayFree(TObject* object)
{
  return object && std::find(tFreeingOwners.begin(), tFreeingOwners.end(), object) == tFreeingOwners.end()
         && ScriptMayFreeObject(object);
}

} // namespace

TFreeingOwner::TFreeingOwner(const TObject* owner) : fOwner(owner)
{
  tFreeingOwners.push_back(owner);
}

TFreeingOwner::~TFreeingOwner()
{
  const auto found = std::find(tFreeingOwners.rbegin(), tFreeingOwners.rend(), fOwner);
  if (found != tFreeingOwners.rend())
    tFreeingOwners.erase(std::next(found).base());
}

void FreeOwnedObject(const TObjectRef& ref)
{
  TObject* object = ref.Live();
  if (!mayFree(object))
    return;
  if (tFreeingOwned) {
    tOwnedToFree.push_back(ref);
    return;
  }
  // The outermost call: free the object, then, depth first, what the freed objects owned.
  tFreeingOwned = true;
  std::deque<TObjectRef> pending;
  for (;;) {
    delete object;
    // What this object owned goes before what was waiting, in the order it was handed over.
    pending.insert(pending.begin(), tOwnedToFree.begin(), tOwnedToFree.end());
    tOwnedToFree.clear();
    object = nullptr;
    while (!pending.empty() && !object) {
      TObject* next = pending.front().Live();
      pending.pop_front();
      if (mayFree(next))
        object = next;
    }
    if (!object)
      break;
  }
  tFreeingOwned = false;
}
