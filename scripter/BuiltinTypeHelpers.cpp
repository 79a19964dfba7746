// The built-ins of the helper classes that give simple values their members.
#include "scripter/ScriptParser.h"

void THtScriptGlobal::RegisterTypeHelpers() {}
