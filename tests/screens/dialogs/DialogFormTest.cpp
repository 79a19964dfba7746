// The dialog window on the headless backend: the geometry of its main panel and status bar at
// the first size and after resizes, the status bar's text, visibility and mouse, and the
// balloon hint on the virtual clock.
#include "screens/dialogs/DialogForm.h"
#include "appcore/CoreGlobals.h"
#include "cross_controls/forms/FormScreen.h"
#include "platform/NativeForm.h"
#include "platform/NativeStatusBar.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessForm.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/headless/HeadlessStatusBar.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A screen whose script has run: its realign realigns its window first, as a script-built
// screen's does.
class TRealigningScreen : public TObject, public IFormScreen {
public:
  bool Destroyed() const override { return false; }
  bool DoShortCut(quint16) override { return false; }
  void Close() override {}
  // Closes the loop that the geometry test needs: the window's resize realigns the screen, which
  // calls back into the window. After ClearScreenForm there is no window and this does nothing.
  void Realign() override
  {
    if (Form)
      Form->Realign();
  }
  bool ScriptInitialized() const override { return true; }
  TMirvoForm* ScreenForm() const override { return Form; }
  void ClearScreenForm() override { Form = nullptr; }

  // Not owned. The test sets it, and it stays null for a screen without a window.
  TMirvoForm* Form = nullptr;
};

THeadlessForm& headless(const TMirvoForm& form)
{
  // Valid only for a window made while THeadlessGuiPlatform is the platform, which the fixtures
  // here see to.
  return static_cast<THeadlessForm&>(form.NativeWindow());
}

// The window's native child of that component name.
THeadlessNativeControl& part(const TDialogForm& form, const QString& name)
{
  for (THeadlessNativeControl* child : headless(form).children())
    if (child->componentName() == name)
      return *child;
  ADD_FAILURE() << "no part " << name.toStdString();
  // There is no control to refer to, so the exception ends the test after the failure has named
  // the part.
  throw std::runtime_error("no part");
}

THeadlessStatusBar& statusBar(const TDialogForm& form)
{
  return static_cast<THeadlessStatusBar&>(part(form, u"statusBar"_s));
}

class DialogFormTest : public testing::Test {
protected:
  // Keeps the two global pointers from carrying over into the next test. A destructor's body runs
  // before the members are destroyed, so fForm still exists at this point.
  ~DialogFormTest() override { gPoliteRegion = gAssertiveRegion = nullptr; }

  // Must stay above fForm: members are built in order of declaration and destroyed in reverse, so
  // the platform is there before the form creates its window and until that window is gone.
  THeadlessGuiPlatform fPlatform;
  TDialogForm fForm;
};

TEST_F(DialogFormTest, PartsAtCreation)
{
  // Compares addresses: the container handed to screens is the very child named "mainPanel", not a
  // control inside it.
  EXPECT_EQ(fForm.Container(), &part(fForm, u"mainPanel"_s));
  EXPECT_EQ(fForm.Container()->kind(), TNativeKind::Panel);
  EXPECT_EQ(fForm.Container()->text(), QString());
  EXPECT_TRUE(fForm.Container()->isVisible());
  THeadlessStatusBar& bar = statusBar(fForm);
  EXPECT_EQ(bar.kind(), TNativeKind::StatusBar);
  EXPECT_FALSE(bar.isVisible());
  EXPECT_FALSE(fForm.StatusBarVisible());
  EXPECT_EQ(bar.panelCount(), 1);
  EXPECT_EQ(bar.panelWidth(0), TDialogForm::kStatusPanelWidth);
  EXPECT_EQ(fForm.StatusText(), QString());
  EXPECT_FALSE(bar.canFocus());
}

// The main panel only holds the screen's controls: Tab goes round them and never stops on the
// panel, which has no name to speak.
TEST_F(DialogFormTest, TabGoesRoundTheScreensControlsOnly)
{
  fForm.Show();
  auto first = fPlatform.createNativeControl(TNativeKind::Button);
  auto last = fPlatform.createNativeControl(TNativeKind::Button);
  // Gives both buttons the main panel as parent, first before last, which is the order Tab
  // follows.
  for (auto* control : {&first, &last})
    (*control)->setNativeParent(fForm.Container());
  EXPECT_FALSE(fForm.Container()->tabStop());
  last->setFocus();
  // From the last control Tab must wrap straight to the first, and Shift+Tab from the first back
  // to the last. If the panel took the focus on the way, either check would fail.
  static_cast<THeadlessNativeControl&>(*last).pressKey(kVkTab);
  EXPECT_TRUE(first->hasFocus());
  static_cast<THeadlessNativeControl&>(*first).pressKey(kVkTab, kShiftShift);
  EXPECT_TRUE(last->hasFocus());
}

