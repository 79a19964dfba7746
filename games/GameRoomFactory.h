// The factory of game rooms ("rgam") that the program hands its main screen
// (TMainInterf::SetRoomFactory): a TGameRoomInterf in a TGameRoomForm.
//
// Main thread only.
#pragma once

#include "screens/main/RoomFactories.h"

TRoomFactory gameRoomFactory();
