// TTrayForm: the application's main form, never shown. It owns the notification-area icon
// and its menu, creates the main window, keeps the icon's tool tip and the menu in the current
// language, takes the global hot keys and offers each to the open screens, keeps the desktop
// from going idle while a screen asks to keep the screen on, and tracks whether the
// application is active. Closing it ends the event loop. Main thread only.
#pragma once

#include "platform/TrayIconView.h"

#include <QString>

#include <memory>

class ICoreSubsystems;
class TGuiPlatform;
class TMainForm;
class TSingleInstance;

class TTrayForm {
public:
  // The shortcut shown for "show the main window".
  static constexpr const char* kShowShortcut = "Shift+Alt+E";
  // Menu items, in menu order (ORDER TRAY MENU).
  enum TMenuIndex { menuShow, menuHide, menuQuit };

  TTrayForm(TGuiPlatform& platform, ICoreSubsystems& subsystems, TSingleInstance* instance);
  TTrayForm(const TTrayForm&) = delete;
  TTrayForm& operator=(const TTrayForm&) = delete;
  ~TTrayForm();

  // Creates the main window (and so starts the core), then brings it forward.
  void FormCreate();
  // Closes the tray window: the icon goes and the event loop ends. Runs once.
  void Close();
  // Ends the run in order when the loop ended some other way (a quit signal): the main
  // window closes as Quit would close it.
  void shutdown();

  // Title, tool tip and which of show and hide the menu offers (only once the core started).
  void FormUpdate();
  void Localize();

  void menuShowClick();
  void menuHideClick();
  void menuQuitClick();
  // A click or double click on the icon: hides the main window when it is visible, else
  // shows it and brings it forward.
  void TrayIconClick();

  // A global hot key arrived: its identifier is kept and the offer is queued; a newer key
  // arriving before the offer runs replaces the identifier.
  void hotKeyPressed(quint16 atom);
  // Offers the kept identifier to each open screen in order, up to the first that takes it.
  void offerHotKey();
  // Whether a suspend or idle sleep must be refused now: some open screen keeps the screen on.
  bool querySuspend() const;
  // Takes or lets go of the idle inhibition to match querySuspend().
  void updateIdleInhibition();

  void ApplicationActivate() { fActivated = true; }
  void ApplicationDeactivate() { fActivated = false; }
  bool Activated() const { return fActivated; }

  bool trayAvailable() const;
  TMainForm* mainForm() const { return fMainForm.get(); }
  TTrayIconView& trayIcon() { return *fTrayIcon; }

private:
  TGuiPlatform& fPlatform;
  ICoreSubsystems& fSubsystems;
  TSingleInstance* fInstance;
  std::unique_ptr<TTrayIconView> fTrayIcon;
  std::unique_ptr<TMainForm> fMainForm;
  quint16 fAtom = 0;
  bool fActivated = false;
  bool fClosed = false;
};
