// TUserRoomConfig: the user room's base and custom parameters, its change query with a
// TUserRoomChanger, and the members' public sections. See UserRoomConfig.h.
#include "rooms/UserRoomConfig.h"

#include "config/ConfigSection.h"
#include "net/User.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kInfo = u"i__"_s;
const QString kCustom = u"c__"_s;
const QString kPublicPrefix = u"u__"_s;

} // namespace

TUserRoomConfig::TUserRoomConfig(TObject* aOwner, const QString& aStrID) : TCustomRoomConfig(aOwner, aStrID) {}

TUserRoomConfig::~TUserRoomConfig() = default;

void TUserRoomConfig::prepareBaseParams(bool aNoHook)
{
  TCustomRoomConfig::prepareBaseParams(true);
  get(kInfo);
  if (!aNoHook)
    hookBaseParams();
}

void TUserRoomConfig::prepareCustomParams(bool aNoHook)
{
  get(kCustom);
  TCustomRoomConfig::prepareCustomParams(true);
  if (!aNoHook)
    hookCustomParams();
}

void TUserRoomConfig::changeQuery(TConfigParam* aParam, bool& aAllow)
{
  const auto changer = std::make_unique<TUserRoomChanger>(this, aParam);
  runChangeQuery(aParam, aAllow, *changer);
}

void TUserRoomConfig::registerUserPublicParams(TUser* u)
{
  if (!u)
    return;
  // 1-2. The section also learns its user.
  TConfigSection* section = get(QString(kPublicPrefix + QString::number(u->ID())));
  u->SetPublicSection(section);
  // 3.
  OnPrepareUserPublicParams(section);
  // 4-5. The handler may have freed the section it was given.
  section = u->PublicSection();
  if (!section)
    return;
  section->Prepare();
  SetDefaultRule(*section, TRoomRule::User);
}
