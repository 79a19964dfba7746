// The status bar kind for tests: see HeadlessStatusBar.h.
#include "platform/headless/HeadlessStatusBar.h"

#include <algorithm>

// Holds the panels in memory and raises a name change when the first panel's text changes while
// the accessibility record has no Name.
THeadlessStatusBar::THeadlessStatusBar(THeadlessGuiPlatform& platform)
    : THeadlessNativeControl(platform, TNativeKind::StatusBar)
{}

void THeadlessStatusBar::setPanelCount(int count)
{
  fPanels.resize(size_t(std::max(count, 1)));
}

void THeadlessStatusBar::setPanelText(int index, const QString& text)
{
  TPanel& panel = fPanels.at(size_t(index));
  // Must be worked out before the assignment below, which makes the two texts equal.
  const bool renamed = index == 0 && accRecord().Name.isEmpty() && panel.Text != text;
  panel.Text = text;
  if (renamed)
    raiseAccEvent(TAccEvent::NameChange);
}
