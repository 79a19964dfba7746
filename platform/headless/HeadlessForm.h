// The top-level window of a screen for tests: its state in memory; what the desktop and the
// user do to a window (activate, deactivate, close, resize) are methods that raise the form's
// notifications. Keys pressed on its controls go through its dialog keys and key preview first
// (NativeForm.h). The client size starts at 0 x 0 until the program sizes it.
#pragma once

#include "platform/NativeForm.h"
#include "platform/headless/HeadlessNativeControl.h"

#include <memory>

class THeadlessForm : public THeadlessNativeControl, public TNativeForm {
public:
  explicit THeadlessForm(THeadlessGuiPlatform& platform);
  ~THeadlessForm() override;

  // Hiding a shown form raises onHide.
  void setVisible(bool visible) override;

  TNativeControl& politeRegion() override { return *fPolite; }
  TNativeControl& assertiveRegion() override { return *fAssertive; }
  QSize clientSize() const override { return bounds().size(); }
  void setClientSize(const QSize& size) override;
  bool isActive() const override { return fActive; }
  bool rightToLeft() const override { return fRightToLeft; }
  void setRightToLeft(bool rightToLeft) override { fRightToLeft = rightToLeft; }
  TNativeControl* focusedControl() const override;

  // What the desktop does: the window becomes the active one, or stops being it (nothing
  // when it already is, or is not).
  void activateByUser();
  void deactivateByUser();
  // The user's close button.
  void closeByUser() { close(); }
  // The user (or the window manager) gives the window this client size.
  void resizeByUser(const QSize& size) { setClientSize(size); }

  // No menu bar is entered by keys here: the claims are counted for the tests.
  void claimHeldAlt() override { ++fHeldAltClaims; }
  int heldAltClaims() const { return fHeldAltClaims; }

protected:
  TNativeControl& formControl() override { return *this; }
  std::vector<TNativeControl*> childrenOf(const TNativeControl& control) const override;

private:
  std::unique_ptr<THeadlessNativeControl> fPolite, fAssertive;
  bool fActive = false;
  bool fRightToLeft = false;
  int fHeldAltClaims = 0;
};
