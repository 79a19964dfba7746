// The label on Qt's native controls on a real X server (Xvfb), with a D-Bus session and an
// AT-SPI session the suite starts itself: a screen reader (pyatspi) reads the label's caption
// as the name of the track bar it labels, and neither the caption's writes nor its silent
// hand-over raise an event; in the live-region mode, with a screen reader running, an
// announcement reaches the fake speech-dispatcher (a polite one queued, an interrupting one
// after a CANCEL).
#include "cross_controls/ControlScripts.h"
#include "cross_controls/Label.h"
#include "cross_controls/Panel.h"
#include "cross_controls/TrackBar.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/qt/QtNativeControl.h"
#include "platform/qt/SpeechDispatcherOutput.h"
#include "tests/media/SpeechPeers.h"
#include "tests/media/SpeechSettings.h"
#include "tests/platform/AtSpiReader.h"
#include "tests/platform/AtSpiSuite.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

constexpr qint32 kLiveRegions = 0;

// The headless platform (its virtual clock and recorders) with Qt's native controls, which
// speak their live regions through speech-dispatcher while a screen reader runs (its process
// is taken to run).
class TQtLabelPlatform : public THeadlessGuiPlatform {
public:
  std::unique_ptr<TNativeControl> createNativeControl(TNativeKind kind) override
  {
    return createQtNativeControl(kind, *fSpeech);
  }

private:
  std::unique_ptr<TSpeechOutput> fSpeech =
      createSpeechDispatcherOutput(QDBusConnection::sessionBus(), [] { return true; });
};

class LabelDesktop : public TAtSpiSuite {
protected:
  static inline const QString kAppName = u"vynd-label-desktop-test"_s;

  static void SetUpTestSuite()
  {
    startDesktop(kAppName);
    RegisterGlobalControlScripts(); // the containers' factories
  }
  void SetUp() override
  {
    TAtSpiSuite::SetUp();
    if (HasFatalFailure())
      return;
    platform = std::make_unique<TQtLabelPlatform>();
    form = platform->createNativeControl(TNativeKind::Form);
    form->setText(u"Test window"_s);
    form->setAccName(u"Test window"_s, false);
    form->setBounds(QRect(0, 0, 300, 100));
    root = std::make_unique<TPanel>(*form, u"root"_s, TPanelPlace{false, true, 0, 0, 300, 100});
    label = static_cast<TLabel*>(root->AddKind(u"TLabel"_s, {TVariant(u"volume"_s), TVariant(false)}));
  }
  void TearDown() override
  {
    root.reset();
    form.reset();
    platform.reset();
  }

  // Shows the form, active (Xvfb runs no window manager), with Qt's bridge to AT-SPI on.
  bool showActive()
  {
    auto* window = static_cast<TQtNativeControl&>(*form).widget();
    form->setVisible(true);
    window->activateWindow();
    return runUntil([&] { return QApplication::activeWindow() == window; })
           && runUntil([] { return QAccessible::isActive(); });
  }

  std::unique_ptr<TQtLabelPlatform> platform;
  std::unique_ptr<TNativeControl> form;
  std::unique_ptr<TPanel> root;
  TLabel* label = nullptr;
};

// AT-SPI clients keep a name they have read until a name-change event tells them otherwise, so
// the tree is read by a reader that starts after the silent writes, as a screen reader
// started then would.
TEST_F(LabelDesktop, NamesTheTrackBarItLabelsWithoutAnEvent)
{
  auto* bar = static_cast<TTrackBar*>(
      root->AddKind(u"TTrackBar"_s, {TVariant(u"level"_s), TVariant(50), TVariant(0), TVariant(100)}));
  root->Realign();
  {
    TReader reader(kAppName);
    ASSERT_TRUE(reader.waitFor(u"listening"_s));
    ASSERT_TRUE(showActive());
    // 1. A marker, the hand-over and a caption write, a marker: nothing between them.
    form->setAccName(u"Start"_s, true);
    ASSERT_TRUE(reader.waitFor(u"event name frame 'Start'"_s));
    label->SetfocusControl(bar);
    label->SetCaption(u"Loudness"_s);
    form->setAccName(u"Done"_s, true);
    const auto events = reader.waitFor(u"event name frame 'Done'"_s);
    ASSERT_TRUE(events);
    EXPECT_EQ(events->join(u'\n').toStdString(), "");
  }
  // 2. What a screen reader finds.
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));
  reader.send("dump");
  ASSERT_TRUE(reader.waitFor(u"tree"_s));
  const auto tree = reader.waitFor(u"end"_s);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->join(u'\n').toStdString(),
            "frame name='Done' description='' [enabled focusable showing visible]\n"
            "  label name='' description='' [enabled]\n"
            "  label name='' description='' [enabled]\n"
            "  filler name='' description='' [enabled showing visible]\n"
            "    label name='Loudness' description='' [enabled showing visible]\n"
            "    slider name='Loudness' description='' [enabled focusable focused showing visible]");
}

TEST_F(LabelDesktop, AnnouncementInTheLiveRegionModeReachesTheSpeechDaemon)
{
  const speechpeers::TFakeSsip ssip(false);
  ASSERT_TRUE(ssip.listening()) << "the fake speech-dispatcher did not start";
  const TSpeechSettings settings(kLiveRegions, true);
  ASSERT_TRUE(showActive());
  qsizetype taken = 0;
  const auto newAtDaemon = [&] {
    const QStringList record = ssip.record();
    const QString lines = record.mid(taken).join(u" | "_s);
    taken = record.size();
    return lines.toStdString();
  };

  label->Announcement(u"Your turn"_s, 0, false);
  EXPECT_EQ(newAtDaemon(),
            "CONNECT | SET SELF CLIENT_NAME \"<user>:vynd:main\" | SET SELF PRIORITY MESSAGE"
            " | SET SELF PRIORITY MESSAGE | SPEAK Your turn");
  label->Announcement(u"Game over"_s, 0, true);
  EXPECT_EQ(newAtDaemon(), "CANCEL SELF | SET SELF PRIORITY MESSAGE | SPEAK Game over");
  EXPECT_EQ(label->Caption().toStdString(), "Game over");
}

} // namespace
