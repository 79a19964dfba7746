// The Qt clipboard, message boxes and folder chooser under the offscreen platform: the text
// reaches the clipboard, a message box shows its text and icon and returns once its OK is
// pressed, a box that asks answers with the button pressed, and the folder chooser gives the
// folder confirmed or nothing on cancel.
#include "platform/qt/QtDesktopDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The Qt application of one test.
struct TTestApp {
  int argc = 1;
  char name[8] = "test";
  char* argv[2] = {name, nullptr};
  QApplication app{argc, argv};
};

// A user acting on each visible top-level window of kind W once it is up: the timer looks
// while the window's own loop runs.
template <class W, class F> void whenShown(QTimer& user, F act)
{
  QObject::connect(&user, &QTimer::timeout, [act] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<W*>(widget); window && window->isVisible())
        act(window);
  });
  user.start(10);
}

} // namespace

TEST(QtDesktopDialogsTest, ClipboardAndMessageBoxes)
{
  TTestApp app;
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
    whenShown<QMessageBox>(presser, [&seen](QMessageBox* box) {
      seen = {box->text(), box->icon(), box->buttons().size()};
      box->button(QMessageBox::Ok)->click();
    });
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
  TTestApp app;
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
    whenShown<QMessageBox>(presser, [&caption, &buttons, &row](QMessageBox* box) {
      caption = box->windowTitle();
      buttons = box->buttons().size();
      switch (row.Press) {
      case TPress::Yes: box->button(QMessageBox::Yes)->click(); break;
      case TPress::No: box->button(QMessageBox::No)->click(); break;
      case TPress::Cancel: box->button(QMessageBox::Cancel)->click(); break;
      case TPress::CloseBox: box->close(); break;
      }
    });
    EXPECT_EQ(dialogs.messageBox(u"Vynd"_s, u"Sure?"_s, TMessageIcon::Question, row.Buttons, nullptr), row.Answer);
    EXPECT_EQ(caption, u"Vynd"_s);
    EXPECT_EQ(buttons, row.Buttons == B::YesNo ? 2 : 3);
  }
}

struct TFolderRow {
  const char* Name;
  bool Confirm;
};

TEST(QtDesktopDialogsTest, TheFolderChooserStartsAtTheFolderAndGivesTheConfirmedOne)
{
  TTestApp app;
  TQtDesktopDialogs dialogs;
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  ASSERT_TRUE(QDir(root.path()).mkpath(u"start"_s));
  ASSERT_TRUE(QDir(root.path()).mkpath(u"chosen"_s));
  const QString start = root.path() + u"/start"_s;
  const QString chosen = root.path() + u"/chosen"_s;
  for (const TFolderRow& row : {TFolderRow{"confirmed", true}, TFolderRow{"cancelled", false}}) {
    SCOPED_TRACE(row.Name);
    QString title;
    QString initial;
    bool foldersOnly = false;
    // A user moving to the other folder and confirming it, or cancelling.
    QTimer user;
    whenShown<QFileDialog>(user, [&title, &initial, &foldersOnly, &row, &chosen](QFileDialog* chooser) {
      title = chooser->windowTitle();
      initial = chooser->directory().absolutePath();
      foldersOnly = chooser->fileMode() == QFileDialog::Directory;
      if (row.Confirm) {
        chooser->setDirectory(chosen);
        QMetaObject::invokeMethod(chooser, "accept");
      } else {
        chooser->reject();
      }
    });
    const QString answer = dialogs.chooseFolder(u"Where to save"_s, start, nullptr);
    EXPECT_EQ(title, u"Where to save"_s);
    EXPECT_EQ(initial, start);
    EXPECT_TRUE(foldersOnly);
    EXPECT_EQ(answer, row.Confirm ? chosen : QString());
  }
}
