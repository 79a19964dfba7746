// The dialog keys shared by both backends: see NativeForm.h.
#include "platform/NativeForm.h"

#include "platform/NativeLeafControls.h"
#include "platform/VirtualKeys.h"

#include <algorithm>

namespace {

// Handles the dialog keys of a form by moving the focus or clicking a button, and runs its close
// sequence. Focus moves and the search for a flagged default or cancel button share one
// depth-first walk over the focusable controls. A true result from dialogKey ends the key's
// journey, while false leaves it to the caller.
bool isArrow(quint16 key)
{
  return key == kVkLeft || key == kVkUp || key == kVkRight || key == kVkDown;
}

// Accepts nullptr, so callers can pass on a failed button lookup unchecked.
bool clicks(const TNativeControl* button)
{
  return button && button->kind() == TNativeKind::Button && button->isEnabled() && button->canFocus();
}

// Whether an arrow on a control of this kind moves the focus (the control does not use it).
bool arrowMovesFocus(const TNativeControl& active, quint16 key)
{
  switch (active.kind()) {
  case TNativeKind::StaticText:
  case TNativeKind::Label:
  case TNativeKind::Panel:
  case TNativeKind::Layout: return true; // a host window with a key handler kept it before
  case TNativeKind::Button:
  case TNativeKind::CheckBox: return key == kVkLeft || key == kVkRight;
  default: return false;
  }
}

} // namespace

bool TNativeForm::dialogKey(TNativeControl& active, quint16 key, TShiftState shift)
{
  const bool hostWithKeys = active.kind() == TNativeKind::Layout && bool(active.events().onKeyDown);
  if (key == kVkTab || isArrow(key) || key == kVkHome || key == kVkEnd) {
    if (hostWithKeys || key == kVkHome || key == kVkEnd)
      return false;
    if (key == kVkTab)
      return selectNext(formControl(), active, (shift & kShiftShift) == 0, true);
    // An arrow searches only below the native parent and, unlike Tab, also reaches controls that
    // are not tab stops.
    if (!arrowMovesFocus(active, key) || !active.nativeParent())
      return false;
    return selectNext(*active.nativeParent(), active, key == kVkRight || key == kVkDown, false);
  }
  if (key == kVkReturn) {
    if (active.kind() == TNativeKind::Layout)
      return false;
    if (active.kind() == TNativeKind::Button) {
      quint16 pressed = kVkReturn;
      if (const auto handler = active.events().onKeyDown) {
        handler(pressed, 0);
        if (pressed == 0)
          return true;
      }
      // The copy keeps the callable alive while it runs, even if the click replaces or destroys
      // the stored handler.
      if (const auto click = active.events().onClick)
        click();
      return true;
    }
    TNativeControl* button = defaultOrCancel(true);
    if (!clicks(button))
      return false;
    if (const auto click = button->events().onClick)
      click();
    return true;
  }
  // Any key other than Escape gives nullptr here, which clicks() rejects, so it falls through to
  // false.
  if (TNativeControl* button = key == kVkEscape ? defaultOrCancel(false) : nullptr; clicks(button)) {
    if (const auto click = button->events().onClick)
      click();
    return true;
  }
  return false;
}

TNativeControl* TNativeForm::defaultOrCancel(bool isDefault)
{
  // A button set on the form wins even while it is disabled: the caller then clicks nothing and no
  // flagged button takes its place.
  if (TNativeControl* set = isDefault ? fDefaultButton : fCancelButton)
    return set;
  std::vector<TNativeControl*> all;
  // Passing false includes buttons outside the tab order.
  collectFocusable(formControl(), false, all);
  for (TNativeControl* control : all)
    if (const INativeButton* button = buttonOf(control); button && clicks(control))
      if (isDefault ? button->isDefault() : button->isCancel())
        return control;
  return nullptr;
}

void TNativeForm::collectFocusable(const TNativeControl& root, bool tabStops, std::vector<TNativeControl*>& out) const
{
  for (TNativeControl* child : childrenOf(root)) {
    if (child->canFocus() && (!tabStops || child->tabStop()))
      out.push_back(child);
    // The descent does not depend on the child itself qualifying, so focusable controls inside an
    // unfocusable panel are still found.
    collectFocusable(*child, tabStops, out);
  }
}

bool TNativeForm::selectNext(const TNativeControl& root, const TNativeControl& from, bool forward, bool tabStops)
{
  std::vector<TNativeControl*> order;
  collectFocusable(root, tabStops, order);
  if (order.empty())
    return true; // nowhere to go: the key is still the form's
  const auto at = std::find(order.begin(), order.end(), &from);
  const auto count = qsizetype(order.size());
  // A control missing from the list, such as one that is no tab stop, starts at -1 going forward
  // and 0 going back. With three entries that gives (-1 + 1) % 3 = 0, the first, or (0 + 2) % 3 =
  // 2, the last. Adding count - 1 steps back without a negative remainder.
  qsizetype index = at == order.end() ? (forward ? -1 : 0) : at - order.begin();
  index = (index + (forward ? 1 : count - 1)) % count;
  order[size_t(index)]->setFocus();
  return true;
}

TNativeForm* nativeFormOf(TNativeControl* control)
{
  return dynamic_cast<TNativeForm*>(control);
}

TNativeForm* formAbove(TNativeControl* control)
{
  for (; control; control = control->nativeParent())
    if (TNativeForm* form = nativeFormOf(control))
      return form;
  return nullptr;
}

void TNativeForm::close()
{
  // Stays true without a query handler, so the close then goes ahead.
  bool canClose = true;
  if (fFormEvents.onCloseQuery)
    fFormEvents.onCloseQuery(canClose);
  if (!canClose)
    return;
  if (fFormEvents.onClose)
    fFormEvents.onClose();
  else
    formControl().setVisible(false);
}
