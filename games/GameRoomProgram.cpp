// The game room's script program: the program text and the units glued from the game
// package's fragment files. Placeholder bodies until the program's assembly lands: the user
// room's program and units.
#include "games/GameRoomInterf.h"

QString TGameRoomInterf::scriptProgram()
{
  return TChatRoomInterf::scriptProgram();
}

bool TGameRoomInterf::GetUnitSource(const QString& aUnitName, QString& aSource)
{
  return TChatRoomInterf::GetUnitSource(aUnitName, aSource);
}
