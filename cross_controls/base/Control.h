// TControl, the named, scriptable control: it turns its native control's key, mouse and click
// notifications into the events scripts handle (a click, a double click, a long click with a
// start and a stop), all decided by one press counter and one 300 ms click timer, for Enter,
// Space and the left mouse button alike; it moves the focus with the arrow keys through the
// control tree, forwards announcements to its screen, and offers the hooks the concrete
// controls fill in (focus, colours, caption and description, popup menu, layout).
//
// Press machine (ControlPress.cpp), with two guards against lost presses:
// - while a long click runs (count kLongClickCount) a key-down does not restart the click
//   timer, so a key that auto-repeats more slowly than the timer never fires onClick in the
//   middle of a held long click;
// - without a click timer, a click key's release at count 2 or 3 ends the press (count 0, no
//   event), so the next presses after a key that auto-repeated once or twice are not lost;
// - a check box's mouse-up clicks only when its native click of the same press did not (a
//   focused check box clicks at its native click), so a mouse press clicks it once.
// An event handler may free the control: the machine touches nothing of it afterwards.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "config/ConfigLinks.h"
#include "config/LiveRef.h"
#include "core/NamedColors.h"
#include "cross_controls/base/CustomControl.h"
#include "scripter/EventAdapters.h"

#include <QString>

#include <memory>

class IControlPopupMenu;
class TConfigParam;
class TControlTimer;
class TScriptFunc;

class TControl : public TCustomControl, public IConfigParamControl {
public:
  // The click timer's interval: presses within it count together (a double click), a press
  // held past it is a long click.
  static constexpr qint64 kClickIntervalMs = 300;
  // Presses counted before a decision: a key that auto-repeats counts no further.
  static constexpr quint8 kMaxPressCount = 10;
  // The count while a long click runs, until its release.
  static constexpr quint8 kLongClickCount = 255;

  // TCustomControl(aOwner), then Name := the trimmed, lower-cased aName; every field at its
  // initial value (no timers: the event writers and Menu make the click timer when needed).
  TControl(TObject* aOwner, const QString& aName);
  // 1. The click timer stops and goes; the announcement timer too. 2. A settings parameter
  // still bound to the control forgets it. 3. onDestroy runs. 4. The popup menu goes. 5. The
  // control base's destruction.
  ~TControl() override;

  static const TClassInfo& ScriptClassInfo();

  // Published; set once, by the constructor.
  QString Name;

  // --- Events (every event runs with the control as sender) ---
  TNotifyEvent onClick;
  // Bound through their writers below, which keep the click timer in step.
  TNotifyEvent onStartLongClick;
  TNotifyEvent onDoubleClick;
  TNotifyEvent onStopLongClick;
  TNotifyEvent onDestroy;

  // --- Virtual operations, after the control base's, with the base behaviour ---
  // Forwards to the screen's Announcement unchanged (nothing without a screen).
  virtual void Announcement(const QString& aText, int aLifetime, bool aInterupt);
  // onClick (without one, a push button's settings panel handler), when the native control
  // is enabled and the press is not spoiled.
  virtual void Click();
  // The popup menu when it has items, else onStartLongClick (count := kLongClickCount).
  virtual void StartLongClick();
  // onDoubleClick, when the native control is enabled.
  virtual void DoubleClick();
  // setFocus on NextFocusable (PrevFocusable) of the control: the control itself when nothing
  // else qualifies.
  virtual void FocusNext();
  virtual void FocusPrevious();
  // Nothing; concrete classes focus their native control.
  virtual void setFocus() {}
  // The screen window's active control becomes none.
  virtual void ClearFocus();
  // Width, Height, MinWidth, MinHeight, MaxWidth, MaxHeight := the given size, in this order.
  virtual void setSize(int aWidth, int aHeight);
  // Places the native control where the node's computed layout says (see Control.cpp); true:
  // the control is in place.
  virtual bool ApplyLayout();
  // The popup menu's item list (nullptr without a menu); makes or frees the click timer as
  // the events and the menu need it.
  virtual TObject* Menu();
  // PositionType := Absolute, then the native bounds := the four values truncated.
  virtual void SetAbsoluteBounds(float aLeft, float aTop, float aWidth, float aHeight);
  // The native key notifications (a key set to 0 is consumed).
  virtual void KeyDown(quint16& Key, TShiftState Shift);
  virtual void KeyUp(quint16& Key, TShiftState Shift);
  // The announcement's lifetime ended: fSavedCaption cleared, the timer stopped.
  virtual void AnnouncementExpired();
  virtual void SetaccessibilityCaption(const QString&) {}
  // The owner's colours; clrDefault without owner.
  virtual TColor GetColor() const;
  virtual void SetColor(TColor) {}
  virtual TColor GetbackgroundColor() const;
  virtual void SetbackgroundColor(TColor) {}
  // The published Description: empty here, written by nothing; concrete classes keep one.
  virtual QString GetDescription() const { return {}; }
  virtual void SetDescription(const QString&) {}
  // The native click notification.
  virtual void ObjClick();
  // A secondary press (the context-menu key, a right click): StartLongClick.
  virtual void SecondaryClick();
  // The event writers. A class that publishes an event registers it with its writer
  // (TClassBuilder::Event's Writer), so that a script's write keeps the click timer in step.
  virtual void SetonClick(TScriptFunc* aHandler);
  virtual void SetonStartLongClick(TScriptFunc* aHandler);
  virtual void SetonDoubleClick(TScriptFunc* aHandler);

