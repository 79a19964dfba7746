// A top-level window of the program, as the application shell drives it.
#pragma once

#include <QString>

class TAppWindow {
public:
  virtual ~TAppWindow();
  virtual void show() = 0;
  // Shows the window when it is hidden or minimised and brings it to the foreground.
  virtual void bringToFront() = 0;
  virtual bool isVisible() const = 0;
  virtual QString title() const = 0;
};
