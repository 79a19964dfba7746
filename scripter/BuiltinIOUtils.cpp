// The built-ins of the IO helpers: TFile, TPath and TDirectory reach the file system, so
// they join with the classes that only open files inside the program's own folders; until
// then this group registers nothing.
#include "scripter/ScriptParser.h"

void THtScriptGlobal::RegisterIOUtils() {}
