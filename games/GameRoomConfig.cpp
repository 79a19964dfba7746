// TGameRoomConfig: fields, sections, parameters, the player list, start and game over, the
// reset, counts and lookups. See GameRoomConfig.h.
#include "games/GameRoomConfig.h"

#include "games/Player.h"
