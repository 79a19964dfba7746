// The desktop for tests: a virtual main loop and windows that record what was done to them.
#pragma once

#include "platform/GuiPlatform.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessBalloonHint.h"
#include "platform/headless/HeadlessDownloadDialog.h"
#include "platform/headless/HeadlessHotKeys.h"
#include "platform/headless/HeadlessIdleInhibitor.h"
#include "platform/headless/HeadlessMainWindow.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "platform/headless/HeadlessNativeMenu.h"
#include "platform/headless/HeadlessPicture.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "platform/headless/HeadlessTrayIcon.h"
#include "platform/headless/HeadlessWebEngine.h"
#include "platform/headless/VirtualMainLoop.h"

#include <atomic>
#include <deque>
#include <functional>
#include <vector>

class THeadlessAppWindow : public TAppWindow {
public:
  explicit THeadlessAppWindow(const QString& title, std::function<void()> onClosed)
      : fTitle(title), fOnClosed(std::move(onClosed))
  {}

  void show() override { fVisible = true; }
  void bringToFront() override
  {
    fVisible = true;
    ++fBroughtToFront;
  }
  bool isVisible() const override { return fVisible; }
  QString title() const override { return fTitle; }

  // What a user closing the window would do.
  void closeByUser()
  {
    fVisible = false;
    if (fOnClosed)
      fOnClosed();
  }
  int broughtToFront() const { return fBroughtToFront; }

private:
  QString fTitle;
  std::function<void()> fOnClosed;
  bool fVisible = false;
  int fBroughtToFront = 0;
};

// The clipboard, message boxes, folder chooser and beeps, recorded: a message box returns at
// once (after the test's hook of an open box). A box with buttons answers with the next answer
// the test gave (setAnswers), else as if the user had closed it (an OK box with Ok); the folder
// chooser answers with the next folder the test gave (setFolderAnswers; an empty one is a
// cancel), else as if the user had cancelled it.
class THeadlessDesktopDialogs : public TDesktopDialogs {
public:
  // One opening of the folder chooser.
  struct TFolderChoice {
    QString Caption;
    QString Folder;
    TNativeControl* Owner = nullptr;
  };
  struct TMessage {
    QString Text;
    TMessageIcon Icon;
    // Empty for the application-named OK box (showMessage).
    QString Caption;
    TMessageButtons Buttons = TMessageButtons::Ok;
    // The window the box was modal over; nullptr for none.
    TNativeControl* Owner = nullptr;
  };
  void setClipboardText(const QString& text) override { fClipboard = text; }
  void showMessage(const QString& text, TMessageIcon icon) override
  {
    fMessages.push_back({text, icon, QString(), TMessageButtons::Ok, nullptr});
    if (fWhileOpen)
      fWhileOpen();
  }
  TMessageAnswer messageBox(const QString& caption,
                            const QString& text,
                            TMessageIcon icon,
                            TMessageButtons buttons,
                            TNativeControl* owner) override;
  QString chooseFolder(const QString& caption, const QString& folder, TNativeControl* owner) override;
  void beep() override { ++fBeeps; }

  // The answers the next boxes with buttons give, in order.
  void setAnswers(std::deque<TMessageAnswer> answers) { fAnswers = std::move(answers); }
  // The folders the next openings of the folder chooser give, in order.
  void setFolderAnswers(std::deque<QString> answers) { fFolderAnswers = std::move(answers); }
  const std::vector<TFolderChoice>& folderChoices() const { return fFolderChoices; }
  // Runs while a box is open (before it answers): what happens meanwhile on the nested loop.
  void setWhileOpen(std::function<void()> whileOpen) { fWhileOpen = std::move(whileOpen); }
  const QString& clipboard() const { return fClipboard; }
  const std::vector<TMessage>& messages() const { return fMessages; }
  int beeps() const { return fBeeps; }

private:
  QString fClipboard;
  int fBeeps = 0;
  std::vector<TMessage> fMessages;
  std::deque<TMessageAnswer> fAnswers;
  std::function<void()> fWhileOpen;
  std::vector<TFolderChoice> fFolderChoices;
  std::deque<QString> fFolderAnswers;
};

class THeadlessGuiPlatform : public TGuiPlatform {
public:
  TVirtualMainLoop& mainLoop() override { return fLoop; }
  std::unique_ptr<TAppWindow> createAppWindow(const QString& title, std::function<void()> onClosed) override;
  // Drains the virtual loop, moving its clock to each next due time, until quit(); with
  // nothing queued it waits for workers (serving their synchronous calls).
  int exec() override;
  void quit() override;
  THeadlessDesktopDialogs& desktopDialogs() override { return fDialogs; }

  // The windows created so far that still exist (in creation order).
  const std::vector<THeadlessAppWindow*>& windows() const { return fWindows; }

  std::unique_ptr<TNativeControl> createMainWindow(TMainWindowView::TEvents events) override;
  std::unique_ptr<TTrayIconView> createTrayIcon(TTrayIconView::TEvents events) override;
  THeadlessHotKeys& globalHotKeys() override { return fHotKeys; }
  THeadlessIdleInhibitor& idleInhibitor() override { return fInhibitor; }
  void setActivationHandler(std::function<void(bool)> handler) override { fActivation = std::move(handler); }

