// TChatRoomConfig, the configuration of a chat room, and TChatRoomChanger, the argument its
// change queries hand to the parameters' handlers: a user room's, adding nothing but their
// class. A member's "chat", "player" and "name" come from the package's "user.public.pas" (or
// from the game's configuration in a game room), not from the chat room itself.
//
// Main thread only.
#pragma once

#include "rooms/UserRoomConfig.h"

class TChatRoomChanger : public TUserRoomChanger {
public:
  using TUserRoomChanger::TUserRoomChanger;

  static const TClassInfo& ScriptClassInfo();
};

class TChatRoomConfig : public TUserRoomConfig {
public:
  using TUserRoomConfig::TUserRoomConfig;

  // The user room's change query with a TChatRoomChanger.
  void changeQuery(TConfigParam* aParam, bool& aAllow) override;

  static const TClassInfo& ScriptClassInfo();
};

// Registers TChatRoomChanger, TChatRoomConfig, TChatRoomCtrl and TChatRoomInterf on the scope,
// each after its parent (RoomScripts.cpp calls it once per process, after the user room's).
void RegisterChatRoomScripts(THtScriptParser* global);
