// The top-level window of a screen over Qt: a top-level QWidget with a title bar that has the
// close button only, sized by the program alone (the user cannot resize it), in the window
// resource's font ("Tahoma" of pixel height 11, left to fontconfig's substitution). Its menu bar
// is a QMenuBar placed along its top (QtNativeMenu.cpp), its actions belong to it. The user's
// close button runs the close query and never closes the widget itself: the window's owner frees
// it (a form with no close handler hides). Activation, deactivation, a hide by the program and size changes raise their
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

#include <memory>

class TQtForm : public TQtNativeControl, public TNativeForm {
public:
  // The window resource's font: family and pixel height.
  static constexpr const char* kFontFamily = "Tahoma";
  static constexpr int kFontPixelHeight = 11;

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

  // From the form's widget and the application's event filter.
  void activationChanged();
  void hiddenByProgram();
  // The program showed the window; nothing in the base (the main window reports it).
  virtual void shownByProgram() {}
  void resized();
  // A key event of a widget in this window, before the widget sees it; true when the form
  // took it.
  bool previewKey(QObject* receiver, QEvent* event);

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
  QSize fReportedSize;
  bool fActive = false;
};
