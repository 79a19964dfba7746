// The lists' user tables (ListControlsFixture.h) played as real Qt mouse and key events on Qt's
// tree and list widgets under the offscreen platform: every row gives the same events,
// selection and current row as on the headless backend. Then what only Qt shows: the rows as
// list items of the accessible interface, and the focus event of endUpdate on the current row.
#include "ListControlsFixture.h"
#include "tests/cross_controls/base/QtControlsApp.h"

#include "tests/TestRowName.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace list_fixture;

// Where the lists sit in the form, and the first column's width.
const QRect kListBounds(0, 0, 300, 200);
// Less than the 300 pixel width of the list, so the centre of a first-column cell, near x = 125,
// is a point inside the view that ClickRow can press.
constexpr int kFirstColumnWidth = 250;

// Plays the user's clicks at the view's viewport and keys at the view.
class TQtListDriver : public TListDriver {
public:
  // The control must be a TQtNativeControl over an item view: the static_cast is unchecked and the
  // result of the qobject_cast is dereferenced at once. The driver keeps just a reference to the
  // view, so the control has to outlive it.
  explicit TQtListDriver(TNativeControl& control)
      : fView(*qobject_cast<QAbstractItemView*>(static_cast<TQtNativeControl&>(control).widget()))
  {
    // Size comes before any click, because the row rectangles that clicks aim at depend on the
    // view's geometry.
    control.setBounds(kListBounds);
    // A view that is no QTreeWidget, such as the list box's, gives null here and goes without a
    // column width.
    if (auto* tree = qobject_cast<QTreeWidget*>(&fView))
      tree->setColumnWidth(0, kFirstColumnWidth);
  }

  void Focus() override
  {
    // Qt gives keyboard focus to a widget in the active window; without this call setFocus would
    // merely note the widget for later.
    QApplication::setActiveWindow(fView.window());
    fView.setFocus(Qt::OtherFocusReason);
  }
  void ClickRow(int row, TShiftState shift) override { click(rowRect(row).center(), shift); }
  // The style is asked where it places the check indicator in the row's rectangle, so the click
  // follows the style in use instead of a fixed offset. It carries no modifiers.
  void ClickCheckBox(int row) override
  {
    QStyleOptionViewItem option;
    option.initFrom(&fView);
    option.rect = rowRect(row);
    // Styles set room aside for an indicator when this feature is on; without it the rectangle
    // asked for below would be empty and the click would miss the box.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    click(fView.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &fView).center(), 0);
  }
  // sendEvent delivers at once, so what the key does to the view has happened when this returns. A
  // null typed character gives an empty text; a real one gives a one-letter text, which item views
  // use for their search by typing.
  void Key(quint16 key, TShiftState shift, QChar typed) override
  {
    const TQtKey qt = qtKeyOf(key);
    const QString text = typed.isNull() ? QString() : QString(typed);
    // The scan code comes with the mapped key; the two zeros after it are the native virtual key
    // and the native modifiers, which stay unset.
    QKeyEvent down(QEvent::KeyPress, qt.Key, modifiersOf(shift), qt.ScanCode, 0, 0, text);
    QApplication::sendEvent(&fView, &down);
    QKeyEvent up(QEvent::KeyRelease, qt.Key, modifiersOf(shift), qt.ScanCode, 0, 0, text);
    QApplication::sendEvent(&fView, &up);
  }

private:
  // The shift state is a set of bits. Shift and Ctrl are carried over, so both together give
  // ShiftModifier | ControlModifier; other bits are dropped.
  static Qt::KeyboardModifiers modifiersOf(TShiftState shift)
  {
    Qt::KeyboardModifiers modifiers;
    if (shift & kShiftShift)
      modifiers |= Qt::ShiftModifier;
    if (shift & kShiftCtrl)
      modifiers |= Qt::ControlModifier;
    return modifiers;
  }
  // visualRect answers in viewport coordinates, which is why click sends its events to the
  // viewport and not to the view. A row the model doesn't have gives an invalid index and an empty
  // rectangle.
  QRect rowRect(int row) const { return fView.visualRect(fView.model()->index(row, 0)); }
  void click(QPoint at, TShiftState shift)
  {
    // Qt's last two button arguments are the button that changed and the buttons held after the
    // event: left and left for the press, left and none for the release.
    QWidget* viewport = fView.viewport();
    QMouseEvent press(
        QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, modifiersOf(shift));
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, modifiersOf(shift));
    QApplication::sendEvent(viewport, &release);
  }

  QAbstractItemView& fView;
};

