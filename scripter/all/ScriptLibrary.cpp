// The built-in library's groups and their order: see ScriptLibrary.h.
#include "scripter/all/ScriptLibrary.h"

#include "scripter/ScriptParser.h"
#include "scripter/all/ScriptLibraryOrder.h"

void RegisterScriptLibrary(THtScriptGlobal& global)
{
  // The groups register at most once per process: the global engine is one.
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  RegisterScriptGroups<TScriptLibraryParts::All>(global);
}

void RegisterGlobalScriptLibrary()
{
  RegisterScriptLibrary(*GetScriptGlobal());
}
