// TCustomRoomConfig for the script call form of its parameters (IParamRoom): a parameter member
// called with a value, such as custom.note('x', true), changes the room as one synchronisation
// of the room screen that owns the configuration. The parameter layer asks synchPrepare, sets
// the value, asks synchDone with the call's last argument ("synchd" or "nosynchd") and, when
// either step raises (a refused change, a refused batch), synchCancel with true: the snapshot
// comes back and the user hears why. See RoomConfig.h.
#include "rooms/RoomConfig.h"
#include "rooms/RoomInterf.h"

namespace {

// The room screen that owns the configuration; nullptr for a configuration a room control
// created, or one whose host is no room screen.
TCustomRoomInterf* roomScreenOf(const TCustomRoomConfig& aRoom)
{
  IRoomHost* host = aRoom.Interf();
  return host ? dynamic_cast<TCustomRoomInterf*>(host->HostObject()) : nullptr;
}

} // namespace

bool TCustomRoomConfig::hasRoomScreen() const
{
  return roomScreenOf(*this) != nullptr;
}

bool TCustomRoomConfig::synchPrepare(bool aSaveSnapshot)
{
  TCustomRoomInterf* screen = roomScreenOf(*this);
  return screen && screen->synchPrepare(aSaveSnapshot);
}

void TCustomRoomConfig::synchDone(bool aSynched)
{
  // Whether anything was sent does not matter to the call form: a change that was no change
  // sends nothing and is no failure.
  if (TCustomRoomInterf* screen = roomScreenOf(*this))
    screen->synchDone(aSynched);
}

void TCustomRoomConfig::synchCancel(bool aRestore)
{
  if (TCustomRoomInterf* screen = roomScreenOf(*this))
    screen->synchCancel(aRestore);
}
