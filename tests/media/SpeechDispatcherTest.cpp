// The speech bridge with the real speech-dispatcher client against the fake speech-dispatcher
// and a fake accessibility status on a private D-Bus session, in every speech mode, with and
// without a screen reader, with the daemon answering or refusing; and the screen-reader
// detection on its own.
#include "appcore/CoreGlobals.h"
#include "appcore/OpenScreens.h"
#include "core/Log.h"
#include "media/SpeechBridge.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/qt/ScreenReaderStatus.h"
#include "platform/qt/SpeechDispatcherOutput.h"
#include "tests/TestRowName.h"
#include "tests/media/LiveRegions.h"
#include "tests/media/SpeechPeers.h"
#include "tests/media/SpeechSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

using namespace Qt::StringLiterals;
using namespace speechpeers;

namespace {

const QString kClientConnection = u"speech-client"_s;

// The desktop of one test: the private bus with the accessibility status, the fake daemon,
// a private log folder, headless live-region texts, and the real client as the bridge's
// speech output.
class TSpeechDesktop {
public:
  TSpeechDesktop(bool screenReader, bool refuse)
      : fApp(fArgc, nullptr), fBus(fBusFolder.path()), fSsip(std::make_unique<TFakeSsip>(refuse)), fRegions(fPlatform)
  {
    if (fBus.address().isEmpty() || !fSsip->listening())
      return;
    fA11y = std::make_unique<TFakeAccessibilityBus>(fBus.address(), screenReader);
    setLogFolder(fLogs.path());
    fOutput = createSpeechDispatcherOutput(QDBusConnection::connectToBus(fBus.address(), kClientConnection),
                                           [] { return false; });
    UseSpeechOutput(fOutput.get());
  }
  ~TSpeechDesktop()
  {
    UseSpeechOutput(nullptr);
    fOutput.reset();
    QDBusConnection::disconnectFromBus(kClientConnection);
    gScreenReaderActive = SpeechOutputActive = false;
    setLogFolder(QString());
  }

  bool started() const { return fOutput != nullptr; }
  TFakeSsip& ssip() { return *fSsip; }
  // The daemon ends; one that refuses every connection takes its socket's place in
  // SPEECHD_ADDRESS, so that no real daemon is started for the client.
  void replaceDaemonByARefusingOne()
  {
    fSsip.reset();
    fSsip = std::make_unique<TFakeSsip>(true);
  }
  TFakeAccessibilityBus& a11y() { return *fA11y; }
  TSpeechOutput& output() { return *fOutput; }
  // The live-region texts written, "polite: text" or "assertive: text", joined by " | ".
  QString regions() const
  {
    QStringList lines;
    for (const auto& event : fPlatform.accEvents())
      if (event.Event == TAccEvent::LiveRegionChange)
        lines << event.Component + u": "_s + event.Text;
    return lines.join(u" | "_s);
  }
  // How many entries of the log say the daemon could not be reached.
  qsizetype unreachableLogged() const
  {
    QFile log(fLogs.filePath(u"vynd.log"_s));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).count(u"cannot be reached"_s) : 0;
  }

private:
  int fArgc = 0;
  QCoreApplication fApp;
  QTemporaryDir fBusFolder, fLogs;
  TDBusSession fBus;
  std::unique_ptr<TFakeSsip> fSsip;
  std::unique_ptr<TFakeAccessibilityBus> fA11y;
  THeadlessGuiPlatform fPlatform;
  TLiveRegions fRegions;
  std::unique_ptr<TSpeechOutput> fOutput;
};

QString joined(const QStringList& lines)
{
  return lines.join(u" | "_s);
}

constexpr qint32 kLiveRegions = 0;
constexpr qint32 kLibTolk = 1;
constexpr qint32 kOldApi = 2;

struct TBridgeRow {
  const char* name;
  qint32 speechMode;
  bool screenReader;
  bool refused;
  bool screenReaderActive;   // gScreenReaderActive after every output
  bool accessibilityEnabled; // isAccessibilityEnabled after every output
  const char* ssip;          // what the daemon recorded
  const char* regions;       // the live-region texts written
};
void PrintTo(const TBridgeRow& row, std::ostream* out)
{
  *out << row.name;
}

