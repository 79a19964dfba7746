// TMainForm: the window of the main screen, a base window (MirvoForm.h) whose native form is
// the platform's main window (MainWindowView.h). Its main panel hosts the main screen's
// controls and its status bar the main screen's status texts. Creating it runs the core
// start-up and starts the event-wait thread; closing it stops both and closes the tray window,
// which ends the program. The user's close goes through the base window's close query, which
// hands it to the main screen. It carries the handlers of the general settings and forwards
// the application's activation to the open screens. Main thread only.
#pragma once

#include "config/ConfigTypes.h"
#include "config/GeneralSettings.h"
#include "config/LiveRef.h"
#include "cross_controls/forms/MirvoForm.h"
#include "platform/MainWindowView.h"
#include "screens/main/MainScreenLinks.h"

#include <functional>
#include <memory>
#include <vector>

class ICoreSubsystems;
class TEventWaitThread;
class TGuiPlatform;
class TListView;
class TSingleInstance;
class TTrayForm;

class TMainForm : public TMirvoForm, public IMainWindow {
public:
  // Height of the status bar, in pixels.
  static constexpr int kStatusBarHeight = 23;
  // Font size of the status bar, in points.
  static constexpr int kStatusBarFontPoints = 4;
  // The client size the main window opens with: the shell's own, not the base window's; it
  // fits the content of the shipped main screens (the sign-in screen is the tallest, with its
  // message) with room to spare for the service's pages, and leaves room on a screen whose
  // desktop doubles its text.
  static constexpr QSize kMainClientSize{480, 360};

  // `instance` is the single-instance channel the event-wait thread listens on (nullptr: no
  // thread, as in tests that need none).
  TMainForm(TGuiPlatform& platform, ICoreSubsystems& subsystems, TTrayForm& tray, TSingleInstance* instance);
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;
  ~TMainForm() override;

  // Creation: the core start-up, the texts, the live regions' settings, the event-wait thread
  // and the activation handlers.
  void FormCreate();
  // Closes the window for good, without a close query: the event-wait thread and the core
  // stop, then the tray window closes. Runs once; later calls do nothing.
  void Close() { FormClose(); }
  bool closed() const { return fClosed; }

  bool Showing() const { return fShowing; }
  TMainWindowView& view() { return fView; }
  // Shows the window, or brings it forward when it is shown already.
  void showWindow();
  // Hides the window; on a desktop without a notification area, where a hidden window could
  // not be reached again, it is minimised instead.
  void hideWindow();

  void Localize() override;

  // IMainWindow: the main screen's view of the window. The status bar is the native
  // window's, which repaints itself; the tray window is never shown, so there is nothing to
  // hide again.
  int StatusPanelCount() const override { return TMainWindowView::kStatusPanelCount; }
  QString StatusText(int aPanel) const override { return fView.statusText(aPanel); }
  void SetStatusText(int aPanel, const QString& aText) override { fView.setStatusText(aPanel, aText); }
  void SetStatusPanelWidth(int aPanel, int aWidth) override { fView.setStatusPanelWidth(aPanel, aWidth); }
  void RepaintStatusBar() override {}
  int ClientWidth() const override;
  void ShowOrRaise() override { showWindow(); }
  void HideTrayWindow() override {}
  bool FriendListBound() const override { return FriendList() != nullptr; }
  void ForgetFriendList() override { SetFriendList(nullptr); }
  TListView* ListView(TMainListKind aKind) const override;
  void SetListView(TMainListKind aKind, TListView* aList) override;

  // The main panel.
  TNativeControl* Container() const override;
  void Realign() override;
  // Hides and shows the main panel around a batch of changes.
  void BeginFormUpdate() override;
  void EndFormUpdate() override;
  // The close of the window (see Close) and its hide.
  void FormClose() override;
  void FormHide() override;

  // The main screen's handler of status-bar clicks (its script's statusBarOnClick); empty when
  // it has none.
  void setStatusBarHandler(std::function<void(qint32 index)> handler) { fStatusBarHandler = std::move(handler); }
  // The panel under horizontal position x: the first whose right edge lies beyond x, else the
  // last panel.
  static int panelAt(const std::vector<int>& widths, int x);

  void ApplicationActivate();
  void ApplicationDeActivate();

  // The main screen's four lists, which it stores here (not owned); nil from creation until
  // it does, and again once the list view is freed.
  TListView* FriendList() const;
  void SetFriendList(TListView* aList);
  TListView* DialogList() const;
  void SetDialogList(TListView* aList);
  TListView* NotificationList() const;
  void SetNotificationList(TListView* aList);
  TListView* GameList() const;
  void SetGameList(TListView* aList);

  // The handlers this window installs on the general settings.
  TGeneralSettingsHandlers settingsHandlers();
  TConfigNotifyEvent languageHandler();

  // Settings handlers (MainFormSettings.cpp); the sender is the parameter, for the
  // visualisation handlers what the settings panel built for it (the check box, or the row
  // of a combo box).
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
  void doBlindModeChanged(TObject* sender);
  void doSpeechModeVisualization(TObject* sender);
  void doJfwHwndVisualization(TObject* sender);
  void doGamesBetAllowedVisualization(TObject* sender);

private:
  // The platform's main window, reporting to `form` (not yet constructed: nothing is reported
  // before the window is shown).
  static std::unique_ptr<TNativeControl> createWindow(TGuiPlatform& platform, TMainForm* form);
  void FormShow();
  void statusBarClick(int x);

  TGuiPlatform& fPlatform;
  ICoreSubsystems& fSubsystems;
  TTrayForm& fTray;
  TSingleInstance* fInstance;
  TMainWindowView& fView; // the native window's
  std::unique_ptr<TEventWaitThread> fEventThread;
  std::function<void(qint32)> fStatusBarHandler;
  TLiveRef<TListView> fFriendList;
  TLiveRef<TListView> fDialogList;
  TLiveRef<TListView> fNotificationList;
  TLiveRef<TListView> fGameList;
  bool fShowing = false;
  bool fClosed = false;
};
