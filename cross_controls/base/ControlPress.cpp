// TControl's press machine: key, mouse and native click notifications become onClick,
// onDoubleClick and the long click, decided by the press count and the click timer.
//
// Terms: to start the timer is to enable it (nothing when it runs), to restart it is to stop
// and start it (the interval begins anew), to stop it is to disable it; every step that names
// the timer is skipped when there is none. A press is spoiled when a foreign key came and the
// control does not click after one. Click keys are Enter and Space; Shift, Ctrl and Alt are
// neutral keys, which change nothing.
//
// Deviations, each so that no press is lost or doubled (see Control.h):
// - KeyDown's last step leaves the timer alone while a long click runs;
// - KeyUp without a timer ends a press at count 2 or 3 (count 0, no event);
// - a check box's mouse-up does not click again after its native click clicked;
// - after running an event handler, a step goes on only while the control lives.
#include "cross_controls/base/Control.h"

#include "cross_controls/base/ControlPopupMenu.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/forms/ControlTimer.h"
#include "platform/VirtualKeys.h"

#include <utility>

namespace {

bool isClickKey(quint16 key)
{
  return key == kVkReturn || key == kVkSpace;
}

bool isNeutralKey(quint16 key)
{
  return key == kVkShift || key == kVkControl || key == kVkMenu;
}

// Presses that a release still decides as a (possible) double click: up to the third.
constexpr quint8 kLastDoublePress = 3;

} // namespace

// --- The timer, as the machine names it ---

void TControl::timerStart()
{
  if (fClickTimer)
    fClickTimer->Start();
}

void TControl::timerStop()
{
  if (fClickTimer)
    fClickTimer->Stop();
}

void TControl::timerRestart()
{
  if (fClickTimer)
    fClickTimer->Restart();
}

bool TControl::timerRunning() const
{
  return fClickTimer && fClickTimer->Running();
}

bool TControl::ClickTimerNeeded() const
{
  return onStartLongClick.Assigned() || fMenu || onDoubleClick.Assigned();
}

void TControl::UpdateClickTimer(bool aNeeded)
{
  assertControlThread();
  if (aNeeded && !fClickTimer)
    fClickTimer = std::make_unique<TControlTimer>(kClickIntervalMs, [this] { ClickTimerTick(); });
  else if (!aNeeded && fClickTimer)
    fClickTimer.reset(); // freeing stops it
}

bool TControl::lives(const TControl* aControl, quint64 aSerial)
{
  return TObject::liveObject(reinterpret_cast<quintptr>(aControl), aSerial) != nullptr;
}

bool TControl::run(const TNotifyEvent& aEvent)
{
  const quint64 serial = objectSerial();
  aEvent(this);
  return lives(this, serial);
}

bool TControl::nativeIsPushButton() const
{
  return Obj() && Obj()->kind() == TNativeKind::Button;
}

bool TControl::nativeIsCheckBox() const
{
  return Obj() && Obj()->kind() == TNativeKind::CheckBox;
}

// --- The decisions ---

void TControl::Click()
{
  assertControlThread();
  if (!Enabled() || spoiled())
    return;
  if (onClick.Assigned())
    run(onClick);
  else if (nativeIsPushButton())
    RunParamEvent();
}

void TControl::DoubleClick()
{
  assertControlThread();
  if (Enabled())
    run(onDoubleClick);
}

void TControl::StartLongClick()
{
  assertControlThread();
  if (!Enabled())
    return;
  if (fMenu && fMenu->ItemCount() > 0) {
    timerStop();
    fMenu->Popup(int(Left()), int(Top())); // native positions are whole pixels
    fPressCount = 0;
    fSwallowClick = false;
    return;
  }
  if (onStartLongClick.Assigned()) {
    if (run(onStartLongClick))
      fPressCount = kLongClickCount;
  }
}

void TControl::SecondaryClick()
{
  StartLongClick();
}

// --- Keys ---

void TControl::KeyDown(quint16& Key, TShiftState)
{
  assertControlThread();
  // 1, 2. Arrow navigation.
  if (fArrowNavigation && (Key == kVkDown || Key == kVkUp)) {
    const bool next = Key == kVkDown;
    Key = 0;
    next ? FocusNext() : FocusPrevious();
    return;
  }
  if (isClickKey(Key)) {
    // 3.1. The native control does not see a key that may become a long or double click.
    if (onDoubleClick.Assigned() || onStartLongClick.Assigned())
      Key = 0;
    // 3.2. A click key is held and takes back what a foreign key spoiled.
    fForeignKey = false;
    fKeyHeld = true;
    fSwallowClick = false;
    // A long click runs until the release: its count and timer stay as they are.
    if (fPressCount == kLongClickCount)
      return;
    // 3.3. Without a timer (or with a stopped one) each key-down counts, auto-repeat too.
    if (fPressCount < kMaxPressCount && !timerRunning())
      ++fPressCount;
    // 3.4. A stopped timer: a new press begins.
    if (fPressCount < kMaxPressCount && fClickTimer && !fClickTimer->Running()) {
      fPressCount = 1;
      timerStart();
      Key = 0;
    }
    // 3.5. The interval begins anew at every key-down, auto-repeated ones too.
    timerRestart();
    return;
  }
  // 4. Any other key but a neutral one is foreign.
  if (!isNeutralKey(Key)) {
    fForeignKey = true;
    fKeyHeld = false;
  }
}

