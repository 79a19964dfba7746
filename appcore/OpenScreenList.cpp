// The open screens of InterfaceList: see OpenScreenList.h.
#include "appcore/OpenScreenList.h"

#include "appcore/CoreScreen.h"
#include "appcore/SharedObjects.h"
#include "scripter/ScriptStrings.h"

namespace {

std::function<void()>& listener()
{
  // Being local to the function, the handler is constructed at the first call, so it is ready even
  // for a caller that runs during static initialisation.
  static std::function<void()> handler;
  return handler;
}

} // namespace

ICoreScreen* coreScreenAt(qint32 index)
{
  return InterfaceList ? dynamic_cast<ICoreScreen*>(InterfaceList->GetObject(index)) : nullptr;
}

void addOpenScreen(const QString& key, TObject* screen)
{
  if (!InterfaceList)
    return;
  InterfaceList->AddObject(key, screen);
  openScreensChanged();
}

void removeOpenScreen(const TObject* screen)
{
  if (!InterfaceList)
    return;
  for (qint32 i = 0; i < InterfaceList->Count(); ++i)
    if (InterfaceList->GetObject(i) == screen) {
      // The entry goes before the listener is told, so the listener already sees the list without
      // this screen. The loop stops here, as the later indexes have shifted.
      InterfaceList->Delete(i);
      openScreensChanged();
      return;
    }
}

void openScreensChanged()
{
  if (const auto& handler = listener())
    handler();
}

bool anyScreenKeepsScreenOn()
{
  if (!InterfaceList)
    return false;
  // A screen being torn down can still be in the list, so its flag is ignored until its entry is
  // removed.
  for (qint32 i = 0; i < InterfaceList->Count(); ++i)
    if (ICoreScreen* screen = coreScreenAt(i); screen && !screen->Destroyed() && screen->keepScreenOn())
      return true;
  return false;
}

void setOpenScreensListener(std::function<void()> handler)
{
  listener() = std::move(handler);
}
