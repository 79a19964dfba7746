// The built-ins of the IO helpers.
#include "scripter/ScriptParser.h"

void THtScriptGlobal::RegisterIOUtils() {}
