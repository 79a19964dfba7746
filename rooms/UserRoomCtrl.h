// TUserRoomCtrl, the control of a user room: a custom room's control that also gives each
// member his public section, when the room's package has "user.public.pas" (or always, in a
// game room), and fills it from the member's public term.
//
// Main thread only.
#pragma once

#include "rooms/RoomControl.h"

class TUserRoomCtrl : public TCustomRoomCtrl {
public:
  // As TCustomRoomCtrl; a control without a configuration makes its own TUserRoomConfig.
  TUserRoomCtrl(
      IRoomHost* aOwner, TControlRequestMode aCRM, const QString& aName, quint32 aServerID, TCustomRoomConfig* aRoom);
  ~TUserRoomCtrl() override;

  // The member's public section (registerUserPublicParams), filled from aPublic unless it is
  // empty or "*", where members have public sections (membersHavePublic); then the inherited
  // private section.
  void initUserParams(TUser* u, const QString& aPrivate, const QString& aPublic) override;

  static const TClassInfo& ScriptClassInfo();

protected:
  // The configuration's room screen found "user.public.pas" in the package; a game room's
  // control answers true whatever the package holds.
  virtual bool membersHavePublic() const;
};
