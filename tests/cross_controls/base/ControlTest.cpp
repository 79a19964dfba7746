// TControl apart from its press machine and focus search: its name, the announcements and
// their timer, the layout hooks, the colours from the owner, FindSibling, the click timer's
// life with the handlers and the menu, and the order of its destruction.
#include "ControlFakes.h"
#include "ControlPressFixture.h"

#include "config/ConfigParam.h"
#include "cross_controls/base/Control.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace control_fakes;
using namespace press_fixture;
using namespace Qt::StringLiterals;

namespace {

// A control of the generic native kind, with colours of its own and an announcement that
// shows in its caption for a while.
class TShownControl : public TControl {
public:
  // Passing nullptr as owner gives an orphan: no owner to ask for a colour or a sibling and no
  // screen to announce on.
  TShownControl(TObject* aOwner, const QString& aName = u"shown"_s) : TControl(aOwner, aName)
  {
    // The tests read and set bounds and the enabled state through Obj(), so the native control has
    // to be there from construction on.
    SetObj(nativeControl());
  }
  // clrDefault stands for "no colour of its own": until SetColor stores something else, the base's
  // lookup at the owner answers.
  TColor GetColor() const override { return fColor == clrDefault ? TControl::GetColor() : fColor; }
  void SetColor(TColor aValue) override { fColor = aValue; }
  // Saves whatever the caption is now, even an earlier announcement that still shows. With "Play",
  // ShowFor("Saved") and then ShowFor("Saved again") leave "Saved" as the saved caption, so "Play"
  // does not come back.
  void ShowFor(const QString& aText, quint32 aLifetime)
  {
    fSavedCaption = Caption;
    Caption = aText;
    StartAnnouncementTimer(aLifetime);
  }
  // The saved caption is empty once the expiry is over, so it has to be copied back before the
  // base's part runs.
  void AnnouncementExpired() override
  {
    Caption = fSavedCaption;
    TControl::AnnouncementExpired();
  }
  const QString& SavedCaption() const { return fSavedCaption; }
  using TControl::fNoPressHandling;
  using TControl::SetPopupMenu;

