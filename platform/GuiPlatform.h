// The desktop as the application shell sees it: the main loop, top-level windows and the
// event loop that runs them. platform/qt and platform/headless implement it.
#pragma once

#include "core/MainLoop.h"
#include "platform/AppWindow.h"

#include <functional>
#include <memory>

class TGuiPlatform {
public:
  virtual ~TGuiPlatform();
  virtual MainLoop& mainLoop() = 0;
  // A top-level window, hidden until shown; `onClosed` runs on the main thread after the
  // user closed it.
  virtual std::unique_ptr<TAppWindow> createAppWindow(const QString& title, std::function<void()> onClosed) = 0;
  // Runs the event loop on the main thread until quit(); gives the exit code.
  virtual int exec() = 0;
  // Any thread: ends exec().
  virtual void quit() = 0;
};
