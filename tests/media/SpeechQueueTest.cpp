// The speech queue on the virtual clock: joining, replacing, delays, blind mode, the wait for
// animations in the live-region mode, number texts, Cancel and Stop. What reaches the user is
// written as a transcript, one entry per utterance with the clock time it happened at:
// "@700 a b" (spoken), "@700 !b" (spoken, interrupting), "@100 cancel" (speech silenced),
// "@150 polite: a" / "@150 assertive: a" (a live-region text and its event).
#include "media/Speech.h"
#include "media/SpeechBridge.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/TestRowName.h"
#include "tests/media/LiveRegions.h"
#include "tests/media/SpeechSettings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Drives one speech queue on a headless platform and turns what the platform records into the
// transcript. A scenario calls the queue through speech() and moves time with run(); the recorded
// output is gathered by collect(), which stamps it with the clock.
class TQueueRun {
public:
  TQueueRun(qint32 speechMode, bool blindMode)
      : fSettings(speechMode, blindMode), fRegions(fPlatform), fSpeech(fPlatform.mainLoop())
  {
    fPlatform.speechOutput().setScreenReaderRunning(true);
    fSpeech.Init();
    Speak(QString(), false); // the first output after the start interrupts: a blank one takes it
    // The blank utterance must not show in a transcript, so both records are emptied here, while
    // the read positions still stand at 0.
    fPlatform.speechOutput().clearEntries();
    fPlatform.clearAccEvents();
  }
  // The count is a global, so a value left by one row would make the next row's phrases wait.
  ~TQueueRun() { gAnimationCount = 0; }

  TSpeech& speech() { return fSpeech; }
  TSpeechSettings& settings() { return fSettings; }
  // Moves the clock by ms, one millisecond at a time, collecting what happened at each.
  void run(qint64 ms)
  {
    // Output made since the last step belongs to the current time; without this, a phrase spoken
    // at 0 would be stamped @1.
    collect();
    // Single steps give exact stamps: one advance of 1000 would write @1000 for a phrase spoken at
    // 700.
    for (qint64 i = 0; i < ms; ++i) {
      fPlatform.mainLoop().advance(1);
      collect();
    }
  }
  QString transcript()
  {
    // Picks up what the scenario did after its last run(), such as a final phrase spoken at once.
    collect();
    return fTranscript.join(u" | "_s);
  }

private:
  // Appends only what lies past the two read positions, so the records must not be cleared after
  // construction. Within one call speech entries come before live-region events, whatever their
  // real order.
  void collect()
  {
    const QString at = u"@"_s + QString::number(fPlatform.mainLoop().now()) + u' ';
    const auto& entries = fPlatform.speechOutput().entries();
    for (; fSeenSpeech < entries.size(); ++fSeenSpeech) {
      const auto& entry = entries[fSeenSpeech];
      if (entry.Call == THeadlessSpeechOutput::TCall::Speak)
        fTranscript << at + (entry.Interrupt ? u"!"_s : QString()) + entry.Text;
      else if (entry.Call == THeadlessSpeechOutput::TCall::Cancel)
        fTranscript << at + u"cancel"_s;
    }
    const auto& events = fPlatform.accEvents();
    for (; fSeenEvents < events.size(); ++fSeenEvents)
      if (events[fSeenEvents].Event == TAccEvent::LiveRegionChange)
        fTranscript << at + events[fSeenEvents].Component + u": "_s + events[fSeenEvents].Text;
  }

  // Members are built in this order and destroyed in reverse: the platform comes first because the
  // regions and the queue take it, and the queue goes while Conf is still set.
  THeadlessGuiPlatform fPlatform;
  TSpeechSettings fSettings;
  TLiveRegions fRegions;
  TSpeech fSpeech;
  QStringList fTranscript;
  size_t fSeenSpeech = 0, fSeenEvents = 0;
};

// These must equal the stored values of the speech_mode setting.
constexpr qint32 kLiveRegions = 0;
constexpr qint32 kLibTolk = 1;

struct TQueueRow {
  const char* name;
  qint32 speechMode;
  bool blindMode;
  std::function<void(TQueueRun&)> scenario;
  const char* transcript;
};
// GoogleTest finds this by its name and prints the row's name in failures instead of its raw
// bytes.
void PrintTo(const TQueueRow& row, std::ostream* out)
{
  *out << row.name;
}

