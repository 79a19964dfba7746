// The balloon hint of a window: the desktop's tooltip, a short text shown at once at a point
// of a window and hidden after a given time (or when another hint replaces it). One hint shows
// at a time for the whole program. platform/headless records it and hides it on the virtual
// clock; platform/qt shows a tooltip.
//
// Main thread only.
#pragma once

#include <QPoint>
#include <QString>

class TNativeControl;

class TBalloonHint {
public:
  TBalloonHint() = default;
  TBalloonHint(const TBalloonHint&) = delete;
  TBalloonHint& operator=(const TBalloonHint&) = delete;
  virtual ~TBalloonHint() = default;

  // Shows `text` at `at` (client coordinates of `window`, a native control that shows) for
  // `hideAfterMs` milliseconds, in place of the hint shown so far. An empty text hides the
  // hint.
  virtual void showHint(TNativeControl& window, const QPoint& at, const QString& text, int hideAfterMs) = 0;
  virtual void hideHint() = 0;
};
