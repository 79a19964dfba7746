// The built-ins of the IO helpers: TFile, TPath and TDirectory, called on the class name.
#include "scripter/ScriptClass.h"
#include "scripter/ScriptParser.h"
#include "scripter/io/IoGroups.h"
#include "scripter/io/ScriptFileHelpers.h"

void RegisterIOUtils(THtScriptGlobal& global)
{
  // Every member of the helpers is a class method: callable on the class name, with no
  // instance (the native routines ignore their receiver).
  for (const TClassInfo* helper :
       {&TDirectory::ScriptClassInfo(), &TPath::ScriptClassInfo(), &TFile::ScriptClassInfo()})
    global.RegisterClass(*helper)->AdjustRoutines([](TScriptFunc& routine) { routine.IsMethod = false; });
}
