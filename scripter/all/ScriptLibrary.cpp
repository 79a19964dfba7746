// The built-in library's groups and their order: see ScriptLibrary.h.
#include "scripter/all/ScriptLibrary.h"

#include "scripter/BuiltinGroups.h"
#include "scripter/ScriptParser.h"
#include "scripter/io/IoGroups.h"
#include "scripter/lib/LibGroups.h"
#include "scripter/web/MagicJQuery.h"
#include "scripter/web/WebGroups.h"

// ORDER BUILTIN GROUPS: scripts see the built-ins as these groups register them (a later group
// may use what an earlier one registered); a name registered twice keeps the later routine.
void RegisterScriptLibrary(THtScriptGlobal& global)
{
  // The groups register at most once per process: the global engine is one.
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  RegisterBasics(global);
  RegisterTypeHelpers(global);
  RegisterMagicFunctions(global, &MagicJQuery);
  RegisterSystem(global);
  RegisterSysUtils(global);
  RegisterSysUtilsDates(global);
  RegisterSysUtilsFiles(global);
  RegisterClassLibrary(global);
  RegisterIniFile(global);
  RegisterMath(global);
  RegisterDateUtils(global);
  RegisterContainers(global);
  RegisterZipFile(global);
  RegisterIOUtils(global);
  RegisterStringUtils(global);
  RegisterWebClasses(global);
}

void RegisterGlobalScriptLibrary()
{
  RegisterScriptLibrary(*GetScriptGlobal());
}
