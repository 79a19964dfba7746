// The download dialog as a screen reader reads it on an Xvfb server with its own D-Bus and
// AT-SPI sessions: the progress bar's value as it moves and the Cancel button by its name;
// and a screenshot of it, saved beside the build.
#include "platform/headless/HeadlessSpeechOutput.h"
#include "platform/qt/QtDownloadDialog.h"
#include "platform/qt/QtNativeControl.h"
#include "tests/platform/AtSpiReader.h"
#include "tests/platform/AtSpiSuite.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Ends a modal wait that a failed check left open.
constexpr int kLeftOpen = 99;

class DownloadDialogAtSpi : public TAtSpiSuite {
protected:
  static inline const QString kAppName = u"vynd-download-dialog-test"_s;
  static void SetUpTestSuite() { startDesktop(kAppName); }
};

TEST_F(DownloadDialogAtSpi, ReaderReadsTheProgressValueAndCancel)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));
  THeadlessSpeechOutput speech;
  std::unique_ptr<TNativeControl> owner = createQtNativeControl(TNativeKind::Form, speech);
  owner->setText(u"Main"_s);
  owner->setBounds(QRect(0, 0, 300, 200));
  owner->setVisible(true);
  std::unique_ptr<TDownloadDialogView> view = createQtDownloadDialog(owner.get(), {});
  view->setCaption(u"Synchronizing"_s);
  view->setCancelCaption(u"Cancel"_s);

  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    [&] {
      ASSERT_NE(dialog, nullptr);
      ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
      // 1. The bar moves: the reader hears its value.
      view->setProgressPosition(42);
      ASSERT_TRUE(reader.waitFor(u"event value progress-bar '42.0'"_s));
      // 2. What the reader finds in the dialog.
      reader.send("dump");
      ASSERT_TRUE(reader.waitFor(u"tree"_s));
      const auto tree = reader.waitFor(u"end"_s);
      ASSERT_TRUE(tree);
      EXPECT_TRUE(tree->filter(u"dialog name='Synchronizing'"_s).size() == 1) << tree->join(u'\n').toStdString();
      EXPECT_TRUE(tree->filter(QRegularExpression(u"^ +progress-bar "_s)).size() == 1)
          << tree->join(u'\n').toStdString();
      EXPECT_TRUE(tree->filter(QRegularExpression(u"^ +push-button name='Cancel' .*focusable"_s)).size() == 1)
          << tree->join(u'\n').toStdString();
      // 3. How it looks.
      EXPECT_TRUE(dialog->grab().save(u"" VYND_BINARY_DIR "/vynd-download-dialog.png"_s));
    }();
    view->endModal(kLeftOpen);
  });
  EXPECT_EQ(view->showModal(), kLeftOpen);
}

} // namespace
