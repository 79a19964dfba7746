// The built-ins of the string routines and the string classes.
#include "scripter/ScriptParser.h"

void THtScriptGlobal::RegisterStringUtils() {}
