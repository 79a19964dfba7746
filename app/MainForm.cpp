// The main window: see MainForm.h. The settings handlers are in MainFormSettings.cpp.
//
// Deviations kept on purpose:
// - No browser emulation value is written: it has no meaning outside the system it was for.
// - Live regions are the speech layer's to set up once it exists.
#include "app/MainForm.h"

#include "app/CoreStart.h"
#include "app/EventWaitThread.h"
#include "app/SingleInstance.h"
#include "app/TrayForm.h"
#include "appcore/CoreGlobals.h"
#include "appcore/CoreScreen.h"
#include "appcore/OpenScreenList.h"
#include "core/MainInterf.h"
#include "lang/CustomLang.h"
#include "platform/GuiPlatform.h"
#include "scripter/ScriptStrings.h"

TMainForm::TMainForm(TGuiPlatform& platform, ICoreSubsystems& subsystems, TTrayForm& tray, TSingleInstance* instance)
    : fPlatform(platform), fSubsystems(subsystems), fTray(tray), fInstance(instance)
{
  TMainWindowView::TEvents events;
  events.onShown = [this] { FormShow(); };
  events.onHidden = [this] { FormHide(); };
  // The user's close of the main window quits, as the tray menu's Quit does.
  events.onCloseQuery = [this] {
    if (MainInterf)
      MainInterf->Close(false);
    else
      Close();
  };
  events.onStatusBarClick = [this](int x) { statusBarClick(x); };
  events.onResized = [this] { Realign(); };
  fView = fPlatform.createMainWindow(std::move(events));
}

TMainForm::~TMainForm()
{
  Close();
}

void TMainForm::FormCreate()
{
  fView->setStatusBarFontSize(kStatusBarFontPoints);
  Realign();
  startCore(*this, fSubsystems);
  Localize();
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

void TMainForm::Close()
{
  if (fClosed)
    return;
  fClosed = true;
  FormClose();
  fView->close();
}

void TMainForm::FormClose()
{
  // 1. The event-wait thread first: from here on a later start is refused at once (and
  // starts anew once the lock is free) instead of handing its message to nobody.
  if (fEventThread) {
    fEventThread->Terminate();
    fInstance->stopListening();
    fEventThread->WaitFor();
    fEventThread.reset();
  }
  // 2. The core, then the activation handlers, then the tray window, which ends the loop.
  stopCore(fSubsystems);
  fPlatform.setActivationHandler({});
  fTray.Close();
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
}

void TMainForm::showWindow()
{
  fView->bringToFront();
}

void TMainForm::hideWindow()
{
  if (fTray.trayAvailable())
    fView->hide();
  else
    fView->minimize();
}

void TMainForm::Localize()
{
  if (GlobalLang)
    fView->setTitle(GlobalLang->get(QStringLiteral("_app_title"), 0, false));
  fTray.Localize();
}

void TMainForm::Realign()
{
  const QSize size = fView->clientSize();
  fView->setMainPanelGeometry(QRect(0, 0, size.width(), size.height() - kStatusBarHeight));
  fView->setStatusBarGeometry(QRect(0, size.height() - kStatusBarHeight, size.width(), kStatusBarHeight));
}

void TMainForm::BeginFormUpdate()
{
  fView->setMainPanelVisible(false);
}

void TMainForm::EndFormUpdate()
{
  fView->setMainPanelVisible(true);
}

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
  std::vector<int> widths;
  for (int i = 0; i < TMainWindowView::kStatusPanelCount; ++i)
    widths.push_back(fView->statusPanelWidth(i));
  fStatusBarHandler(qint32(panelAt(widths, x)));
}

void TMainForm::ApplicationActivate()
{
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
  fTray.ApplicationDeactivate();
}
