// Native controls for tests: see HeadlessNativeControl.h.
#include "platform/headless/HeadlessNativeControl.h"

#include "platform/NativeForm.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessGuiPlatform.h"

#include <QStringList>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

// Simulates native controls in memory: callers play the user through methods such as pressKey and
// clickByUser, and these raise the handlers held in events(). The tree is made of plain pointers,
// each control knowing its parent and listing its children back to front, so moving or freeing a
// control has to update both ends. Changes that may cost a control the focus end in the platform's
// checkFocus, while canFocus and isShowing answer from the flags along the parent chain. Keys pass
// through the form above before they reach the control's own handler.
THeadlessNativeControl::THeadlessNativeControl(THeadlessGuiPlatform& platform, TNativeKind kind)
    : fPlatform(platform), fKind(kind), fText(kind == TNativeKind::CheckBox ? u"0"_s : QString()),
      fVisible(kind != TNativeKind::Form), fTabStop(kind != TNativeKind::StaticText && kind != TNativeKind::StatusBar)
{}

THeadlessNativeControl::~THeadlessNativeControl()
{
  // Forgotten first, so that losing the focus raises no event on a control being freed.
  fPlatform.forgetControl(this);
  // Walks a copy, because detachFromParent erases the child from fChildren during the loop. The
  // children are not deleted; they stay behind without a parent.
  for (auto* child : std::vector(fChildren))
    child->detachFromParent();
  detachFromParent();
}

void THeadlessNativeControl::detachFromParent()
{
  if (!fParent)
    return;
  std::erase(fParent->fChildren, this);
  fParent = nullptr;
  // Comes after the unlinking, so canFocus already sees a control with no form above it and
  // answers false.
  fPlatform.checkFocus();
}

void THeadlessNativeControl::setEnabled(bool enabled)
{
  fEnabled = enabled;
  // Disabling reaches further than this control: canFocus checks the whole parent chain, so a
  // focused child is affected too.
  fPlatform.checkFocus();
}

void THeadlessNativeControl::setVisible(bool visible)
{
  fVisible = visible;
  fPlatform.checkFocus();
}

void THeadlessNativeControl::setNativeParent(TNativeControl* parent)
{
  // A form stays a root. Setting the same parent again returns early, which also keeps the
  // control's place among its siblings.
  if (fKind == TNativeKind::Form || parent == fParent)
    return;
  detachFromParent();
  if (!parent)
    return;
  // Unchecked cast: the parent has to be a headless control as well.
  fParent = static_cast<THeadlessNativeControl*>(parent);
  fParent->fChildren.push_back(this);
}

void THeadlessNativeControl::bringToFront()
{
  if (!fParent)
    return;
  auto& siblings = fParent->fChildren;
  std::erase(siblings, this);
  // The last child is the front one.
  siblings.push_back(this);
}

bool THeadlessNativeControl::isShowing() const
{
  const THeadlessNativeControl* control = this;
  // Stops at the first form. A chain that ends without one counts as not showing, so a visible
  // button without a parent is not showing.
  for (; control; control = control->fParent) {
    if (!control->fVisible)
      return false;
    if (control->fKind == TNativeKind::Form)
      return true;
  }
  return false;
}

bool THeadlessNativeControl::canFocus() const
{
  if (fKind == TNativeKind::StaticText || fKind == TNativeKind::StatusBar || !isShowing())
    return false;
  for (const auto* control = this; control; control = control->fParent)
    if (!control->fEnabled)
      return false;
  return true;
}

void THeadlessNativeControl::setFocus()
{
  if (canFocus())
    fPlatform.moveFocus(this);
}

bool THeadlessNativeControl::hasFocus() const
{
  return fPlatform.focusedControl() == this;
}

QSize THeadlessNativeControl::extentAt(const QString& text, int points) const
{
  fPlatform.recordMeasure(text, points);
  // Empty text still splits into one empty line, giving width 0 and one line's height. "ab\ncde"
  // at 8 points has a longest line of 3, so it measures 24 by 32.
  const QStringList lines = text.split(u'\n');
  qsizetype longest = 0;
  for (const auto& line : lines)
    longest = std::max(longest, line.size());
  return {int(longest) * headlessCharWidth(points), int(lines.size()) * headlessLineHeight(points)};
}

namespace {

// The kinds that click at a left mouse click; a label, an edit, a paint box and an image click
// at nothing else.
bool clicksByItself(TNativeKind kind)
{
  return kind == TNativeKind::Button || kind == TNativeKind::CheckBox || kind == TNativeKind::Label
         || kind == TNativeKind::Edit || kind == TNativeKind::PaintBox || kind == TNativeKind::Image;
}

bool clicksOnKeys(TNativeKind kind)
{
  return kind == TNativeKind::Button || kind == TNativeKind::CheckBox;
}

} // namespace

quint16 THeadlessNativeControl::keyDown(quint16 key, TShiftState shift)
{
  keyDownTyping(key, shift);
  return key;
}

