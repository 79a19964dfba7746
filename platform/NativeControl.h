// A native control of the desktop, as the accessible controls drive it: its state (enabled,
// visible, bounds in its native parent, z-order, focus, font, colours, text), its accessibility
// annotation record and the notifications it raises. platform/headless keeps all of it in
// memory; platform/qt backs each control with one widget and one accessible interface that
// reports exactly the record.
//
// Notification order (what the controls' press machine and edits rely on; both backends keep
// it): key-down, then key-press for each character the key types (before an edit inserts it),
// then key-up; for the mouse: mouse-down, mouse-up; the change notification after the
// control's content changed by the user. The kinds that click by themselves (push button,
// check box) raise their native click as a Windows button does, which the controls' press
// machine is built on: between mouse-down and mouse-up, after the key-up of a Space whose
// key-down was not consumed, and (a push button) after each key-down of Enter that was not
// consumed, which then types nothing. A check box's click toggles it first. A label and an
// edit click between mouse-down and mouse-up of the left button only, never on a key. A
// handler that sets the key or the character to 0 consumes it: the control does not act on
// it. The characters of a key whose key-down the control's own handler consumed still come
// (a Windows message loop makes them before the control sees the key-down); the form's dialog
// keys and key preview (NativeForm.h) take them with the key. Auto-repeat sends key-down (and
// key-press) again, never key-up.
//
// Main thread only.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

// Kinds of native control. Each later control kind appends its own, in both backends.
enum class TNativeKind {
  // A top-level window; its text is the title. It has no native parent.
  Form,
  // A plain window that holds other native controls and may take the focus (panels, host
  // windows, the generic test control).
  Panel,
  // A text that never takes the focus (live regions, captions).
  StaticText,
  // A push button: it clicks by itself (see the notification order above).
  Button,
  // A check box with its checked state as text "1" or "0"; it clicks by itself.
  CheckBox,
  // The program's own host window of panels (NativeHostWindow.h): it paints its own colour or
  // shows its parent's background, runs a paint hook and has an inset. Tab stop off at first.
  Layout,
  // A box that scrolls its native children (NativeScrollBox.h). Tab stop off at first.
  ScrollBox,
  // A slider with a position in a range (NativeLeafControls.h); text is the position.
  TrackBar,
  // A date picker with a drop-down calendar (NativeLeafControls.h); text is the shown date.
  DateEdit,
  // A static text that names another control, its focus control (NativeLabel.h); text is the
  // caption. It clicks by itself on a left mouse click only; tab stop off at first.
  Label,
  // A one-line text edit (NativeEdits.h); text is its text.
  Edit,
  // A drop-down list of texts, not editable (NativeEdits.h); text is the chosen item's.
  ComboBox,
  // A report-style list of rows of text cells under columns (NativeLists.h); a label hands it
  // nothing of its caption (NativeLabel.h).
  ListView,
  // A list of texts, one per item, with single, multiple or extended selection (NativeLists.h).
  ListBox,
  // An area that runs a paint hook with a canvas at every paint (NativePaintBox.h). It clicks
  // by itself on a left mouse click only, as a label; tab stop off at first.
  PaintBox,
  // A picture shown at its own size (NativePaintBox.h); it clicks as a paint box.
  Image,
  // A row of text panels along the bottom of a window (NativeStatusBar.h); text is its first
  // panel's. It never takes the focus and does not click; tab stop off.
  StatusBar,
};

// The shift state that key and mouse notifications carry, in Windows' bit order.
using TShiftState = quint16;
constexpr TShiftState kShiftShift = 0x01;
constexpr TShiftState kShiftAlt = 0x02;
constexpr TShiftState kShiftCtrl = 0x04;
constexpr TShiftState kShiftLeft = 0x08;
constexpr TShiftState kShiftRight = 0x10;
constexpr TShiftState kShiftMiddle = 0x20;
constexpr TShiftState kShiftDouble = 0x40;

// The button of a mouse notification (scripts see their own TMouseButton, by ordinal).
enum class TNativeMouseButton { Left, Right, Middle };

// Accessible roles the program sets by number (the Windows role numbers scripts and controls
// use); any other number leaves the kind's own role.
constexpr int kAccRoleNone = 0; // the kind's own role
constexpr int kAccRoleGrouping = 20;
constexpr int kAccRoleListItem = 34;

// Live settings of a window's text.
enum class TLiveSetting { Off = 0, Polite = 1, Assertive = 2 };

// What a screen reader is told about a native window: set by the annotation calls below.
struct TAccRecord {
  QString Name;
  QString Description;
  QString Value;
  int Role = kAccRoleNone;
  TLiveSetting LiveSetting = TLiveSetting::Off;
};

