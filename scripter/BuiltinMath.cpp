// The built-ins of the Math group.
#include "scripter/ScriptParser.h"

void THtScriptGlobal::RegisterMath() {}