void TControl::KeyUp(quint16& Key, TShiftState)
{
  assertControlThread();
  if (!isClickKey(Key)) {
    if (!isNeutralKey(Key))
      fForeignKey = true;
    return;
  }
  fForeignKey = false;
  if (fPressCount == 1 && !onDoubleClick.Assigned()) {
    // 1.1. A single press decides now. A push button without a timer clicks by itself at the
    // release, and that native click reaches Click through ObjClick.
    timerStop();
    fPressCount = 0;
    fSwallowClick = fClickTimer != nullptr;
    if (!(nativeIsPushButton() && !fSwallowClick)) {
      Key = 0;
      const quint64 serial = objectSerial();
      Click();
      if (!lives(this, serial))
        return;
    }
  } else if (fPressCount > 0 && fPressCount <= kLastDoublePress && !fClickTimer) {
    // Without a timer a press that auto-repeated once or twice ends here, with no event.
    if (fPressCount >= 2)
      fPressCount = 0;
  } else if (fPressCount > 0 && fPressCount <= kLastDoublePress) {
    // 1.2. The second press of a double click, or the first of one that may follow.
    if (fPressCount >= 2 && onDoubleClick.Assigned() && timerRunning()) {
      timerStop();
      Key = 0;
      const quint64 serial = objectSerial();
      DoubleClick();
      if (!lives(this, serial))
        return;
      fPressCount = 0;
      fSwallowClick = false;
      return; // here fKeyHeld keeps its value
    }
    timerStart();
    if (fPressCount < kMaxPressCount)
      ++fPressCount;
  } else if (fPressCount > kLastDoublePress) {
    // 1.3. The end of a long click or of a key held in auto-repeat.
    if (onStartLongClick.Assigned() && onStopLongClick.Assigned() && !run(onStopLongClick))
      return;
    fPressCount = 0;
    timerStop();
    fSwallowClick = onClick.Assigned();
  }
  fKeyHeld = false;
}

// --- The mouse ---

void TControl::ObjMouseDown(TNativeMouseButton aButton, TShiftState, int, int)
{
  assertControlThread();
  fForeignKey = false;
  fKeyHeld = false;
  if (aButton != TNativeMouseButton::Left)
    return;
  fNativeClickClicked = false;
  if (fPressCount < kMaxPressCount)
    ++fPressCount;
  timerRestart();
}

void TControl::ObjMouseUp(TNativeMouseButton aButton, TShiftState, int, int)
{
  assertControlThread();
  fForeignKey = false;
  if (aButton != TNativeMouseButton::Left)
    return;
  const quint64 serial = objectSerial();
  const bool nativeClickClicked = std::exchange(fNativeClickClicked, false);
  if (fPressCount == 1 && timerRunning()) {
    // 1. A single press, or the first of a double click.
    timerStop();
    if (onDoubleClick.Assigned()) {
      timerStart();
      if (fPressCount < kMaxPressCount)
        ++fPressCount;
      return;
    }
    Click();
    if (!lives(this, serial))
      return;
    fPressCount = 0;
    fSwallowClick = false;
  } else if (fPressCount == kLongClickCount && fClickTimer) {
    // 2. The end of a long click.
    if (onStartLongClick.Assigned() && onStopLongClick.Assigned() && !run(onStopLongClick))
      return;
    fPressCount = 0;
    fSwallowClick = fKeyHeld;
    timerStop();
  } else if (!fKeyHeld && fPressCount == 0 && nativeIsCheckBox() && !onDoubleClick.Assigned() && fClickTimer
             && !nativeClickClicked) {
    // 3. A check box whose press was decided before its release, by a native click that ran
    // no Click (the check box lacked the focus), clicks at the release.
    timerStop();
    Click();
    if (!lives(this, serial))
      return;
    fPressCount = 0;
    fSwallowClick = false;
  }
}

// --- The native click and the timer's tick ---

void TControl::ObjClick()
{
  assertControlThread();
  // 1. A click the machine decided already.
  if (fSwallowClick) {
    fSwallowClick = false;
    return;
  }
  // 2. A click that a press still to come decides, or one with no press behind it: the timer
  // decides.
  if (fPressCount > kLastDoublePress || (fPressCount <= 1 && onDoubleClick.Assigned() && !fKeyHeld)
      || (fClickTimer && !fClickTimer->Running())) {
    timerStart();
    return;
  }
  // 3. A check box clicks only for the user's own press (its native click also follows a
  // change of its state by the program).
  timerStop();
  const quint64 serial = objectSerial();
  if (!spoiled() && onDoubleClick.Assigned()) {
    fSwallowClick = true;
    DoubleClick();
  } else {
    const bool clicks = nativeIsCheckBox() ? Obj()->hasFocus() && !fKeyHeld : fKeyHeld || !onDoubleClick.Assigned();
    fNativeClickClicked = clicks && nativeIsCheckBox();
    if (clicks)
      Click();
    if (lives(this, serial))
      fSwallowClick = false;
  }
  if (!lives(this, serial))
    return;
  // 4. The press is decided.
  fPressCount = 0;
  timerStop();
}

void TControl::ClickTimerTick()
{
  assertControlThread();
  timerStop();
  const quint64 serial = objectSerial();
  if (fPressCount == 1) {
    StartLongClick();
    if (lives(this, serial))
      fSwallowClick = true;
  } else if (fPressCount == kLastDoublePress) {
    fPressCount = 0;
    fSwallowClick = true;
    if (!spoiled() && onDoubleClick.Assigned())
      DoubleClick();
  } else {
    Click();
    if (lives(this, serial))
      fPressCount = 0;
  }
}
