// TGameRoomConfig's turn order (next and previous player) and the game status fields.
#include "games/GameRoomConfig.h"
#include "games/Player.h"
