// The built-ins of the container classes.
#include "scripter/ScriptParser.h"

void THtScriptGlobal::RegisterContainers() {}
