// The bet panel: the settings panel's editor of i__.bet with its rank combo box.
#include "games/GameRoomConfig.h"
