// What the status bar kind adds to a native control: a row of text panels from the left, each
// with its own width. The control's text is its first panel's text (writing the text writes
// that panel); the mouse reaches the program through the control's mouse-down and mouse-up.
// Both backends implement the view beside their native status bar.
//
// A new status bar has one panel of width 0 and no text. Panel indexes outside 0..count-1 are
// a bug of the caller.
//
// Main thread only.
#pragma once

#include "platform/NativeControl.h"

class INativeStatusBar {
public:
  virtual ~INativeStatusBar() = default;
  virtual int panelCount() const = 0;
  // At least one panel: new panels have width 0 and no text; removed ones lose their text.
  virtual void setPanelCount(int count) = 0;
  virtual int panelWidth(int index) const = 0;
  virtual void setPanelWidth(int index, int width) = 0;
  virtual QString panelText(int index) const = 0;
  virtual void setPanelText(int index, const QString& text) = 0;
};

// The view a native control is; nullptr for every other kind and for nullptr.
INativeStatusBar* statusBarOf(TNativeControl* control);
