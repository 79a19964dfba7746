// The room library's script groups, in the order they register: see RoomScripts.h.
#include "rooms/RoomScripts.h"

#include "rooms/ChatPanel.h"
#include "rooms/ChatRoomConfig.h"
#include "rooms/NotificationIntercept.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomInterf.h"
#include "rooms/UserRoomConfig.h"
#include "scripter/ScriptParser.h"

void RegisterRoomScripts(THtScriptParser* global)
{
  // Each group registers at most once per process, like the interpreter's own built-ins.
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  // grep tag: ORDER ROOM GROUPS. The room configuration with TRoomMode and its changer.
  RegisterRoomConfigScripts(global);
  // The global SetTimeout, TRequestIntercept and TCustomRoomCtrl with TUserEnumerator.
  RegisterRoomControlScripts(global);
  // The room screen's notification intercepts, then the room screen.
  global->RegisterClass(TNotificationIntercept::ScriptClassInfo());
  global->RegisterClass(TCustomRoomInterf::ScriptClassInfo());
  // The user room's changer, configuration, control and screen.
  RegisterUserRoomScripts(global);
  // The chat room's changer, configuration, control and screen.
  RegisterChatRoomScripts(global);
  // The chat panel control.
  global->RegisterClass(TChatPanel::ScriptClassInfo());
}

void RegisterGlobalRoomScripts()
{
  RegisterRoomScripts(GetScriptGlobal());
}
