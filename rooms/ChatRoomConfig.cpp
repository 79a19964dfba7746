// TChatRoomConfig: the change query with a TChatRoomChanger. See ChatRoomConfig.h.
#include "rooms/ChatRoomConfig.h"

#include <memory>

void TChatRoomConfig::changeQuery(TConfigParam* aParam, bool& aAllow)
{
  const auto changer = std::make_unique<TChatRoomChanger>(this, aParam);
  runChangeQuery(aParam, aAllow, *changer);
}
