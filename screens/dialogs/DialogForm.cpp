// The window of a dialog screen: see DialogForm.h.
#include "screens/dialogs/DialogForm.h"

#include "cross_controls/forms/FormScreen.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeForm.h"
#include "platform/NativeStatusBar.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

TGuiPlatform& platform()
{
  Q_ASSERT_X(TGuiPlatform::installed(), "TDialogForm", "windows need an installed platform");
  return *TGuiPlatform::installed();
}

} // namespace

struct TDialogForm::TParts {
  std::unique_ptr<TNativeControl> MainPanel;
  std::unique_ptr<TNativeControl> StatusBar;
  INativeStatusBar* StatusView = nullptr; // StatusBar's
};

TDialogForm::TDialogForm() : fParts(std::make_unique<TParts>())
{
  TGuiPlatform& desktop = platform();
  // 1. The main panel: no caption, the container of the screen's controls; Tab goes round
  // those controls and never stops on the panel, which has no name to speak.
  fParts->MainPanel = desktop.createNativeControl(TNativeKind::Panel);
  fParts->MainPanel->setComponentName(u"mainPanel"_s);
  fParts->MainPanel->setTabStop(false);
  fParts->MainPanel->setNativeParent(&NativeWindow());
  // 2. The status bar: one panel, hidden until it has a text.
  fParts->StatusBar = desktop.createNativeControl(TNativeKind::StatusBar);
  fParts->StatusView = statusBarOf(fParts->StatusBar.get());
  Q_ASSERT_X(fParts->StatusView, "TDialogForm", "the platform's status bar is a status bar view");
  fParts->StatusBar->setComponentName(u"statusBar"_s);
  fParts->StatusBar->setVisible(false);
  fParts->StatusView->setPanelCount(1);
  fParts->StatusView->setPanelWidth(0, kStatusPanelWidth);
  fParts->StatusBar->setNativeParent(&NativeWindow());
  // 3. The parts follow the window's size. Once the screen's script has run, the base
  // window's resize realigns the screen, which realigns this window first; before that, the
  // parts are placed here.
  auto& events = NativeForm().formEvents();
  events.onResize = [this, baseResize = std::move(events.onResize)] {
    const bool screenRealigns = Interf() && Interf()->ScriptInitialized();
    if (baseResize)
      baseResize();
    if (!screenRealigns)
      Realign();
  };
  Realign();
}

TDialogForm::~TDialogForm() = default;

TNativeControl* TDialogForm::Container() const
{
  return fParts->MainPanel.get();
}

void TDialogForm::Realign()
{
  TMirvoForm::Realign();
  const QSize size = NativeForm().clientSize();
  // A window lower than the strip leaves the panel no height rather than a negative one.
  fParts->MainPanel->setBounds(QRect(0, 0, size.width(), std::max(size.height() - kStatusBarHeight, 0)));
  fParts->StatusBar->setBounds(QRect(0, size.height() - kStatusBarHeight, size.width(), kStatusBarHeight));
}

TNativeControl& TDialogForm::StatusBarControl() const
{
  return *fParts->StatusBar;
}

QString TDialogForm::StatusText() const
{
  return fParts->StatusView->panelText(0);
}

void TDialogForm::SetStatusText(const QString& aText)
{
  fParts->StatusView->setPanelText(0, aText);
}

bool TDialogForm::StatusBarVisible() const
{
  return fParts->StatusBar->isVisible();
}

void TDialogForm::SetStatusBarVisible(bool aValue)
{
  fParts->StatusBar->setVisible(aValue);
}

void TDialogForm::SetStatusBarMouseEvents(TStatusMouseEvent aOnDown, TStatusMouseEvent aOnUp)
{
  auto& events = fParts->StatusBar->events();
  events.onMouseDown = std::move(aOnDown);
  events.onMouseUp = std::move(aOnUp);
}

void TDialogForm::ShowBalloonHint(const QString& aText, const QPoint& aAt)
{
  platform().balloonHint().showHint(NativeWindow(), aAt, aText, kBalloonHideMs);
}
