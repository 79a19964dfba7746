// TCustomRoomChanger, the argument of one change query of a room configuration: the asking
// configuration, the parameter, its current and pending value, the member on whose behalf the
// change is made (nullptr: the system), and the decision with its refusal message.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "core/Object.h"
#include "core/Variant.h"

#include <QString>

struct TClassInfo;
class TConfigParam;
class TCustomRoomConfig;
class TUser;

class TCustomRoomChanger : public TObject {
public:
  // Not allowed, no message, no user.
  TCustomRoomChanger(TCustomRoomConfig* aConfig, TConfigParam* aParam);
  TCustomRoomChanger(const TCustomRoomChanger&) = delete;
  TCustomRoomChanger& operator=(const TCustomRoomChanger&) = delete;
  ~TCustomRoomChanger() override;

  bool Allow() const noexcept { return fAllow; }
  void SetAllow(bool aValue) noexcept { fAllow = aValue; }
  const QString& Error() const noexcept { return fError; }
  // A text that is not blank after trimming is stored and refuses the change; a blank one
  // empties the message and allows it.
  void SetError(const QString& aValue);

  // The parameter's current value as its reader gives it, and the value the change would set;
  // Empty without a parameter.
  TVariant GetoldVal() const;
  TVariant GetnewVal() const;

  void SetUser(TUser* u);
  // The user while it lives; nullptr for the system.
  TUser* User() const;
  TConfigParam* GetParam() const;
  TCustomRoomConfig* Config() const;

  // The user owns the parameter: it lies in the user's private or public section.
  virtual bool isUserParam() const;
  // The user manages the room (its ID is the configuration's Manager).
  bool isManager() const;
  // The user's role is above ROLE_ADMIN.
  bool isDeveloper() const;
  // The game rules' name of isDeveloper.
  bool isControl() const { return isDeveloper(); }

  static const TClassInfo& ScriptClassInfo();

private:
  bool fAllow = false;
  QString fError;
  // Live references: a script's changer may outlive what it was made for.
  TLiveRef<TCustomRoomConfig> fConfig;
  TLiveRef<TConfigParam> fParam;
  TLiveRef<TUser> fUser;
};
