// The clipboard through QGuiApplication, message boxes through QMessageBox (accessible to
// screen readers as alerts).
#include "platform/qt/QtDesktopDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>

void TQtDesktopDialogs::setClipboardText(const QString& text)
{
  QGuiApplication::clipboard()->setText(text);
}

void TQtDesktopDialogs::showMessage(const QString& text, TMessageIcon icon)
{
  QMessageBox box(icon == TMessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
                  QGuiApplication::applicationDisplayName(),
                  text,
                  QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}