  std::unique_ptr<TNativeControl> createNativeControl(TNativeKind kind) override;
  std::unique_ptr<TNativeMenu> createNativeMenu(TNativeMenuKind kind, TNativeControl& window) override;
  THeadlessSpeechOutput& speechOutput() override { return fSpeech; }
  // The recorder, unless a test put another library in its place.
  TAudioLibrary& audio() override { return fAudioInUse ? *fAudioInUse : fAudio; }
  THeadlessAudio& audioRecorder() { return fAudio; }
  THeadlessPictureLibrary& pictures() override { return fPictures; }
  std::unique_ptr<TDownloadDialogView> createDownloadDialog(TNativeControl* owner,
                                                            TDownloadDialogView::TEvents events) override;
  // The last download dialog created (nullptr before; it must still exist).
  THeadlessDownloadDialog* downloadDialog() const { return fDownloadDialog; }
  // The library audio() gives from now on (a loopback device in the sound tests; it must
  // outlive its use); nullptr goes back to the recorder.
  void useAudio(TAudioLibrary* library) { fAudioInUse = library; }
  // The fake web view engine, not started.
  TWebEngine* webEngine() override { return &fWebEngine; }
  THeadlessWebEngine& fakeWebEngine() { return fWebEngine; }
  THeadlessBalloonHint& balloonHint() override { return fBalloonHint; }

  // One accessibility event as a screen reader would have received it.
  struct TAccEventEntry {
    QString Component; // the control's component name when it was raised
    TAccEvent Event;
    TAccRecord Record; // the record at that moment
    QString Text;      // the control's text at that moment
  };
  const std::vector<TAccEventEntry>& accEvents() const { return fAccEvents; }
  void clearAccEvents() { fAccEvents.clear(); }
  // Texts measured so far, with the font size they were measured in.
  const std::vector<std::pair<QString, int>>& measuredTexts() const { return fMeasured; }
  // The control that has the keyboard focus, or nullptr.
  THeadlessNativeControl* focusedControl() const { return fFocused; }
  // Native controls that exist, in creation order.
  const std::vector<THeadlessNativeControl*>& nativeControls() const { return fControls; }

  // Menus and actions that exist, in creation order.
  const std::vector<THeadlessNativeMenu*>& menus() const { return fMenus; }
  const std::vector<THeadlessNativeAction*>& actions() const { return fActions; }
  // The user presses a shortcut while `window` has the focus: the first shown and enabled item
  // with that shortcut in the window's menu bar that is not bound to an action is chosen, or
  // else the first of the window's actions with that shortcut executes. False when neither
  // exists.
  bool pressShortCut(const TNativeControl& window, quint16 shortCut) const;

  // The last main window and tray icon created (nullptr before; they must still exist).
  THeadlessMainWindow* mainWindow() const { return fMainWindow; }
  THeadlessTrayIcon* trayIcon() const { return fTrayIcon; }
  // Whether tray icons find a notification area (true by default).
  void setTrayAvailable(bool available) { fTrayAvailable = available; }
  // What the desktop does when the application gains or loses the focus.
  void activate(bool active)
  {
    fApplicationActive = active;
    if (fActivation)
      fActivation(active);
  }
  // Active until the test deactivates it.
  bool applicationActive() const override { return fApplicationActive; }

private:
  friend class THeadlessWindowHandle;
  friend class THeadlessNativeControl;
  friend class THeadlessNativeMenu;
  friend class THeadlessNativeAction;
  void forget(THeadlessAppWindow* window);
  void forgetControl(THeadlessNativeControl* control);
  void recordAccEvent(const THeadlessNativeControl& control, TAccEvent event);
  void recordMeasure(const QString& text, int points) { fMeasured.emplace_back(text, points); }
  // Moves the focus, raising exit on the old control and enter on the new one.
  void moveFocus(THeadlessNativeControl* control);
  // Drops the focus of a control that can no longer have it.
  void checkFocus();

  TVirtualMainLoop fLoop;
  THeadlessDesktopDialogs fDialogs;
  std::vector<THeadlessAppWindow*> fWindows;
  THeadlessHotKeys fHotKeys;
  THeadlessIdleInhibitor fInhibitor;
  std::function<void(bool)> fActivation;
  bool fApplicationActive = true;
  THeadlessMainWindow* fMainWindow = nullptr;
  THeadlessTrayIcon* fTrayIcon = nullptr;
  bool fTrayAvailable = true;
  THeadlessSpeechOutput fSpeech;
  THeadlessAudio fAudio;
  TAudioLibrary* fAudioInUse = nullptr;
  THeadlessPictureLibrary fPictures;
  THeadlessDownloadDialog* fDownloadDialog = nullptr;
  THeadlessWebEngine fWebEngine;
  THeadlessBalloonHint fBalloonHint{fLoop};
  std::vector<THeadlessNativeControl*> fControls;
  std::vector<THeadlessNativeMenu*> fMenus;
  std::vector<THeadlessNativeAction*> fActions;
  std::vector<TAccEventEntry> fAccEvents;
  std::vector<std::pair<QString, int>> fMeasured;
  THeadlessNativeControl* fFocused = nullptr;
  std::atomic<bool> fQuit{false};
};
