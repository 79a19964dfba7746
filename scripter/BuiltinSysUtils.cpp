// The built-ins of the SysUtils group: its routines and the Exception class.
#include "scripter/ScriptParser.h"

void THtScriptGlobal::RegisterSysUtils() {}
