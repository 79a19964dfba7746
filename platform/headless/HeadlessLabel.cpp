// The label kind for tests: see HeadlessLabel.h.
#include "platform/headless/HeadlessLabel.h"

#include "platform/headless/HeadlessGuiPlatform.h"

#include <algorithm>

THeadlessLabel::THeadlessLabel(THeadlessGuiPlatform& platform) : THeadlessNativeControl(platform, TNativeKind::Label)
{
  setTabStop(false);
}

TNativeControl* THeadlessLabel::focusControl() const
{
  const auto& live = platform().nativeControls();
  const bool lives = std::find(live.begin(), live.end(), fFocusControl) != live.end();
  return lives ? fFocusControl : nullptr;
}
