// The Qt clipboard and message boxes under the offscreen platform: the text reaches the
// clipboard, and a message box shows its text and icon and returns once its OK is pressed.
#include "platform/qt/QtDesktopDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(QtDesktopDialogsTest, ClipboardAndMessageBoxes)
{
  int argc = 1;
  char name[8] = "test";
  char* argv[2] = {name, nullptr};
  QApplication app(argc, argv);
  TQtDesktopDialogs dialogs;
  dialogs.setClipboardText(u"Привет, мир"_s);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Привет, мир"_s);

  struct TSeen {
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    qsizetype Buttons = 0;
  };
  for (const auto& [icon, expected] : {std::pair{TMessageIcon::Information, QMessageBox::Information},
                                       std::pair{TMessageIcon::Error, QMessageBox::Critical}}) {
    TSeen seen;
    // A user pressing OK once the box is up.
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
          seen = {box->text(), box->icon(), box->buttons().size()};
          box->button(QMessageBox::Ok)->click();
        }
    });
    presser.start(10);
    dialogs.showMessage(u"Saved"_s, icon);
    EXPECT_EQ(seen.Text, u"Saved"_s);
    EXPECT_EQ(seen.Icon, expected);
    EXPECT_EQ(seen.Buttons, 1);
  }
}
