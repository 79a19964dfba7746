// The press table (ControlPressFixture.h) played as real Qt key and mouse events on Qt's native
// controls under the offscreen platform: every row gives the same event list as on the
// headless backend. The click timer runs on the virtual clock, as on the headless backend.
// The context-menu requests (the Menu key, Shift+F10, the right mouse button) open a control's
// popup menu.
#include "ControlPressFixture.h"
#include "LeafControlFixture.h"
#include "QtControlsApp.h"

#include "cross_controls/menus/MenuItemList.h"
#include "platform/NativeLeafControls.h"
#include "platform/headless/HeadlessNativeMenu.h"
#include "platform/qt/QtNativeControl.h"
#include "tests/TestRowName.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <set>

using namespace press_fixture;

namespace {

// A key as the keyboard sends it: Qt's key, the X11 keycode and the text it types.
struct TQtPressKey {
  int Key;
  quint32 ScanCode;
  const char16_t* Text;
};

TQtPressKey qtPressKeyOf(quint16 key)
{
  switch (key) {
  case kEnter: return {Qt::Key_Return, 36, u"\r"};
  case kSpace: return {Qt::Key_Space, 65, u" "};
  case kArrowDown: return {Qt::Key_Down, 116, u""};
  }
  ADD_FAILURE() << "no Qt key for " << key;
  return {Qt::Key_unknown, 0, u""};
}

// Plays the user's actions as Qt events sent to the control's widget.
class TQtPressDriver : public TPressDriver {
public:
  TQtPressDriver(TQtNativeControl& control, TVirtualMainLoop& loop) : fWidget(*control.widget()), fLoop(loop) {}

  void KeyDown(quint16 key) override
  {
    const bool repeated = !fDown.insert(key).second;
    sendKey(QEvent::KeyPress, key, repeated);
  }
  void KeyUp(quint16 key) override
  {
    fDown.erase(key);
    sendKey(QEvent::KeyRelease, key, false);
  }
  void MouseDown() override { sendMouse(QEvent::MouseButtonPress, Qt::LeftButton); }
  void MouseUp() override { sendMouse(QEvent::MouseButtonRelease, Qt::NoButton); }
  void ClickByUser() override
  {
    MouseDown();
    MouseUp();
  }
  void NativeClick() override
  {
    if (auto* button = qobject_cast<QAbstractButton*>(&fWidget))
      button->click();
  }
  void Advance(qint64 ms) override { fLoop.advance(ms); }
  void Focus() override
  {
    QApplication::setActiveWindow(fWidget.window());
    fWidget.setFocus(Qt::OtherFocusReason);
  }

private:
  void sendKey(QEvent::Type type, quint16 key, bool repeated)
  {
    const TQtPressKey qt = qtPressKeyOf(key);
    QKeyEvent event(type, qt.Key, Qt::NoModifier, qt.ScanCode, 0, 0, QString::fromUtf16(qt.Text), repeated);
    QApplication::sendEvent(&fWidget, &event);
  }
  void sendMouse(QEvent::Type type, Qt::MouseButtons held)
  {
    // Inside every kind's hit area (a check box's is its box at the left, halfway down).
    const QPointF at(8, fWidget.height() / 2);
    QMouseEvent event(type, at, fWidget.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&fWidget, &event);
  }

