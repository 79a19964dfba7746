// The main window: see MainForm.h. The settings handlers are in MainFormSettings.cpp.
//
// Deviation kept on purpose: no browser emulation value is written; it has no meaning outside
// the system it was for.
#include "app/MainForm.h"

#include "app/CoreStart.h"
#include "app/EventWaitThread.h"
#include "app/SingleInstance.h"
#include "app/TrayForm.h"
#include "appcore/CoreGlobals.h"
#include "appcore/CoreScreen.h"
#include "appcore/OpenScreenList.h"
#include "core/MainInterf.h"
#include "cross_controls/forms/FormScreen.h"
#include "cross_controls/lists/ListView.h"
#include "lang/CustomLang.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeForm.h"
#include "scripter/ScriptStrings.h"

// Runs the main window from creation to its one-time close. FormCreate lays out the window, starts
// the core, and then adds the event-wait thread and the activation handler; FormClose undoes this,
// stopping the thread before the core. In between, native events (shown, status-bar click,
// activation) arrive through lambdas holding a plain pointer to the form and go on to the tray
// window, the stored status-bar handler or the open screens. The core's globals are shared state
// that is null before the start and after the stop, so code here tests them before use.
TMainForm::TMainForm(TGuiPlatform& platform, ICoreSubsystems& subsystems, TTrayForm& tray, TSingleInstance* instance)
    : TMirvoForm(createWindow(platform, this), TLiveRegionSetup::Later), fPlatform(platform), fSubsystems(subsystems),
      fTray(tray), fInstance(instance), fView(*mainWindowViewOf(&NativeWindow()))
{
  NativeWindow().setComponentName(QStringLiteral("MainForm"));
  NativeForm().setClientSize(kMainClientSize);
}

std::unique_ptr<TNativeControl> TMainForm::createWindow(TGuiPlatform& platform, TMainForm* form)
{
  TMainWindowView::TEvents events;
  events.onShown = [form] { form->FormShow(); };
  events.onStatusBarClick = [form](int x) { form->statusBarClick(x); };
  auto window = platform.createMainWindow(std::move(events));
  Q_ASSERT_X(mainWindowViewOf(window.get()), "TMainForm", "the platform's main window is a main window view");
  return window;
}

TMainForm::~TMainForm()
{
  // Does nothing when the window was closed earlier, since fClosed is then set. In a destructor
  // the virtual FormClose resolves to this class's version.
  Close();
}

void TMainForm::FormCreate()
{
  fView.setStatusBarFontSize(kStatusBarFontPoints);
  // The main panel gets its bounds before startCore creates the main screen inside it.
  Realign();
  startCore(*this, fSubsystems);
  // Must follow startCore, which sets GlobalLang; before that the title would be left unset.
  Localize();
  InitLiveRegions();
  if (fInstance)
    fEventThread = std::make_unique<TEventWaitThread>(fPlatform.mainLoop(), *fInstance, [] {
      if (MainInterf)
        MainInterf->Show();
    });
  fPlatform.setActivationHandler([this](bool active) {
    if (active)
      ApplicationActivate();
    else
      ApplicationDeActivate();
  });
}

TListView* TMainForm::ListView(TMainListKind aKind) const
{
  switch (aKind) {
  case TMainListKind::Friends: return FriendList();
  case TMainListKind::Dialogs: return DialogList();
  case TMainListKind::Notifications: return NotificationList();
  case TMainListKind::Games: return GameList();
  }
  return nullptr;
}

void TMainForm::SetListView(TMainListKind aKind, TListView* aList)
{
  switch (aKind) {
  case TMainListKind::Friends: SetFriendList(aList); return;
  case TMainListKind::Dialogs: SetDialogList(aList); return;
  case TMainListKind::Notifications: SetNotificationList(aList); return;
  case TMainListKind::Games: SetGameList(aList); return;
  }
}

TListView* TMainForm::FriendList() const
{
  return fFriendList.get();
}

void TMainForm::SetFriendList(TListView* aList)
{
  fFriendList.reset(aList);
}

TListView* TMainForm::DialogList() const
{
  return fDialogList.get();
}

void TMainForm::SetDialogList(TListView* aList)
{
  fDialogList.reset(aList);
}

TListView* TMainForm::NotificationList() const
{
  return fNotificationList.get();
}

void TMainForm::SetNotificationList(TListView* aList)
{
  fNotificationList.reset(aList);
}

TListView* TMainForm::GameList() const
{
  return fGameList.get();
}

void TMainForm::SetGameList(TListView* aList)
{
  fGameList.reset(aList);
}

