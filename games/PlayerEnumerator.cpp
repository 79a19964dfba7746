// TPlayerEnumerator: the players in play in seat order. See PlayerEnumerator.h.
#include "games/PlayerEnumerator.h"

#include "games/GameRoomConfig.h"
#include "games/Player.h"