  QString Caption = u"Play"_s;

private:
  TColor fColor = clrDefault;
};

class ControlTest : public testing::Test {
protected:
  // The platform is a member of the fixture, so it is built before the controls of a test body and
  // outlives them. Its main loop has a virtual clock: timers fire only when a test advances it.
  THeadlessGuiPlatform fPlatform;
};

// Only the blanks at the ends go, the tab included; the one inside the name stays.
TEST_F(ControlTest, TakesItsNameTrimmedAndLowerCased)
{
  TShownControl control(nullptr, u"  New GAME \t"_s);
  EXPECT_EQ(control.Name, u"new game"_s);
  EXPECT_EQ(control.PressCount(), 0);
}

// The fake screen notes each announcement as text, lifetime and interrupt mark joined by bars. The
// orphan has no screen, so its call must pass without effect: the single entry comes from the
// first control.
TEST_F(ControlTest, ForwardsAnnouncementsToItsScreenUnchanged)
{
  TFakeScreen screen;
  TShownControl control(&screen);
  control.Announcement(u"Your turn"_s, 2500, true);
  TShownControl orphan(nullptr);
  orphan.Announcement(u"nobody hears"_s, 10, false);
  ASSERT_EQ(screen.Announcements.size(), 1u);
  EXPECT_EQ(screen.Announcements[0], u"Your turn|2500|interrupt"_s);
}

// On the virtual clock the first announcement would expire at 1000. The second starts at 999 and
// so is due at 1999: it still shows at 1998 and is gone one millisecond later.
TEST_F(ControlTest, AnAnnouncementShowsForItsLifetimeAndTheCaptionComesBack)
{
  TShownControl control(nullptr);
  control.ShowFor(u"Saved"_s, 1000);
  fPlatform.mainLoop().advance(999);
  EXPECT_EQ(control.Caption, u"Saved"_s);
  control.ShowFor(u"Saved again"_s, 1000); // a new one starts the lifetime anew
  fPlatform.mainLoop().advance(999);
  EXPECT_EQ(control.Caption, u"Saved again"_s);
  fPlatform.mainLoop().advance(1);
  EXPECT_EQ(control.Caption, u"Saved"_s) << "the caption saved last comes back";
  EXPECT_EQ(control.SavedCaption(), u""_s);
  // An empty due time means that the loop holds no timer at all, so the announcement's timer does
  // not repeat.
  EXPECT_EQ(fPlatform.mainLoop().nextDueTime(), std::nullopt) << "the one-shot timer is gone";
}

// Stopping is not expiring: the announced text stays as the caption, and only the saved one is
// dropped. The 2000 ms go well past the moment the timer would have fired, 1000.
TEST_F(ControlTest, StoppingTheAnnouncementTimerForgetsTheSavedCaption)
{
  TShownControl control(nullptr);
  control.ShowFor(u"Saved"_s, 1000);
  control.StopAnnouncementTimer();
  EXPECT_EQ(control.SavedCaption(), u""_s);
  fPlatform.mainLoop().advance(2000);
  EXPECT_EQ(control.Caption, u"Saved"_s) << "no tick after the stop";
}

TEST_F(ControlTest, ClearFocusClearsTheScreenWindowsActiveControl)
{
  TFakeScreen screen;
  TShownControl control(&screen);
  control.ClearFocus();
  EXPECT_EQ(screen.ActiveControlClears, 1);
}

// Besides the native bounds, setSize writes the same value as minimum and maximum of each
// direction, which leaves a layout pass no room to choose another size.
TEST_F(ControlTest, SetSizeFixesTheSize)
{
  TShownControl control(nullptr);
  control.setSize(100, 40);
  EXPECT_EQ(control.Obj()->bounds().size(), QSize(100, 40));
  for (const TSizeLimit limit : {TSizeLimit::MinWidth, TSizeLimit::MaxWidth})
    EXPECT_EQ(control.SizeLimit(limit), 100);
  for (const TSizeLimit limit : {TSizeLimit::MinHeight, TSizeLimit::MaxHeight})
    EXPECT_EQ(control.SizeLimit(limit), 40);
}

TEST_F(ControlTest, SetAbsoluteBoundsMakesItAbsoluteAndTruncates)
{
  TShownControl control(nullptr);
  control.SetAbsoluteBounds(10.9f, -2.5f, 50.99f, 20.1f);
  EXPECT_EQ(control.PositionType(), TPositionType::Absolute);
  EXPECT_EQ(control.Obj()->bounds(), QRect(10, -2, 50, 20));
}

// ApplyLayout after a layout pass of a 200 x 100 parent node.
struct TLayoutRow {
  const char* Name;
  // Runs when the control is already among the parent's children and before the layout pass, so
  // what it sets takes part in the computation.
  std::function<void(TCustomControl&)> Style;
  QRect Expected; // the native bounds afterwards; they start as (1, 2, 3, 4)
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const TLayoutRow& row, std::ostream* os)
{
  *os << row.Name;
}

class ApplyLayout : public testing::TestWithParam<TLayoutRow> {
protected:
  THeadlessGuiPlatform fPlatform;
};

TEST_P(ApplyLayout, PlacesTheNativeControlWhereTheNodeSays)
{
  const TLayoutRow& row = GetParam();
  // Declared before the control so that it is destroyed after it; the control can then still leave
  // its container.
  TFakeContainer parent(nullptr);
  parent.FlexBox()->SetWidth(TValue(200));
  parent.FlexBox()->SetHeight(TValue(100));
  TShownControl control(&parent);
  parent.Add(control);
  // Odd start bounds tell "left alone" from "placed": a row that expects (1, 2, 3, 4) fails on any
  // write, even one of zeros.
  control.Obj()->setBounds(QRect(1, 2, 3, 4));
  row.Style(control);
  // The pass has to come first, as ApplyLayout carries over what the node has computed.
  parent.FlexBox()->CalculateLayout();
  // The result is true in the rows that keep their old bounds too, so it does not tell whether the
  // control was moved.
  EXPECT_TRUE(control.ApplyLayout());
  EXPECT_EQ(control.Obj()->bounds(), row.Expected);
}

const TLayoutRow kLayoutRows[] = {
    {"ComputedBounds",
     [](TCustomControl& c) {
       // The margins give the position and the minimum sizes the extent. FlexStart keeps the
       // control from being stretched to the 200 x 100 parent, so that 60 x 30 remains.
       c.SetMargin(TEdge::Left, 5);
       c.SetMargin(TEdge::Top, 3);
       c.SetSizeLimit(TSizeLimit::MinWidth, 60);
       c.SetSizeLimit(TSizeLimit::MinHeight, 30);
       c.SetAlignSelf(TAlign::FlexStart);
     },
     QRect(5, 3, 60, 30)},
    {"ZeroWidthLeavesTheBounds",
     [](TCustomControl& c) {
       // Nothing gives a width and FlexStart prevents stretching, so the node computes 0. A
       // control without extent in one direction is not placed at all, not even moved.
       c.SetSizeLimit(TSizeLimit::MinHeight, 30);
       c.SetAlignSelf(TAlign::FlexStart);
     },
     QRect(1, 2, 3, 4)},
    {"ZeroHeightLeavesTheBounds",
     [](TCustomControl& c) {
       c.SetSizeLimit(TSizeLimit::MinWidth, 30);
       c.SetAlignSelf(TAlign::FlexStart);
     },
     QRect(1, 2, 3, 4)},
    {"FarOffToTheLeftLeavesTheBounds",
     [](TCustomControl& c) {
       c.SetMargin(TEdge::Left, 0);
       // Written to the node directly, because SetMargin does not pass each negative value on: it
       // stores -1 as undefined. The size is a valid 30 x 30, so the far-off position alone makes
       // ApplyLayout refuse.
       c.FlexBox()->SetMarginLeft(TValue(-20000));
       c.SetSizeLimit(TSizeLimit::MinWidth, 30);
       c.SetSizeLimit(TSizeLimit::MinHeight, 30);
     },
     QRect(1, 2, 3, 4)},
    {"AbsoluteIsLeftAlone",
     [](TCustomControl& c) {
       // The size is valid here as well; only the position type keeps the bounds.
       c.SetPositionType(TPositionType::Absolute);
       c.SetSizeLimit(TSizeLimit::MinWidth, 30);
       c.SetSizeLimit(TSizeLimit::MinHeight, 30);
     },
     QRect(1, 2, 3, 4)},
};

// The rows' names become parts of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Node, ApplyLayout, testing::ValuesIn(kLayoutRows), test_rows::TNameFrom<&TLayoutRow::Name>());

TEST_F(ControlTest, ColoursComeFromTheOwnerAndDefaultWithoutOne)
{
  TShownControl orphan(nullptr);
  EXPECT_EQ(orphan.GetColor(), clrDefault);
  EXPECT_EQ(orphan.GetbackgroundColor(), clrDefault);
  TShownControl owner(nullptr);
  // Only the text colour is set. The child has none and reads the owner's 5, while the background
  // stays at the default for both.
  owner.SetColor(5);
  TShownControl child(&owner);
  EXPECT_EQ(child.GetColor(), 5);
  EXPECT_EQ(child.GetbackgroundColor(), clrDefault);
}

// The search covers all the owner's children, the asking control included, so second finds itself.
// The owner's own native control is not among them, and without an owner there is nothing to
// search, even for the control itself.
TEST_F(ControlTest, FindSiblingLooksAmongTheOwnersChildrenByNativeControl)
{
  TFakeContainer owner(nullptr);
  TShownControl first(&owner, u"first"_s), second(&owner, u"second"_s);
  owner.Add(first);
  owner.Add(second);
  EXPECT_EQ(first.FindSibling(second.Obj()), &second);
  EXPECT_EQ(second.FindSibling(second.Obj()), &second);
  EXPECT_EQ(first.FindSibling(owner.Obj()), nullptr);
  TShownControl orphan(nullptr);
  EXPECT_EQ(orphan.FindSibling(orphan.Obj()), nullptr);
}

TEST_F(ControlTest, TheClickTimerFollowsTheMenuUnlessPressHandlingIsOff)
{
  TEventLog log(fPlatform.mainLoop());
  TShownControl control(nullptr);
  EXPECT_EQ(control.Menu(), nullptr);
  auto menu = std::make_unique<TFakePopupMenu>(1, log);
  TObject* items = menu->ItemList();
  control.SetPopupMenu(std::move(menu));
  EXPECT_EQ(control.Menu(), items);
  quint16 key = kVkReturn;
  control.KeyDown(key, 0);
  // A key set to 0 counts as used up; one that keeps its value goes on to further handling.
  EXPECT_EQ(key, 0) << "with a timer a press's first key-down is the control's";
  // The menu waits until the click interval has passed. The log line starts with the virtual time,
  // here 300, followed by the place of the menu.
  fPlatform.mainLoop().advance(TControl::kClickIntervalMs);
  EXPECT_EQ(log.Text(), u"300 menu 0,0"_s);

  TShownControl combo(nullptr);
  // Has to be set before the menu is given and read. Apart from this flag the combo goes through
  // the same steps as the first control.
  combo.fNoPressHandling = true;
  combo.SetPopupMenu(std::make_unique<TFakePopupMenu>(1, log));
  combo.Menu();
  key = kVkReturn;
  combo.KeyDown(key, 0);
  EXPECT_EQ(key, kVkReturn) << "no timer: the key goes on";
}

// Here the menu opens at once, at time 0, without waiting for the click interval, and at the
// control's top left corner. The log is compared as a whole, so a second entry from the disabled
// control would fail the test.
TEST_F(ControlTest, ASecondaryClickPopsUpTheMenu)
{
  TEventLog log(fPlatform.mainLoop());
  TShownControl control(nullptr);
  control.Obj()->setBounds(QRect(12, 34, 10, 10));
  control.SetPopupMenu(std::make_unique<TFakePopupMenu>(2, log));
  control.SecondaryClick();
  control.setEnabled(false);
  control.SecondaryClick();
  EXPECT_EQ(log.Text(), u"0 menu 12,34"_s) << "a disabled control pops up nothing";
}

// The menu notes when it goes, so that the order of destruction shows.
class TNotingMenu : public TFakePopupMenu {
public:
  TNotingMenu(TEventLog& log) : TFakePopupMenu(1, log), fLog(log) {}
  // Runs before the base's destructor and writes through a reference, so the log has to outlive
  // the menu.
  ~TNotingMenu() override { fLog.Note(u"menu freed"_s); }

private:
  TEventLog& fLog;
};

TEST_F(ControlTest, DestructionStopsTimersReleasesTheParamRunsOnDestroyThenFreesTheMenu)
{
  TEventLog log(fPlatform.mainLoop());
  // The script's note routine reaches the log through this global pointer. It has to be set before
  // the handler can run and cleared before the log, a local, goes away.
  currentLog() = &log;
  THtScriptParser engine(u"procedure Gone(Sender: TObject); begin note('destroy'); end; begin end"_s);
  engine.RegisterMagicFunc(u"note"_s, magicNote, 1, u"procedure note(text: string)"_s);
  engine.Run();
  TConfigParam param(nullptr, u"volume"_s, TConfigParamType::cpInt, TVariant(qint32(5)));
  auto control = std::make_unique<TShownControl>(nullptr);
  // The link goes both ways: the parameter knows the control and the control the parameter.
  // Destruction must clear the parameter's side, since the parameter lives on.
  param.setControl(control.get());
  control->SetParam(&param);
  control->onDestroy.Bind(engine.FindFunction(u"Gone"_s));
  control->SetPopupMenu(std::make_unique<TNotingMenu>(log));
  control->Menu();
  quint16 key = kVkReturn;
  control->KeyDown(key, 0); // the click timer runs
  // Now two timers are pending, the click timer and the announcement's, so the empty due time at
  // the end shows that both were stopped.
  control->ShowFor(u"Saved"_s, 1000);
  control.reset();
  EXPECT_EQ(param.getControl(), nullptr);
  // The script handler runs while the menu is still alive, and the clock has not moved: both
  // entries carry time 0.
  EXPECT_EQ(log.Text(), u"0 destroy, 0 menu freed"_s);
  EXPECT_EQ(fPlatform.mainLoop().nextDueTime(), std::nullopt) << "no timer outlives the control";
  currentLog() = nullptr;
}

} // namespace
