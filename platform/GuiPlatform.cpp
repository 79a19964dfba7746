// Out-of-line destructors: they anchor the vtables of the platform interfaces here.
#include "platform/GuiPlatform.h"
#include "platform/DesktopDialogs.h"

// Holds the one pointer to the installed platform, claimed on construction and released on
// destruction, and finds the main-window side of a native control.
TAppWindow::~TAppWindow() = default;
TMainWindowView::~TMainWindowView() = default;

TMainWindowView* mainWindowViewOf(TNativeControl* control)
{
  // A cross-cast between two unrelated bases, so it needs the object's run-time type; nullptr
  // passes through as nullptr.
  return dynamic_cast<TMainWindowView*>(control);
}
TTrayIconView::~TTrayIconView() = default;
TGlobalHotKeys::~TGlobalHotKeys() = default;
TIdleInhibitor::~TIdleInhibitor() = default;
TDesktopDialogs::~TDesktopDialogs() = default;
TSpeechOutput::~TSpeechOutput() = default;

namespace {
TGuiPlatform* installedPlatform = nullptr;
} // namespace

TGuiPlatform::TGuiPlatform()
{
  if (!installedPlatform)
    installedPlatform = this;
}

TGuiPlatform::~TGuiPlatform()
{
  // Freeing a platform made second leaves the first installed.
  if (installedPlatform == this)
    installedPlatform = nullptr;
}

TGuiPlatform* TGuiPlatform::installed() noexcept
{
  return installedPlatform;
}
