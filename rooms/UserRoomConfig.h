// TUserRoomConfig, the configuration of a user room: a custom room's configuration whose
// members also carry a public section "u__<id>", seen by every member and changed by the
// member himself while the room is not done (the user rule); and TUserRoomChanger, the
// argument its change queries hand to the parameters' handlers. The chat room's configuration
// and changer derive from these.
//
// Main thread only.
#pragma once

#include "rooms/RoomChanger.h"
#include "rooms/RoomConfig.h"

class TUserRoomChanger : public TCustomRoomChanger {
public:
  using TCustomRoomChanger::TCustomRoomChanger;

  static const TClassInfo& ScriptClassInfo();
};

class TUserRoomConfig : public TCustomRoomConfig {
public:
  // As TCustomRoomConfig, with OnPrepareUserPublicParams empty.
  TUserRoomConfig(TObject* aOwner, const QString& aStrID);
  ~TUserRoomConfig() override;

  // Sender: a member's public section while registerUserPublicParams sets it up; the room
  // program binds it to ___user_public.
  TNotifyEvent OnPrepareUserPublicParams;

  // The custom room's base parameters (without its hook), the section "i__" made when missing,
  // then the hook unless aNoHook.
  void prepareBaseParams(bool aNoHook) override;
  // The section "c__" made when missing, the custom room's parameters (without its hook), then
  // the hook unless aNoHook.
  void prepareCustomParams(bool aNoHook) override;
  // The custom room's change query with a TUserRoomChanger.
  void changeQuery(TConfigParam* aParam, bool& aAllow) override;

  // Gives u its public section "u__<ID>" (made when missing): OnPrepareUserPublicParams with
  // it as Sender, its Prepare, and the user rule on every parameter without a handler.
  virtual void registerUserPublicParams(TUser* u);

  static const TClassInfo& ScriptClassInfo();
};

// Registers TUserRoomChanger, TUserRoomConfig, TUserRoomCtrl and TUserRoomInterf on the scope,
// each after its parent (RoomScripts.cpp calls it once per process).
void RegisterUserRoomScripts(THtScriptParser* global);
