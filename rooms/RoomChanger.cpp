// TCustomRoomChanger: the decision of one change query and the questions the rules ask about
// the member making the change.
#include "rooms/RoomChanger.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"

// Carries one change query: the rules compare the old and new value, ask who makes the change and
// leave their decision in Allow and Error. It starts out refusing, so a query that nothing decides
// stays refused. The configuration, parameter and user are live references that can turn null, so
// the questions test them first and answer Empty or false.
TCustomRoomChanger::TCustomRoomChanger(TCustomRoomConfig* aConfig, TConfigParam* aParam)
    : fConfig(aConfig), fParam(aParam)
{}

TCustomRoomChanger::~TCustomRoomChanger() = default;

void TCustomRoomChanger::SetError(const QString& aValue)
{
  // SetAllow writes the same flag without touching the message, so the later call decides:
  // SetError("no") followed by SetAllow(true) allows the change and keeps "no".
  if (aValue.trimmed().isEmpty()) {
    fError.clear();
    fAllow = true;
  } else {
    fError = aValue;
    fAllow = false;
  }
}

TVariant TCustomRoomChanger::GetoldVal() const
{
  const TConfigParam* param = GetParam();
  return param ? param->GetValue() : TVariant();
}

TVariant TCustomRoomChanger::GetnewVal() const
{
  const TConfigParam* param = GetParam();
  return param ? param->newValue() : TVariant();
}

void TCustomRoomChanger::SetUser(TUser* u)
{
  fUser.reset(u);
}

TUser* TCustomRoomChanger::User() const
{
  return fUser.get();
}

TConfigParam* TCustomRoomChanger::GetParam() const
{
  return fParam.get();
}

TCustomRoomConfig* TCustomRoomChanger::Config() const
{
  return fConfig.get();
}

bool TCustomRoomChanger::isUserParam() const
{
  const TUser* user = User();
  const TConfigParam* param = GetParam();
  if (!user || !param)
    return false;
  const TConfigSection* privateSection = user->PrivateSection();
  const TConfigSection* publicSection = user->PublicSection();
  return (privateSection && privateSection->isContained(param)) || (publicSection && publicSection->isContained(param));
}

bool TCustomRoomChanger::isManager() const
{
  const TUser* user = User();
  const TCustomRoomConfig* config = Config();
  return user && config && user->ID() == config->Manager();
}

bool TCustomRoomChanger::isDeveloper() const
{
  const TUser* user = User();
  // ROLE_ADMIN itself does not pass, and neither does a change by the system, which has no user.
  return user && user->Role() > ROLE_ADMIN;
}
