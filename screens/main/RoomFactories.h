// How the main screen makes the screens and windows of rooms: the room and game libraries,
// which come above the screens, hand the main screen one factory per kind of room
// (TMainInterf::SetRoomFactory). Until a kind has its factory, opening a room of that kind
// opens nothing.
//
// Main thread only.
#pragma once

#include "core/Variant.h"
#include "screens/main/RoomScreen.h"

#include <QString>

#include <functional>

class TGuiInterf;
class TMirvoForm;
class TNativeControl;

// What a room screen's constructor takes.
struct TRoomStart {
  TControlRequestMode Mode = TControlRequestMode::crmInternet;
  // Trimmed and lower-cased; a leading "@" opens a development instance.
  QString Name;
  // The room's window and the window's container (the screen's host).
  TMirvoForm* Form = nullptr;
  TNativeControl* Container = nullptr;
  quint32 ServerId = 0;
  // Custom rooms: the parameters and how many of them count (-1: all).
  TVariantDynArray Params;
  int Count = -1;
  // The earlier screen of the same identifier whose window the new one takes over; the new
  // screen destroys it once it has taken over.
  TGuiInterf* Replaced = nullptr;
};

struct TRoomFactory {
  // A new window of the kind, owned by the application: it frees itself once it closes.
  std::function<TMirvoForm*()> CreateWindow;
  // The new screen; it joins the open screens, which own it.
  std::function<TGuiInterf*(const TRoomStart&)> CreateScreen;
  // Whether an open screen is of the kind's screen class (a game room is a chat room too).
  std::function<bool(const TGuiInterf&)> IsKind;
};