// Handed as a function to the players of the rows, so that the tables themselves name no backend.
// The control must already have its native object.
std::unique_ptr<TListDriver> qtDriver(TLeafControl& control)
{
  return std::make_unique<TQtListDriver>(*control.Obj());
}

class QtListViewUser : public TQtControlsApp, public testing::TestWithParam<TListViewRow> {};

// Each row gets a bench of its own, so events noted for one row can't show up in the next.
TEST_P(QtListViewUser, EndsWithTheSameEventsAndCurrentRow)
{
  TLeafBench bench(fPlatform, kListScript, &registerNoteAt);
  playListViewRow(GetParam(), bench, &qtDriver);
}

// The row's Name becomes part of the test's name, and gtest wants such names unique and made of
// letters, digits and underscores. A new row in the table has to keep to that.
INSTANTIATE_TEST_SUITE_P(Offscreen,
                         QtListViewUser,
                         testing::ValuesIn(listViewRows()),
                         test_rows::TNameFrom<&TListViewRow::Name>());

class QtListBoxUser : public TQtControlsApp, public testing::TestWithParam<TListBoxRow> {};

TEST_P(QtListBoxUser, EndsWithTheSameEventsAndSelection)
{
  TLeafBench bench(fPlatform, kListScript, &registerNoteAt);
  playListBoxRow(GetParam(), bench, &qtDriver);
}

INSTANTIATE_TEST_SUITE_P(Offscreen,
                         QtListBoxUser,
                         testing::ValuesIn(listBoxRows()),
                         test_rows::TNameFrom<&TListBoxRow::Name>());

class QtLists : public TQtControlsApp, public testing::Test {
protected:
  // Built from fPlatform of the base class, which is complete before members are initialised and
  // is destroyed after them.
  TLeafBench bench{fPlatform, kListScript, &registerNoteAt};

  // Qt makes the interface on the first query and keeps it in its cache, so a later query gives
  // the same object until it is deleted there. Tests must not delete the pointer themselves.
  static QAccessibleInterface* accessibleOf(TLeafControl& control)
  {
    return QAccessible::queryAccessibleInterface(static_cast<TQtNativeControl&>(*control.Obj()).widget());
  }
};

TEST_F(QtLists, ListViewRowsAreListItemsNamedByTheirCells)
{
  TListView& list = AddListView(bench, {QString(), QString()}, {});
  list.Add(TVariant::array(varVariant, {TVariant(u"Anna"_s), TVariant(u"online"_s)}));
  // Three cells against two columns: the third one has no column and must stay out of the
  // accessible name checked below.
  list.Add(TVariant::array(varVariant, {TVariant(u"Ben"_s), TVariant(u"away"_s), TVariant(u"hidden"_s)}));
  list.SetselectMode(TListItemSelectMode::Extended);
  list.SetSelected(1, true);
  list.SetCaption(u"Friends"_s);
  QAccessibleInterface* accessible = accessibleOf(list);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::List);
  EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), "Friends");
  ASSERT_EQ(accessible->childCount(), 2);
  QAccessibleInterface* anna = accessible->child(0);
  QAccessibleInterface* ben = accessible->child(1);
  EXPECT_EQ(anna->role(), QAccessible::ListItem);
  EXPECT_EQ(anna->text(QAccessible::Name).toStdString(), "Anna, online");
  EXPECT_EQ(ben->text(QAccessible::Name).toStdString(), "Ben, away") << "only the cells under columns";
  // In Extended mode the single SetSelected(1, true) above shows in both states: row 1 is checked
  // and selected, while row 0 is neither.
  EXPECT_TRUE(ben->state().checkable);
  EXPECT_TRUE(ben->state().checked);
  EXPECT_TRUE(ben->state().selected);
  EXPECT_FALSE(anna->state().checked);
  EXPECT_FALSE(anna->state().selected);
  EXPECT_EQ(accessible->child(1), ben) << "made once";
  EXPECT_EQ(accessible->indexOfChild(ben), 1);
  list.Delete(1);
  EXPECT_EQ(accessible->childCount(), 1);
  // The row's interface is still called after its row was deleted, so it has to stay allocated and
  // report itself invalid rather than vanish with the row.
  EXPECT_FALSE(ben->isValid());
}

