// The global engine's built-in library: the groups it registers, in their order.
#include "scripter/ScriptParser.h"

// ORDER BUILTIN GROUPS: scripts see the built-ins as these groups register them; a name
// registered twice keeps the later routine.
void THtScriptGlobal::RegisterAll()
{
  RegisterBasics();
  RegisterTypeHelpers();
  RegisterMagicFunctions();
  RegisterSystem();
  RegisterSysUtils();
  RegisterSysUtilsDates();
  RegisterSysUtilsFiles();
  RegisterClassLibrary();
  RegisterMath();
  RegisterDateUtils();
  RegisterContainers();
  RegisterIOUtils();
  RegisterStringUtils();
}
