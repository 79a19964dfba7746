// The headless desktop: see HeadlessGuiPlatform.h.
#include "platform/headless/HeadlessGuiPlatform.h"

#include "platform/headless/HeadlessEdits.h"
#include "platform/headless/HeadlessForm.h"
#include "platform/headless/HeadlessHostWindow.h"
#include "platform/headless/HeadlessLabel.h"
#include "platform/headless/HeadlessLeafControls.h"
#include "platform/headless/HeadlessLists.h"
#include "platform/headless/HeadlessPaintBox.h"
#include "platform/headless/HeadlessStatusBar.h"

#include <algorithm>

// Plays the desktop in memory: dialogs are recorded and answer from queues the test filled, and
// exec runs the program on a virtual clock. The factories give ownership to the caller and keep
// plain pointers for the tests to look things up; forget and forgetControl take windows and
// controls out of those lists. Shortcuts are looked up in a window's menu bar first and then among
// its actions. The keyboard focus is a single pointer, and moving it raises exit and enter on the
// controls concerned.
TMessageAnswer THeadlessDesktopDialogs::messageBox(
    const QString& caption, const QString& text, TMessageIcon icon, TMessageButtons buttons, TNativeControl* owner)
{
  fMessages.push_back({text, icon, caption, buttons, owner});
  // Runs after the box is recorded and before the queue is read, so the hook can find the box in
  // messages() and still set its answer.
  if (fWhileOpen)
    fWhileOpen();
  // Only the fallback depends on the buttons: an Ok box opened here also takes a queued answer if
  // there is one, while showMessage leaves the queue alone.
  if (fAnswers.empty())
    return buttons == TMessageButtons::Ok ? TMessageAnswer::Ok : TMessageAnswer::Closed;
  const TMessageAnswer answer = fAnswers.front();
  fAnswers.pop_front();
  return answer;
}

QString THeadlessDesktopDialogs::chooseFolder(const QString& caption, const QString& folder, TNativeControl* owner)
{
  fFolderChoices.push_back({caption, folder, owner});
  if (fFolderAnswers.empty())
    return {};
  QString answer = fFolderAnswers.front();
  fFolderAnswers.pop_front();
  return answer;
}

// A recorded window that removes itself from its platform's list when it is freed.
class THeadlessWindowHandle : public THeadlessAppWindow {
public:
  THeadlessWindowHandle(THeadlessGuiPlatform& platform, const QString& title, std::function<void()> onClosed)
      : THeadlessAppWindow(title, std::move(onClosed)), fPlatform(platform)
  {}
  // The platform must outlive the window, as the destructor calls back into it.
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
  // Lets exec run again after an earlier quit; a quit() made before this point does not count.
  fQuit = false;
  while (!fQuit) {
    fLoop.drain();
    // Drained work may have called quit(); the clock must not move on after that.
    if (fQuit)
      break;
    // Jumps to the next due time instead of sleeping: at 100 with work due at 250 the clock
    // advances by 150. Work already overdue gives 0, so the clock does not run backwards.
    if (const auto due = fLoop.nextDueTime())
      fLoop.advance(std::max<qint64>(*due - fLoop.now(), 0));
    else
      fLoop.waitServing([this] { return fQuit.load() || fLoop.hasImmediateWork(); });
  }
  return 0;
}

void THeadlessGuiPlatform::quit()
{
  // Set before the wake-up, since the woken wait tests this flag and would go back to sleep if it
  // were still false.
  fQuit = true;
  fLoop.wakeWaiters();
}

