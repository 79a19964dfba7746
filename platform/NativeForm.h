// The top-level window of a screen (native kind Form), as the base window drives it: its
// notifications (activation, deactivation, close query, close, hide, resize), key preview, the
// dialog keys, its two hidden live-region texts and its reading direction. Both backends mix
// this class into their native control of kind Form; the dialog keys' rules live here.
//
// Order of a key that goes down on a control of the form (as a Windows form with key preview
// on sees it): the dialog keys first, for the keys the focused control does not keep (below);
// then the form's key preview (onKeyDown), which consumes the key by setting it to 0; then the
// control. A key-up goes to the key preview (onKeyUp), then to the control.
//
// Dialog keys (dialogKey), decided by the kind of the focused control:
// - Tab, the arrows, Home and End stay with a focused host window (Layout) that has a key-down
//   handler. Otherwise Tab and Shift+Tab move the focus through the form's tab order. The
//   arrows on a control that does not use them itself (a static text or label, a plain panel, a host
//   window without key handler; Left and Right on a button or check box) move the focus to the
//   next or previous focusable control within its native parent; Up and Down on a button or a
//   check box, Home and End, and every arrow on any other kind go on to the control.
// - Enter: a focused host window keeps it. A focused button's key-down handler sees it first
//   (no shift keys); unless that consumes it, the focused button is clicked natively. With no
//   button focused, the default button (when shown and enabled) is clicked.
// - Escape clicks the cancel button (when shown and enabled).
// The default (cancel) button is the one set on the form; with none set, the first shown and
// enabled button of the form, in tree order, whose own default (cancel) flag is on
// (INativeButton), as a Windows dialog finds it.
//
// Main thread only.
#pragma once

#include "platform/NativeControl.h"

#include <functional>
#include <vector>

class TNativeForm {
public:
  struct TFormEvents {
    // The window became the active window, or stopped being it.
    std::function<void()> onActivate;
    std::function<void()> onDeactivate;
    // The user (or close()) asked to close; `canClose` starts true, false keeps it open.
    std::function<void(bool& canClose)> onCloseQuery;
    // The close went ahead. The window stays as it is: its owner frees it (a window's close
    // action is always to free), and no onHide follows. Without this handler the window
    // hides instead.
    std::function<void()> onClose;
    // The window was hidden (by the program or the desktop).
    std::function<void()> onHide;
    // The client area changed its size.
    std::function<void()> onResize;
    // Key preview: every key of the window's controls before the control sees it; a handler
    // that sets the key to 0 consumes it.
    std::function<void(quint16& key, TShiftState shift)> onKeyDown;
    std::function<void(quint16& key, TShiftState shift)> onKeyUp;
  };

  TNativeForm() = default;
  TNativeForm(const TNativeForm&) = delete;
  TNativeForm& operator=(const TNativeForm&) = delete;
  virtual ~TNativeForm() = default;

  TFormEvents& formEvents() { return fFormEvents; }

  // The two hidden 1 x 1 texts that serve as live regions: polite at (0, 0), assertive at
  // (1, 1). They belong to the form.
  virtual TNativeControl& politeRegion() = 0;
  virtual TNativeControl& assertiveRegion() = 0;

  virtual QSize clientSize() const = 0;
  // Sizes the client area; onResize follows when it changed.
  virtual void setClientSize(const QSize& size) = 0;
  // Asks to close as the user's close button does: the close query, then (when it allows)
  // onClose, or a hide when there is no close handler. Both backends close this way.
  void close();
  // Whether the window is the active window of the desktop.
  virtual bool isActive() const = 0;
  // The reading direction: right-to-left mirrors the window's layout.
  virtual bool rightToLeft() const = 0;
  virtual void setRightToLeft(bool rightToLeft) = 0;
  // The window's focused control; nullptr when the focus is elsewhere.
  virtual TNativeControl* focusedControl() const = 0;

  // The buttons Enter and Escape click through the dialog keys; nullptr for none. A button
  // that is freed must be unset first.
  TNativeControl* defaultButton() const { return fDefaultButton; }
  void setDefaultButton(TNativeControl* button) { fDefaultButton = button; }
  TNativeControl* cancelButton() const { return fCancelButton; }
  void setCancelButton(TNativeControl* button) { fCancelButton = button; }

  // The dialog keys (see the top of this file) for a key going down on `active`; true when
  // the form handled the key, which then goes no further.
  bool dialogKey(TNativeControl& active, quint16 key, TShiftState shift);

  // The program made the Alt key now held part of a gesture of its own (a key combination held
  // to talk): its release no longer enters the window's menu bar, as the release of Alt
  // pressed alone does. Nothing when no Alt key is held; the next Alt press is again the
  // user's own.
  virtual void claimHeldAlt() = 0;

protected:
  // The backend's native control this form is.
  virtual TNativeControl& formControl() = 0;
  // The native children of a control of the form, back to front.
  virtual std::vector<TNativeControl*> childrenOf(const TNativeControl& control) const = 0;

private:
  // Moves the focus to the next (or previous) control after `from` among the focusable
  // controls below `root`, in tree order, wrapping around; `tabStops` counts only tab stops.
  bool selectNext(const TNativeControl& root, const TNativeControl& from, bool forward, bool tabStops);
  void collectFocusable(const TNativeControl& root, bool tabStops, std::vector<TNativeControl*>& out) const;
  // The default button (isDefault) or the cancel button; nullptr when there is none.
  TNativeControl* defaultOrCancel(bool isDefault);

  TFormEvents fFormEvents;
  TNativeControl* fDefaultButton = nullptr;
  TNativeControl* fCancelButton = nullptr;
};

// The form a native control is; nullptr for every other kind and for nullptr.
TNativeForm* nativeFormOf(TNativeControl* control);
// The form a native control lies in (itself when it is one); nullptr when none.
TNativeForm* formAbove(TNativeControl* control);
