// The balloon hint over Qt Widgets (BalloonHint.h): Qt's tooltip, shown at once at the point
// of the window's widget and hidden by Qt after the given time.
//
// Main thread only.
#pragma once

#include "platform/BalloonHint.h"

class TQtBalloonHint : public TBalloonHint {
public:
  void showHint(TNativeControl& window, const QPoint& at, const QString& text, int hideAfterMs) override;
  void hideHint() override;
};
