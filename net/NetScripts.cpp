// The net library's script groups, in the order they register: see NetScripts.h.
#include "net/NetScripts.h"

#include "net/AltAuth.h"
#include "net/RequestReply.h"
#include "net/User.h"
#include "scripter/ScriptParser.h"

void RegisterNetScripts(THtScriptParser* global)
{
  // Each group registers at most once per process, like the interpreter's own built-ins.
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  // grep tag: ORDER NET GROUPS. Each group of the library registers here, once.
  RegisterRequestReplyScripts(global);
  RegisterAltAuthScripts(global);
  RegisterUserScripts(global);
}

void RegisterGlobalNetScripts()
{
  RegisterNetScripts(GetScriptGlobal());
}
