// The game rooms' factory: see GameRoomFactory.h.
#include "games/GameRoomFactory.h"

#include "games/GameRoomInterf.h"
#include "rooms/CustomRoomFactory.h"
#include "rooms/RoomForms.h"

// Ties the room kind to three captureless callbacks, which build a new form or screen on each call
// and test whether a screen is this type.
TRoomFactory gameRoomFactory()
{
  // The test casts a pointer, so another screen type gives nullptr and false, where a reference
  // cast would throw.
  return roomFactoryOf(
      TGameRoomInterf::kKind,
      []() -> TMirvoForm* { return new TGameRoomForm(); },
      [](const TRoomStart& aStart) -> TGuiInterf* { return new TGameRoomInterf(aStart); },
      [](const TGuiInterf& aScreen) { return dynamic_cast<const TGameRoomInterf*>(&aScreen) != nullptr; });
}
