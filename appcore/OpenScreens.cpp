// The finders walk InterfaceList, whose objects are the open screens.
#include "appcore/OpenScreens.h"

#include "appcore/SharedObjects.h"
#include "scripter/ScriptStrings.h"

namespace {

const IOpenScreen* screenAt(qint32 index)
{
  // The caller must have checked InterfaceList. The cast gives null for an entry whose object is
  // missing or does not implement IOpenScreen.
  return dynamic_cast<const IOpenScreen*>(InterfaceList->GetObject(index));
}

} // namespace

TObject* findInterface(const QString& name, bool byId)
{
  if (!InterfaceList)
    return nullptr;
  if (!byId) {
    const qint32 index = InterfaceList->IndexOf(name);
    const IOpenScreen* screen = index >= 0 ? screenAt(index) : nullptr;
    // The interface pointer serves only for the test; the list's own object is returned, because
    // IOpenScreen is not a TObject.
    return screen && !screen->isDestroyed() ? InterfaceList->GetObject(index) : nullptr;
  }
  for (qint32 i = 0; i < InterfaceList->Count(); ++i)
    if (const IOpenScreen* screen = screenAt(i); screen && screen->screenId() == name)
      return InterfaceList->GetObject(i);
  return nullptr;
}

TObject* findRoomInterface(quint32 serverRoomId)
{
  if (!InterfaceList)
    return nullptr;
  // An empty optional is unequal to every number, so a screen without a room never matches, not
  // even when the id asked for is 0.
  for (qint32 i = 0; i < InterfaceList->Count(); ++i)
    if (const IOpenScreen* screen = screenAt(i); screen && screen->serverRoomId() == serverRoomId)
      return InterfaceList->GetObject(i);
  return nullptr;
}

bool isAccessibilityEnabled()
{
  return SpeechOutputActive;
}
