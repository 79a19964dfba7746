// TGameRoomChanger and TGameRoomConfig's change query and manager rule. See GameRoomChanger.h.
#include "games/GameRoomChanger.h"

#include "games/GameRoomConfig.h"
#include "games/Player.h"

#include <memory>

void TGameRoomConfig::changeQuery(TConfigParam* aParam, bool& aAllow)
{
  const auto changer = std::make_unique<TGameRoomChanger>(this, aParam);
  runChangeQuery(aParam, aAllow, *changer);
}

void TGameRoomConfig::managerChangeQuery(TCustomRoomChanger& aChanger)
{
  TChatRoomConfig::managerChangeQuery(aChanger);
}

bool TGameRoomChanger::isUserParam() const
{
  return TChatRoomChanger::isUserParam();
}
