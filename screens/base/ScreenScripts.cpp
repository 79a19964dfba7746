// The screens library's script groups, in the order they register: see ScreenScripts.h.
#include "screens/base/ScreenScripts.h"

#include "screens/base/CustomInterf.h"
#include "screens/dialogs/CustomDev.h"
#include "screens/gui/GuiInterfScripts.h"
#include "screens/library/StandardLibrary.h"
#include "screens/rea/ReaManager.h"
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