const TQueueRow kQueueRows[] = {
    {"PhrasesWithinTheDelayJoinOnce",
     kLibTolk,
     true,
     [](TQueueRun& q) {
       q.speech().Text(u"a"_s, false, 500);
       q.run(200);
       // The second phrase restarts the delay: 200 + 500 = 700, so nothing is spoken at 500.
       q.speech().Text(u"b"_s, false, 500);
       q.run(1000);
     },
     "@700 a b"},
    {"FlaggedPhraseReplacesAndInterrupts",
     kLibTolk,
     true,
     [](TQueueRun& q) {
       q.speech().Text(u"a"_s, false, 500);
       q.run(200);
       // The flag drops the waiting "a" and marks the utterance as interrupting; the delay again
       // counts from 200.
       q.speech().Text(u"b"_s, true, 500);
       q.run(1000);
     },
     "@700 !b"},
    {"NoDelaySpeaksAtOnce",
     kLibTolk,
     true,
     [](TQueueRun& q) {
       q.speech().Text(u"  a  "_s, false, 0);
       EXPECT_FALSE(q.speech().isTimerEnabled());
     },
     "@0 a"},
    {"NegativeDelaySpeaksAtOnce", kLibTolk, true, [](TQueueRun& q) { q.speech().Text(u"a"_s, false, -5); }, "@0 a"},
    {"BlindModeOffSpeaksNothingAndNothingWaits",
     kLibTolk,
     false,
     [](TQueueRun& q) {
       q.speech().Text(u"a"_s, false, 0);
       EXPECT_FALSE(q.speech().isTimerEnabled());
       q.speech().Text(u"b"_s, false, 500);
       // Outside blind mode a delayed phrase still starts the timer, so the run must pass 500 to
       // show that it ends silently.
       q.run(1000);
       EXPECT_FALSE(q.speech().isTimerEnabled());
     },
     ""},
    {"EmptyPhraseWithDelayLeavesNothingWaiting",
     kLibTolk,
     true,
     [](TQueueRun& q) {
       q.speech().Text(u"  "_s, false, 500);
       EXPECT_FALSE(q.speech().isTimerEnabled());
     },
     ""},
    // A phrase that waits for animations keeps the interrupt flag of what waited before (none
    // here), so even flagged phrases go to the polite region.
    {"LiveRegionsWaitForAnimationsAndJoin",
     kLiveRegions,
     true,
     [](TQueueRun& q) {
       gAnimationCount = 1;
       q.speech().Text(u"a"_s, true, 0);
       q.run(50);
       q.speech().Text(u"b"_s, true, 0);
       q.run(300);
       EXPECT_TRUE(q.speech().isTimerEnabled());
       // The clock stands at 50 + 300 = 350; the joined text goes out one step after the
       // animations end.
       gAnimationCount = 0;
       q.run(10);
     },
     "@351 polite: a b"},
    {"LiveRegionsWaitAtLeastTheAnimationDelay",
     kLiveRegions,
     true,
     [](TQueueRun& q) {
       gAnimationCount = 1;
       q.speech().Text(u"a"_s, true, 0);
       q.run(20);
       // The animations end at 20, yet the phrase is held until 100, the least wait once it has
       // begun to wait.
       gAnimationCount = 0;
       q.run(200);
     },
     "@100 polite: a"},
    {"LiveRegionsWithoutAnimationSpeakAtOnce",
     kLiveRegions,
     true,
     [](TQueueRun& q) { q.speech().Text(u"a"_s, false, 0); },
     "@0 polite: a"},
    {"FloatKeepsTwoDigitsWithAPoint",
     kLibTolk,
     true,
     [](TQueueRun& q) { q.speech().Float(3.14159, 2, false, 0); },
     "@0 3.14"},
    {"FloatWithNoDigitsRoundsHalfAway",
     kLibTolk,
     true,
     [](TQueueRun& q) { q.speech().Float(2.5, 0, false, 0); },
     "@0 3"},
    {"IntegerNegative", kLibTolk, true, [](TQueueRun& q) { q.speech().Integer(-5, false, 0); }, "@0 -5"},
    {"CancelDropsTheWaitingPhrase",
     kLibTolk,
     true,
     [](TQueueRun& q) {
       q.speech().Text(u"a"_s, false, 500);
       q.run(100);
       q.speech().Cancel();
       EXPECT_FALSE(q.speech().isTimerEnabled());
       // Runs past 500, when "a" would have been due. Unlike Stop, Cancel writes no "cancel"
       // entry: it drops the phrase without silencing the output.
       q.run(1000);
     },
     ""},
    {"StopSilencesAndStopsTheTimer",
     kLibTolk,
     true,
     [](TQueueRun& q) {
       q.speech().Text(u"a"_s, false, 500);
       q.run(100);
       q.speech().Stop();
       EXPECT_FALSE(q.speech().isTimerEnabled());
       q.run(1000);
       // Spoken at once, "b" does not join the "a" that was waiting at Stop, and it interrupts
       // without the flag as the first output after Stop.
       q.speech().Text(u"b"_s, false, 0);
     },
     "@100 cancel | @1100 !b"},
    {"StopKeepsThePhraseForTheNextJoin",
     kLiveRegions,
     true,
     [](TQueueRun& q) {
       gAnimationCount = 1;
       q.speech().Text(u"a"_s, false, 500);
       q.run(100);
       q.speech().Stop();
       // The animation makes "b" wait, so it joins the "a" that Stop left behind. The empty
       // assertive text at 100 is how Stop silences in this mode.
       q.speech().Text(u"b"_s, false, 0);
       q.run(200);
       gAnimationCount = 0;
       q.run(10);
     },
     "@100 assertive:  | @301 polite: a b"},
    // The argument is not used: the setting decides.
    {"ReinitTakesTheModeFromTheSetting",
     kLiveRegions,
     true,
     [](TQueueRun& q) {
       q.settings().setSpeechMode(kLibTolk);
       // The changed setting takes effect here. Speech is silenced, and the next phrase interrupts
       // although its flag is false.
       q.speech().ReinitSpeech(3);
       q.speech().Text(u"a"_s, false, 0);
     },
     "@0 cancel | @0 !a"},
    {"StopOutsideBlindModeDoesNothing",
     kLibTolk,
     false,
     [](TQueueRun& q) {
       q.speech().Text(u"a"_s, false, 500);
       q.speech().Stop();
       // Stop leaves the timer running when blind mode is off; the phrase then comes due at 500
       // and is not spoken.
       EXPECT_TRUE(q.speech().isTimerEnabled());
       q.run(1000);
     },
     ""},
};

class SpeechQueue : public testing::TestWithParam<TQueueRow> {};

TEST_P(SpeechQueue, SpeaksAsTheTranscriptSays)
{
  const TQueueRow& row = GetParam();
  // A fresh platform for each row starts the clock at 0, which the expected stamps rely on.
  TQueueRun run(row.speechMode, row.blindMode);
  row.scenario(run);
  EXPECT_EQ(run.transcript().toStdString(), row.transcript);
}

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Queue, SpeechQueue, testing::ValuesIn(kQueueRows), test_rows::TNameFrom<&TQueueRow::name>());

} // namespace
