// The desktop as the application shell sees it: the main loop, top-level windows and the
// event loop that runs them. platform/qt and platform/headless implement it.
#pragma once

#include "core/MainLoop.h"
#include "platform/AppWindow.h"
#include "platform/AudioLibrary.h"
#include "platform/BalloonHint.h"
#include "platform/DesktopDialogs.h"
#include "platform/DownloadDialogView.h"
#include "platform/GlobalHotKeys.h"
#include "platform/HotKeyAtoms.h"
#include "platform/IdleInhibitor.h"
#include "platform/MainWindowView.h"
#include "platform/ModifierKeys.h"
#include "platform/NativeControl.h"
#include "platform/NativeMenu.h"
#include "platform/NativePicture.h"
#include "platform/SpeechOutput.h"
#include "platform/TrayIconView.h"
#include "platform/WebEngine.h"

#include <functional>
#include <memory>

class TGuiPlatform {
public:
  // The first platform made is the installed one until it is freed.
  TGuiPlatform();
  TGuiPlatform(const TGuiPlatform&) = delete;
  TGuiPlatform& operator=(const TGuiPlatform&) = delete;
  virtual ~TGuiPlatform();
  // The platform the program runs on; nullptr while there is none.
  static TGuiPlatform* installed() noexcept;
  virtual MainLoop& mainLoop() = 0;
  // A top-level window, hidden until shown; `onClosed` runs on the main thread after the
  // user closed it.
  virtual std::unique_ptr<TAppWindow> createAppWindow(const QString& title, std::function<void()> onClosed) = 0;
  // Runs the event loop on the main thread until quit(); gives the exit code.
  virtual int exec() = 0;
  // Any thread: ends exec().
  virtual void quit() = 0;

  // The main window: a native form (kind Form, hidden until shown) that is also a
  // TMainWindowView (mainWindowViewOf) with its main panel and status bar.
  virtual std::unique_ptr<TNativeControl> createMainWindow(TMainWindowView::TEvents events) = 0;
  // The notification-area icon with an empty menu, hidden until shown.
  virtual std::unique_ptr<TTrayIconView> createTrayIcon(TTrayIconView::TEvents events) = 0;
  virtual TGlobalHotKeys& globalHotKeys() = 0;
  // The identifiers global hot keys are registered under, by name (one table per platform).
  THotKeyAtoms& hotKeyAtoms() { return fHotKeyAtoms; }
  virtual TIdleInhibitor& idleInhibitor() = 0;
  // Runs on the main thread with true when the application becomes active (one of its
  // windows takes the focus) and false when it loses it; an empty handler stops the calls.
  virtual void setActivationHandler(std::function<void(bool active)> handler) = 0;
  // Whether the application is active (one of its windows has the focus).
  virtual bool applicationActive() const { return true; }
  virtual TDesktopDialogs& desktopDialogs() = 0;

  // A native control of that kind: enabled, visible (a form hidden until shown), at 0,0 with
  // no size, without native parent, not focused, no annotation.
  virtual std::unique_ptr<TNativeControl> createNativeControl(TNativeKind kind) = 0;
  // A menu bar for the form `window` (shown along its top), or a popup menu whose actions
  // belong to `window`; empty, with no actions.
  virtual std::unique_ptr<TNativeMenu> createNativeMenu(TNativeMenuKind kind, TNativeControl& window) = 0;
  virtual TSpeechOutput& speechOutput() = 0;
  // The audio library; its devices stay closed until the sound layer opens them.
  virtual TAudioLibrary& audio() = 0;
  // Decoding and making pictures for the picture layer.
  virtual TPictureLibrary& pictures() = 0;
  // The download dialog, modal to the form `owner` (nullptr: to the whole application),
  // hidden until its modal wait.
  virtual std::unique_ptr<TDownloadDialogView> createDownloadDialog(TNativeControl* owner,
                                                                    TDownloadDialogView::TEvents events) = 0;
  // The web view engine (WebEngine.h); nullptr on a platform that shows no web pages.
  virtual TWebEngine* webEngine() { return nullptr; }
  // The windows' balloon hint (BalloonHint.h).
  virtual TBalloonHint& balloonHint() = 0;
  // Which sides of the modifier keys are down (ModifierKeys.h). By default the sides the
  // windows' key events told modifierTracker().
  virtual TModifierKeys& modifierKeys() { return fModifierTracker; }
  TModifierKeyTracker& modifierTracker() { return fModifierTracker; }

private:
  THotKeyAtoms fHotKeyAtoms;
  TModifierKeyTracker fModifierTracker;
};
