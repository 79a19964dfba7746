// The headless desktop: see HeadlessGuiPlatform.h.
#include "platform/headless/HeadlessGuiPlatform.h"

#include <algorithm>

// A recorded window that removes itself from its platform's list when it is freed.
class THeadlessWindowHandle : public THeadlessAppWindow {
public:
  THeadlessWindowHandle(THeadlessGuiPlatform& platform, const QString& title, std::function<void()> onClosed)
      : THeadlessAppWindow(title, std::move(onClosed)), fPlatform(platform)
  {}
  ~THeadlessWindowHandle() override { fPlatform.forget(this); }

private:
  THeadlessGuiPlatform& fPlatform;
};

std::unique_ptr<TAppWindow> THeadlessGuiPlatform::createAppWindow(const QString& title, std::function<void()> onClosed)
{
  auto window = std::make_unique<THeadlessWindowHandle>(*this, title, std::move(onClosed));
  fWindows.push_back(window.get());
  return window;
}

void THeadlessGuiPlatform::forget(THeadlessAppWindow* window)
{
  std::erase(fWindows, window);
}

int THeadlessGuiPlatform::exec()
{
  fQuit = false;
  while (!fQuit) {
    fLoop.drain();
    if (fQuit)
      break;
    if (const auto due = fLoop.nextDueTime())
      fLoop.advance(std::max<qint64>(*due - fLoop.now(), 0));
    else
      fLoop.waitServing([this] { return fQuit.load() || fLoop.hasImmediateWork(); });
  }
  return 0;
}

void THeadlessGuiPlatform::quit()
{
  fQuit = true;
  fLoop.wakeWaiters();
}

std::unique_ptr<TMainWindowView> THeadlessGuiPlatform::createMainWindow(TMainWindowView::TEvents events)
{
  auto window = std::make_unique<THeadlessMainWindow>(std::move(events));
  fMainWindow = window.get();
  return window;
}

std::unique_ptr<TTrayIconView> THeadlessGuiPlatform::createTrayIcon(TTrayIconView::TEvents events)
{
  auto icon = std::make_unique<THeadlessTrayIcon>(std::move(events), fTrayAvailable);
  fTrayIcon = icon.get();
  return icon;
}

std::unique_ptr<TNativeControl> THeadlessGuiPlatform::createNativeControl(TNativeKind kind)
{
  auto control = std::make_unique<THeadlessNativeControl>(*this, kind);
  fControls.push_back(control.get());
  return control;
}

void THeadlessGuiPlatform::forgetControl(THeadlessNativeControl* control)
{
  std::erase(fControls, control);
  if (fFocused == control)
    fFocused = nullptr;
}

void THeadlessGuiPlatform::recordAccEvent(const THeadlessNativeControl& control, TAccEvent event)
{
  fAccEvents.push_back({control.componentName(), event, control.accRecord(), control.text()});
}

void THeadlessGuiPlatform::moveFocus(THeadlessNativeControl* control)
{
  if (fFocused == control)
    return;
  auto* old = fFocused;
  fFocused = control;
  if (old && old->events().onExit)
    old->events().onExit();
  if (control && fFocused == control && control->events().onEnter)
    control->events().onEnter();
}

void THeadlessGuiPlatform::checkFocus()
{
  if (fFocused && !fFocused->canFocus())
    moveFocus(nullptr);
}
