// The label on the headless backend and the virtual clock: its announcements over blind mode,
// speech mode, delay, a deactivated screen and lifetimes, written as what a user perceives;
// the caption's hand-over to the focus control by the focus control's kind; the click that
// focuses the focus control; a measurement kept after the first one.
#include "tests/cross_controls/base/LeafControlFixture.h"

#include "appcore/CoreGlobals.h"
#include "cross_controls/forms/ArrivalText.h"
#include "media/Speech.h"
#include "media/SpeechBridge.h"
#include "platform/NativeLabel.h"
#include "tests/TestRowName.h"
#include "tests/media/LiveRegions.h"
#include "tests/media/SpeechSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace leaf_fixture;

constexpr qint32 kLiveRegions = 0;
constexpr qint32 kLibTolk = 1;

// aLifetime of an announcement: a caption shown for `lifetimeMs`, spoken after `delayMs`.
constexpr qint32 lifetime(qint32 lifetimeMs, qint32 delayMs = 0)
{
  return (delayMs << TLabel::kDelayShift) | lifetimeMs;
}

QString liveName(TLiveSetting setting)
{
  switch (setting) {
  case TLiveSetting::Off: return u"off"_s;
  case TLiveSetting::Polite: return u"polite"_s;
  case TLiveSetting::Assertive: return u"assertive"_s;
  }
  return {};
}

// A label "news" (caption "Score") on a screen whose language knows "key", with the speech
// settings, the window's live regions and the global speech queue of a row. What a user
// perceives is written with the clock time, in this order within one moment:
// "@0 live: assertive" (the label's live setting changed), "@0 caption: Key text" (the label
// shows another caption), "@0 news [polite]: Key text" (a live-region event of a window, with
// its live setting and text: the label's, or the window's live region "polite" the speech
// queue writes in the live-region mode), "@0 say: !Key text" (speech through the speech
// service, "!" when it interrupts).
class TLabelRun {
public:
  TLabelRun(qint32 speechMode, bool blindMode, bool deactivated)
      : fSettings(speechMode, blindMode), fRegions(fPlatform), fSpeech(fPlatform.mainLoop())
  {
    fBench.Screen().Texts = {{u"news"_s, u"Score"_s}, {u"key"_s, u"Key text"_s}};
    fBench.Screen().IsDeactivated = deactivated;
    fLabel = &fBench.AddLabel(u"news"_s);
    fPlatform.speechOutput().setScreenReaderRunning(true);
    fSpeech.Init();
    Speak(QString(), false); // the first output after the start interrupts: a blank one takes it
    GlobalSpeech = &fSpeech;
    fPlatform.speechOutput().clearEntries();
    fPlatform.clearAccEvents();
    fCaption = fLabel->Caption();
  }
  ~TLabelRun() { GlobalSpeech = nullptr; }

  TLabel& Label() { return *fLabel; }
  // Moves the clock by ms, one millisecond at a time, noting what happened at each.
  void Run(qint64 ms)
  {
    Collect();
    for (qint64 i = 0; i < ms; ++i) {
      fPlatform.mainLoop().advance(1);
      Collect();
    }
  }
  QString Transcript()
  {
    Collect();
    return fTranscript.join(u" | "_s);
  }

private:
  void Collect()
  {
    const QString at = u"@"_s + QString::number(fPlatform.mainLoop().now()) + u' ';
    if (const TLiveSetting live = fLabel->Obj()->accRecord().LiveSetting; live != fLive) {
      fLive = live;
      fTranscript << at + u"live: "_s + liveName(live);
    }
    if (const QString caption = fLabel->Caption(); caption != fCaption) {
      fCaption = caption;
      fTranscript << at + u"caption: "_s + caption;
    }
    const auto& events = fPlatform.accEvents();
    for (; fSeenEvents < events.size(); ++fSeenEvents) {
      const auto& event = events[fSeenEvents];
      if (event.Event == TAccEvent::LiveRegionChange)
        fTranscript << at + event.Component + u" ["_s + liveName(event.Record.LiveSetting) + u"]: "_s + event.Text;
    }
    const auto& said = fPlatform.speechOutput().entries();
    for (; fSeenSpeech < said.size(); ++fSeenSpeech)
      if (said[fSeenSpeech].Call == THeadlessSpeechOutput::TCall::Speak)
        fTranscript << at + u"say: "_s + (said[fSeenSpeech].Interrupt ? u"!"_s : QString()) + said[fSeenSpeech].Text;
  }

