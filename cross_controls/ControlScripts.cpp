// The controls library's script groups, in the order they register: see ControlScripts.h.
#include "cross_controls/ControlScripts.h"

#include "cross_controls/Control.h"
#include "scripter/ScriptParser.h"

void RegisterControlScripts(THtScriptParser* global)
{
  // Each group registers at most once per process, like the interpreter's own built-ins.
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  // grep tag: ORDER CONTROL GROUPS. Each group of the library registers here, once; a class
  // registers after its parent.
  global->RegisterClass(TCustomControl::ScriptClassInfo());
  global->RegisterClass(TControl::ScriptClassInfo());
}

void RegisterGlobalControlScripts()
{
  RegisterControlScripts(GetScriptGlobal());
}
