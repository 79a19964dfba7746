// TGameRoomConfig's reactions to changes of the game's parameters, bound by name when the
// parameters are made. The player list that follows i__.countplayers is in GameRoomConfig.cpp.
//
// The game reactions (start and game over, the suspension report, giving up, draw offers,
// hurries, the turn time-out, team dealing, role and chat changes, the waiting sound) are built
// with the game room control and screen that they drive; until then each one does nothing but
// the configuration's own state (the over flag and the last suspended player at a start or stop).
#include "games/GameRoomConfig.h"

#include "config/ConfigParam.h"
#include "core/VariantConvert.h"

void TGameRoomConfig::startedChanged(TConfigParam* aParam)
{
  // The game's state of this configuration: a start forgets the last suspended player and the
  // game is not over; the first stop of a game makes it over. (The game view, onOver, the
  // title and the presence follow with the screen and control.)
  if (varToBoolean(aParam->GetValue())) {
    fLastSuspendedPlayer.reset();
    fIsOver = false;
  } else if (!fIsOver) {
    fIsOver = true;
  }
}

void TGameRoomConfig::countTeamsChanged(TConfigParam*)
{
  // Team dealing: players 1, 2, ..., c, 1, 2, ... in list order.
}

void TGameRoomConfig::suspendedPlayerChanged(TConfigParam*)
{
  // The suspension report: onPlayerSuspended with the player that has just left play.
}

void TGameRoomConfig::giveupChanged(TConfigParam*)
{
  // Giving up: the sound, onPlayerGiveUp, the losing player and, on the server, game over.
}

void TGameRoomConfig::timeoutChanged(TConfigParam*)
{
  // The turn time-out restarts on the screen.
}

void TGameRoomConfig::drawChanged(TConfigParam*)
{
  // Draw offers and the end of the game by agreement.
}

void TGameRoomConfig::hurryChanged(TConfigParam*)
{
  // The hurry alert of the local player.
}

void TGameRoomConfig::playerRoleChanged(TConfigParam*)
{
  // The screen follows a user's new role.
}

void TGameRoomConfig::chatChanged(TConfigParam*)
{
  // The screen follows a user's chat switch.
}

void TGameRoomConfig::modeChanged(TObject* Sender)
{
  // The waiting sound of a managed room joins here; the room's own handling runs as before.
  TChatRoomConfig::modeChanged(Sender);
}
