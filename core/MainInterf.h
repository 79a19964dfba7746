// What the program's entry and its event-wait thread need of the main screen; the main
// screen implements it.
#pragma once

class IMainInterf {
public:
  virtual ~IMainInterf() = default;
  // Shows the main window, or brings it to the foreground when it is visible.
  virtual void Show() = 0;
};
