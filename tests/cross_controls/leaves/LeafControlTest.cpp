// The check box, button, track bar and date edit on the headless backend: the check box's
// states under the user's and the program's hands, the arrow navigation of a button, the
// measurement formulas with the fake font and the owner each leaf control needs (the edits'
// and the combo box's too), the track bar's defaults and change events, the date edit's Unix
// view.
#include "EditControlsFixture.h"
#include "tests/cross_controls/base/LeafControlFixture.h"

#include "core/DateTime.h"
#include "platform/headless/HeadlessLeafControls.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

using namespace leaf_fixture;
using press_fixture::THeadlessPressDriver;

// Shared ground for the suites below: a headless platform and a bench of controls on it. The
// platform is declared first because the bench is built from a reference to it; members are
// destroyed in reverse order, so the platform also outlives the bench.
class LeafFixture : public testing::Test {
protected:
  THeadlessGuiPlatform platform;
  TLeafBench bench{platform};

  // Plays the user at one control. The cast is unchecked and holds because the bench's controls
  // get their native side from the headless platform. The driver works on that platform's main
  // loop, the one the controls run on.
  THeadlessPressDriver DriverOf(TLeafControl& control)
  {
    return THeadlessPressDriver(static_cast<THeadlessNativeControl&>(*control.Obj()), platform.mainLoop());
  }
};

// The rows come from the shared leaf fixture, so this suite adds just the headless way of playing
// them.
class CheckBoxStates : public LeafFixture, public testing::WithParamInterface<TCheckBoxRow> {};

TEST_P(CheckBoxStates, EndInTheirStateWithTheirEvents)
{
  const TCheckBoxRow& row = GetParam();
  TCheckBox& box = bench.AddCheckBox(u"agree"_s);
  // Bound per row, so the table can also cover a box that has no click handler.
  if (row.WithOnClick)
    box.SetonClick(bench.Handler(u"Clicked"_s));
  THeadlessPressDriver driver = DriverOf(box);
  if (row.Focused)
    driver.Focus();
  row.Action(box, driver);
  // State and log are read after the settling time, so an event that arrives late still counts
  // against the row.
  driver.Advance(press_fixture::kSettleMs);
  EXPECT_EQ(box.GetChecked(), row.CheckedAfter);
  EXPECT_EQ(bench.Events().toStdString(), row.Events);
}

// The row names become part of the test names. GoogleTest wants those unique within a suite and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Headless,
                         CheckBoxStates,
                         testing::ValuesIn(checkBoxRows()),
                         test_rows::TNameFrom<&TCheckBoxRow::Name>());

using Leaf = LeafFixture;

TEST_F(Leaf, CheckBoxStartsInItsStateWithTheLanguagesTextAsCaption)
{
  bench.Screen().Texts.insert(u"agree"_s, u"I agree"_s);
  TCheckBox& box = bench.AddCheckBox(u"agree"_s, true);
  EXPECT_TRUE(box.GetChecked());
  EXPECT_EQ(box.Caption().toStdString(), "I agree");
  EXPECT_EQ(bench.AddCheckBox(u"Other"_s).Caption().toStdString(), "Other") << "no text: the name itself";
}

// Up and Down move the focus from a button with onClick, and leave a check box with onClick
// focused.
struct TArrowRow {
  const char* Name;
  bool Button;
  quint16 Key;
  const char* FocusedAfter;
};
// GoogleTest finds this overload through the argument's namespace and prints the row's name in its
// messages instead of the struct's raw bytes.
void PrintTo(const TArrowRow& row, std::ostream* out)
{
  *out << row.Name;
}

class ArrowNavigation : public LeafFixture, public testing::WithParamInterface<TArrowRow> {};

