// The keyboard of a game panel: its key table, the one-dimensional navigation between its
// items with the counted announcements, leaving the panel (to the status button of a game room,
// or the next control) and entering it.
#include "games/CustomExPanel.h"

#include "appcore/CoreGlobals.h"
#include "appcore/ShellHelpers.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/forms/ScrollBox.h"
#include "games/CustomExItem.h"
#include "games/GameRoomLinks.h"
#include "platform/VirtualKeys.h"

using namespace Qt::StringLiterals;

namespace {

bool anyModifier(TShiftState aShift)
{
  return (aShift & (kShiftShift | kShiftAlt | kShiftCtrl)) != 0;
}

bool dataReady(const TCustomExDataItem* aData)
{
  return !aData || !aData->Owner() || aData->Owner()->GetInitialized();
}

// The next (previous) sibling of aControl in its owner (the container owner, which the caller
// has looked up: a look-up costs a type check at every arrow press) that can take the focus as
// an item (enabled, shown, not hidden, focusable), wrapping around; aControl itself when no
// other qualifies. The controls' own search does not know hidden items, so the panel walks its
// row itself.
TCustomControl* siblingStep(TContainer* owner, TCustomControl* aControl, bool aForward)
{
  const int count = owner ? owner->Count() : 0;
  const int from = owner ? owner->IndexOf(aControl) : -1;
  if (from < 0)
    return aControl;
  for (int step = 1; step < count; ++step) {
    const int i = ((from + (aForward ? step : -step)) % count + count) % count;
    if (TCustomExPanel::qualifies(owner->Children(i)))
      return owner->Children(i);
  }
  return aControl;
}

} // namespace

QString TCustomExPanel::counterBlanks()
{
  return QString(qMax(0, gAnnounceCounter), u' ');
}

void TCustomExPanel::refuse()
{
  systemBeep();
  ++gAnnounceCounter;
}

// The key table; rows are tested in order, and a handled key is set to 0.
void TCustomExPanel::KeyDown(quint16& Key, TShiftState Shift)
{
  const bool navigation = Key == kVkEnd || Key == kVkHome || Key == kVkLeft || Key == kVkRight;
  // Tab with Alt or Ctrl belongs to the toolkit.
  if (Key == kVkTab && (Shift & (kShiftAlt | kShiftCtrl))) {
    TPanel::KeyDown(Key, Shift);
    return;
  }
  // An empty panel refuses the row keys and says so.
  if (navigation && Count() == 0) {
    Key = 0;
    refuse();
    setFocusedItem(nullptr);
    BaseSetFocus();
    setAccessibleName(counterBlanks() + (Interf() ? Interf()->LangGet(u"no_cards"_s) : u"no_cards"_s), true);
    return;
  }
  if (Key == kVkReturn || Key == kVkSpace) {
    setAccessibleName(QString(), false);
    TCustomExItem* item = focusedItem();
    if (!item) {
      TPanel::KeyDown(Key, Shift);
      return;
    }
    const TCustomExPanel* itemPanel = item->OwnerPanel();
    const TCustomExDataItem* data = itemPanel ? itemPanel->Data() : nullptr;
    if (Key == kVkSpace && data && data->selectMode && data->SelectByClick)
      item->toggleSelected();
    else
      item->Click();
    return;
  }
  bool handled = false;
  switch (Key) {
  case kVkLeft: handled = navigateHorizontal(Shift, false, false, false, 0); break;
  case kVkRight: handled = navigateHorizontal(Shift, true, false, false, 0); break;
  case kVkHome: handled = navigateHorizontal(Shift, false, true, false, 0); break;
  case kVkEnd: handled = navigateHorizontal(Shift, true, true, false, 0); break;
  case kVkUp: handled = navigateVertical(Shift, false, false, false, 0); break;
  case kVkPrior: handled = navigateVertical(Shift, false, true, false, 0); break;
  case kVkDown: handled = navigateVertical(Shift, true, false, false, 0); break;
  case kVkNext: handled = navigateVertical(Shift, true, true, false, 0); break;
  case kVkTab:
    Key = 0;
    if (Shift & kShiftShift)
      FocusPrevious(true);
    else
      FocusNext(true);
    return;
  default: TPanel::KeyDown(Key, Shift); return;
  }
  if (handled)
    Key = 0;
  else
    TPanel::KeyDown(Key, Shift);
}

