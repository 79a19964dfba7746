// The balloon hint for tests (BalloonHint.h): the hint shown is recorded, and the virtual
// clock hides it when its time is up.
#pragma once

#include "platform/BalloonHint.h"

#include <QPoint>
#include <QString>

class MainLoop;

class THeadlessBalloonHint : public TBalloonHint {
public:
  explicit THeadlessBalloonHint(MainLoop& loop) : fLoop(loop) {}
  ~THeadlessBalloonHint() override;

  void showHint(TNativeControl& window, const QPoint& at, const QString& text, int hideAfterMs) override;
  void hideHint() override;

  bool visible() const { return fVisible; }
  // The last hint shown (kept after it hides). The window is for comparison only: it may be
  // gone since.
  const QString& text() const { return fText; }
  QPoint position() const { return fAt; }
  const TNativeControl* window() const { return fWindow; }
  int hideAfterMs() const { return fHideAfterMs; }

private:
  MainLoop& fLoop;
  QString fText;
  QPoint fAt;
  const TNativeControl* fWindow = nullptr;
  int fHideAfterMs = 0;
  bool fVisible = false;
};
