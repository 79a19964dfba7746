// The status bar kind for tests: see HeadlessStatusBar.h.
#include "platform/headless/HeadlessStatusBar.h"

#include <algorithm>

THeadlessStatusBar::THeadlessStatusBar(THeadlessGuiPlatform& platform)
    : THeadlessNativeControl(platform, TNativeKind::StatusBar)
{}

void THeadlessStatusBar::setPanelCount(int count)
{
  fPanels.resize(size_t(std::max(count, 1)));
}
