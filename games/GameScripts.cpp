// The game library's script groups, in the order they register: see GameScripts.h.
#include "games/GameScripts.h"

#include "games/CustomExData.h"
#include "games/CustomExPanel.h"
#include "games/GameRoomChanger.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/Player.h"
#include "scripter/ScriptParser.h"

void RegisterGameScripts(THtScriptParser* global)
{
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  // grep tag: ORDER GAME GROUPS. The player (the configuration's methods name it), the change
  // object after the chat room's, then the configuration after the chat room's.
  global->RegisterClass(TPlayer::ScriptClassInfo());
  RegisterGameRoomChangerScripts(global);
  global->RegisterClass(TGameRoomConfig::ScriptClassInfo());
  // The bot work modes and the control after the chat room's.
  RegisterGameRoomCtrlScripts(global);
  // The game data classes: the constant, the enumerations, the item, the data and the mover.
  RegisterExDataScripts(global);
  // The game panels: their enumerations, item and panel (after the controls' TPanel), and the
  // containers' addCustomExPanel.
  RegisterCustomExPanelScripts(global);
}

void RegisterGlobalGameScripts()
{
  RegisterGameScripts(GetScriptGlobal());
}