// Runs the form's dialog keys, then its key preview, then the control's handler. The result says
// whether characters follow; a key zeroed by the control's own handler still returns true.
bool THeadlessNativeControl::keyDownTyping(quint16& key, TShiftState shift)
{
  if (TNativeForm* form = fKind == TNativeKind::Form ? nullptr : formAbove(this)) {
    if (form->dialogKey(*this, key, shift)) {
      key = 0;
      return false;
    }
    if (const auto preview = form->formEvents().onKeyDown) {
      preview(key, shift);
      if (key == 0)
        return false;
    }
  }
  // The click tests go by the key as the handler received it, so replacing Space with another
  // nonzero key still arms the click.
  const quint16 pressed = key;
  if (events().onKeyDown)
    events().onKeyDown(key, shift);
  if (key != 0 && pressed == kVkSpace && clicksOnKeys(fKind))
    fSpaceDown = true;
  // Return clicks at key-down, and so again at every auto-repeat; Space waits for its key-up.
  if (key != 0 && pressed == kVkReturn && fKind == TNativeKind::Button) {
    nativeClick();
    key = 0;
    return false; // the button took the key: it types nothing
  }
  return true;
}

quint16 THeadlessNativeControl::keyUp(quint16 key, TShiftState shift)
{
  // Read before the handler, which may free the control when it consumes the key.
  const bool spaceWasDown = key == kVkSpace && std::exchange(fSpaceDown, false);
  if (TNativeForm* form = fKind == TNativeKind::Form ? nullptr : formAbove(this))
    if (const auto preview = form->formEvents().onKeyUp) {
      preview(key, shift);
      // Neither the control's handler nor the click follows, and the remembered Space is already
      // cleared.
      if (key == 0)
        return 0;
    }
  if (events().onKeyUp)
    events().onKeyUp(key, shift);
  if (spaceWasDown && key != 0)
    nativeClick();
  return key;
}

quint16 THeadlessNativeControl::sideKeyDown(TModifierSide side)
{
  // The tracker changes first, so the shift state passed on includes the side that just went down.
  fPlatform.modifierTracker().keyChanged(side, true);
  return keyDown(virtualKeyOf(side), heldShiftState());
}

quint16 THeadlessNativeControl::sideKeyUp(TModifierSide side)
{
  fPlatform.modifierTracker().keyChanged(side, false);
  return keyUp(virtualKeyOf(side), heldShiftState());
}

TShiftState THeadlessNativeControl::heldShiftState() const
{
  TShiftState shift = 0;
  const TModifierKeys& keys = fPlatform.modifierTracker();
  for (int i = 0; i < kModifierSideCount; ++i)
    if (keys.isKeyDown(TModifierSide(i)))
      shift |= shiftFlagOf(TModifierSide(i));
  return shift;
}

QChar THeadlessNativeControl::keyPress(QChar typed)
{
  if (events().onKeyPress)
    events().onKeyPress(typed);
  return typed;
}

void THeadlessNativeControl::pressKey(quint16 key, TShiftState shift, QChar typed, int repeats)
{
  // The first press plus the repeats: 2 repeats make 3 key-downs and one key-up.
  for (int i = 0; i <= repeats; ++i) {
    // A fresh copy each round, since keyDownTyping may zero the key it is given.
    quint16 down = key;
    if (keyDownTyping(down, shift) && !typed.isNull())
      keyPress(typed);
  }
  keyUp(key, shift);
}

void THeadlessNativeControl::mouseDown(TNativeMouseButton button, TShiftState shift, int x, int y)
{
  if (events().onMouseDown)
    events().onMouseDown(button, shift, x, y);
}

void THeadlessNativeControl::mouseUp(TNativeMouseButton button, TShiftState shift, int x, int y)
{
  if (events().onMouseUp)
    events().onMouseUp(button, shift, x, y);
}

void THeadlessNativeControl::clickByUser(TNativeMouseButton button, int x, int y)
{
  const TShiftState held = button == TNativeMouseButton::Left    ? kShiftLeft
                           : button == TNativeMouseButton::Right ? kShiftRight
                                                                 : kShiftMiddle;
  mouseDown(button, held, x, y);
  if (button == TNativeMouseButton::Left)
    nativeClick();
  // The click has already run by now, and the released button is no longer in the shift state.
  mouseUp(button, 0, x, y);
}

void THeadlessNativeControl::nativeClick()
{
  if (!clicksByItself(fKind))
    return;
  // Toggles before onClick, so the handler reads the new state. Any text other than "1" becomes
  // "1".
  if (fKind == TNativeKind::CheckBox)
    fText = fText == u"1" ? u"0"_s : u"1"_s;
  if (events().onClick)
    events().onClick();
}

void THeadlessNativeControl::changeByUser()
{
  if (events().onChange)
    events().onChange();
}

void THeadlessNativeControl::raiseAccEvent(TAccEvent event)
{
  fPlatform.recordAccEvent(*this, event);
}
