// TScriptWriteScope: see ScriptWriteScope.h.
#include "config/ScriptWriteScope.h"

namespace {

// A new thread starts unmarked, whatever mark its creator holds.
thread_local bool tScriptWrites = false;

} // namespace

TScriptWriteScope::TScriptWriteScope(bool scriptWrites) noexcept : fOuter(tScriptWrites)
{
  tScriptWrites = scriptWrites;
}

TScriptWriteScope::~TScriptWriteScope()
{
  // Scopes must end innermost first, on their own thread, or a stale mark returns.
  tScriptWrites = fOuter;
}

bool TScriptWriteScope::active() noexcept
{
  return tScriptWrites;
}
