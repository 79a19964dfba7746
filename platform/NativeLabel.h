// What the label kind adds to a native control: a static text that names another native
// control, its focus control (a screen reader reads the label for it, and the toolkit's
// mnemonic moves the focus to it), and the horizontal alignment of its text. The text wraps at
// word boundaries when it does not fit, as a window system's static text does. Both backends
// implement the view beside their native label.
//
// A focus control that is freed reads back as nullptr from then on.
//
// Main thread only.
#pragma once

#include "platform/NativeControl.h"

enum class TNativeTextAlign { Left, Center, Right };

class INativeLabel {
public:
  virtual ~INativeLabel() = default;
  virtual TNativeControl* focusControl() const = 0;
  // nullptr clears it.
  virtual void setFocusControl(TNativeControl* control) = 0;
  virtual TNativeTextAlign alignment() const = 0;
  virtual void setAlignment(TNativeTextAlign alignment) = 0;
  // The height the label needs to show all of its text wrapped within `width` pixels, with the
  // room it keeps around its text.
  virtual int heightForWidth(int width) const = 0;
};

// The view a native control is; nullptr for every other kind and for nullptr.
INativeLabel* labelOf(TNativeControl* control);
