// The rooms' factories: see CustomRoomFactory.h.
#include "rooms/CustomRoomFactory.h"

#include "appcore/ShellHelpers.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "rooms/RoomForms.h"
#include "rooms/RoomInterf.h"
#include "rooms/UserRoomInterf.h"

using namespace Qt::StringLiterals;

// Builds a room kind's factory from three callables: one makes the window, one makes the screen,
// one tests whether a screen is of the kind. Only the screen maker is wrapped, so that an
// Exception from a screen's constructor ends in a log line, an error box and a null result. The
// two functions below supply just their kind's types and share that handling.
TRoomFactory roomFactoryOf(QStringView aKind,
                           std::function<TMirvoForm*()> aCreateWindow,
                           std::function<TGuiInterf*(const TRoomStart&)> aCreateScreen,
                           std::function<bool(const TGuiInterf&)> aIsKind)
{
  TRoomFactory factory;
  factory.CreateWindow = std::move(aCreateWindow);
  // The kind is copied into a QString because the closure outlives this call, while aKind only
  // views the caller's characters.
  factory.CreateScreen = [kind = aKind.toString(),
                          create = std::move(aCreateScreen)](const TRoomStart& aStart) -> TGuiInterf* {
    try {
      // Only Exception and its descendants are caught; anything else a constructor throws passes
      // on to the caller.
      return create(aStart);
    } catch (const Exception& e) {
      // The screen's teardown has closed its window (a new one frees itself once closed).
      writeLog(u"The room "_s + kind + u'_' + aStart.Name + u" did not start: "_s + e.message());
      ShowMessageErr(e.message());
      return nullptr;
    }
  };
  factory.IsKind = std::move(aIsKind);
  return factory;
}

TRoomFactory customRoomFactory()
{
  return roomFactoryOf(
      TCustomRoomInterf::kKind,
      []() -> TMirvoForm* { return new TCustomRoomForm(); },
      [](const TRoomStart& aStart) -> TGuiInterf* { return new TCustomRoomInterf(aStart); },
      [](const TGuiInterf& aScreen) { return dynamic_cast<const TCustomRoomInterf*>(&aScreen) != nullptr; });
}

TRoomFactory userRoomFactory()
{
  return roomFactoryOf(
      TUserRoomInterf::kKind,
      []() -> TMirvoForm* { return new TUserRoomForm(); },
      [](const TRoomStart& aStart) -> TGuiInterf* { return new TUserRoomInterf(aStart); },
      [](const TGuiInterf& aScreen) { return dynamic_cast<const TUserRoomInterf*>(&aScreen) != nullptr; });
}