// Accessibility events a native control raises (only when the caller asks, see below).
enum class TAccEvent { NameChange, DescriptionChange, ValueChange, Focus, LiveRegionChange };

class TNativeControl {
public:
  // The notifications; each may be empty, and controls bind and unbind them at any time.
  struct TEvents {
    std::function<void(quint16& key, TShiftState shift)> onKeyDown;
    std::function<void(quint16& key, TShiftState shift)> onKeyUp;
    std::function<void(QChar& ch)> onKeyPress;
    std::function<void(TNativeMouseButton button, TShiftState shift, int x, int y)> onMouseDown;
    std::function<void(TNativeMouseButton button, TShiftState shift, int x, int y)> onMouseUp;
    std::function<void()> onClick;
    std::function<void()> onChange;
    // The control took or lost the keyboard focus.
    std::function<void()> onEnter;
    std::function<void()> onExit;
    // The user asked for the control's context menu (the Menu key, Shift+F10 or the right
    // mouse button); while it is bound, the native control shows no menu of its own.
    std::function<void()> onContextMenu;
  };

  TNativeControl() = default;
  TNativeControl(const TNativeControl&) = delete;
  TNativeControl& operator=(const TNativeControl&) = delete;
  // A freed control leaves its native parent; its native children are detached first.
  virtual ~TNativeControl();

  virtual TNativeKind kind() const = 0;
  TEvents& events() { return fEvents; }

  virtual bool isEnabled() const = 0;
  virtual void setEnabled(bool enabled) = 0;
  // The control's own visibility flag (a shown control inside a hidden parent stays true).
  virtual bool isVisible() const = 0;
  virtual void setVisible(bool visible) = 0;
  // Integer pixels, relative to the native parent's client area.
  virtual QRect bounds() const = 0;
  virtual void setBounds(const QRect& bounds) = 0;

  virtual TNativeControl* nativeParent() const = 0;
  // nullptr detaches the control (it is then shown nowhere). A form takes no parent.
  virtual void setNativeParent(TNativeControl* parent) = 0;
  // Puts the control in front of its native siblings.
  virtual void bringToFront() = 0;

  // Whether the control can take the keyboard focus now (enabled, shown, a focusable kind).
  virtual bool canFocus() const = 0;
  virtual void setFocus() = 0;
  virtual bool hasFocus() const = 0;
  // Whether Tab stops at the control.
  virtual bool tabStop() const = 0;
  virtual void setTabStop(bool stop) = 0;

  // Font size in points; 0 is the desktop's default.
  virtual int fontSize() const = 0;
  virtual void setFontSize(int points) = 0;
  // Colours as native values 0x00BBGGRR.
  virtual quint32 fontColor() const = 0;
  virtual void setFontColor(quint32 color) = 0;
  virtual quint32 backgroundColor() const = 0;
  virtual void setBackgroundColor(quint32 color) = 0;
  virtual QString text() const = 0;
  virtual void setText(const QString& text) = 0;
  // The name the program gives the window for diagnostics and layout errors.
  virtual QString componentName() const = 0;
  virtual void setComponentName(const QString& name) = 0;
  // The size the text takes in the control's font, in pixels.
  virtual QSize textExtent(const QString& text) const = 0;
  // The same in the desktop's default font, whatever font the control has.
  virtual QSize defaultTextExtent(const QString& text) const = 0;
  // The inner margin a host window of panels keeps on each side, in pixels; 0 for every other
  // kind. A container laid out in a host window is that much smaller on each side.
  virtual int inset() const { return 0; }

  // The annotation record and its events. Writes that take `notify` raise their event only
  // when it is true; a value change always raises one; role and live setting raise none.
  const TAccRecord& accRecord() const { return fAcc; }
  void setAccName(const QString& text, bool notify);
  void setAccDescription(const QString& text, bool notify);
  void setAccValue(const QString& text);
  void setAccRole(int role);
  void setAccLiveSetting(TLiveSetting setting);
  // A name change then a live-region change (the control's text is what is announced).
  void notifyNameAndLiveRegion();
  // A live-region change alone (the speech layer's write of a live-region text).
  void notifyLiveRegion();
  void notifyFocus();

protected:
  // Delivers an accessibility event to the desktop (the record is already up to date).
  virtual void raiseAccEvent(TAccEvent event) = 0;
  // The record changed in a way that raises no event (role, live setting, silent writes):
  // backends that cache what they report refresh it here.
  virtual void accRecordChanged() {}

private:
  TEvents fEvents;
  TAccRecord fAcc;
};
