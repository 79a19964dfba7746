// TGameRoomChanger: who owns a game room's parameter, whether the asker is the active or a
// suspended player. See GameRoomChanger.h; its script members are in GameRoomChangerScripts.cpp.
#include "games/GameRoomChanger.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomLinks.h"
#include "games/Player.h"
#include "net/User.h"

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

TGameRoomChanger::TGameRoomChanger(TCustomRoomConfig* aConfig, TConfigParam* aParam)
    : TChatRoomChanger(aConfig, aParam), fGameConfig(dynamic_cast<TGameRoomConfig*>(aConfig)),
      fGameConfigSerial(fGameConfig ? fGameConfig->objectSerial() : 0)
{}

TGameRoomConfig* TGameRoomChanger::GameConfig() const
{
  const TObject* object = fGameConfig;
  return object && TObject::liveObject(reinterpret_cast<quintptr>(object), fGameConfigSerial) ? fGameConfig : nullptr;
}

TPlayer* TGameRoomChanger::AskerPlayer() const
{
  const TUser* asker = User();
  const TGameRoomConfig* room = GameConfig();
  return asker && room ? room->PlayerByID(asker->ID()) : nullptr;
}

bool TGameRoomChanger::isUserParam() const
{
  const TGameRoomConfig* room = GameConfig();
  if (const TPlayer* player = room ? room->playerOf(GetParam()) : nullptr) {
    // A bot's parameters (id 0) belong to everyone.
    const quint32 id = player->ID();
    const TUser* asker = User();
    if (id == 0 || (asker && id == asker->ID()))
      return true;
  }
  return TChatRoomChanger::isUserParam();
}

bool TGameRoomChanger::isActive() const
{
  if (!User())
    return true;
  const TPlayer* player = AskerPlayer();
  const TGameRoomConfig* room = GameConfig();
  if (!player || !room)
    return false;
  const TConfigSection* custom = room->findSection(u"c__"_s);
  const TConfigParam* active = custom ? custom->find(u"activeplayer") : nullptr;
  return active && varToInt64(active->GetValue()) == qint64(player->realIndex()) + 1;
}

bool TGameRoomChanger::isSuspend() const
{
  if (!User())
    return true;
  const TPlayer* player = AskerPlayer();
  return !player || player->isSuspend();
}

bool TGameRoomChanger::playeris(const TPlayer* aPlayer) const
{
  const TPlayer* player = AskerPlayer();
  return aPlayer && player && aPlayer == player;
}

// --- The configuration's change query and the team and manager rule ---

void TGameRoomConfig::changeQuery(TConfigParam* aParam, bool& aAllow)
{
  const auto changer = std::make_unique<TGameRoomChanger>(this, aParam);
  runChangeQuery(aParam, aAllow, *changer);
}

void TGameRoomConfig::managerChangeQuery(TCustomRoomChanger& aChanger)
{
  // 1. The room framework's rule.
  TChatRoomConfig::managerChangeQuery(aChanger);
  const quint64 oldValue = varToUInt64(aChanger.GetoldVal());
  if (aChanger.Allow() || oldValue == 0)
    return;
  // 2. A manager (or team) whose user left the room or only watches may be replaced. Without a
  // control nobody can tell who is in the room.
  const IGameRoomControl* control = GameControl();
  if (!control)
    return;
  const TUser* holder =
      oldValue > std::numeric_limits<quint32>::max() ? nullptr : control->findUserByID(quint32(oldValue));
  const TConfigSection* section = holder ? holder->PublicSection() : nullptr;
  const TConfigParam* role = section ? section->find(u"player") : nullptr;
  // The role viewer_only is 0.
  aChanger.SetAllow(!role || varToInt64(role->GetValue()) == 0);
}