struct TGeometryRow {
  const char* Name;
  // The client size the user gives the window; none: the size at creation.
  std::optional<QSize> Resized;
  bool BarShown;
  // The base window realigns the screen, whose realign lays out the window.
  bool ScriptRan;
  QRect MainPanel, StatusBar;
};

void PrintTo(const TGeometryRow& row, std::ostream* out)
{
  *out << row.Name;
}

// The bar takes the bottom 19 pixels, shown or not: a height of 400 gives a panel of 381 and a bar
// at 381. At a height of 10 the panel stops at 0 and does not go negative, while the bar keeps its
// height and starts at 10 - 19 = -9, still ending at the window's lower edge.
const TGeometryRow kGeometryRows[] = {
    {"AtCreationBarHidden", std::nullopt, false, false, {0, 0, 308, 218}, {0, 218, 308, 19}},
    {"AtCreationBarShown", std::nullopt, true, false, {0, 0, 308, 218}, {0, 218, 308, 19}},
    {"ResizedBarHidden", QSize(500, 400), false, false, {0, 0, 500, 381}, {0, 381, 500, 19}},
    {"ResizedBarShown", QSize(500, 400), true, false, {0, 0, 500, 381}, {0, 381, 500, 19}},
    {"ResizedWithScreen", QSize(320, 100), true, true, {0, 0, 320, 81}, {0, 81, 320, 19}},
    {"ShrunkBelowStrip", QSize(200, 10), false, false, {0, 0, 200, 0}, {0, -9, 200, 19}},
};

class DialogFormGeometry : public testing::TestWithParam<TGeometryRow> {
protected:
  ~DialogFormGeometry() override { gPoliteRegion = gAssertiveRegion = nullptr; }

  // A member, so it is there before the test body makes its form and outlives it.
  THeadlessGuiPlatform fPlatform;
};

