// The top-level window of a screen over Qt: a top-level QWidget with a title bar that has the
// close button only, sized by the program alone (the user cannot resize it), in the forms'
// font (QtStyle.h). Its menu bar is a QMenuBar (QtNativeMenu.cpp) that the form places along
// its top while it has an entry to show; the client area lies below it, as a Windows form's
// does: the client size, and the bounds of the form's own controls, leave the menu bar out; a
// menu bar that appears or goes leaves the window's size as it is, and the client area shrinks
// or grows (a size change the form reports). The user's close button runs the close query and
// never closes the widget itself: the window's owner frees it (a form with no close handler
// hides). Activation, deactivation, a hide by the program and size changes raise their
// notifications. An application event filter gives the form the key events of its controls
// before they see them: the dialog keys, then key preview (NativeForm.h), then F10 when the
// preview left it, which opens the form's menu bar (QtNativeMenu.h). The two live regions are
// hidden 1 x 1 static texts.
//
// Main thread only.
#pragma once

#include "platform/NativeForm.h"
#include "platform/qt/QtNativeControl.h"

#include <QAccessible>
#include <QPointer>

#include <memory>

class QMenuBar;

class TQtForm : public TQtNativeControl, public TNativeForm {
public:
  explicit TQtForm(TSpeechOutput& speech);
  ~TQtForm() override;

  TNativeControl& politeRegion() override { return *fPolite; }
  TNativeControl& assertiveRegion() override { return *fAssertive; }
  QSize clientSize() const override;
  void setClientSize(const QSize& size) override;
  bool isActive() const override;
  bool rightToLeft() const override;
  void setRightToLeft(bool rightToLeft) override;
  TNativeControl* focusedControl() const override;
  // Through the menu bar's Alt watch (QtNativeMenu.h).
  void claimHeldAlt() override;

  // From the form's widget and the application's event filter.
  void activationChanged();
  void hiddenByProgram();
  // The program showed the window; nothing in the base (the main window reports it).
  virtual void shownByProgram() {}
  void resized();
  // A key event of a widget in this window, before the widget sees it; true when the form
  // took it.
  bool previewKey(QObject* receiver, QEvent* event);

  // The form's menu bar, which it places from now on.
  void adoptMenuBar(QMenuBar* bar);
  // The height of the menu bar above the client area; 0 while it shows no entry.
  int clientTop() const { return fClientTop; }
  // Places the menu bar after a change of its entries or of the window's width, and the client
  // area below it.
  void placeMenuBar();

protected:
  TNativeControl& formControl() override { return *this; }
  std::vector<TNativeControl*> childrenOf(const TNativeControl& control) const override;

private:
  // Shown again, a window is an arrival of its own (a screen came back in it), which a screen
  // reader must read by its title and arrival text; Orca says nothing of a window that becomes
  // active when it takes it for the one it reads already, as it does when the window went away
  // more than a moment after the user's last key (a sign-in that failed over a slow network).
  // The accessible objects of the window and everything in it are made anew when it hides:
  // objects it never met are a window it reads, with their own ancestry.
  void renewAccessibles();

  std::unique_ptr<TNativeControl> fPolite, fAssertive;
  // An id of Qt's accessibility cache held by renewAccessibles; 0 for none.
  QAccessible::Id fIdHolder = 0;
  std::unique_ptr<QObject> fKeyFilter;
  QPointer<QMenuBar> fMenuBar;
  QPointer<QObject> fMenuBarWatch; // the bar's child that tells of its entries
  int fClientTop = 0;
  QSize fReportedSize;
  bool fActive = false;
};
