// The Qt clipboard and message boxes under the offscreen platform: the text reaches the
// clipboard, a message box shows its text and icon and returns once its OK is pressed, and a
// box that asks answers with the button pressed.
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

// What the user does with a box that asks.
enum class TPress : quint8 { Yes, No, Cancel, CloseBox };

struct TAskRow {
  const char* Name;
  TMessageButtons Buttons;
  TPress Press;
  TMessageAnswer Answer;
};

TEST(QtDesktopDialogsTest, BoxesThatAskAnswerWithTheButtonAndTheCloseBoxAsTheirEscape)
{
  int argc = 1;
  char name[8] = "test";
  char* argv[2] = {name, nullptr};
  QApplication app(argc, argv);
  TQtDesktopDialogs dialogs;
  using A = TMessageAnswer;
  using B = TMessageButtons;
  const std::vector<TAskRow> rows = {
      {"yes/no yes", B::YesNo, TPress::Yes, A::Yes},
      {"yes/no no", B::YesNo, TPress::No, A::No},
      {"yes/no close box", B::YesNo, TPress::CloseBox, A::No},
      {"yes/no/cancel cancel", B::YesNoCancel, TPress::Cancel, A::Cancel},
      {"yes/no/cancel close box", B::YesNoCancel, TPress::CloseBox, A::Cancel},
  };
  for (const TAskRow& row : rows) {
    SCOPED_TRACE(row.Name);
    QString caption;
    qsizetype buttons = 0;
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
          caption = box->windowTitle();
          buttons = box->buttons().size();
          switch (row.Press) {
          case TPress::Yes: box->button(QMessageBox::Yes)->click(); break;
          case TPress::No: box->button(QMessageBox::No)->click(); break;
          case TPress::Cancel: box->button(QMessageBox::Cancel)->click(); break;
          case TPress::CloseBox: box->close(); break;
          }
        }
    });
    presser.start(10);
    EXPECT_EQ(dialogs.messageBox(u"Vynd"_s, u"Sure?"_s, TMessageIcon::Question, row.Buttons, nullptr), row.Answer);
    EXPECT_EQ(caption, u"Vynd"_s);
    EXPECT_EQ(buttons, row.Buttons == B::YesNo ? 2 : 3);
  }
}
