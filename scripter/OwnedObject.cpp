// Freeing what owning lists hold: see OwnedObject.h.
#include "scripter/OwnedObject.h"

#include "scripter/ScriptParser.h"

#include <algorithm>
#include <vector>

namespace {

// The owners being freed on this thread, innermost last.
thread_local std::vector<const TObject*> tFreeingOwners;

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
  if (!object || std::find(tFreeingOwners.begin(), tFreeingOwners.end(), object) != tFreeingOwners.end())
    return;
  if (ScriptMayFreeObject(object))
    delete object;
}