// The control under test stands between two buttons, so the focus has somewhere to go in both
// directions, and a check box that keeps it does so by its own rule, not for want of a neighbour.
TEST_P(ArrowNavigation, MovesTheFocusFromAButtonOnly)
{
  const TArrowRow& row = GetParam();
  bench.AddButton(u"first"_s);
  // Both branches are cast to the common base because the conditional operator finds no common
  // type for a button and a check box by itself.
  TLeafControl& middle = row.Button ? static_cast<TLeafControl&>(bench.AddButton(u"middle"_s))
                                    : static_cast<TLeafControl&>(bench.AddCheckBox(u"middle"_s));
  bench.AddButton(u"last"_s);
  // With a handler bound, an arrow key wrongly taken for a click would show up in the log, which
  // the last check expects to be empty.
  middle.SetonClick(bench.Handler(u"Clicked"_s));
  bench.Root().Realign();
  THeadlessPressDriver driver = DriverOf(middle);
  driver.Focus();
  driver.PressKey(row.Key);
  driver.Advance(press_fixture::kSettleMs);
  const THeadlessNativeControl* focused = platform.focusedControl();
  // A fatal check, since the next line dereferences the pointer.
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->componentName().toStdString(), row.FocusedAfter);
  EXPECT_EQ(bench.Events().toStdString(), "") << "an arrow is no click";
}

const TArrowRow kArrowRows[] = {
    {"ButtonDownMovesToTheNext", true, kVkDown, "last"},
    {"ButtonUpMovesToThePrevious", true, kVkUp, "first"},
    {"CheckBoxDownStays", false, kVkDown, "middle"},
    {"CheckBoxUpStays", false, kVkUp, "middle"},
};

INSTANTIATE_TEST_SUITE_P(Headless,
                         ArrowNavigation,
                         testing::ValuesIn(kArrowRows),
                         test_rows::TNameFrom<&TArrowRow::Name>());

// The measurement formulas with the fake font (8 pixels a character, 16 a line, at the
// default size).
struct TMeasureRow {
  const char* Name;
  // Builds the control in the running test's own bench. The table is static and exists before any
  // bench does, so it holds recipes instead of controls.
  std::function<TLeafControl&(TLeafBench&)> Make;
  // Expected limits in pixels. They are whole numbers small enough for a float to hold exactly,
  // which is why the test can compare them with plain equality.
  float MinWidth, MinHeight, MaxWidth, MaxHeight;
};
void PrintTo(const TMeasureRow& row, std::ostream* out)
{
  *out << row.Name;
}

// What a row expects to read for a limit the control leaves open. The comparison is exact, so the
// constant has to be the very float that SizeLimit returns.
constexpr float kUnset = 1e21f;
// Font size 0 selects the default size, so kChar is 8 and kLine is 16 in the sums below.
constexpr int kChar = headlessCharWidth(0);
constexpr int kLine = headlessLineHeight(0);

class Measurement : public LeafFixture, public testing::WithParamInterface<TMeasureRow> {};

// Calls UpdateSize directly, without laying out the panel, so the limits read here come from the
// control's own measurement.
TEST_P(Measurement, FollowsTheFormula)
{
  const TMeasureRow& row = GetParam();
  TLeafControl& control = row.Make(bench);
  control.UpdateSize();
  EXPECT_EQ(control.SizeLimit(TSizeLimit::MinWidth), row.MinWidth);
  EXPECT_EQ(control.SizeLimit(TSizeLimit::MinHeight), row.MinHeight);
  EXPECT_EQ(control.SizeLimit(TSizeLimit::MaxWidth), row.MaxWidth);
  EXPECT_EQ(control.SizeLimit(TSizeLimit::MaxHeight), row.MaxHeight);
}

