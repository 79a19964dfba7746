// The screens library's script groups, in the order they register: see ScreenScripts.h.
#include "screens/ScreenScripts.h"

#include "screens/CustomDev.h"
#include "screens/CustomInterf.h"
#include "screens/GuiInterfScripts.h"
#include "screens/ReaManager.h"
#include "screens/StandardLibrary.h"
#include "scripter/ScriptParser.h"

void RegisterScreenScripts(THtScriptParser* global)
{
  // Each group registers at most once per process, like the interpreter's own built-ins.
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  // grep tag: ORDER SCREEN GROUPS. The standard library, then the screen classes, each after
  // its parent.
  RegisterStandardLibrary(global);
  global->RegisterClass(TCustomInterf::ScriptClassInfo());
  RegisterGuiInterfScripts(global);
  RegisterDevScripts(global);
  RegisterReaScripts(global);
}

void RegisterGlobalScreenScripts()
{
  RegisterScreenScripts(GetScriptGlobal());
}
