// The factory of chat rooms ("rcha") that the program hands its main screen
// (TMainInterf::SetRoomFactory): a TChatRoomInterf in a TChatRoomForm. Game rooms are chat
// rooms too.
//
// Main thread only.
#pragma once

#include "screens/main/RoomFactories.h"

TRoomFactory chatRoomFactory();