// Each row gives minimum width and height, then maximum width and height. The check box "abc"
// counts 3 + 2 characters: 5 * 8 + 4 = 44 wide and 16 + 8 = 24 high, with an open maximum width,
// so a panel may stretch it. The button "ok" is 2 * 8 + 8 = 24 wide as minimum and maximum alike,
// which pins its width.
const TMeasureRow kMeasureRows[] = {
    {"CheckBoxWithAnEmptyCaptionMeasuresTheBox",
     [](TLeafBench& b) -> TLeafControl& { return b.AddCheckBox(QString()); },
     2 * kChar + 4,
     kLine + 8,
     kUnset,
     kLine + 8},
    {"CheckBoxMeasuresItsCaptionAndTheBox",
     [](TLeafBench& b) -> TLeafControl& { return b.AddCheckBox(u"abc"_s); },
     5 * kChar + 4,
     kLine + 8,
     kUnset,
     kLine + 8},
    {"ButtonMeasuresItsCaptionAndKeepsThatWidth",
     [](TLeafBench& b) -> TLeafControl& { return b.AddButton(u"ok"_s); },
     2 * kChar + 8,
     kLine + 8,
     2 * kChar + 8,
     kLine + 8},
    {"ButtonAtAFontSizeMeasuresInIt",
     [](TLeafBench& b) -> TLeafControl& {
       TButton& button = b.AddButton(u"ok"_s);
       // The expected numbers use the metrics of size 12 instead of kChar and kLine, so a button
       // still measured in the default font fails the row.
       button.SetfontSize(12);
       return button;
     },
     2 * headlessCharWidth(12) + 8,
     headlessLineHeight(12) + 8,
     2 * headlessCharWidth(12) + 8,
     headlessLineHeight(12) + 8},
    {"DateEditMeasuresItsDateAndTheButton",
     [](TLeafBench& b) -> TLeafControl& { return b.AddDateEdit(u"day"_s); },
     15 * kChar + 10, // "01.01.2000" + "12345"
     kLine + 8,
     kUnset,
     kUnset},
    {"LabelMeasuresItsCaptionPlus16And2AndKeepsItsHeight",
     [](TLeafBench& b) -> TLeafControl& { return b.AddLabel(u"abc"_s); },
     3 * kChar + 16,
     kLine + 2,
     kUnset,
     kLine + 2},
    {"LabelAtAFontSizeMeasuresInIt",
     [](TLeafBench& b) -> TLeafControl& {
       TLabel& label = b.AddLabel(u"abc"_s);
       label.SetfontSize(12);
       return label;
     },
     3 * headlessCharWidth(12) + 16,
     headlessLineHeight(12) + 2,
     kUnset,
     headlessLineHeight(12) + 2},
    // Its layout node measures it (LeafLayout below).
    {"WordWrappingLabelSetsNoLimits",
     [](TLeafBench& b) -> TLeafControl& { return b.AddLabel(u"abc"_s, true); },
     kUnset,
     kUnset,
     kUnset,
     kUnset},
    {"TrackBarIsAtLeast100WideAnd25High",
     [](TLeafBench& b) -> TLeafControl& { return b.AddTrackBar(u"volume"_s); },
     100,
     25,
     400, // the root panel's width
     25},
    {"EditWithoutLimitMeasures32Letters",
     [](TLeafBench& b) -> TLeafControl& { return edit_fixture::AddTextEdit(b, u"e"_s); },
     32 * kChar + 16,
     kLine + 10,
     kUnset,
     kUnset},
    {"EditWithLimit3Measures8Letters",
     [](TLeafBench& b) -> TLeafControl& {
       TTextEdit& edit = edit_fixture::AddTextEdit(b, u"e"_s);
       // The limit is set on the native edit, past the control, and UpdateSize has to pick it up
       // from there. Three letters are still measured as eight: 8 * 8 + 16 = 80, against 32 * 8 +
       // 16 = 272 without a limit.
       edit.NativeEdit().setMaxLength(3);
       return edit;
     },
     8 * kChar + 16,
     kLine + 10,
     kUnset,
     kUnset},
    {"ComboBoxMeasuresItsLongestItemAndTheButton",
     [](TLeafBench& b) -> TLeafControl& {
       // The longest item is neither the first nor the only one of its length. Its 3 characters
       // and 6 for the button give 9 * 8 + 10 = 82.
       return edit_fixture::AddComboBox(b, u"c"_s, {u"ab"_s, u"abc"_s, u"xyz"_s});
     },
     9 * kChar + 10, // "abc" + "123456"
     kLine + 8,
     kUnset,
     kUnset},
    {"ComboBoxWithoutItemsMeasuresTheButton",
     [](TLeafBench& b) -> TLeafControl& { return edit_fixture::AddComboBox(b, u"c"_s); },
     6 * kChar + 10,
     kLine + 8,
     kUnset,
     kUnset},
};

INSTANTIATE_TEST_SUITE_P(Headless,
                         Measurement,
                         testing::ValuesIn(kMeasureRows),
                         test_rows::TNameFrom<&TMeasureRow::Name>());

// Laid out in the bench's root panel, one control under the other, each with margins of 1: the
// panel grows to its widest child, up to 400 pixels.
class LeafLayout : public LeafFixture {
protected:
  void SetUp() override
  {
    bench.Root().SetFlexDirection(TFlexDirection::Column);
    // Without this cap the panel would follow the unwrapped ten-word label, which asks for 99 * 8
    // + 16 = 808 pixels. Margins of 1 on both sides leave a child 398.
    bench.Root().SetSizeLimit(TSizeLimit::MaxWidth, 400);
  }
  // The 99 characters of ten words of nine, wider than the panel unwrapped.
  const QString tenWords = QStringList(10, u"abcdefghi"_s).join(u' ');
};

