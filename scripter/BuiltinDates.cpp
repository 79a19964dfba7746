// The date, time and formatting built-ins (of the SysUtils and DateUtils groups).
#include "scripter/ScriptParser.h"

void THtScriptGlobal::RegisterSysUtilsDates() {}

void THtScriptGlobal::RegisterDateUtils() {}