void TMainForm::FormClose()
{
  if (fClosed)
    return;
  // Set before the work, so a nested call made during the steps below returns at once.
  fClosed = true;
  // 1. The event-wait thread first: from here on a later start is refused at once (and
  // starts anew once the lock is free) instead of handing its message to nobody.
  if (fEventThread) {
    // The flag goes first, so the thread leaves its loop at its next check. WaitFor then serves
    // synchronous calls while waiting: the thread may be inside one to this very thread, and a
    // bare join would deadlock.
    fEventThread->Terminate();
    fInstance->stopListening();
    fEventThread->WaitFor();
    fEventThread.reset();
  }
  // 2. The screen forgets the window.
  if (IFormScreen* screen = Interf()) {
    screen->ClearScreenForm();
    setInterf(nullptr);
  }
  // 3. The core, then the activation handlers, then the tray window, which ends the loop;
  // the window goes last (its owner, the tray window, frees it).
  stopCore(fSubsystems);
  // The handler captures this window, so it must be gone before the window is.
  fPlatform.setActivationHandler({});
  fTray.Close();
  fView.closeForGood();
}

void TMainForm::FormShow()
{
  fShowing = true;
  fTray.FormUpdate();
}

void TMainForm::FormHide()
{
  fShowing = false;
  fTray.FormUpdate();
  TMirvoForm::FormHide();
}

void TMainForm::showWindow()
{
  fView.bringWindowToFront();
}

void TMainForm::hideWindow()
{
  if (fTray.trayAvailable())
    Hide();
  else
    fView.minimize();
}

void TMainForm::Localize()
{
  if (GlobalLang)
    NativeWindow().setText(GlobalLang->get(QStringLiteral("_app_title"), 0, false));
  fTray.Localize();
}

int TMainForm::ClientWidth() const
{
  return NativeForm().clientSize().width();
}

TNativeControl* TMainForm::Container() const
{
  return &fView.mainPanel();
}

void TMainForm::Realign()
{
  TMirvoForm::Realign();
  const QSize size = NativeForm().clientSize();
  // The status bar takes the bottom strip and the panel the rest: a client area of 480 by 360
  // gives a panel 337 high and a bar starting at y = 337.
  fView.mainPanel().setBounds(QRect(0, 0, size.width(), size.height() - kStatusBarHeight));
  fView.setStatusBarGeometry(QRect(0, size.height() - kStatusBarHeight, size.width(), kStatusBarHeight));
}

void TMainForm::BeginFormUpdate()
{
  TMirvoForm::BeginFormUpdate();
  fView.mainPanel().setVisible(false);
}

void TMainForm::EndFormUpdate()
{
  // The reverse order of BeginFormUpdate: the panel is shown again before the base class ends its
  // batch.
  fView.mainPanel().setVisible(true);
  TMirvoForm::EndFormUpdate();
}

// Adds up widths until the running right edge passes x. With widths 100, 50 and 200, x = 100 gives
// panel 1, because an edge belongs to the next panel, and x = 400 gives panel 2. An empty list
// gives -1.
int TMainForm::panelAt(const std::vector<int>& widths, int x)
{
  int right = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    right += widths[i];
    if (x < right)
      return int(i);
  }
  return int(widths.size()) - 1;
}

void TMainForm::statusBarClick(int x)
{
  if (!fStatusBarHandler)
    return;
  // Read anew on each click, because SetStatusPanelWidth can change them at any time.
  std::vector<int> widths;
  for (int i = 0; i < TMainWindowView::kStatusPanelCount; ++i)
    widths.push_back(fView.statusPanelWidth(i));
  fStatusBarHandler(qint32(panelAt(widths, x)));
}

void TMainForm::ApplicationActivate()
{
  // Screens are skipped during closing, when closeInterfaces is freeing them. Count is read again
  // on each pass, so a list that shrinks during a call is not overrun.
  if (!Closing && InterfaceList)
    for (qint32 i = 0; i < InterfaceList->Count(); ++i)
      if (ICoreScreen* screen = coreScreenAt(i); screen && !screen->Destroyed())
        screen->applicationActivated();
  fTray.ApplicationActivate();
}

void TMainForm::ApplicationDeActivate()
{
  if (!Closing && InterfaceList)
    for (qint32 i = 0; i < InterfaceList->Count(); ++i)
      if (ICoreScreen* screen = coreScreenAt(i); screen && !screen->Destroyed())
        screen->applicationDeactivated();
  // Outside the check above, so the tray window is told even while the core is closing.
  fTray.ApplicationDeactivate();
}