TEST_P(DialogFormGeometry, StripStaysReserved)
{
  const TGeometryRow& row = GetParam();
  TDialogForm form;
  TRealigningScreen screen;
  if (row.ScriptRan) {
    // Set before the screen is attached, so that a realign coming from the window finds the form
    // to lay out.
    screen.Form = &form;
    form.setInterf(&screen);
  }
  form.SetStatusBarVisible(row.BarShown);
  if (row.Resized)
    headless(form).resizeByUser(*row.Resized);
  EXPECT_EQ(form.Container()->bounds(), row.MainPanel);
  EXPECT_EQ(statusBar(form).bounds(), row.StatusBar);
  EXPECT_EQ(statusBar(form).isVisible(), row.BarShown);
  // screen is declared after form and so destroyed first; without this the form would still point
  // to it in its own destructor.
  form.setInterf(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes,
                         DialogFormGeometry,
                         testing::ValuesIn(kGeometryRows),
                         test_rows::TNameFrom<&TGeometryRow::Name>());

TEST_F(DialogFormTest, StatusTextIsTheFirstPanelsAndVisibilityIsApart)
{
  // The text is set while the bar is hidden, and must neither be lost nor make the bar appear.
  fForm.SetStatusText(u"Ready"_s);
  THeadlessStatusBar& bar = statusBar(fForm);
  EXPECT_EQ(fForm.StatusText(), u"Ready"_s);
  EXPECT_EQ(bar.panelText(0), u"Ready"_s);
  EXPECT_EQ(bar.text(), u"Ready"_s);
  EXPECT_FALSE(fForm.StatusBarVisible());
  fForm.SetStatusBarVisible(true);
  EXPECT_TRUE(fForm.StatusBarVisible());
  // An empty text clears the panel but leaves the bar shown; visibility changes only through
  // SetStatusBarVisible.
  fForm.SetStatusText(QString());
  EXPECT_EQ(bar.text(), QString());
  EXPECT_TRUE(fForm.StatusBarVisible());
  fForm.SetStatusBarVisible(false);
  EXPECT_FALSE(bar.isVisible());
}

struct TMouseRow {
  const char* Name;
  TNativeMouseButton Button;
  // Holds the pressed button as well as the keys, so a right click with Ctrl is kShiftRight |
  // kShiftCtrl.
  TShiftState Shift;
  // Relative to the status bar. In the 19 pixels of its height, the row with Y = 18 lies on the
  // last line.
  int X, Y;
};

void PrintTo(const TMouseRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TMouseRow kMouseRows[] = {
    {"LeftPlain", TNativeMouseButton::Left, kShiftLeft, 3, 4},
    {"RightWithCtrl", TNativeMouseButton::Right, kShiftRight | kShiftCtrl, 49, 18},
    {"MiddleWithShiftAlt", TNativeMouseButton::Middle, kShiftMiddle | kShiftShift | kShiftAlt, 0, 0},
};

class DialogFormMouse : public testing::TestWithParam<TMouseRow> {
protected:
  ~DialogFormMouse() override { gPoliteRegion = gAssertiveRegion = nullptr; }

  THeadlessGuiPlatform fPlatform;
};

struct TMouseSeen {
  QString What;
  TNativeMouseButton Button;
  TShiftState Shift;
  int X, Y;
  // Compares all members in turn, which lets the test compare whole vectors of events.
  bool operator==(const TMouseSeen&) const = default;
};

TEST_P(DialogFormMouse, DownAndUpReachTheHandlers)
{
  const TMouseRow& row = GetParam();
  TDialogForm form;
  std::vector<TMouseSeen> seen;
  // Makes a handler that tags its events with what. The tag is captured by value, as the argument
  // is gone once record returns; seen is shared by reference, so both handlers write into one list
  // and their order shows.
  auto record = [&seen](const QString& what) {
    return [&seen, what](TNativeMouseButton button, TShiftState shift, int x, int y) {
      seen.push_back({what, button, shift, x, y});
    };
  };
  form.SetStatusBarMouseEvents(record(u"down"_s), record(u"up"_s));
  form.SetStatusBarVisible(true);
  statusBar(form).mouseDown(row.Button, row.Shift, row.X, row.Y);
  statusBar(form).mouseUp(row.Button, row.Shift, row.X, row.Y);
  const std::vector<TMouseSeen> expected{{u"down"_s, row.Button, row.Shift, row.X, row.Y},
                                         {u"up"_s, row.Button, row.Shift, row.X, row.Y}};
  EXPECT_EQ(seen, expected);

  // Unbound, nothing reaches them any more.
  form.SetStatusBarMouseEvents({}, {});
  // A real click after unbinding: seen must still hold just the two events from before, and the
  // empty handlers must not be called.
  statusBar(form).clickByUser(row.Button, row.X, row.Y);
  EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Buttons,
                         DialogFormMouse,
                         testing::ValuesIn(kMouseRows),
                         test_rows::TNameFrom<&TMouseRow::Name>());

TEST_F(DialogFormTest, BalloonHintHidesAfterItsTime)
{
  // The hint belongs to the platform and not to the form, so this reference can be taken before a
  // hint is shown.
  THeadlessBalloonHint& hint = fPlatform.balloonHint();
  fForm.ShowBalloonHint(u"Two new messages"_s, QPoint(12, 200));
  EXPECT_TRUE(hint.visible());
  EXPECT_EQ(hint.text(), u"Two new messages"_s);
  EXPECT_EQ(hint.position(), QPoint(12, 200));
  EXPECT_EQ(hint.window(), &fForm.NativeWindow());
  EXPECT_EQ(hint.hideAfterMs(), TDialogForm::kBalloonHideMs);
  // Checks both sides of the limit on the virtual clock: still visible one millisecond before the
  // time is up, hidden on the next, without real waiting.
  fPlatform.mainLoop().advance(TDialogForm::kBalloonHideMs - 1);
  EXPECT_TRUE(hint.visible());
  fPlatform.mainLoop().advance(1);
  EXPECT_FALSE(hint.visible());
}

TEST_F(DialogFormTest, NewBalloonHintRestartsTheTime)
{
  THeadlessBalloonHint& hint = fPlatform.balloonHint();
  fForm.ShowBalloonHint(u"first"_s, QPoint(1, 1));
  fPlatform.mainLoop().advance(3000);
  fForm.ShowBalloonHint(u"second"_s, QPoint(2, 2));
  // The clock is now at 6000 and the second hint, shown at 3000, is 3000 old. The first hint's
  // time would have run out by 5000, so a timer left over from it would have hidden the second one
  // by now.
  fPlatform.mainLoop().advance(3000);
  EXPECT_TRUE(hint.visible());
  EXPECT_EQ(hint.text(), u"second"_s);
  // At 8000 the second hint is 5000 old and must be gone, so the restarted time still ends.
  fPlatform.mainLoop().advance(2000);
  EXPECT_FALSE(hint.visible());
}

} // namespace
