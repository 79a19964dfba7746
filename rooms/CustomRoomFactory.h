// The factory of custom rooms ("rcus") that the program hands its main screen
// (TMainInterf::SetRoomFactory): a TCustomRoomInterf in a TCustomRoomForm.
//
// Main thread only.
#pragma once

#include "screens/main/RoomFactories.h"

// A screen that fails to start (a development instance whose folder gives no program) is
// reported in an error box and the log, and the factory gives nil: its window has closed with it.
TRoomFactory customRoomFactory();