TEST_F(LeafLayout, AButtonIsAsWideAsItsCaptionUntilItStopsSizingItself)
{
  // The label is there to push the panel to its full 400 pixels. Beside a narrow panel a stretched
  // button would be hard to tell from one of its own width, 24.
  bench.AddLabel(u"wide"_s).SetCaption(tenWords);
  TButton& button = bench.AddButton(u"ok"_s);
  bench.Root().Realign();
  EXPECT_EQ(button.GetWidth(), 2 * kChar + 8) << "not stretched across the panel";
  // Without Autosize (FlexGrow above 0 turns it off) the button takes what its panel gives.
  button.SetAutosize(false);
  // The switch shows in the width after a new layout, so the panel is realigned before the second
  // check.
  bench.Root().Realign();
  EXPECT_EQ(button.GetWidth(), 400 - 2);
}

TEST_F(LeafLayout, AWrappingLabelIsAsTallAsItsTextAtItsWidth)
{
  TLabel& label = bench.AddLabel(u"text"_s, true);
  // 398 pixels hold 49 characters: five words of nine and their blanks.
  label.SetCaption(tenWords);
  bench.Root().Realign();
  // The 99 characters break after the fifth word (5 * 9 + 4 = 49), which makes two lines, 32
  // pixels.
  EXPECT_EQ(label.GetWidth(), 400 - 2);
  EXPECT_EQ(label.GetHeight(), 2 * kLine);
  // A longer text takes more lines at the next layout; a script's minimum still counts.
  label.SetCaption(tenWords + u' ' + tenWords);
  bench.Root().Realign();
  // Twenty words at five a line take four lines, 64 pixels. The height thus follows the new
  // caption and is not kept from the first layout.
  EXPECT_EQ(label.GetHeight(), 4 * kLine);
  // Five lines are 80 pixels, more than the 64 the text needs, so the minimum decides the height.
  label.SetSizeLimit(TSizeLimit::MinHeight, 5 * kLine);
  bench.Root().Realign();
  EXPECT_EQ(label.GetHeight(), 5 * kLine);
}

TEST_F(Leaf, TrackBarDefaultsTo50In0To100AndEveryChangeRunsOnChanged)
{
  TTrackBar& bar = bench.AddTrackBar(u"volume"_s);
  EXPECT_EQ(bar.NativeTrackBar().position(), 50);
  EXPECT_EQ(bar.NativeTrackBar().minimum(), 0);
  EXPECT_EQ(bar.NativeTrackBar().maximum(), 100);
  bar.onChanged.Bind(bench.Handler(u"Changed"_s));
  // Three writes give two events: 50 to 60 is a change, 60 again is none, and 500 becomes 100,
  // which is a change from 60.
  bar.NativeTrackBar().setPosition(60);
  bar.NativeTrackBar().setPosition(60);
  bar.NativeTrackBar().setPosition(500);
  EXPECT_EQ(bar.NativeTrackBar().position(), 100) << "clamped into the range";
  EXPECT_EQ(bench.Events().toStdString(), "0 changed, 0 changed") << "a write of the position held runs none";
}

TEST_F(Leaf, DateEditReadsUnixSecondsAndShowsAWrittenOne)
{
  TDateEdit& edit = bench.AddDateEdit(u"day"_s, EncodeDate(2000, 1, 1));
  // 1 January 2000 lies 10957 days after the Unix epoch, and 10957 * 86400 = 946684800.
  EXPECT_EQ(edit.GetUnix(), 946684800);
  edit.onChanged.Bind(bench.Handler(u"Changed"_s));
  // Zero is a real date here, the epoch itself, not a sign for "no date". A write from the program
  // runs onChanged just as a change by the user would be expected to.
  edit.SetUnix(0);
  EXPECT_EQ(edit.Obj()->text().toStdString(), "01.01.1970");
  EXPECT_EQ(bench.Events().toStdString(), "0 changed");
}

