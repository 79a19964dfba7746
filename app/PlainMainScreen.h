// The main screen until the script-built one exists: a plain window titled "Vynd" that a
// later start of the program brings to the front.
#pragma once

#include "core/MainInterf.h"
#include "platform/GuiPlatform.h"

#include <memory>

class TPlainMainScreen : public IMainInterf {
public:
  // Closing the window ends the program.
  explicit TPlainMainScreen(TGuiPlatform& platform)
      : fWindow(platform.createAppWindow(QStringLiteral("Vynd"), [&platform] { platform.quit(); }))
  {}

  void Show() override { fWindow->bringToFront(); }
  TAppWindow& window() { return *fWindow; }

private:
  std::unique_ptr<TAppWindow> fWindow;
};