// The calls of every row: start, a blank text, "one", StopSpeech, "two", "three", then "four"
// asking to interrupt.
constexpr char kSpoken[] = "CONNECT | SET SELF CLIENT_NAME \"<user>:vynd:main\" | SET SELF PRIORITY MESSAGE | "
                           "CANCEL SELF | SET SELF PRIORITY MESSAGE | SPEAK one | CANCEL SELF | "
                           "CANCEL SELF | SET SELF PRIORITY MESSAGE | SPEAK two | "
                           "SET SELF PRIORITY MESSAGE | SPEAK three | "
                           "CANCEL SELF | SET SELF PRIORITY MESSAGE | SPEAK four";
constexpr char kOnlyConnected[] = "CONNECT | SET SELF CLIENT_NAME \"<user>:vynd:main\" | SET SELF PRIORITY MESSAGE";
// Every output and silencing tries again, and each try is refused.
constexpr char kRefusedEachTime[] = "REFUSED | REFUSED | REFUSED | REFUSED | REFUSED | REFUSED | REFUSED";
// A blank text goes into the region as it is.
constexpr char kRegionTexts[] = "assertive:  | polite:    | polite: one | assertive:  | polite: two | polite: three | "
                                "assertive: four";

const TBridgeRow kBridgeRows[] = {
    {"LibTolkScreenReaderAnswered", kLibTolk, true, false, true, true, kSpoken, ""},
    {"LibTolkScreenReaderRefused", kLibTolk, true, true, false, false, kRefusedEachTime, ""},
    {"LibTolkNoScreenReaderAnswered", kLibTolk, false, false, false, false, "", ""},
    {"LibTolkNoScreenReaderRefused", kLibTolk, false, true, false, false, "", ""},
    {"OldApiScreenReaderAnswered", kOldApi, true, false, true, true, kSpoken, ""},
    {"OldApiScreenReaderRefused", kOldApi, true, true, false, false, kRefusedEachTime, ""},
    {"OldApiNoScreenReaderAnswered", kOldApi, false, false, false, false, "", ""},
    {"OldApiNoScreenReaderRefused", kOldApi, false, true, false, false, "", ""},
    {"LiveRegionsScreenReaderAnswered", kLiveRegions, true, false, false, true, kOnlyConnected, kRegionTexts},
    {"LiveRegionsScreenReaderRefused", kLiveRegions, true, true, false, false, kRefusedEachTime, kRegionTexts},
    {"LiveRegionsNoScreenReaderAnswered", kLiveRegions, false, false, false, false, "", kRegionTexts},
    {"LiveRegionsNoScreenReaderRefused", kLiveRegions, false, true, false, false, "", kRegionTexts},
};

class SpeechBridgeDispatcher : public testing::TestWithParam<TBridgeRow> {};

TEST_P(SpeechBridgeDispatcher, SpeaksSilencesAndReportsAsTheModeSays)
{
  const TBridgeRow& row = GetParam();
  TSpeechDesktop desktop(row.screenReader, row.refused);
  ASSERT_TRUE(desktop.started()) << "dbus-daemon or the fake speech-dispatcher did not start";
  const TSpeechSettings settings(row.speechMode, true);

  InitSpeech();
  Speak(u"  "_s, false);
  EXPECT_EQ(gScreenReaderActive, row.screenReaderActive) << "after a blank text";
  EXPECT_EQ(isAccessibilityEnabled(), row.accessibilityEnabled) << "after a blank text";
  Speak(u"one"_s, false);
  StopSpeech();
  Speak(u"two"_s, false);
  Speak(u"three"_s, false);
  Speak(u"four"_s, true);
  EXPECT_EQ(gScreenReaderActive, row.screenReaderActive);
  EXPECT_EQ(isAccessibilityEnabled(), row.accessibilityEnabled);
  DoneSpeech();

  EXPECT_EQ(joined(desktop.ssip().record()).toStdString(), row.ssip);
  EXPECT_EQ(desktop.regions().toStdString(), row.regions);
  EXPECT_EQ(desktop.unreachableLogged(), row.screenReader && row.refused ? 1 : 0) << "a refusal is logged once";
}

INSTANTIATE_TEST_SUITE_P(ModeScreenReaderRefusal,
                         SpeechBridgeDispatcher,
                         testing::ValuesIn(kBridgeRows),
                         test_rows::TNameFrom<&TBridgeRow::name>());