TEST_F(Leaf, DateEditWithoutDateKeepsThePickersInitialDateAndClampsIntoItsBounds)
{
  EXPECT_EQ(bench.AddDateEdit(u"plain"_s).NativeDateEdit().date(), INativeDateEdit::kInitialDate);
  // The start date of 2030 lies above the upper bound in the last argument, so the edit begins at
  // that bound, in 2020.
  TDateEdit& bounded = bench.AddDateEdit(u"bounded"_s, EncodeDate(2030, 1, 1), 0, EncodeDate(2020, 1, 1));
  EXPECT_EQ(bounded.NativeDateEdit().date(), EncodeDate(2020, 1, 1));
}

TEST_F(Leaf, ReadOnlyDateEditReadsBackAndIgnoresTheUsersPick)
{
  TDateEdit& edit = bench.AddDateEdit(u"day"_s, EncodeDate(2000, 1, 1));
  edit.NativeDateEdit().setReadOnly(true);
  // A reference cast throws if the native control is of another type, so a wrong backend fails the
  // test here. An accepted pick would move the value on by the 366 days of 2000.
  dynamic_cast<THeadlessDateEdit&>(*edit.Obj()).pickByUser(EncodeDate(2001, 1, 1));
  EXPECT_TRUE(edit.NativeDateEdit().isReadOnly());
  EXPECT_EQ(edit.GetUnix(), 946684800);
}

struct TOwnerRow {
  const char* Name;
  // Constructs a control without an owner as a temporary. If the constructor failed to throw, the
  // object would be gone at the end of the statement and the test would reach its FAIL.
  std::function<void()> Make;
  const char* Message;
};
void PrintTo(const TOwnerRow& row, std::ostream* out)
{
  *out << row.Name;
}

class OwnerCheck : public LeafFixture, public testing::WithParamInterface<TOwnerRow> {};

TEST_P(OwnerCheck, RaisesAndLeavesNothingBehind)
{
  const TOwnerRow& row = GetParam();
  // Counted before the attempt. When a constructor throws, the object's own destructor does not
  // run, so anything it had created and not handed to a member or base would stay in this count.
  const qsizetype live = TObject::liveObjectCount();
  try {
    row.Make();
    // FAIL returns from the test body, so this path skips the handler and the count below.
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), row.Message);
  }
  EXPECT_EQ(TObject::liveObjectCount(), live);
}

// The messages are compared in full. The short cut edit's row expects the text edit's class name
// in its message, not its own.
const TOwnerRow kOwnerRows[] = {
    {"CheckBox", [] { TCheckBox(nullptr, u"a"_s, false); }, "Invalid aOwner parameter for TCheckBox constructor!"},
    {"Button", [] { TButton(nullptr, u"a"_s); }, "Invalid aOwner parameter for TButton constructor!"},
    {"TrackBar", [] { TTrackBar(nullptr, u"a"_s); }, "Invalid aOwner parameter for TTrackBar constructor!"},
    {"DateEdit", [] { TDateEdit(nullptr, u"a"_s); }, "Invalid aOwner parameter for TDateEdit constructor!"},
    {"TextEdit", [] { TTextEdit(nullptr, u"a"_s); }, "Invalid aOwner parameter for TTextEdit constructor!"},
    {"ShortCutEditReportsTheTextEdits",
     [] { TShortCutEdit(nullptr, u"a"_s, 0); },
     "Invalid aOwner parameter for TTextEdit constructor!"},
    {"ComboBox", [] { TComboBox(nullptr, u"a"_s); }, "Invalid aOwner parameter for TComboBox constructor!"},
    {"Label", [] { TLabel(nullptr, u"a"_s); }, "Invalid aOwner parameter for TLabel constructor!"},
};

INSTANTIATE_TEST_SUITE_P(Headless, OwnerCheck, testing::ValuesIn(kOwnerRows), test_rows::TNameFrom<&TOwnerRow::Name>());

TEST_F(Leaf, ButtonWritesItsAccessibleNameAndDescriptionWithEvents)
{
  TButton& button = bench.AddButton(u"ok"_s);
  // Drops whatever making the button has recorded, so the two events counted at the end belong to
  // the two writes that follow.
  platform.clearAccEvents();
  button.SetaccessibilityCaption(u"Confirm"_s);
  button.SetDescription(u"Sends the form"_s);
  EXPECT_EQ(button.Obj()->accRecord().Name.toStdString(), "Confirm");
  EXPECT_EQ(button.GetDescription().toStdString(), "Sends the form");
  EXPECT_EQ(platform.accEvents().size(), 2u);
}

} // namespace
