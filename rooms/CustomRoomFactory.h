// The factories of rooms that the program hands its main screen (TMainInterf::SetRoomFactory):
// the custom rooms' ("rcus", a TCustomRoomInterf in a TCustomRoomForm) and those of the kinds
// derived from it, each through roomFactoryOf.
//
// Main thread only.
#pragma once

#include "screens/main/RoomFactories.h"

#include <QStringView>

// A screen that fails to start (a development instance whose folder gives no program) is
// reported in an error box and the log, and the factory gives nil: its window has closed with it.
TRoomFactory customRoomFactory();

// --- Kinds derived from the custom room ---

// The factory of a kind: aCreateWindow's window, aCreateScreen's screen with the failure
// handling of customRoomFactory (aKind names the room in the log), and aIsKind as its kind test.
TRoomFactory roomFactoryOf(QStringView aKind,
                           std::function<TMirvoForm*()> aCreateWindow,
                           std::function<TGuiInterf*(const TRoomStart&)> aCreateScreen,
                           std::function<bool(const TGuiInterf&)> aIsKind);
// The user rooms' factory ("ruse"): a TUserRoomInterf in a TUserRoomForm; chat and game rooms
// are user rooms too.
TRoomFactory userRoomFactory();
