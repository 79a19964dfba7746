// TGameRoomInterf: the saved offline game. A running offline game whose local player still
// plays is written, whenever the window loses the focus, to the room's saved-room file
// (dataFileName: the screen identifier with ".dat" in the offline folder, where the main
// screen lists offline games): the window title, CR, and the control's room state compressed
// and written as Base64, UTF-8 without a signature. The room framework restores it when the
// offline room opens again. See GameRoomInterf.h.
//
// Deviation: the file is replaced atomically (writeFileAtomically through the room's
// writeRoomData) instead of being deleted before the new one is written, so that a crash or a
// full disk in between never loses the only saved game; a failure changes nothing, is logged
// and answers false.
#include "games/GameRoomInterf.h"

#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/Player.h"

bool TGameRoomInterf::saveRoomData()
{
  const TGameRoomConfig* game = GameRoom();
  const TPlayer* mine = myPlayer();
  if (!game || !Control() || !game->Offline() || !gameRunning() || !mine || mine->isLoser() || mine->isWinner())
    return TChatRoomInterf::saveRoomData();
  if (Control()->serializeData().isEmpty())
    return TChatRoomInterf::saveRoomData();
  return writeRoomData(GetCaption()) || TChatRoomInterf::saveRoomData();
}
