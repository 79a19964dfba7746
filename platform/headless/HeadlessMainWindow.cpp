// The main window for tests: see HeadlessMainWindow.h.
#include "platform/headless/HeadlessMainWindow.h"

using namespace Qt::StringLiterals;

THeadlessMainWindow::THeadlessMainWindow(THeadlessGuiPlatform& platform, TMainWindowView::TEvents events)
    : THeadlessForm(platform), TMainWindowView(std::move(events)),
      fMainPanel(std::make_unique<THeadlessNativeControl>(platform, TNativeKind::Panel))
{
  fMainPanel->setComponentName(u"MainPanel"_s);
  // The panel only holds the screen's controls: Tab never stops on it.
  fMainPanel->setTabStop(false);
  fMainPanel->setNativeParent(this);
  fPanelWidths.fill(kStatusPanelWidth);
}

THeadlessMainWindow::~THeadlessMainWindow() = default;

void THeadlessMainWindow::setVisible(bool visible)
{
  const bool wasVisible = isVisible();
  // Showing a visible window again raises no second onShown. After closeForGood only showing is
  // refused; hiding still works.
  if (visible == wasVisible || (visible && fClosed))
    return;
  // The form is shown first, so the onShown handler runs with the change already made.
  THeadlessForm::setVisible(visible);
  if (visible && mainEvents().onShown)
    mainEvents().onShown();
}

void THeadlessMainWindow::bringWindowToFront()
{
  fMinimized = false;
  ++fBroughtToFront;
  // Raises onShown only if the window was hidden.
  setVisible(true);
}

void THeadlessMainWindow::closeForGood()
{
  // Set before hiding, so an attempt to show the window during the hide is already refused.
  fClosed = true;
  setVisible(false);
}

void THeadlessMainWindow::clickStatusBar(int x) const
{
  if (mainEvents().onStatusBarClick)
    mainEvents().onStatusBarClick(x);
}
