// The balloon hint over Qt Widgets: see QtBalloonHint.h.
#include "platform/qt/QtBalloonHint.h"

#include "platform/qt/QtNativeControl.h"

#include <QToolTip>

// Maps the point from the widget's coordinates to the screen's, which QToolTip expects; the window
// must be a TQtNativeControl, as the cast relies on it.
void TQtBalloonHint::showHint(TNativeControl& window, const QPoint& at, const QString& text, int hideAfterMs)
{
  QWidget* widget = static_cast<TQtNativeControl&>(window).widget();
  QToolTip::showText(widget->mapToGlobal(at), text, widget, QRect(), hideAfterMs);
}

void TQtBalloonHint::hideHint()
{
  QToolTip::hideText();
}