// A row reads its list through the interface that made it, so it must never outlive that
// interface: when Qt drops the list's interface (as it does when the widget goes), its rows go
// with it, and the list's next interface makes rows of its own that read the list as it is.
TEST_F(QtLists, RowsGoWithTheirListsInterface)
{
  TListBox& list = AddListBox(bench, {u"red"_s, u"green"_s}, 1);
  QAccessibleInterface* first = accessibleOf(list);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->child(1), nullptr);
  // The id is kept, not the pointer: once the list's interface is deleted, its row may no longer
  // be touched, while looking up a stale id simply gives null.
  const QAccessible::Id row = QAccessible::uniqueId(first->child(1));
  QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(first));
  EXPECT_EQ(QAccessible::accessibleInterface(row), nullptr);
  // The cache has no entry for the widget any more, so this query makes a new interface instead of
  // finding the old one.
  QAccessibleInterface* next = accessibleOf(list);
  ASSERT_NE(next, nullptr);
  ASSERT_EQ(next->childCount(), 2);
  QAccessibleInterface* green = next->child(1);
  EXPECT_EQ(green->text(QAccessible::Name).toStdString(), "green");
  EXPECT_TRUE(green->state().selected);
  list.Delete(1);
  EXPECT_FALSE(green->isValid());
  EXPECT_TRUE(green->state().invalid);
}

TEST_F(QtLists, ListBoxItemsAreListItems)
{
  TListBox& list = AddListBox(bench, {u"red"_s, u"green"_s}, 1);
  QAccessibleInterface* accessible = accessibleOf(list);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::List);
  ASSERT_EQ(accessible->childCount(), 2);
  EXPECT_EQ(accessible->child(1)->role(), QAccessible::ListItem);
  EXPECT_EQ(accessible->child(1)->text(QAccessible::Name).toStdString(), "green");
  EXPECT_TRUE(accessible->child(1)->state().selected);
  EXPECT_FALSE(accessible->child(0)->state().selected);
}

TEST_F(QtLists, SelectModesReadBackAndCheckBoxesGoWithSiMulti)
{
  TListView& list = AddListView(bench, {}, {u"a"_s, u"b"_s});
  list.SetselectMode(TListItemSelectMode::Extended);
  list.SetSelected(0, true);
  list.SetselectMode(TListItemSelectMode::Multi);
  EXPECT_EQ(list.GetselectMode(), TListItemSelectMode::Multi);
  // Leaving Extended for Multi takes the check boxes away, and SelectAll must still select both
  // rows without them.
  EXPECT_FALSE(list.NativeListView().checkBoxes());
  list.SelectAll();
  EXPECT_TRUE(list.GetSelected(0) && list.GetSelected(1));
  list.SetItem(1, u"B"_s);
  list.SetSubItems(1, {u"x"_s});
  // Sub-item 0 is the cell after the row's first one. The row ends as "B" and "x\y": the bar
  // written here reads back as a backslash.
  list.SetSubItem(1, 0, u"x|y"_s);
  EXPECT_EQ(list.NativeListView().cells(1).join(u',').toStdString(), "B,x\\y") << "a program's write of a cell";
}

} // namespace
