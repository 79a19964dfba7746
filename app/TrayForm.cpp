// The tray window: see TrayForm.h.
//
// Deviation kept on purpose: there is no query before a suspend on this system. Instead the
// desktop's idle inhibition is held exactly while some open screen keeps the screen on (a
// suspend the user asks for is never blocked); the list of open screens reports every change
// that may move it.
#include "app/TrayForm.h"

#include "app/MainForm.h"
#include "appcore/CoreGlobals.h"
#include "appcore/CoreScreen.h"
#include "appcore/OpenScreenList.h"
#include "core/MainInterf.h"
#include "lang/CustomLang.h"
#include "platform/GuiPlatform.h"
#include "scripter/ScriptStrings.h"

namespace {

// ORDER TRAY MENU: captions' language keys and whether each item starts visible.
struct TMenuEntry {
  const char* key;
  bool shortcut;
  bool visible;
};
// The rows must keep the order of TMenuIndex and of the click handlers in the constructor, as all
// three are matched by position.
constexpr TMenuEntry kMenu[] = {
    {"_app_show_main_window", true, false},
    {"_app_hide", false, false},
    {"_app_quit", false, true},
};

QString text(const char* key)
{
  const QString name = QLatin1String(key);
  // Until a language is loaded the key itself serves as the text, for example "_app_quit".
  return GlobalLang ? GlobalLang->get(name, 0, false) : name;
}

const QString kKeepScreenOnReason = QStringLiteral("A game asks to keep the screen on");

} // namespace

TTrayForm::TTrayForm(TGuiPlatform& platform, ICoreSubsystems& subsystems, TSingleInstance* instance)
    : fPlatform(platform), fSubsystems(subsystems), fInstance(instance)
{
  TTrayIconView::TEvents events;
  events.onClick = [this] { TrayIconClick(); };
  events.onDoubleClick = [this] { TrayIconClick(); };
  fTrayIcon = fPlatform.createTrayIcon(std::move(events));
  void (TTrayForm::*const clicks[])() = {
      &TTrayForm::menuShowClick, &TTrayForm::menuHideClick, &TTrayForm::menuQuitClick};
  // The captions are the bare keys at first; Localize() puts in the translated texts. The handler
  // is captured by value because the clicks array ends with the constructor.
  for (size_t i = 0; i < std::size(kMenu); ++i)
    fTrayIcon->addMenuItem(
        {QLatin1String(kMenu[i].key), kMenu[i].shortcut ? QLatin1String(kShowShortcut) : QString(), kMenu[i].visible},
        [this, click = clicks[i]] { (this->*click)(); });
  fPlatform.globalHotKeys().setHandler([this](quint16 atom) { hotKeyPressed(atom); });
}

TTrayForm::~TTrayForm()
{
  // Queued offers and the hot key handler both use this object, so they are withdrawn before its
  // members go.
  fPlatform.mainLoop().removePosted(this);
  fPlatform.globalHotKeys().setHandler({});
  fMainForm.reset();
  setOpenScreensListener({});
}

void TTrayForm::FormCreate()
{
  fMainForm = std::make_unique<TMainForm>(fPlatform, fSubsystems, *this, fInstance);
  fMainForm->FormCreate();
  setOpenScreensListener([this] { updateIdleInhibition(); });
  // The listener reports only later changes, so this call accounts for screens that opened while
  // the main window was being created.
  updateIdleInhibition();
  fTrayIcon->show();
  FormUpdate();
  if (fMainForm->Showing())
    fMainForm->showWindow();
}

void TTrayForm::Close()
{
  if (fClosed)
    return;
  // Set before the steps below, so a nested call returns at once and a later
  // updateIdleInhibition() cannot take the inhibition again.
  fClosed = true;
  fPlatform.idleInhibitor().setInhibited(false, QString());
  fTrayIcon->hide();
  fPlatform.quit();
}

void TTrayForm::shutdown()
{
  // The main window closes first, while the tray is still there. The Close() after it does nothing
  // if the tray window has already closed.
  if (fMainForm && !fMainForm->closed())
    fMainForm->Close();
  Close();
}

void TTrayForm::FormUpdate()
{
  // Before the core has started, the menu keeps the starting visibility from kMenu, which offers
  // only Quit.
  if (!CoreStarted || !fMainForm)
    return;
  fTrayIcon->setToolTip(text("_app_title"));
  const bool showing = fMainForm->Showing();
  // The two items take opposite values, so the menu offers exactly one of them.
  fTrayIcon->setMenuItemVisible(menuHide, showing);
  fTrayIcon->setMenuItemVisible(menuShow, !showing);
}

void TTrayForm::Localize()
{
  for (size_t i = 0; i < std::size(kMenu); ++i)
    fTrayIcon->setMenuItemCaption(int(i), text(kMenu[i].key));
  // The tool tip is a translated text as well, and FormUpdate() is what sets it.
  FormUpdate();
}

void TTrayForm::menuShowClick()
{
  if (MainInterf)
    MainInterf->Show();
}

void TTrayForm::menuHideClick()
{
  if (MainInterf)
    MainInterf->Hide();
}

void TTrayForm::menuQuitClick()
{
  if (MainInterf)
    MainInterf->Close(false);
}

void TTrayForm::TrayIconClick()
{
  if (!fMainForm || fMainForm->closed())
    return;
  if (fMainForm->Visible())
    fMainForm->hideWindow();
  else
    fMainForm->showWindow();
  FormUpdate();
}

void TTrayForm::hotKeyPressed(quint16 atom)
{
  fAtom = atom;
  fPlatform.mainLoop().post(this, [this] { offerHotKey(); });
}

void TTrayForm::offerHotKey()
{
  if (!InterfaceList)
    return;
  // An entry that yields no core screen is skipped, and the first screen to accept the key ends
  // the search, so the list order decides between screens that want the same one.
  for (qint32 i = 0; i < InterfaceList->Count(); ++i)
    if (ICoreScreen* screen = coreScreenAt(i); screen && screen->ApplyHotKey(fAtom))
      return;
}

bool TTrayForm::querySuspend() const
{
  return anyScreenKeepsScreenOn();
}

void TTrayForm::updateIdleInhibition()
{
  // Screens may still report changes after Close(); the fClosed test makes those reports release
  // the inhibition, whatever the screens ask for.
  fPlatform.idleInhibitor().setInhibited(!fClosed && querySuspend(), kKeepScreenOnReason);
}

bool TTrayForm::trayAvailable() const
{
  return fTrayIcon->isAvailable();
}
