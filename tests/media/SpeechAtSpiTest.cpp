// Speech from end to end on a desktop the suite starts itself: an Xvfb server, a private D-Bus
// session with an AT-SPI session whose ScreenReaderEnabled the tests switch with gdbus, the Qt
// platform of the program with its own speech output, the speech bridge above it, and the fake
// speech-dispatcher (tools/testpeers/fake_ssip.py) that SPEECHD_ADDRESS points at. A pyatspi
// reader (tools/testpeers/atspi_reader.py) reads the live-region texts' events.
#include "appcore/CoreGlobals.h"
#include "appcore/OpenScreens.h"
#include "media/SpeechBridge.h"
#include "platform/qt/QtGuiPlatform.h"
#include "platform/qt/QtNativeControl.h"
#include "tests/media/LiveRegions.h"
#include "tests/media/SpeechPeers.h"
#include "tests/media/SpeechSettings.h"
#include "tests/platform/AtSpiDesktop.h"
#include "tests/platform/AtSpiReader.h"
#include "tests/platform/QtPlatformAtSpiSuite.h"

#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace speechpeers;

namespace {

constexpr qint32 kLiveRegions = 0;
constexpr qint32 kLibTolk = 1;

class SpeechOverAtSpi : public TQtPlatformAtSpiSuite {
protected:
  static inline const QString kAppName = u"vynd-speech-atspi-test"_s;

  static void SetUpTestSuite() { startDesktop(kAppName); }
  void SetUp() override
  {
    TQtPlatformAtSpiSuite::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(fSsip.listening()) << "the fake speech-dispatcher did not start";
  }
  void TearDown() override
  {
    DoneSpeech();
    gScreenReaderActive = SpeechOutputActive = false;
  }

  static TSpeechOutput& speech() { return gPlatform->speechOutput(); }

  // Says on the bus, as a desktop's settings do, that a screen reader runs or not; true once
  // the program's speech output has seen the change (the hook the next output waits for).
  static bool switchScreenReader(bool on)
  {
    return gDesktop->atSpi().setStatus("ScreenReaderEnabled", on)
           && runUntil([on] { return speech().screenReaderRunning() == on; });
  }

  // What the daemon recorded since the last call.
  QString newAtDaemon()
  {
    const QStringList record = fSsip.record();
    const QString lines = record.mid(fTaken).join(u" | "_s);
    fTaken = record.size();
    return lines;
  }

  TFakeSsip fSsip{false};
  qsizetype fTaken = 0;
};

constexpr char kConnected[] = "CONNECT | SET SELF CLIENT_NAME \"<user>:vynd:main\" | SET SELF PRIORITY MESSAGE";

TEST_F(SpeechOverAtSpi, ScreenReaderSwitchedWithGdbusTurnsSpeechOnAndOffAtTheNextOutput)
{
  const TSpeechSettings settings(kLibTolk, true);
  ASSERT_TRUE(switchScreenReader(false));
  InitSpeech();

  Speak(u"unheard"_s, false);
  EXPECT_EQ(newAtDaemon().toStdString(), "") << "no connection without a screen reader";
  EXPECT_FALSE(speech().isOpen());
  EXPECT_FALSE(isAccessibilityEnabled());

  ASSERT_TRUE(switchScreenReader(true));
  Speak(u"heard"_s, false);
  EXPECT_EQ(newAtDaemon().toStdString(), std::string(kConnected) + " | SET SELF PRIORITY MESSAGE | SPEAK heard");
  EXPECT_TRUE(isAccessibilityEnabled());
  EXPECT_TRUE(gScreenReaderActive);

  ASSERT_TRUE(switchScreenReader(false));
  Speak(u"unheard again"_s, false);
  EXPECT_EQ(newAtDaemon().toStdString(), "");
  EXPECT_FALSE(isAccessibilityEnabled());
  EXPECT_FALSE(gScreenReaderActive);
}

TEST_F(SpeechOverAtSpi, LiveRegionsAreReadAndSpokenWhileAScreenReaderRuns)
{
  const TSpeechSettings settings(kLiveRegions, true);
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));
  // 1. A screen window with its two hidden live-region texts, shown and active (Xvfb runs no
  //    window manager), read by the reader.
  std::unique_ptr<TNativeControl> form = gPlatform->createNativeControl(TNativeKind::Form);
  form->setText(u"Game"_s);
  const TLiveRegions regions(*gPlatform, form.get());
  form->setBounds(QRect(0, 0, 400, 300));
  form->setVisible(true);
  QWidget* window = static_cast<TQtNativeControl*>(form.get())->widget();
  window->activateWindow();
  ASSERT_TRUE(runUntil([window] { return QApplication::activeWindow() == window; }));
  ASSERT_TRUE(runUntil([] { return QAccessible::isActive(); })) << "Qt's AT-SPI bridge did not start";
  ASSERT_TRUE(switchScreenReader(true));
  InitSpeech();
  EXPECT_EQ(newAtDaemon().toStdString(), std::string(kConnected) + " | CANCEL SELF")
      << "the start silences through the emptied assertive text";
  // A marker after which the reader's transcript starts.
  form->setAccName(u"Start"_s, true);
  ASSERT_TRUE(reader.waitFor(u"event name frame 'Start'"_s));
  // The reader reads a text's name when its event arrives, so each write waits for its event
  // before the next write changes that name.
  const auto readUpTo = [&reader](const QString& text) {
    const QString line = u"event name label '"_s + text + u'\'';
    auto lines = reader.waitFor(line);
    return lines ? (*lines << line).join(u'\n').toStdString() : std::string();
  };

  // 2. The polite text is spoken, the assertive one interrupts.
  Speak(u"Your turn"_s, false);
  EXPECT_EQ(newAtDaemon().toStdString(), "SET SELF PRIORITY MESSAGE | SPEAK Your turn");
  EXPECT_EQ(readUpTo(u"Your turn"_s), "event name label 'Your turn'");
  Speak(u"Game over"_s, true);
  EXPECT_EQ(newAtDaemon().toStdString(), "CANCEL SELF | SET SELF PRIORITY MESSAGE | SPEAK Game over");
  EXPECT_EQ(readUpTo(u"Game over"_s), "event name label 'Game over'");
  EXPECT_FALSE(gScreenReaderActive) << "a live region is no screen reader's own output";
  EXPECT_TRUE(isAccessibilityEnabled());

  // 3. Without a screen reader the text still changes and tells so; the daemon hears nothing.
  ASSERT_TRUE(switchScreenReader(false));
  Speak(u"Unheard"_s, false);
  EXPECT_EQ(newAtDaemon().toStdString(), "");
  EXPECT_EQ(readUpTo(u"Unheard"_s), "event name label 'Unheard'");
  EXPECT_FALSE(isAccessibilityEnabled());
}

} // namespace
