// The dialog window over Qt's native controls under the offscreen platform: its parts'
// geometry with the status bar hidden and shown, what a screen reader sees of the status bar,
// and the balloon hint as Qt's tooltip.
#include "appcore/CoreGlobals.h"
#include "platform/NativeForm.h"
#include "platform/qt/QtBalloonHint.h"
#include "screens/dialogs/DialogForm.h"
#include "tests/TestRowName.h"
#include "tests/cross_controls/base/QtControlsApp.h"

#include <QAccessible>
#include <QToolTip>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The cast is valid only while the Qt backend makes the controls, as under TQtControlsApp. The
// control keeps the widget, so the reference must not outlive it.
QWidget& widgetOf(const TNativeControl& control)
{
  return *static_cast<const TQtNativeControl&>(control).widget();
}

// The window's status bar widget, found by its component name.
QWidget& statusBarWidget(const TDialogForm& form)
{
  // Only direct children count, so a widget of the same name deeper in the window is not taken for
  // the bar.
  auto* bar = widgetOf(form.NativeWindow()).findChild<QWidget*>(u"statusBar"_s, Qt::FindDirectChildrenOnly);
  if (!bar) {
    ADD_FAILURE() << "no status bar";
    // A reference must be returned, so there is no way on without a bar; googletest catches the
    // exception and ends just this test.
    throw std::runtime_error("no status bar");
  }
  return *bar;
}

class DialogFormQt : public TQtControlsApp, public testing::Test {
protected:
  // Both pointers are global and would carry over into the next test. The forms are locals of the
  // test bodies and are already gone when this runs.
  ~DialogFormQt() override { gPoliteRegion = gAssertiveRegion = nullptr; }
};

struct TQtGeometryRow {
  const char* Name;
  std::optional<QSize> Resized;
  bool BarShown;
  QRect MainPanel, StatusBar;
};

void PrintTo(const TQtGeometryRow& row, std::ostream* out)
{
  *out << row.Name;
}

// The strip of 19 pixels is kept whether the bar is shown or not, so the rows come in pairs with
// equal rectangles. A client height of 260 leaves 260 - 19 = 241 for the panel, and the bar starts
// at 241.
const TQtGeometryRow kQtGeometryRows[] = {
    {"AtCreationBarHidden", std::nullopt, false, {0, 0, 308, 218}, {0, 218, 308, 19}},
    {"AtCreationBarShown", std::nullopt, true, {0, 0, 308, 218}, {0, 218, 308, 19}},
    {"ResizedBarHidden", QSize(420, 260), false, {0, 0, 420, 241}, {0, 241, 420, 19}},
    {"ResizedBarShown", QSize(420, 260), true, {0, 0, 420, 241}, {0, 241, 420, 19}},
};

class DialogFormQtGeometry : public TQtControlsApp, public testing::TestWithParam<TQtGeometryRow> {
protected:
  ~DialogFormQtGeometry() override { gPoliteRegion = gAssertiveRegion = nullptr; }
};

TEST_P(DialogFormQtGeometry, StripStaysReserved)
{
  const TQtGeometryRow& row = GetParam();
  TDialogForm form;
  form.Show();
  // Set before the resize, so that the new size is laid out with the bar in the state of the row.
  form.SetStatusBarVisible(row.BarShown);
  if (row.Resized)
    form.NativeForm().setClientSize(*row.Resized);
  QWidget& panel = widgetOf(*form.Container());
  QWidget& bar = statusBarWidget(form);
  EXPECT_EQ(panel.objectName(), u"mainPanel"_s);
  // QWidget::geometry is relative to the parent, so the panel's rectangle and the bar's compare
  // only because both sit directly in the window.
  EXPECT_EQ(panel.parentWidget(), &widgetOf(form.NativeWindow()));
  EXPECT_EQ(panel.geometry(), row.MainPanel);
  EXPECT_EQ(bar.geometry(), row.StatusBar);
  // Qt reports a child as visible only when its ancestors are shown too, hence the Show() above.
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(bar.isVisible(), row.BarShown);
}

INSTANTIATE_TEST_SUITE_P(Sizes,
                         DialogFormQtGeometry,
                         testing::ValuesIn(kQtGeometryRows),
                         test_rows::TNameFrom<&TQtGeometryRow::Name>());

TEST_F(DialogFormQt, StatusBarIsAStatusBarNamedByItsPanel)
{
  TDialogForm form;
  form.Show();
  form.SetStatusText(u"Anna joined"_s);
  form.SetStatusBarVisible(true);
  QWidget& bar = statusBarWidget(form);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&bar);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::StatusBar);
  EXPECT_EQ(accessible->text(QAccessible::Name), u"Anna joined"_s);
  EXPECT_EQ(bar.focusPolicy(), Qt::NoFocus);
  form.SetStatusText(u"Bob left"_s);
  // Read through the interface obtained before the change: the name follows the panel's text and
  // is not fixed when the interface is made.
  EXPECT_EQ(accessible->text(QAccessible::Name), u"Bob left"_s);
  EXPECT_EQ(form.StatusText(), u"Bob left"_s);
}

TEST_F(DialogFormQt, BalloonHintIsTheTooltip)
{
  TDialogForm form;
  form.Show();
  TQtBalloonHint hint;
  // The Qt hint is driven directly and not through the form, which serves only as the window that
  // the point refers to.
  hint.showHint(form.NativeWindow(), QPoint(10, 20), u"Two new messages"_s, TDialogForm::kBalloonHideMs);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), u"Two new messages"_s);
  hint.hideHint();
  // Gives Qt one round of its event loop to take the tooltip down before its visibility is
  // checked.
  QApplication::processEvents();
  EXPECT_FALSE(QToolTip::isVisible());
}

} // namespace
