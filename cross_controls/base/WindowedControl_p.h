// What the controls whose native control is a window of their own (panels, scroll boxes)
// share: the native parent their owner must give them, the colour they read back from their
// window, and the focus they take only on a shown form.
//
// Main thread only.
#pragma once

#include "core/Exception.h"
#include "core/NamedColors.h"
#include "core/TypeCast.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/CustomControl.h"

// The owner's native window; "Invalid aOwner parameter for <class> constructor!" when the
// owner is no control on a native window.
inline TNativeControl& NativeParentOf(TObject* aOwner, const QString& aClassName)
{
  const auto* owner = cachedCast<TCustomControl>(aOwner);
  if (!owner || !owner->Obj())
    throw Exception(QStringLiteral("Invalid aOwner parameter for %1 constructor!").arg(aClassName));
  return *owner->Obj();
}

// The palette colour nearest to the native colour, clrDefault for the controls' default
// colour (then the caller reads its owner's).
inline TColor PaletteColorOf(TNativeColor aNative)
{
  return aNative == kDefaultControlColor ? clrDefault : NearestNamedColor(aNative);
}

// Whether the native parent's colour passes to a new window in it (scroll boxes and host
// windows hand theirs on).
inline bool HandsOnItsColour(const TNativeControl& aParent)
{
  return aParent.kind() == TNativeKind::ScrollBox || aParent.kind() == TNativeKind::Layout;
}

// Focuses the control's native window when the screen's form is visible and the window can
// take the focus.
inline void FocusOnShownForm(const TCustomControl& aControl)
{
  const IControlScreen* screen = aControl.Interf();
  const TNativeControl* form = screen ? screen->Form() : nullptr;
  if (form && form->isVisible() && aControl.Obj()->canFocus())
    aControl.Obj()->setFocus();
}
