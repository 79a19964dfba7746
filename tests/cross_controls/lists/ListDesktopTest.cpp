// The list view and the list box on Qt's native controls on a real X server (Xvfb), with a
// D-Bus session and an AT-SPI session the suite starts itself, as a screen reader (pyatspi)
// reads them: the rows as list items named by their cells, with their selected and checked
// states, and endUpdate's focus event on the current row.
#include "tests/cross_controls/base/QtControlsApp.h"

#include "cross_controls/forms/Panel.h"
#include "cross_controls/lists/ListBox.h"
#include "cross_controls/lists/ListView.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/qt/QtNativeControl.h"
#include "tests/cross_controls/forms/FormDesktopSuite.h"
#include "tests/platform/AtSpiReader.h"

#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TVariant cells(const QString& first, const QString& second)
{
  return TVariant::array(varVariant, {TVariant(first), TVariant(second)});
}

class ListDesktop : public TFormDesktopSuite<> {
protected:
  static inline const QString kAppName = u"vynd-list-desktop-test"_s;

  static void SetUpTestSuite() { startDesktop(kAppName); }
  void SetUp() override
  {
    TAtSpiSuite::SetUp();
    if (HasFatalFailure())
      return;
    makeForm(u"Test window"_s, 300, 200);
  }

  template <class T> T& add(const QString& name)
  {
    auto& control = *static_cast<T*>(root->AddControl(std::make_unique<T>(root.get(), name)));
    control.SetSizeLimit(TSizeLimit::MinWidth, 200);
    control.SetSizeLimit(TSizeLimit::MinHeight, 150);
    return control;
  }
  // Shows the form laid out, active, with Qt's bridge running.
  bool showLaidOut()
  {
    root->Realign();
    return showActive();
  }
  // A marker event the reader waits for: what it printed before is what came before it.
  std::optional<QStringList> mark(TReader& reader, const QString& name)
  {
    form->setAccName(name, true);
    return reader.waitFor(u"event name frame '%1'"_s.arg(name));
  }
};

TEST_F(ListDesktop, RowsAreListItemsWithTheirCellsAndStates)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));
  TListView& list = add<TListView>(u"friends"_s);
  list.SetColumns({TVariant(QString()), TVariant(QString())});
  list.SetCaption(u"Friends"_s);
  list.SetselectMode(TListItemSelectMode::Extended);
  list.Add(cells(u"Anna"_s, u"online"_s));
  list.Add(cells(u"Ben"_s, u"away"_s));
  list.SetSelected(1, true);
  ASSERT_TRUE(showLaidOut());
  list.setFocus();
  ASSERT_TRUE(mark(reader, u"Start"_s));
  const auto tree = reader.dumpTree();
  ASSERT_TRUE(tree);
  EXPECT_EQ(*tree,
            "frame name='Start' description='' [enabled focusable showing visible]\n"
            "  label name='' description='' [enabled]\n"
            "  label name='' description='' [enabled]\n"
            "  filler name='' description='' [enabled showing visible]\n"
            "    list name='Friends' description='' [enabled focusable focused showing visible]\n"
            "      list-item name='Anna, online' description='' [enabled focusable showing visible]\n"
            "      list-item name='Ben, away' description='' [checked enabled focusable focused selected showing "
            "visible]");
  EXPECT_TRUE(mark(reader, u"End"_s));
}

TEST_F(ListDesktop, EndUpdateRaisesTheFocusEventOnTheCurrentRow)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));
  TListView& list = add<TListView>(u"friends"_s);
  list.Add(TVariant(u"Anna"_s));
  ASSERT_TRUE(showLaidOut());
  list.setFocus();
  ASSERT_TRUE(mark(reader, u"Start"_s));
  list.BeginUpdate();
  for (const QString& name : {u"Ben"_s, u"Cleo"_s, u"Dora"_s})
    list.Add(TVariant(name));
  list.SetItemIndex(2);
  ASSERT_TRUE(mark(reader, u"Added"_s));
  list.EndUpdate();
  const auto events = mark(reader, u"Done"_s);
  ASSERT_TRUE(events);
  // Qt's bridge takes the focus from the object that had it (the same row, current since
  // ItemIndex was written) before it gives it again.
  EXPECT_EQ(events->join(u'\n').toStdString(), "event focused list-item 'Cleo' 0\nevent focused list-item 'Cleo' 1");
}

TEST_F(ListDesktop, ListBoxItemsAreListItems)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));
  TListBox& list = add<TListBox>(u"colours"_s);
  list.Add(u"red"_s);
  list.Add(u"green"_s);
  list.SetItemIndex(1);
  ASSERT_TRUE(showLaidOut());
  list.setFocus();
  ASSERT_TRUE(mark(reader, u"Start"_s));
  const auto tree = reader.dumpTree();
  ASSERT_TRUE(tree);
  EXPECT_EQ(*tree,
            "frame name='Start' description='' [enabled focusable showing visible]\n"
            "  label name='' description='' [enabled]\n"
            "  label name='' description='' [enabled]\n"
            "  filler name='' description='' [enabled showing visible]\n"
            "    list name='' description='' [enabled focusable focused showing visible]\n"
            "      list-item name='red' description='' [enabled focusable showing visible]\n"
            "      list-item name='green' description='' [enabled focusable focused selected showing visible]");
  EXPECT_TRUE(mark(reader, u"End"_s));
}

// A list that takes the focus is read at its current row: Qt's focus event of the list goes on
// as its row's, so that a screen reader reads the row it lands on; a list with no current row
// keeps its own. A list box, an empty list box, then a list view.
TEST_F(ListDesktop, TheFocusOfAListGoesOnAsItsCurrentRows)
{
  TReader reader(kAppName);
  ASSERT_TRUE(reader.waitFor(u"listening"_s));
  TListBox& colours = add<TListBox>(u"colours"_s);
  colours.Add(u"red"_s);
  colours.Add(u"green"_s);
  colours.SetItemIndex(1);
  TListBox& empty = add<TListBox>(u"empty"_s);
  TListView& friends = add<TListView>(u"friends"_s);
  friends.Add(TVariant(u"Anna"_s));
  friends.Add(TVariant(u"Ben"_s));
  friends.SetItemIndex(1);
  ASSERT_TRUE(showLaidOut());
  ASSERT_TRUE(mark(reader, u"Start"_s));
  // What Qt raises when a widget takes the focus.
  for (TCustomControl* list : std::initializer_list<TCustomControl*>{&colours, &empty, &friends}) {
    QAccessibleEvent focus(static_cast<TQtNativeControl*>(list->Obj())->widget(), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  }
  const auto events = mark(reader, u"End"_s);
  ASSERT_TRUE(events);
  // Qt's bridge takes the focus from the object that had it before it gives it again.
  EXPECT_EQ(events->join(u'\n').toStdString(),
            "event focused list-item 'green' 0\n"
            "event focused list-item 'green' 1\n"
            "event focused list-item 'green' 0\n"
            "event focused list '' 1\n"
            "event focused list '' 0\n"
            "event focused list-item 'Ben' 1");
}

} // namespace
