// TMainForm: the window of the main screen. Its main panel hosts the main screen's controls
// and its status bar the main screen's status texts. Creating it runs the core start-up and
// starts the event-wait thread; closing it stops both and closes the tray window, which ends
// the program. It carries the handlers of the general settings and forwards the
// application's activation to the open screens. Main thread only.
#pragma once

#include "config/ConfigTypes.h"
#include "config/GeneralSettings.h"
#include "platform/MainWindowView.h"

#include <functional>
#include <memory>
#include <vector>

class ICoreSubsystems;
class TEventWaitThread;
class TGuiPlatform;
class TSingleInstance;
class TTrayForm;

class TMainForm {
public:
  // Height of the status bar, in pixels.
  static constexpr int kStatusBarHeight = 23;
  // Font size of the status bar, in points.
  static constexpr int kStatusBarFontPoints = 4;

  // `instance` is the single-instance channel the event-wait thread listens on (nullptr: no
  // thread, as in tests that need none).
  TMainForm(TGuiPlatform& platform, ICoreSubsystems& subsystems, TTrayForm& tray, TSingleInstance* instance);
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;
  ~TMainForm();

  // Creation: the core start-up, the texts, the event-wait thread and the activation handlers.
  void FormCreate();
  // Closes the window for good: the event-wait thread and the core stop, then the tray window
  // closes. Runs once; later calls do nothing.
  void Close();
  bool closed() const { return fClosed; }

  bool Showing() const { return fShowing; }
  TMainWindowView& view() { return *fView; }
  // Shows the window, or brings it forward when it is shown already.
  void showWindow();
  // Hides the window; on a desktop without a notification area, where a hidden window could
  // not be reached again, it is minimised instead.
  void hideWindow();

  void Localize();
  void Realign();
  // Hides and shows the main panel around a batch of changes.
  void BeginFormUpdate();
  void EndFormUpdate();

  // The main screen's handler of status-bar clicks (its script's statusBarOnClick); empty when
  // it has none.
  void setStatusBarHandler(std::function<void(qint32 index)> handler) { fStatusBarHandler = std::move(handler); }
  // The panel under horizontal position x: the first whose right edge lies beyond x, else the
  // last panel.
  static int panelAt(const std::vector<int>& widths, int x);

  void ApplicationActivate();
  void ApplicationDeActivate();

  // The handlers this window installs on the general settings.
  TGeneralSettingsHandlers settingsHandlers();
  TConfigNotifyEvent languageHandler();

  // Settings handlers (MainFormSettings.cpp); the sender is the parameter.
  void doOfflineChanged(TObject* sender);
  void doLanguageChanged(TObject* sender);
  void doAudioDeviceOutChanged(TObject* sender);
  void doAudioVolumeOutChanged(TObject* sender);
  void doAudioVolumeInChanged(TObject* sender);
  void doAudioDeviceInChanged(TObject* sender);
  void doAudioChannelInChanged(TObject* sender);
  void doConnectViaIPChanged(TObject* sender);
  void doSpeechModeChanged(TObject* sender);
  void doDevelopmentPathChanged(TObject* sender);

private:
  void FormShow();
  void FormHide();
  void FormClose();
  void statusBarClick(int x);

  TGuiPlatform& fPlatform;
  ICoreSubsystems& fSubsystems;
  TTrayForm& fTray;
  TSingleInstance* fInstance;
  std::unique_ptr<TMainWindowView> fView;
  std::unique_ptr<TEventWaitThread> fEventThread;
  std::function<void(qint32)> fStatusBarHandler;
  bool fShowing = false;
  bool fClosed = false;
};
