// The list view and the list box on the headless backend: the user tables both backends play
// (ListControlsFixture.h), the header and the columns' widths, the focus event of endUpdate,
// the language of addItems, and the selection events of a screen not yet initialised. The
// scripts' view of both lists is in data/scripts/list_*.pas.
#include "ListControlsFixture.h"

#include "platform/headless/HeadlessLists.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

using namespace list_fixture;

// Turns the steps of a row into calls on the headless control, with no events or coordinates in
// between. The control has to be a THeadlessListView or a THeadlessListBox: what fails the cast to
// the first is taken for the second unchecked.
class THeadlessListDriver : public TListDriver {
public:
  explicit THeadlessListDriver(TNativeControl& control) : fControl(control) {}
  void Focus() override { fControl.setFocus(); }
  void ClickRow(int row, TShiftState shift) override
  {
    if (auto* view = dynamic_cast<THeadlessListView*>(&fControl))
      view->clickRow(row, shift);
    else
      static_cast<THeadlessListBox&>(fControl).clickItem(row, shift);
  }
  // Check boxes belong to the list view, so the cast is made without a test; a row of the list box
  // table must not use this step.
  void ClickCheckBox(int row) override { static_cast<THeadlessListView&>(fControl).clickCheckBox(row); }
  // The typed character is ignored: the headless lists get the key code and the shift state alone.
  void Key(quint16 key, TShiftState shift, QChar) override
  {
    if (auto* view = dynamic_cast<THeadlessListView*>(&fControl))
      view->userKey(key, shift);
    else
      static_cast<THeadlessListBox&>(fControl).userKey(key, shift);
  }

private:
  TNativeControl& fControl;
};

// Has the same signature as the Qt test's factory, which lets both backends play the same tables.
std::unique_ptr<TListDriver> headlessDriver(TLeafControl& control)
{
  return std::make_unique<THeadlessListDriver>(*control.Obj());
}

class ListFixture : public testing::Test {
protected:
  // Declared before the bench, which is built on it and must be destroyed first.
  THeadlessGuiPlatform platform;
  TLeafBench bench{platform, kListScript, &registerNoteAt};
};

// ListFixture is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ListViewUser : public ListFixture, public testing::WithParamInterface<TListViewRow> {};

TEST_P(ListViewUser, EndsWithItsEventsAndCurrentRow)
{
  playListViewRow(GetParam(), bench, &headlessDriver);
}

INSTANTIATE_TEST_SUITE_P(Headless,
                         ListViewUser,
                         testing::ValuesIn(listViewRows()),
                         test_rows::TNameFrom<&TListViewRow::Name>());

class ListBoxUser : public ListFixture, public testing::WithParamInterface<TListBoxRow> {};

TEST_P(ListBoxUser, EndsWithItsEventsAndSelection)
{
  playListBoxRow(GetParam(), bench, &headlessDriver);
}

INSTANTIATE_TEST_SUITE_P(Headless,
                         ListBoxUser,
                         testing::ValuesIn(listBoxRows()),
                         test_rows::TNameFrom<&TListBoxRow::Name>());

using ListView = ListFixture;

// With no captions given the native list still has one column, and an ItemIndex of -1 stands for
// no current row.
TEST_F(ListView, StartsWithOneColumnNoHeaderNoRowsAndNoCurrentRow)
{
  TListView& list = AddListView(bench, {}, {});
  const INativeListView& native = list.NativeListView();
  EXPECT_EQ(native.columnCount(), 1);
  EXPECT_FALSE(native.headerVisible());
  EXPECT_EQ(list.GetItemIndex(), -1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetselectMode(), TListItemSelectMode::Single);
}

TEST_F(ListView, HeaderShowsOnlyWithAFirstCaption)
{
  // The caption "status" is a key into these texts. It is entered before the list is made, so that
  // the column can show "Status".
  bench.Screen().Texts.insert(u"status"_s, u"Status"_s);
  TListView& untitled = AddListView(bench, {QString(), u"status"_s}, {});
  EXPECT_EQ(untitled.countColumns(), 2);
  // The second column has a caption, yet the header stays hidden, because the first caption is the
  // one that decides.
  EXPECT_FALSE(untitled.NativeListView().headerVisible());
  EXPECT_EQ(untitled.NativeListView().columnCaption(0).toStdString(), "");
  EXPECT_EQ(untitled.NativeListView().columnCaption(1).toStdString(), "Status");
  TListView& titled = AddListView(bench, {u"name"_s}, {});
  EXPECT_TRUE(titled.NativeListView().headerVisible());
}