TEST(SpeechDispatcher, ScreenReaderSwitchedAtRunTimeTakesEffectAtTheNextOutput)
{
  TSpeechDesktop desktop(false, false);
  ASSERT_TRUE(desktop.started());
  const TSpeechSettings settings(kLibTolk, true);
  InitSpeech();
  Speak(u"unheard"_s, false);
  EXPECT_FALSE(isAccessibilityEnabled());

  desktop.a11y().setScreenReader(true);
  ASSERT_TRUE(processEventsUntil([&] { return desktop.output().screenReaderRunning(); }));
  Speak(u"heard"_s, false);
  EXPECT_TRUE(isAccessibilityEnabled());

  desktop.a11y().setScreenReader(false);
  ASSERT_TRUE(processEventsUntil([&] { return !desktop.output().screenReaderRunning(); }));
  Speak(u"unheard again"_s, false);
  EXPECT_FALSE(isAccessibilityEnabled());
  EXPECT_FALSE(gScreenReaderActive);
  DoneSpeech();

  // The connection opens with the screen reader; "unheard" already took the interruption that
  // InitSpeech's silencing asked for.
  EXPECT_EQ(joined(desktop.ssip().record()).toStdString(),
            "CONNECT | SET SELF CLIENT_NAME \"<user>:vynd:main\" | SET SELF PRIORITY MESSAGE | "
            "SET SELF PRIORITY MESSAGE | SPEAK heard");
}

TEST(SpeechDispatcher, ADaemonThatGoesAwayLeavesSpeechSilentAndLogsOnce)
{
  TSpeechDesktop desktop(true, false);
  ASSERT_TRUE(desktop.started());
  TSpeechOutput& output = desktop.output();
  ASSERT_TRUE(output.speak(u"first"_s, false));
  desktop.replaceDaemonByARefusingOne(); // while the connection is open
  EXPECT_FALSE(output.speak(u"second"_s, false)) << "a write to the closed connection fails, not the program";
  EXPECT_FALSE(output.speak(u"third"_s, true));
  EXPECT_EQ(desktop.unreachableLogged(), 1);
}

TEST(SpeechDispatcher, TextIsSentAsUtf8WithItsLines)
{
  TSpeechDesktop desktop(true, false);
  ASSERT_TRUE(desktop.started());
  ASSERT_TRUE(desktop.output().speak(u"Ход игрока\n.точка"_s, false));
  EXPECT_EQ(desktop.ssip().record().constLast().toStdString(), "SPEAK Ход игрока\\n.точка");
}

// The probe's first answer: a scan started earlier answers while it is recent, else the probe
// scans itself. The test runs where no screen reader process is seen, so a scan of its own says
// none runs; the earlier scans here say one does.
struct TFirstScanRow {
  const char* name;
  bool started;             // a scan was started earlier
  std::chrono::minutes age; // how long before the question it began
  bool expected;
};

const TFirstScanRow kFirstScanRows[] = {
    {"RecentScanAnswers", true, std::chrono::minutes(0), true},
    {"OldScanIsScannedAgain", true, std::chrono::minutes(60), false},
    {"NoScanScansAtOnce", false, std::chrono::minutes(0), false},
};

class ScreenReaderFirstScan : public testing::TestWithParam<TFirstScanRow> {};

TEST_P(ScreenReaderFirstScan, AnswersAsTheScanAgeSays)
{
  const TFirstScanRow& row = GetParam();
  std::future<TScreenReaderScan> first;
  if (row.started) {
    std::promise<TScreenReaderScan> scan;
    scan.set_value({true, std::chrono::steady_clock::now() - row.age});
    first = scan.get_future();
  }
  const std::function<bool()> probe = screenReaderProcessProbe(std::move(first));
  EXPECT_EQ(probe(), row.expected);
  EXPECT_EQ(probe(), row.expected) << "the answer stands until the next scan is due";
}

INSTANTIATE_TEST_SUITE_P(Ages,
                         ScreenReaderFirstScan,
                         testing::ValuesIn(kFirstScanRows),
                         test_rows::TNameFrom<&TFirstScanRow::name>());

TEST(ScreenReaderProcess, AProcessOfTheUserIsFoundByItsName)
{
  QFile comm(u"/proc/self/comm"_s);
  ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
  const QString own = QString::fromUtf8(comm.readAll()).trimmed();
  EXPECT_TRUE(userProcessRunning(own));
  EXPECT_FALSE(userProcessRunning(own + u"-none"_s));
}

} // namespace
