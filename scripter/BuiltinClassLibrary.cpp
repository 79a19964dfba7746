// The built-ins of the class library: shift-state constants and the core classes.
#include "scripter/ScriptParser.h"

void THtScriptGlobal::RegisterClassLibrary() {}
