// The list of open screens: see InterfaceList.h.
#include "appcore/InterfaceList.h"

#include "appcore/CoreScreen.h"

#include <algorithm>

// Keeps the open screens in a vector searched by pointer, -1 meaning not listed, and calls one
// handler after each addition or removal so that it can ask again whether a screen keeps the
// display on.
qsizetype TInterfaceList::indexOf(const ICoreScreen* screen) const
{
  const auto it =
      std::find_if(fEntries.begin(), fEntries.end(), [screen](const TEntry& e) { return e.screen == screen; });
  return it == fEntries.end() ? -1 : qsizetype(it - fEntries.begin());
}

void TInterfaceList::add(const QString& key, ICoreScreen* screen)
{
  fEntries.push_back({key, screen});
  notify();
}

void TInterfaceList::remove(const ICoreScreen* screen)
{
  const qsizetype index = indexOf(screen);
  if (index >= 0)
    removeAt(index);
}

void TInterfaceList::removeAt(qsizetype index)
{
  // The index must be valid, as it is not checked here. Erasing before notifying lets the handler
  // see the list without the removed screen.
  fEntries.erase(fEntries.begin() + index);
  notify();
}

ICoreScreen* TInterfaceList::firstKeepingScreenOn() const
{
  for (const TEntry& entry : fEntries)
    if (entry.screen && !entry.screen->Destroyed() && entry.screen->keepScreenOn())
      return entry.screen;
  return nullptr;
}

bool TInterfaceList::anyKeepsScreenOn() const
{
  return firstKeepingScreenOn() != nullptr;
}

void TInterfaceList::notify() const
{
  if (fOnChanged)
    fOnChanged();
}