TEST_F(ListView, ColumnsTakeTheWidthsOfTheirNodes)
{
  TListView& list = AddListView(bench, {u"a"_s, u"b"_s}, {});
  list.SetSizeLimit(TSizeLimit::MinWidth, 300);
  // The 300 pixels are shared by grow factors: column 1 has 2 and column 0 counts as 1, so a share
  // is 300 / 3 = 100 and the widths are 100 and 200.
  list.SetColumnFlexGrow(1, 2);
  // The nodes get their widths in the layout pass, so the native widths are read after it.
  bench.Root().Realign();
  EXPECT_EQ(list.NativeListView().columnWidth(0), 100);
  EXPECT_EQ(list.NativeListView().columnWidth(1), 200);
}

TEST_F(ListView, EndUpdateAfterAHundredRowsRaisesOneFocusEvent)
{
  TListView& list = AddListView(bench, {}, {});
  list.SetItemIndex(0);
  // Drops whatever the steps above raised, so that the count below covers the update block alone.
  platform.clearAccEvents();
  list.BeginUpdate();
  for (int k = 0; k < 100; ++k)
    list.Add(TVariant(QString::number(k)));
  list.EndUpdate();
  // A hundred rows added between BeginUpdate and EndUpdate come to a single event, which keeps a
  // screen reader from hearing one for each row.
  ASSERT_EQ(platform.accEvents().size(), 1u);
  EXPECT_EQ(platform.accEvents().front().Event, TAccEvent::Focus);
  EXPECT_FALSE(static_cast<THeadlessListView&>(list.NativeListView()).updating());
}

TEST_F(ListView, SelectionRunsNoOnSelectItemBeforeTheScreenIsInitialised)
{
  TListView& list = AddListView(bench, {}, {u"a"_s, u"b"_s});
  list.OnSelectItem.Bind(bench.Handler(u"SelectItem"_s));
  list.OnFocusItem.Bind(bench.Handler(u"FocusItem"_s));
  // Cleared after both handlers are bound: moving to row 1 then runs the focus handler, while the
  // selection handler, though bound, leaves no entry.
  bench.Screen().IsInitialized = false;
  list.SetItemIndex(1);
  EXPECT_EQ(bench.Events().toStdString(), "0 focus 1");
}

TEST_F(ListView, CaptionIsTheAccessibleNameAndTheDescriptionHasAnEvent)
{
  TListView& list = AddListView(bench, {}, {});
  platform.clearAccEvents();
  list.SetCaption(u"Friends"_s);
  list.SetDescription(u"Online first"_s);
  EXPECT_EQ(list.Obj()->accRecord().Name.toStdString(), "Friends");
  EXPECT_EQ(list.GetDescription().toStdString(), "Online first");
  // Both texts were written since the events were cleared, and one event is there: the description
  // raises it, the caption changes the accessible name without any.
  ASSERT_EQ(platform.accEvents().size(), 1u);
  EXPECT_EQ(platform.accEvents().front().Event, TAccEvent::DescriptionChange);
}

using ListBox = ListFixture;

// AddItems looks its texts up in the language, so the key "red" becomes "Rot"; Add stores the same
// text as it is given.
TEST_F(ListBox, AddItemsTranslatesAndAddDoesNot)
{
  bench.Screen().Texts.insert(u"red"_s, u"Rot"_s);
  TListBox& list = AddListBox(bench, {});
  list.AddItems({u"red"_s});
  list.Add(u"red"_s);
  EXPECT_EQ(list.GetItem(0).toStdString(), "Rot");
  EXPECT_EQ(list.GetItem(1).toStdString(), "red");
  const auto& native = static_cast<THeadlessListBox&>(list.NativeListBox());
  // AddItems wraps its rows in one native update and the single Add needs none. The empty call
  // further down must leave the count at 1, so it starts no update at all.
  EXPECT_EQ(native.updateCalls(), 1);
  list.AddItems({});
  EXPECT_EQ(native.updateCalls(), 1);
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(ListBox, SelectionRunsNoOnSelectItemBeforeTheScreenIsInitialised)
{
  TListBox& list = AddListBox(bench, {u"a"_s, u"b"_s});
  list.SetonClick(bench.Handler(u"Clicked"_s));
  list.OnSelectItem.Bind(bench.Handler(u"SelectItem"_s));
  bench.Screen().IsInitialized = false;
  // A user's click, not a program's write: the click handler runs for row 1 even now, and
  // OnSelectItem is the one held back.
  static_cast<THeadlessListBox&>(list.NativeListBox()).clickItem(1);
  EXPECT_EQ(bench.Events().toStdString(), "0 click 1");
}

} // namespace