std::unique_ptr<TNativeControl> THeadlessGuiPlatform::createMainWindow(TMainWindowView::TEvents events)
{
  auto window = std::make_unique<THeadlessMainWindow>(*this, std::move(events));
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
  std::unique_ptr<THeadlessNativeControl> control;
  switch (kind) {
  case TNativeKind::Layout: control = std::make_unique<THeadlessHostWindow>(*this); break;
  case TNativeKind::ScrollBox: control = std::make_unique<THeadlessScrollBox>(*this); break;
  case TNativeKind::Form: control = std::make_unique<THeadlessForm>(*this); break;
  case TNativeKind::CheckBox: control = std::make_unique<THeadlessCheckBox>(*this); break;
  case TNativeKind::Button: control = std::make_unique<THeadlessButton>(*this); break;
  case TNativeKind::TrackBar: control = std::make_unique<THeadlessTrackBar>(*this); break;
  case TNativeKind::DateEdit: control = std::make_unique<THeadlessDateEdit>(*this); break;
  case TNativeKind::Edit: control = std::make_unique<THeadlessEdit>(*this); break;
  case TNativeKind::ComboBox: control = std::make_unique<THeadlessComboBox>(*this); break;
  case TNativeKind::Label: control = std::make_unique<THeadlessLabel>(*this); break;
  case TNativeKind::ListView: control = std::make_unique<THeadlessListView>(*this); break;
  case TNativeKind::ListBox: control = std::make_unique<THeadlessListBox>(*this); break;
  case TNativeKind::PaintBox: control = std::make_unique<THeadlessPaintBox>(*this); break;
  case TNativeKind::Image: control = std::make_unique<THeadlessImage>(*this); break;
  case TNativeKind::StatusBar: control = std::make_unique<THeadlessStatusBar>(*this); break;
  // Kinds without a class of their own here become the plain control, which is told its kind.
  default: control = std::make_unique<THeadlessNativeControl>(*this, kind); break;
  }
  fControls.push_back(control.get());
  return control;
}

std::unique_ptr<TDownloadDialogView> THeadlessGuiPlatform::createDownloadDialog(TNativeControl* owner,
                                                                                TDownloadDialogView::TEvents events)
{
  auto dialog = std::make_unique<THeadlessDownloadDialog>(fLoop, owner, std::move(events));
  fDownloadDialog = dialog.get();
  return dialog;
}

std::unique_ptr<TNativeMenu> THeadlessGuiPlatform::createNativeMenu(TNativeMenuKind kind, TNativeControl& window)
{
  return std::make_unique<THeadlessNativeMenu>(*this, kind, window);
}

namespace {

// The first shown and enabled item below `node` that answers the shortcut by itself.
const THeadlessNativeMenuItem* itemWithShortCut(const THeadlessMenuNode& node, quint16 shortCut)
{
  for (const THeadlessNativeMenuItem* item : node.items()) {
    // Skips the whole branch: an enabled item below a hidden or disabled one does not answer
    // either.
    if (!item->isVisible() || !item->isEnabled())
      continue;
    // An item with a submenu or a bound action does not match itself; the action gets its turn in
    // pressShortCut.
    if (item->items().empty() && !item->action() && item->shortCut() == shortCut)
      return item;
    if (const THeadlessNativeMenuItem* found = itemWithShortCut(*item, shortCut))
      return found;
  }
  return nullptr;
}

} // namespace

bool THeadlessGuiPlatform::pressShortCut(const TNativeControl& window, quint16 shortCut) const
{
  // Without this, 0 would match items and actions whose shortcut is 0.
  if (shortCut == 0)
    return false;
  for (const THeadlessNativeMenu* menu : fMenus)
    if (menu->kind() == TNativeMenuKind::MenuBar && &menu->window() == &window)
      if (const THeadlessNativeMenuItem* item = itemWithShortCut(*menu, shortCut))
        return item->clickByUser();
  // Reached only when no menu bar item matched; a matching item decides the result alone, even
  // when its click returns false.
  for (const THeadlessNativeAction* action : fActions)
    if (&action->window() == &window && action->shortCut() == shortCut) {
      action->triggerByUser();
      return true;
    }
  return false;
}

void THeadlessGuiPlatform::forgetControl(THeadlessNativeControl* control)
{
  std::erase(fControls, control);
  // Cleared directly rather than through moveFocus, so no exit is raised on a control that is
  // going away.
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
  // The exit handler may itself have moved the focus or freed the new control. When going from A
  // to B and A's handler moves on to C, fFocused is C by now and B gets no enter. Comparing the
  // pointers first also keeps a forgotten control from being used.
  if (control && fFocused == control && control->events().onEnter)
    control->events().onEnter();
}

void THeadlessGuiPlatform::checkFocus()
{
  // The control still exists here, so it does get its exit notification.
  if (fFocused && !fFocused->canFocus())
    moveFocus(nullptr);
}