  QWidget& fWidget;
  TVirtualMainLoop& fLoop;
  std::set<quint16> fDown;
};

class QtPressTable : public TQtControlsApp, public testing::TestWithParam<TPressRow> {};

TEST_P(QtPressTable, RunsTheSameEventsAsTheHeadlessBackend)
{
  const TPressRow& row = GetParam();
  TPressBench bench(row.Setup, fPlatform, fPlatform.mainLoop());
  TQtPressDriver driver(static_cast<TQtNativeControl&>(*bench.Control().Obj()), fPlatform.mainLoop());
  play(row, driver);
  EXPECT_EQ(bench.Events().toStdString(), row.Events);
}

INSTANTIATE_TEST_SUITE_P(Offscreen,
                         QtPressTable,
                         testing::ValuesIn(pressRows()),
                         test_rows::TNameFrom<&TPressRow::Name>());

// The check box table and Space on a button as real Qt events on the leaf controls' own
// native controls: the same states and events as on the headless backend.
class QtLeafTable : public TQtControlsApp, public testing::TestWithParam<leaf_fixture::TCheckBoxRow> {};

TEST_P(QtLeafTable, CheckBoxEndsInTheSameStateWithTheSameEvents)
{
  const leaf_fixture::TCheckBoxRow& row = GetParam();
  leaf_fixture::TLeafBench bench(fPlatform);
  TCheckBox& box = bench.AddCheckBox(u"agree"_s);
  if (row.WithOnClick)
    box.SetonClick(bench.Handler(u"Clicked"_s));
  TQtPressDriver driver(static_cast<TQtNativeControl&>(*box.Obj()), fPlatform.mainLoop());
  if (row.Focused)
    driver.Focus();
  row.Action(box, driver);
  driver.Advance(kSettleMs);
  EXPECT_EQ(box.GetChecked(), row.CheckedAfter);
  EXPECT_EQ(bench.Events().toStdString(), row.Events);
}

INSTANTIATE_TEST_SUITE_P(Offscreen,
                         QtLeafTable,
                         testing::ValuesIn(leaf_fixture::checkBoxRows()),
                         test_rows::TNameFrom<&leaf_fixture::TCheckBoxRow::Name>());

using QtLeaf = QtLeafTable;

TEST_F(QtLeaf, SpaceOnAFocusedButtonClicksOnceAtTheRelease)
{
  leaf_fixture::TLeafBench bench(fPlatform);
  TButton& button = bench.AddButton(u"ok"_s);
  button.SetonClick(bench.Handler(u"Clicked"_s));
  TQtPressDriver driver(static_cast<TQtNativeControl&>(*button.Obj()), fPlatform.mainLoop());
  driver.Focus();
  driver.KeyDown(kSpace);
  driver.Advance(kQuick);
  driver.KeyUp(kSpace);
  driver.Advance(kSettleMs);
  EXPECT_EQ(bench.Events().toStdString(), "100 click");
}

TEST_F(QtLeaf, SliderAndPickerRaiseAChangeForEveryChangeOfTheirValue)
{
  leaf_fixture::TLeafBench bench(fPlatform);
  TTrackBar& bar = bench.AddTrackBar(u"volume"_s);
  bar.onChanged.Bind(bench.Handler(u"Changed"_s));
  QWidget& slider = *static_cast<TQtNativeControl&>(*bar.Obj()).widget();
  QApplication::setActiveWindow(slider.window());
  slider.setFocus(Qt::OtherFocusReason);
  QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier, 112, 0, 0, QString());
  QApplication::sendEvent(&slider, &pageUp);
  EXPECT_EQ(bar.NativeTrackBar().position(), 60) << "Page Up moves by the page step";
  bar.NativeTrackBar().setPosition(60);
  TDateEdit& edit = bench.AddDateEdit(u"day"_s);
  edit.onChanged.Bind(bench.Handler(u"Changed"_s));
  edit.SetUnix(0);
  EXPECT_EQ(edit.GetUnix(), 0);
  EXPECT_EQ(bench.Events().toStdString(), "0 changed, 0 changed");
}

// A context-menu request as the user makes it on the focused widget: the Menu key comes as a
// keyboard context-menu request from the window system, Shift+F10 as a key.
struct TContextMenuRow {
  const char* Name;
  void (*Ask)(QWidget& widget);
};

const TContextMenuRow kContextMenuRows[] = {
    {"TheMenuKey",
     [](QWidget& widget) {
       QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), widget.mapToGlobal(QPoint(0, 0)));
       QApplication::sendEvent(&widget, &request);
     }},
    {"ShiftF10",
     [](QWidget& widget) {
       QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier, 76, 0, 0, QString());
       QApplication::sendEvent(&widget, &press);
     }},
    {"TheRightMouseButton",
     [](QWidget& widget) {
       QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(4, 4), widget.mapToGlobal(QPoint(4, 4)));
       QApplication::sendEvent(&widget, &request);
     }},
};

class QtContextMenu : public TQtControlsApp, public testing::TestWithParam<TContextMenuRow> {};

TEST_P(QtContextMenu, OpensTheFocusedControlsPopupMenu)
{
  leaf_fixture::TLeafBench bench(fPlatform);
  TButton& button = bench.AddButton(u"ok"_s);
  QWidget& widget = *static_cast<TQtNativeControl&>(*button.Obj()).widget();
  QApplication::setActiveWindow(widget.window());
  widget.setFocus(Qt::OtherFocusReason);
  // Without a popup menu the request is the widget's own.
  GetParam().Ask(widget);
  ASSERT_TRUE(fPlatform.menus().empty());

  auto* items = dynamic_cast<TMenuItemList*>(button.Menu());
  ASSERT_NE(items, nullptr);
  items->addItem(u"copy"_s, QString(), false, false);
  ASSERT_EQ(fPlatform.menus().size(), 1U);
  GetParam().Ask(widget);
  EXPECT_EQ(fPlatform.menus()[0]->popups().size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Offscreen,
                         QtContextMenu,
                         testing::ValuesIn(kContextMenuRows),
                         test_rows::TNameFrom<&TContextMenuRow::Name>());

} // namespace