  THeadlessGuiPlatform fPlatform;
  TSpeechSettings fSettings;
  TLiveRegions fRegions;
  TSpeech fSpeech;
  TLeafBench fBench{fPlatform};
  TLabel* fLabel = nullptr;
  QString fCaption;
  TLiveSetting fLive = TLiveSetting::Off;
  QStringList fTranscript;
  size_t fSeenEvents = 0, fSeenSpeech = 0;
};

// One announcement at a moment of the clock.
struct TCall {
  qint64 At;
  const char16_t* Text;
  qint32 Lifetime;
  bool Interrupt;
};

struct TAnnouncementRow {
  const char* Name;
  bool BlindMode;
  qint32 SpeechMode;
  bool Deactivated;
  std::vector<TCall> Calls;
  const char* Transcript;
};
void PrintTo(const TAnnouncementRow& row, std::ostream* out)
{
  *out << row.Name;
}

// How long each row runs: past every lifetime and delay of the rows.
constexpr qint64 kRunMs = 4000;

class LabelAnnouncements : public testing::TestWithParam<TAnnouncementRow> {};

TEST_P(LabelAnnouncements, AreShownSpokenAndRestoredAsTheTranscriptSays)
{
  const TAnnouncementRow& row = GetParam();
  TLabelRun run(row.SpeechMode, row.BlindMode, row.Deactivated);
  qint64 now = 0;
  for (const TCall& call : row.Calls) {
    run.Run(call.At - now);
    now = call.At;
    run.Label().Announcement(QString::fromUtf16(call.Text), call.Lifetime, call.Interrupt);
  }
  run.Run(kRunMs - now);
  EXPECT_EQ(run.Transcript().toStdString(), row.Transcript);
}

