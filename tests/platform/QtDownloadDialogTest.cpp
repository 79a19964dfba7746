// The download dialog over Qt widgets on the offscreen platform: its layout, Qt's own
// accessible progress bar and button, Escape pressing Cancel without closing, the close box
// asking first, and a result given before the modal wait.
#include "platform/qt/QtDownloadDialog.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "platform/qt/QtForm.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Ends a modal wait that a failed check left open.
constexpr int kLeftOpen = 99;

class QtDownloadDialog : public testing::Test {
protected:
  QtDownloadDialog()
  {
    form->setVisible(true);
    events.onCancelClick = [this] { ++cancels; };
    events.onCloseQuery = [this](bool& canClose) {
      ++queries;
      canClose = allowClose;
    };
    view = createQtDownloadDialog(form.get(), events);
    view->setCaption(u"Synchronizing"_s);
    view->setCancelCaption(u"Cancel"_s);
  }

  // Runs check inside the modal wait, then ends the wait with kLeftOpen unless check ended it;
  // the modal result.
  int whileModal(const std::function<void(QDialog&)>& check)
  {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog)
        check(*dialog);
      else
        ADD_FAILURE() << "no modal dialog";
      if (QApplication::activeModalWidget() == dialog && dialog && dialog->isVisible())
        view->endModal(kLeftOpen);
    });
    return view->showModal();
  }

  int argc = 1;
  char program[5] = "test";
  char* argv[2] = {program, nullptr};
  QApplication app{argc, argv};
  THeadlessSpeechOutput speech;
  std::unique_ptr<TQtForm> form = std::make_unique<TQtForm>(speech);
  TDownloadDialogView::TEvents events;
  std::unique_ptr<TDownloadDialogView> view;
  int cancels = 0;
  int queries = 0;
  bool allowClose = true;
};

TEST_F(QtDownloadDialog, LayoutAndAccessibleBarAndButton)
{
  view->setProgressPosition(37);
  const int result = whileModal([&](QDialog& dialog) {
    EXPECT_EQ(dialog.parentWidget(), form->widget());
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog.size(), QSize(144, 54));
    EXPECT_EQ(dialog.windowTitle(), u"Synchronizing"_s);
    auto* bar = dialog.findChild<QProgressBar*>();
    auto* cancel = dialog.findChild<QPushButton*>();
    ASSERT_TRUE(bar && cancel);
    EXPECT_EQ(bar->geometry(), QRect(25, 4, 110, 17));
    EXPECT_EQ(cancel->geometry(), QRect(50, 25, 60, 25));
    EXPECT_TRUE(dialog.rect().contains(cancel->geometry())) << "the button lies whole inside the dialog";
    QAccessibleInterface* barAcc = QAccessible::queryAccessibleInterface(bar);
    ASSERT_TRUE(barAcc && barAcc->valueInterface());
    EXPECT_EQ(barAcc->role(), QAccessible::ProgressBar);
    EXPECT_EQ(barAcc->valueInterface()->currentValue().toInt(), 37);
    EXPECT_EQ(barAcc->valueInterface()->maximumValue().toInt(), 100);
    QAccessibleInterface* cancelAcc = QAccessible::queryAccessibleInterface(cancel);
    ASSERT_TRUE(cancelAcc);
    EXPECT_EQ(cancelAcc->role(), QAccessible::Button);
    EXPECT_EQ(cancelAcc->text(QAccessible::Name), u"Cancel"_s);
    view->endModal(1);
  });
  EXPECT_EQ(result, 1);
}

// Escape, with or without shift keys, presses Cancel, which only tells the form: the dialog
// stays open.
TEST_F(QtDownloadDialog, EscapePressesCancelWithoutClosing)
{
  const int result = whileModal([&](QDialog& dialog) {
    QWidget* focused = QApplication::focusWidget();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(focused ? focused : &dialog, &escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(dialog.isVisible());
    QKeyEvent shiftEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
    QApplication::sendEvent(focused ? focused : &dialog, &shiftEscape);
    EXPECT_EQ(cancels, 2);
    dialog.findChild<QPushButton*>()->click();
    EXPECT_EQ(cancels, 3);
    EXPECT_TRUE(dialog.isVisible());
    view->endModal(2);
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(queries, 0);
}

// The close box, and Qt's rejection of a dialog, ask the close query: refused, the dialog
// stays; allowed, it ends with the close result.
TEST_F(QtDownloadDialog, CloseBoxAsksFirst)
{
  allowClose = false;
  const int result = whileModal([&](QDialog& dialog) {
    dialog.reject();
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(dialog.isVisible());
    allowClose = true;
    dialog.close();
    EXPECT_EQ(queries, 2);
  });
  EXPECT_EQ(result, TDownloadDialogView::kCloseResult);
}

// A result given before the modal wait ends it at once, without showing the dialog.
TEST_F(QtDownloadDialog, ResultBeforeTheModalWaitReturnsAtOnce)
{
  view->endModal(1);
  QTimer::singleShot(0, [&] {
    if (QApplication::activeModalWidget())
      view->endModal(kLeftOpen);
  });
  EXPECT_EQ(view->showModal(), 1);
}

} // namespace
