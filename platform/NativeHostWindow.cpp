// The host window's shared rules: see NativeHostWindow.h.
#include "platform/NativeHostWindow.h"

#include "core/TypeCast.h"

// Stores a host window's paint settings and passes the buffering flag down the native tree. The
// setters skip a value already held, so the backend's hooks run only on a real change and the
// passing down stops at a window that already has the value.
void TNativeHostWindow::setShowsParentBackground(bool shows)
{
  if (shows == fShowsParentBackground)
    return;
  fShowsParentBackground = shows;
  backgroundChanged();
}

void TNativeHostWindow::setBufferedChildrens(bool buffered)
{
  if (buffered == fBufferedChildrens)
    return;
  fBufferedChildrens = buffered;
  fParentBufferedChildrens = false;
  for (TNativeControl* child : nativeChildren())
    if (TNativeHostWindow* window = hostWindowOf(child))
      window->parentBufferedChanged();
}

void TNativeHostWindow::setParentBufferedChildrens(bool fromParent)
{
  if (fromParent == fParentBufferedChildrens)
    return;
  fParentBufferedChildrens = fromParent;
  if (nativeControl().nativeParent())
    parentBufferedChanged();
}

void TNativeHostWindow::parentBufferedChanged()
{
  if (!fParentBufferedChildrens)
    return;
  const TNativeHostWindow* parent = hostWindowOf(nativeControl().nativeParent());
  // The setter clears fParentBufferedChildrens when the value changes, so the flag is turned on
  // again afterwards; without that the window would follow its parent only once.
  setBufferedChildrens(parent && parent->fBufferedChildrens);
  fParentBufferedChildrens = true;
}

void TNativeHostWindow::setKeepBuffer(bool keep)
{
  if (keep == fKeepBuffer)
    return;
  fKeepBuffer = keep;
  freeKeptBuffer();
}

void TNativeHostWindow::setInset(int inset)
{
  if (inset == fInset)
    return;
  fInset = inset;
  insetChanged();
}

TNativeHostWindow* hostWindowOf(TNativeControl* control)
{
  return cachedCast<TNativeHostWindow>(control);
}
