// The label kind for tests (NativeLabel.h): its focus control and alignment in memory; a focus
// control the platform no longer has reads back as nullptr.
#pragma once

#include "platform/NativeLabel.h"
#include "platform/headless/HeadlessNativeControl.h"

class THeadlessLabel : public THeadlessNativeControl, public INativeLabel {
public:
  explicit THeadlessLabel(THeadlessGuiPlatform& platform);
  TNativeControl* focusControl() const override;
  void setFocusControl(TNativeControl* control) override { fFocusControl = control; }
  TNativeTextAlign alignment() const override { return fAlignment; }
  void setAlignment(TNativeTextAlign alignment) override { fAlignment = alignment; }
  // The text's words in lines of at most width / char width characters (a longer word takes a
  // line of its own), each line of the line height.
  int heightForWidth(int width) const override;

private:
  TNativeControl* fFocusControl = nullptr;
  TNativeTextAlign fAlignment = TNativeTextAlign::Left;
};
