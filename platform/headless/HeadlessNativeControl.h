// Native controls for tests: their state lives in memory, the user's actions are methods that
// raise the notifications in the order NativeControl.h defines, and accessibility events and
// text measurements go to the platform's recorders.
#pragma once

#include "platform/ModifierKeys.h"
#include "platform/NativeControl.h"

#include <vector>

class THeadlessGuiPlatform;

// The fake font: every character of a font size is equally wide, every line equally high, so
// measurement formulas are checked as exact numbers.
constexpr int kHeadlessDefaultFontSize = 8;
constexpr int headlessCharWidth(int points)
{
  return points > 0 ? points : kHeadlessDefaultFontSize;
}
constexpr int headlessLineHeight(int points)
{
  return 2 * headlessCharWidth(points);
}

class THeadlessNativeControl : public TNativeControl {
public:
  THeadlessNativeControl(THeadlessGuiPlatform& platform, TNativeKind kind);
  ~THeadlessNativeControl() override;

  TNativeKind kind() const override { return fKind; }
  bool isEnabled() const override { return fEnabled; }
  void setEnabled(bool enabled) override;
  bool isVisible() const override { return fVisible; }
  void setVisible(bool visible) override;
  QRect bounds() const override { return fBounds; }
  void setBounds(const QRect& bounds) override { fBounds = bounds; }
  TNativeControl* nativeParent() const override { return fParent; }
  void setNativeParent(TNativeControl* parent) override;
  void bringToFront() override;
  bool canFocus() const override;
  void setFocus() override;
  bool hasFocus() const override;
  bool tabStop() const override { return fTabStop; }
  void setTabStop(bool stop) override { fTabStop = stop; }
  int fontSize() const override { return fFontSize; }
  void setFontSize(int points) override { fFontSize = points; }
  quint32 fontColor() const override { return fFontColor; }
  void setFontColor(quint32 color) override { fFontColor = color; }
  quint32 backgroundColor() const override { return fBackgroundColor; }
  void setBackgroundColor(quint32 color) override { fBackgroundColor = color; }
  QString text() const override { return fText; }
  void setText(const QString& text) override { fText = text; }
  QString componentName() const override { return fComponentName; }
  void setComponentName(const QString& name) override { fComponentName = name; }
  QSize textExtent(const QString& text) const override { return extentAt(text, fFontSize); }
  QSize defaultTextExtent(const QString& text) const override { return extentAt(text, 0); }

  // Native children, back to front.
  const std::vector<THeadlessNativeControl*>& children() const { return fChildren; }
  // Shown on the desktop: its own flag and every native parent's (a form at the top).
  bool isShowing() const;

  // What the user does. A key press is key-down, key-press with `typed` (when not 0 and neither
  // the form nor a push button took the key, see NativeControl.h), key-up; a control on a form
  // sees its key-down after the form's dialog keys and key preview, and its key-up after the
  // key preview (NativeForm.h); `repeats` adds auto-repeated key-downs (and characters) before
  // the key-up. Each returns what the handlers left of the key.
  quint16 keyDown(quint16 key, TShiftState shift = 0);
  quint16 keyUp(quint16 key, TShiftState shift = 0);
  // One side of a modifier goes down (up) on this control: the platform's modifier tracker
  // follows it, then keyDown (keyUp) of its kind's key with the shift state of the sides held
  // afterwards, as a desktop reports it.
  quint16 sideKeyDown(TModifierSide side);
  quint16 sideKeyUp(TModifierSide side);
  // The shift state of the modifier sides the platform's tracker holds down.
  TShiftState heldShiftState() const;
  // The handlers see the character first; a kind that takes characters (an edit) then takes
  // what they left of it.
  virtual QChar keyPress(QChar typed);
  void pressKey(quint16 key, TShiftState shift = 0, QChar typed = QChar(), int repeats = 0);
  void mouseDown(TNativeMouseButton button = TNativeMouseButton::Left, TShiftState shift = 0, int x = 1, int y = 1);
  void mouseUp(TNativeMouseButton button = TNativeMouseButton::Left, TShiftState shift = 0, int x = 1, int y = 1);
  // Mouse down (with the button held in its shift state) and up at (x, y); a kind that clicks
  // by itself clicks between them (left button).
  void clickByUser(TNativeMouseButton button = TNativeMouseButton::Left, int x = 1, int y = 1);
  // The native click alone, as the program or a screen reader's action raises it (a check box
  // toggles first); nothing for a kind that does not click.
  void nativeClick();
  // The user changed the content (an edit typed into, a check box toggled).
  void changeByUser();

protected:
  void raiseAccEvent(TAccEvent event) override;
  THeadlessGuiPlatform& platform() const { return fPlatform; }

private:
  friend class THeadlessGuiPlatform;
  // Key-down, leaving what the handlers left of the key; whether its characters are typed.
  bool keyDownTyping(quint16& key, TShiftState shift);
  void detachFromParent();
  // The text's extent in the fake font at that size (recorded).
  QSize extentAt(const QString& text, int points) const;

  THeadlessGuiPlatform& fPlatform;
  TNativeKind fKind;
  THeadlessNativeControl* fParent = nullptr;
  std::vector<THeadlessNativeControl*> fChildren;
  QRect fBounds;
  QString fText, fComponentName;
  quint32 fFontColor = 0, fBackgroundColor = 0xFFFFFF;
  int fFontSize = 0;
  bool fEnabled = true;
  bool fVisible;
  bool fTabStop = true;
  // A Space went down on a clicking kind and was not consumed: its key-up clicks.
  bool fSpaceDown = false;
};