const TAnnouncementRow kAnnouncementRows[] = {
    {"LiveRegionShowsAKeysTextAssertivelyAndRestoresAfterItsLifetime",
     false,
     kLibTolk,
     false,
     {{0, u"key", lifetime(3000), true}},
     "@0 live: assertive | @0 caption: Key text | @0 news [assertive]: Key text | @3000 live: off | @3000 caption: "
     "Score"},
    {"OverlappingLifetimesRestoreTheFirstCaptionOneSecondAfterTheSecond",
     false,
     kLiveRegions,
     false,
     {{0, u"first", lifetime(3000), false}, {100, u"second", lifetime(1000), false}},
     "@0 live: polite | @0 caption: first | @0 news [polite]: first | @100 caption: second"
     " | @100 news [polite]: second | @1100 live: off | @1100 caption: Score"},
    {"NoLifetimeEndsTheShowingWithoutRestoring",
     false,
     kLiveRegions,
     false,
     {{0, u"first", lifetime(3000), false}, {100, u"second", 0, false}},
     "@0 live: polite | @0 caption: first | @0 news [polite]: first | @100 caption: second"
     " | @100 news [polite]: second"},
    {"EmptyTextAnnouncesTheCaptionAgain",
     false,
     kLiveRegions,
     false,
     {{0, u"", 0, false}},
     "@0 live: polite | @0 news [polite]: Score"},
    {"BlindModeWithASpeechModeSpeaksAtOnce",
     true,
     kLibTolk,
     false,
     {{0, u"key", 0, true}},
     "@0 caption: Key text | @0 say: !Key text"},
    {"BlindModeDelaySpeaksAfterItAndRestoresAfterTheLifetimeInSpeechModeZero",
     true,
     kLiveRegions,
     false,
     {{0, u"key", lifetime(2000, 500), false}},
     "@0 caption: Key text | @500 polite [polite]: Key text | @2000 caption: Score"},
    {"BlindModeWithoutSpeechModeOrDelayIsALiveRegion",
     true,
     kLiveRegions,
     false,
     {{0, u"key", 0, false}},
     "@0 live: polite | @0 caption: Key text | @0 news [polite]: Key text"},
    {"NextAnnouncementDropsTheSpeechStillWaiting",
     true,
     kLibTolk,
     false,
     {{0, u"first", lifetime(0, 500), false}, {100, u"second", 0, false}},
     "@0 caption: first | @100 caption: second | @100 say: second"},
    {"DeactivatedScreenShowsTheTextAndSpeaksNothing",
     true,
     kLibTolk,
     true,
     {{0, u"key", 0, true}},
     "@0 caption: Key text"},
    {"DeactivatedScreenSpeaksNoDelayedTextAndStillRestores",
     true,
     kLiveRegions,
     true,
     {{0, u"key", lifetime(1000, 500), false}},
     "@0 caption: Key text | @1000 caption: Score"},
    {"DeactivatedScreenStillAnnouncesInItsLiveRegion",
     false,
     kLibTolk,
     true,
     {{0, u"key", 0, false}},
     "@0 live: polite | @0 caption: Key text | @0 news [polite]: Key text"},
};

INSTANTIATE_TEST_SUITE_P(Headless,
                         LabelAnnouncements,
                         testing::ValuesIn(kAnnouncementRows),
                         test_rows::TNameFrom<&TAnnouncementRow::Name>());

class LabelFixture : public testing::Test {
protected:
  THeadlessGuiPlatform platform;
  TLeafBench bench{platform};
};

// A named control over a native control of a kind whose own class is not built here.
class TKindStandIn : public TControl {
public:
  TKindStandIn(TObject* aOwner, TNativeKind aKind) : TControl(aOwner, u"standin"_s)
  {
    SetObj(TGuiPlatform::installed()->createNativeControl(aKind));
    Obj()->setComponentName(Name);
  }
};

// What the focus control's native control receives of the caption, by its kind, and the
// accessibility events it raises; each row writes the caption once more after the focus
// control is set.
struct THandOverRow {
  const char* Name;
  std::function<TControl&(TLeafBench&)> Make;
  const char* AccName; // "<unset>": never written
  const char* AccDescription;
  std::vector<TAccEvent> Events;
};
void PrintTo(const THandOverRow& row, std::ostream* out)
{
  *out << row.Name;
}

// Freed by the row's test.
TControl& standIn(TLeafBench& bench, TNativeKind kind)
{
  return *new TKindStandIn(&bench.Root(), kind);
}

class LabelHandOver : public LabelFixture, public testing::WithParamInterface<THandOverRow> {};

TEST_P(LabelHandOver, GivesTheCaptionToWhatTheFocusControlsKindTakes)
{
  const THandOverRow& row = GetParam();
  TControl& target = row.Make(bench);
  std::unique_ptr<TControl> owned(dynamic_cast<TKindStandIn*>(&target));
  TLabel& label = bench.AddLabel(u"volume"_s);
  platform.clearAccEvents();
  label.SetfocusControl(&target);
  label.SetCaption(u"Loudness"_s);
  const TAccRecord& record = target.Obj()->accRecord();
  EXPECT_EQ(record.Name.isNull() ? std::string("<unset>") : record.Name.toStdString(), row.AccName);
  EXPECT_EQ(record.Description.toStdString(), row.AccDescription);
  std::vector<TAccEvent> events;
  for (const auto& entry : platform.accEvents())
    events.push_back(entry.Event);
  EXPECT_EQ(events, row.Events);
}

