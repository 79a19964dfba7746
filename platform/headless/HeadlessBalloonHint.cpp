// The balloon hint for tests: see HeadlessBalloonHint.h.
#include "platform/headless/HeadlessBalloonHint.h"

#include "core/MainLoop.h"

// Keeps one hint at a time and hides it through a delayed call posted under this object, which
// destruction cancels.
THeadlessBalloonHint::~THeadlessBalloonHint()
{
  fLoop.removePosted(this);
}

void THeadlessBalloonHint::showHint(TNativeControl& window, const QPoint& at, const QString& text, int hideAfterMs)
{
  // Cancels the earlier hint's pending hide, which would otherwise cut this one short.
  hideHint();
  if (text.isEmpty())
    return;
  fWindow = &window;
  fAt = at;
  fText = text;
  fHideAfterMs = hideAfterMs;
  fVisible = true;
  fLoop.postDelayed(this, hideAfterMs, [this] { fVisible = false; });
}

void THeadlessBalloonHint::hideHint()
{
  fLoop.removePosted(this);
  fVisible = false;
}
