// The program as it starts for real (folders, single instance, tray and main windows, core),
// ending as soon as its main window is first shown: the "ours" side of StartupBench.
#include "app/Program.h"
#include "platform/qt/QtGuiPlatform.h"

namespace {

// The Qt desktop, except that showing the main window ends the event loop.
class TQuitWhenShownPlatform : public TGuiPlatform {
public:
  // Takes ownership of the real platform; apart from the main window's shown event, calls pass
  // straight through to it.
  explicit TQuitWhenShownPlatform(std::unique_ptr<TGuiPlatform> inner) : fInner(std::move(inner)) {}
  MainLoop& mainLoop() override { return fInner->mainLoop(); }
  std::unique_ptr<TAppWindow> createAppWindow(const QString& title, std::function<void()> onClosed) override
  {
    return fInner->createAppWindow(title, std::move(onClosed));
  }
  int exec() override { return fInner->exec(); }
  void quit() override { fInner->quit(); }
  std::unique_ptr<TNativeControl> createMainWindow(TMainWindowView::TEvents events) override
  {
    // The caller's handler is moved into the lambda before the lambda takes its place in events,
    // so it is kept and not lost. The lambda holds this, so the platform has to outlive the main
    // window's events.
    events.onShown = [this, shown = std::move(events.onShown)] {
      // The handler may be unset, and calling an empty std::function throws.
      if (shown)
        shown();
      // Comes after the caller's handler, so the program's own work on showing the window has run
      // before the loop is told to end.
      quit();
    };
    return fInner->createMainWindow(std::move(events));
  }
  std::unique_ptr<TTrayIconView> createTrayIcon(TTrayIconView::TEvents events) override
  {
    return fInner->createTrayIcon(std::move(events));
  }
  TGlobalHotKeys& globalHotKeys() override { return fInner->globalHotKeys(); }
  TIdleInhibitor& idleInhibitor() override { return fInner->idleInhibitor(); }
  TDesktopDialogs& desktopDialogs() override { return fInner->desktopDialogs(); }
  void setActivationHandler(std::function<void(bool)> handler) override
  {
    fInner->setActivationHandler(std::move(handler));
  }
  std::unique_ptr<TNativeControl> createNativeControl(TNativeKind kind) override
  {
    return fInner->createNativeControl(kind);
  }
  std::unique_ptr<TNativeMenu> createNativeMenu(TNativeMenuKind kind, TNativeControl& window) override
  {
    return fInner->createNativeMenu(kind, window);
  }
  TSpeechOutput& speechOutput() override { return fInner->speechOutput(); }
  TAudioLibrary& audio() override { return fInner->audio(); }
  TPictureLibrary& pictures() override { return fInner->pictures(); }
  TBalloonHint& balloonHint() override { return fInner->balloonHint(); }
  std::unique_ptr<TDownloadDialogView> createDownloadDialog(TNativeControl* owner,
                                                            TDownloadDialogView::TEvents events) override
  {
    return fInner->createDownloadDialog(owner, std::move(events));
  }

private:
  std::unique_ptr<TGuiPlatform> fInner;
};

} // namespace

int main(int argc, char** argv)
{
  // runProgram gets a factory, so the Qt platform is created when runProgram calls it, not before.
  // argc is captured by reference because Qt's application object keeps a reference to it; main's
  // own variable lives until runProgram returns, where a copy inside the lambda might not.
  return runProgram(
      {}, [&argc, argv] { return std::make_unique<TQuitWhenShownPlatform>(createQtGuiPlatform(argc, argv)); });
}