const THandOverRow kHandOverRows[] = {
    {"EditTakesTheNameSilently",
     [](TLeafBench& b) -> TControl& { return standIn(b, TNativeKind::Edit); },
     "Loudness",
     "",
     {}},
    {"ComboBoxTakesTheNameSilently",
     [](TLeafBench& b) -> TControl& { return standIn(b, TNativeKind::ComboBox); },
     "Loudness",
     "",
     {}},
    {"TrackBarTakesTheNameSilently",
     [](TLeafBench& b) -> TControl& { return b.AddTrackBar(u"level"_s); },
     "Loudness",
     "",
     {}},
    {"ButtonTakesTheDescriptionSilently",
     [](TLeafBench& b) -> TControl& { return b.AddButton(u"mute"_s); },
     "<unset>",
     "Loudness",
     {}},
    {"CheckBoxTakesTheDescriptionSilently",
     [](TLeafBench& b) -> TControl& { return b.AddCheckBox(u"loud"_s); },
     "<unset>",
     "Loudness",
     {}},
    {"DateEditTakesTheDescriptionWithAnEvent",
     [](TLeafBench& b) -> TControl& { return b.AddDateEdit(u"day"_s); },
     "<unset>",
     "Loudness",
     {TAccEvent::DescriptionChange, TAccEvent::DescriptionChange}},
    {"ListViewTakesNothing",
     [](TLeafBench& b) -> TControl& { return standIn(b, TNativeKind::ListView); },
     "<unset>",
     "",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Headless,
                         LabelHandOver,
                         testing::ValuesIn(kHandOverRows),
                         test_rows::TNameFrom<&THandOverRow::Name>());

using Label = LabelFixture;

TEST_F(Label, FocusControlReadsBackAsTheSiblingAndAsNilOutsideTheOwner)
{
  TLabel& label = bench.AddLabel(u"volume"_s);
  TTrackBar& bar = bench.AddTrackBar(u"level"_s);
  label.SetfocusControl(&bar);
  EXPECT_EQ(label.GetfocusControl(), &bar);
  TKindStandIn outside(&bench.Root(), TNativeKind::Edit); // never added to the owner
  label.SetfocusControl(&outside);
  EXPECT_EQ(label.GetfocusControl(), nullptr);
  EXPECT_EQ(outside.Obj()->accRecord().Name.toStdString(), "volume") << "the hand-over stays in force";
  label.SetfocusControl(nullptr);
  EXPECT_EQ(label.NativeLabel().focusControl(), nullptr);
}

// A click on a label with a focus control: without onClick the focus control takes the
// focus; with onClick that runs instead.
struct TClickRow {
  const char* Name;
  bool WithOnClick;
  bool WithFocusControl;
  const char* FocusedAfter; // "" for none
  const char* Events;
};
void PrintTo(const TClickRow& row, std::ostream* out)
{
  *out << row.Name;
}

class LabelClick : public LabelFixture, public testing::WithParamInterface<TClickRow> {};

TEST_P(LabelClick, FocusesTheFocusControlOrRunsOnClick)
{
  const TClickRow& row = GetParam();
  TLabel& label = bench.AddLabel(u"volume"_s);
  TTrackBar& bar = bench.AddTrackBar(u"level"_s);
  if (row.WithFocusControl)
    label.SetfocusControl(&bar);
  if (row.WithOnClick)
    label.SetonClick(bench.Handler(u"Clicked"_s));
  static_cast<THeadlessNativeControl&>(*label.Obj()).clickByUser();
  platform.mainLoop().advance(press_fixture::kSettleMs);
  const THeadlessNativeControl* focused = platform.focusedControl();
  EXPECT_EQ(focused ? focused->componentName().toStdString() : std::string(), row.FocusedAfter);
  EXPECT_EQ(bench.Events().toStdString(), row.Events);
}

const TClickRow kClickRows[] = {
    {"WithAFocusControlAndNoOnClickFocusesIt", false, true, "level", ""},
    {"WithAFocusControlAndOnClickRunsOnClick", true, true, "", "0 click"},
    {"WithoutAFocusControlRunsOnClick", true, false, "", "0 click"},
    {"WithNeitherDoesNothing", false, false, "", ""},
};

INSTANTIATE_TEST_SUITE_P(Headless, LabelClick, testing::ValuesIn(kClickRows), test_rows::TNameFrom<&TClickRow::Name>());

TEST_F(Label, KeepsItsFirstMeasurementWhenTheCaptionGrows)
{
  TLabel& label = bench.AddLabel(u"abc"_s);
  label.UpdateSize();
  const float width = label.SizeLimit(TSizeLimit::MinWidth);
  label.SetCaption(u"a much longer caption"_s);
  label.UpdateSize();
  EXPECT_TRUE(label.Measured());
  EXPECT_EQ(label.SizeLimit(TSizeLimit::MinWidth), width);
  EXPECT_EQ(width, 3 * headlessCharWidth(0) + TLabel::kWidthExtra);
}

TEST_F(Label, WithAnEmptyCaptionWaitsForTheFirstNonEmptyOne)
{
  TLabel& label = bench.AddLabel(QString());
  label.UpdateSize();
  EXPECT_FALSE(label.Measured());
  label.SetCaption(u"abcd"_s);
  label.UpdateSize();
  EXPECT_EQ(label.SizeLimit(TSizeLimit::MinWidth), 4 * headlessCharWidth(0) + TLabel::kWidthExtra);
}

TEST_F(Label, StartsCentredAutoSizedAndOutOfTheTabOrderWithTheLanguagesText)
{
  bench.Screen().Texts.insert(u"volume"_s, u"Volume"_s);
  TLabel& label = bench.AddLabel(u" Volume "_s);
  EXPECT_EQ(label.Caption().toStdString(), "Volume") << "the text of the trimmed, lower-cased name";
  EXPECT_EQ(label.NativeLabel().alignment(), TNativeTextAlign::Center);
  EXPECT_TRUE(label.GetAutosize());
  EXPECT_FALSE(label.GetFocusable());
  TLabel& wrapping = bench.AddLabel(u"long"_s, true);
  EXPECT_FALSE(wrapping.GetAutosize());
  EXPECT_TRUE(wrapping.GetwordWrap());
}

// What a screen reader reads of a window on arrival: the captions no Tab stop reaches, in the
// screen's order; a label that names a control, a focusable label, a hidden one, an empty one
// and the labels of a hidden panel are left out.
TEST_F(Label, ArrivalTextIsTheCaptionsNoTabStopReaches)
{
  bench.Screen().Texts = {{u"intro"_s, u" Play offline. "_s}, {u"state"_s, u"No games yet."_s}};
  bench.AddLabel(u"intro"_s, true);
  TLabel& naming = bench.AddLabel(u"volume"_s);
  naming.SetfocusControl(&bench.AddButton(u"level"_s));
  bench.AddLabel(u"topic"_s).SetFocusable(true);
  bench.AddLabel(u"hidden"_s).setVisible(false);
  bench.AddLabel(QString());
  const TVariant none(qint32(-1));
  for (const bool shown : {false, true}) {
    auto* panel = static_cast<TPanel*>(bench.Root().AddKind(
        u"TPanel"_s, {TVariant(QString()), TVariant(false), TVariant(shown), none, none, none, none}));
    panel->AddKind(u"TLabel"_s, {TVariant(shown ? u"state"_s : u"inside hidden"_s), TVariant(false)});
  }
  EXPECT_EQ(ArrivalText(bench.Root()).toStdString(), "Play offline. No games yet.");
}

} // namespace
