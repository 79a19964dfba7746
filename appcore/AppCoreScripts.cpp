// The application core's script groups, in registration order: each group lives in the file
// of the object it publishes.
#include "appcore/AppCoreScripts.h"

#include "appcore/ConfigScripts.h"
#include "scripter/ScriptParser.h"

void RegisterAppCoreScripts(THtScriptParser* global)
{
  // Each group registers at most once per process, like the interpreter's own built-ins.
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  RegisterConfigScripts(global);
}
