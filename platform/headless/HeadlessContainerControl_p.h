// What the headless native controls that hold other controls (host windows, scroll boxes)
// share beside their view: they start without tab stop and take the focus only while it is on.
#pragma once

#include "platform/headless/HeadlessNativeControl.h"

template <class TView> class THeadlessContainerControl : public THeadlessNativeControl, public TView {
public:
  THeadlessContainerControl(THeadlessGuiPlatform& platform, TNativeKind kind) : THeadlessNativeControl(platform, kind)
  {
    setTabStop(false);
  }

  bool canFocus() const override { return tabStop() && THeadlessNativeControl::canFocus(); }
};
