// The desktop for tests: a virtual main loop and windows that record what was done to them.
#pragma once

#include "platform/GuiPlatform.h"
#include "platform/headless/VirtualMainLoop.h"

#include <atomic>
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

// The clipboard and message boxes, recorded: a message box returns at once, as if the user
// had closed it.
class THeadlessDesktopDialogs : public TDesktopDialogs {
public:
  struct TMessage {
    QString Text;
    TMessageIcon Icon;
  };
  void setClipboardText(const QString& text) override { fClipboard = text; }
  void showMessage(const QString& text, TMessageIcon icon) override { fMessages.push_back({text, icon}); }

  const QString& clipboard() const { return fClipboard; }
  const std::vector<TMessage>& messages() const { return fMessages; }

private:
  QString fClipboard;
  std::vector<TMessage> fMessages;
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

private:
  friend class THeadlessWindowHandle;
  void forget(THeadlessAppWindow* window);

  TVirtualMainLoop fLoop;
  THeadlessDesktopDialogs fDialogs;
  std::vector<THeadlessAppWindow*> fWindows;
  std::atomic<bool> fQuit{false};
};
