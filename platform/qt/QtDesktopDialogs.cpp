// The clipboard through QGuiApplication, message boxes through QMessageBox (accessible to
// screen readers as alerts), the folder chooser through QFileDialog.
#include "platform/qt/QtDesktopDialogs.h"

#include "platform/qt/QtNativeControl.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>

void TQtDesktopDialogs::setClipboardText(const QString& text)
{
  QGuiApplication::clipboard()->setText(text);
}

void TQtDesktopDialogs::beep()
{
  QApplication::beep();
}

namespace {

QMessageBox::Icon qtIcon(TMessageIcon icon)
{
  switch (icon) {
  case TMessageIcon::Error: return QMessageBox::Critical;
  case TMessageIcon::Question: return QMessageBox::Question;
  case TMessageIcon::Information: break;
  }
  return QMessageBox::Information;
}

QMessageBox::StandardButtons qtButtons(TMessageButtons buttons)
{
  switch (buttons) {
  case TMessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
  case TMessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  case TMessageButtons::Ok: break;
  }
  return QMessageBox::Ok;
}

// The top-level widget of the owner's window; the active window without an owner.
QWidget* parentOf(TNativeControl* owner)
{
  if (auto* control = dynamic_cast<TQtNativeControl*>(owner))
    return control->widget()->window();
  return QApplication::activeWindow();
}

} // namespace

void TQtDesktopDialogs::showMessage(const QString& text, TMessageIcon icon)
{
  QMessageBox box(
      qtIcon(icon), QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

TMessageAnswer TQtDesktopDialogs::messageBox(
    const QString& caption, const QString& text, TMessageIcon icon, TMessageButtons buttons, TNativeControl* owner)
{
  QMessageBox box(qtIcon(icon), caption, text, qtButtons(buttons), parentOf(owner));
  box.setWindowModality(Qt::WindowModal);
  box.exec();
  // The close button and Escape click the box's escape button (No of a yes/no box, Cancel of a
  // yes/no/cancel box); a box closed some other way has no clicked button.
  QAbstractButton* clicked = box.clickedButton();
  switch (clicked ? box.standardButton(clicked) : QMessageBox::NoButton) {
  case QMessageBox::Ok: return TMessageAnswer::Ok;
  case QMessageBox::Yes: return TMessageAnswer::Yes;
  case QMessageBox::No: return TMessageAnswer::No;
  case QMessageBox::Cancel: return TMessageAnswer::Cancel;
  default: return TMessageAnswer::Closed;
  }
}

QString TQtDesktopDialogs::chooseFolder(const QString& caption, const QString& folder, TNativeControl* owner)
{
  // Folders only, in the dialog that Qt's accessibility bridge or the desktop's own chooser
  // presents to screen readers; the caption is its title, read first when it opens.
  return QFileDialog::getExistingDirectory(parentOf(owner), caption, folder, QFileDialog::ShowDirsOnly);
}
