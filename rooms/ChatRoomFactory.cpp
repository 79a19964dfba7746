// The chat rooms' factory: see ChatRoomFactory.h.
#include "rooms/ChatRoomFactory.h"

#include "rooms/ChatRoomInterf.h"
#include "rooms/CustomRoomFactory.h"
#include "rooms/RoomForms.h"

// Ties the chat room kind to the makers of its form and screen and to a type test that also
// accepts screens derived from TChatRoomInterf.
TRoomFactory chatRoomFactory()
{
  return roomFactoryOf(
      TChatRoomInterf::kKind,
      []() -> TMirvoForm* { return new TChatRoomForm(); },
      [](const TRoomStart& aStart) -> TGuiInterf* { return new TChatRoomInterf(aStart); },
      [](const TGuiInterf& aScreen) { return dynamic_cast<const TChatRoomInterf*>(&aScreen) != nullptr; });
}
