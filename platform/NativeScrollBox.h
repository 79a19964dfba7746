// A box that scrolls its native children (native kind ScrollBox): its children live in a
// content area that scrolls inside it. Both backends implement this view beside their native
// control of that kind. Both bars start hidden and automatic scrolling on.
//
// Main thread only.
#pragma once

#include "platform/NativeControl.h"

class INativeScrollBox {
public:
  virtual ~INativeScrollBox() = default;
  // The scrolling range follows the children's extent.
  virtual bool autoScroll() const = 0;
  virtual void setAutoScroll(bool automatic) = 0;
  virtual bool horzScrollBarVisible() const = 0;
  virtual void setHorzScrollBarVisible(bool visible) = 0;
  virtual bool vertScrollBarVisible() const = 0;
  virtual void setVertScrollBarVisible(bool visible) = 0;
  // The vertical bar's width in pixels; 0 (at first) is the desktop's own width.
  virtual int vertScrollBarSize() const = 0;
  virtual void setVertScrollBarSize(int size) = 0;
  // Scrolls so that the native child is visible, then repaints the window at once.
  virtual void scrollInView(TNativeControl& child) = 0;
};

// The scroll box a native control is; nullptr for every other kind and for nullptr.
INativeScrollBox* scrollBoxOf(TNativeControl* control);
