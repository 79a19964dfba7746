// The saved offline game of a game room screen. Placeholder body until saving lands: nothing
// is saved.
#include "games/GameRoomInterf.h"

bool TGameRoomInterf::saveRoomData()
{
  return TChatRoomInterf::saveRoomData();
}
