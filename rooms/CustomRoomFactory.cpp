// The custom rooms' factory: see CustomRoomFactory.h.
#include "rooms/CustomRoomFactory.h"

#include "appcore/ShellHelpers.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "rooms/RoomForms.h"
#include "rooms/RoomInterf.h"

using namespace Qt::StringLiterals;

TRoomFactory customRoomFactory()
{
  TRoomFactory factory;
  factory.CreateWindow = []() -> TMirvoForm* { return new TCustomRoomForm(); };
  factory.CreateScreen = [](const TRoomStart& aStart) -> TGuiInterf* {
    try {
      return new TCustomRoomInterf(aStart);
    } catch (const Exception& e) {
      // The screen's teardown has closed its window (a new one frees itself once closed).
      writeLog(u"The room "_s + TCustomRoomInterf::kKind + u'_' + aStart.Name + u" did not start: "_s + e.message());
      ShowMessageErr(e.message());
      return nullptr;
    }
  };
  factory.IsKind = [](const TGuiInterf& aScreen) {
    return dynamic_cast<const TCustomRoomInterf*>(&aScreen) != nullptr;
  };
  return factory;
}
