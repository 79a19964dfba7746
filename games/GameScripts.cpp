// The game library's script groups, in the order they register: see GameScripts.h.
#include "games/GameScripts.h"

#include "games/GameRoomChanger.h"
#include "scripter/ScriptParser.h"

void RegisterGameScripts(THtScriptParser* global)
{
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  // grep tag: ORDER GAME GROUPS. The change object after the chat room's.
  RegisterGameRoomChangerScripts(global);
}

void RegisterGlobalGameScripts()
{
  RegisterGameScripts(GetScriptGlobal());
}