  // The native mouse notifications (not virtual).
  void ObjMouseDown(TNativeMouseButton aButton, TShiftState aShift, int aX, int aY);
  void ObjMouseUp(TNativeMouseButton aButton, TShiftState aShift, int aX, int aY);
  // The click timer's tick.
  void ClickTimerTick();
  // Makes the click timer (stopped) when needed and absent; stops and frees it when not
  // needed.
  void UpdateClickTimer(bool aNeeded);

  // --- Announcements ---
  // (Re)starts the one-shot announcement timer with aInterval ms.
  void StartAnnouncementTimer(quint32 aInterval);
  // Stops and frees the announcement timer, when there is one, and clears fSavedCaption.
  void StopAnnouncementTimer();

  // --- Focus navigation ---
  // The first child of the owner container whose native control is aObj; nullptr when none or
  // without a container owner.
  TCustomControl* FindSibling(const TNativeControl* aObj) const;
  // The next (previous) control after aControl in tab order through the tree that qualifies
  // (enabled, visible, focusable), entering containers that have children (never game
  // panels or items) and climbing out of the last (first) child unless aFlat or aNoClimb;
  // aControl itself when nothing qualifies or its owner does not list it.
  static TCustomControl* NextFocusable(TCustomControl* aControl, bool aFlat, bool aNoClimb);
  static TCustomControl* PrevFocusable(TCustomControl* aControl, bool aFlat, bool aNoClimb);

  // --- State the concrete classes and the settings panels set ---
  void SetParam(TConfigParam* aParam);
  TConfigParam* Param() const;
  // The settings panel's handler of the control's event (a check box's toggle, a button's
  // click, the other kinds' onChanged): it runs where the event's script routine would, while
  // none is bound, so a script that binds its own takes the event over.
  void SetParamEvent(TConfigNotifyEvent aEvent);
  // IConfigParamControl: the parameter lets the control go; its handler goes with it.
  void paramReleased() override;
  quint8 PressCount() const { return fPressCount; }
  // Set while the destructor runs (onDestroy may not free the control again).
  bool Destroying() const { return fDestroying; }

protected:
  // The popup menu (with its native menu); the control owns it. Concrete classes make it on
  // first use in their Menu.
  void SetPopupMenu(std::unique_ptr<IControlPopupMenu> aMenu);
  IControlPopupMenu* PopupMenu() const { return fMenu.get(); }
  // The click timer is needed: a long-click or double-click handler or a popup menu is there.
  bool ClickTimerNeeded() const;

  QString fSavedCaption;
  // Runs the settings panel's handler, when one is set; false when it freed the control.
  bool RunParamEvent();
  bool HasParamEvent() const { return bool(fParamEvent); }

  // Set by the combo box: no click timer is ever made.
  bool fNoPressHandling = false;
  // A key other than Enter, Space, Shift, Ctrl and Alt went down or up since the last press.
  bool fForeignKey = false;
  // False (the list box): Click does nothing while fForeignKey is set.
  bool fClickAfterForeignKey = true;
  // Enter or Space is down.
  bool fKeyHeld = false;
  // Up and Down move the focus (the button sets it).
  bool fArrowNavigation = false;
  // The next native click notification is ignored once.
  bool fSwallowClick = false;
  // Presses counted since the last decision, 0 to kMaxPressCount; kLongClickCount while a
  // long click runs.
  quint8 fPressCount = 0;
  // The check box's native click ran Click since the last mouse-down: its mouse-up adds none.
  bool fNativeClickClicked = false;

private:
  static TControl* createForScript(TObject* aOwner, const QString& aName);
  // Whether a press is spoiled: a foreign key came and the control clicks not after one.
  bool spoiled() const { return fForeignKey && !fClickAfterForeignKey; }
  bool nativeIsPushButton() const;
  bool nativeIsCheckBox() const;
  // Whether the control of that serial still lives (an event handler may free it).
  static bool lives(const TControl* aControl, quint64 aSerial);
  // Runs the event with the control as sender; false when the handler freed the control.
  bool run(const TNotifyEvent& aEvent);
  void timerStart();
  void timerStop();
  void timerRestart();
  bool timerRunning() const;
  void AnnouncementTick();

  bool fDestroying = false;
  std::unique_ptr<IControlPopupMenu> fMenu;
  TLiveRef<TConfigParam> fParam;
  TConfigNotifyEvent fParamEvent;
  std::unique_ptr<TControlTimer> fClickTimer;
  std::unique_ptr<TControlTimer> fAnnouncementTimer;
};