// 1. A modifier: not handled. 2. The focused item (the first when none). 3. The panel's name is
// cleared. 4. The target. 5. A move in the key's direction is announced with the counter's
// blanks and sets the counter back to 1. 6. Anything else is refused: a beep, one more blank,
// and the item's caption with its position, so that the screen reader says it again.
bool TCustomExPanel::navigateHorizontal(TShiftState aShift, bool aForward, bool aToEnd, bool, quint16)
{
  // 1.
  if (anyModifier(aShift))
    return false;
  // 2.
  TCustomExItem* focused = focusedItem();
  if (!focused && Count() > 0)
    focused = firstItem();
  if (!focused)
    return true;
  fFocusedItem.reset(focused);
  // 3.
  setAccessibleName(QString(), false);
  // 4. Among the focused item's siblings only.
  auto* owner = dynamic_cast<TContainer*>(focused->Owner());
  TCustomControl* target = nullptr;
  if (aToEnd && aForward) {
    target = owner && owner->Count() > 0 ? owner->Children(owner->Count() - 1) : nullptr;
    if (target && !qualifies(target))
      target = siblingStep(owner, target, false);
  } else if (aToEnd) {
    // firstItem already passes over the items that do not qualify.
    target = firstItem();
  } else {
    target = siblingStep(owner, focused, aForward);
  }
  auto* item = dynamic_cast<TCustomExItem*>(target);
  // 5.
  const int from = owner ? owner->IndexOf(focused) : -1;
  const int to = owner && item ? owner->IndexOf(item) : -1;
  if (item && qualifies(item) && to >= 0 && (aForward ? to > from : to < from)) {
    item->setAccessibleName(counterBlanks() + item->Caption(), false);
    setFocusedItem(item);
    item->setFocus();
    gAnnounceCounter = 1;
    return true;
  }
  // 6.
  refuse();
  if (!focused->GetFocused())
    focused->setFocus();
  QString text = counterBlanks() + focused->Caption() + u' ' + focused->positionText();
  focused->setAccessibleName(text, true);
  return true;
}

bool TCustomExPanel::navigateVertical(TShiftState aShift, bool aForward, bool, bool, quint16)
{
  if (anyModifier(aShift))
    return false;
  if (aForward)
    FocusNext(false);
  else
    FocusPrevious(false);
  return true;
}

// 1. By Tab in a game room whose status button shows a text: the status button. 2. Else the
// next (previous) focusable control after the panel, which becomes the soft focus control; the
// toolkit's move when there is none.
void TCustomExPanel::FocusNext(bool aKeyboard)
{
  if (!leave(aKeyboard, true))
    TPanel::FocusNext();
}

void TCustomExPanel::FocusPrevious(bool aKeyboard)
{
  if (!leave(aKeyboard, false))
    TPanel::FocusPrevious();
}

bool TCustomExPanel::leave(bool aKeyboard, bool aForward)
{
  if (aKeyboard)
    if (auto* room = dynamic_cast<IGameStatusButton*>(Interf()); room && !room->statusButtonText().isEmpty()) {
      room->focusStatusButton();
      return true;
    }
  TCustomControl* target =
      aForward ? TControl::NextFocusable(this, false, false) : TControl::PrevFocusable(this, false, false);
  auto* control = dynamic_cast<TControl*>(target);
  if (!control || target == this)
    return false;
  control->setFocus();
  if (Interf())
    Interf()->setSoftFocusControl(control);
  return true;
}

// 1. A panel that cannot take the focus passes it on in the direction the user came from. 2. The
// focused item, or the first. 3. The panel's name is its caption. 4. The focused item's name: in
// knm2D its caption, in knm1D with its position; it takes the focus. 5. The soft focus control.
// 6. An enclosing scroll box shows the panel.
void TCustomExPanel::panelEntered()
{
  IControlScreen* screen = Interf();
  // 1.
  if (!GetFocusable() && screen && screen->GetFocusControl() && screen->GetFocusControl() != this) {
    TCustomControl* next = TControl::NextFocusable(this, false, false);
    TCustomControl* target = next == screen->GetFocusControl() ? TControl::PrevFocusable(this, false, false) : next;
    if (auto* control = dynamic_cast<TControl*>(target); control && target != this)
      control->setFocus();
    return;
  }
  // 2.
  TCustomExItem* item = focusedItem();
  if (item && IndexOf(item) < 0)
    fFocusedItem.reset();
  if (!focusedItem())
    fFocusedItem.reset(firstItem());
  item = focusedItem();
  // 3.
  setAccessibleName(fCaption, false);
  // 4.
  if (item) {
    if (fKeyboardNavigationMode == TKeyboardNavigationMode::knm2D)
      item->setAccessibleName(item->Caption(), false);
    else
      item->setAccessibleName(QString(item->Caption() + u' ' + item->positionText()).trimmed(), false);
    item->setFocus();
  }
  // 5.
  if (dataReady(Data()) && screen)
    screen->setSoftFocusControl(this);
  // 6.
  TCustomControl* child = this;
  for (TCustomControl* owner = Owner(); owner && dynamic_cast<TContainer*>(owner); owner = owner->Owner()) {
    if (auto* scrollBox = dynamic_cast<TScrollBox*>(owner)) {
      scrollBox->ScrollInView(child);
      break;
    }
    child = owner;
  }
}

void TCustomExPanel::BaseSetFocus()
{
  TPanel::setFocus();
}
