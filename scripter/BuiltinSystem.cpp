// The built-ins of the System group: constants and routines.
#include "scripter/ScriptParser.h"

void THtScriptGlobal::RegisterSystem() {}
