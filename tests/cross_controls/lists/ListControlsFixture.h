// What the lists' suites share, on the headless backend or on Qt's native controls: the
// factories' way of adding a list view and a list box to a leaf bench with handlers that note
// each event with the index it sees, the user at a list through either backend, and the tables
// of user sequences both backends play.
#pragma once

#include "core/ObjectValue.h"
#include "cross_controls/lists/ListBox.h"
#include "cross_controls/lists/ListView.h"
#include "platform/NativeLists.h"
#include "platform/VirtualKeys.h"
#include "tests/cross_controls/base/LeafControlFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace list_fixture {

using namespace Qt::StringLiterals;
using leaf_fixture::TLeafBench;

// The handlers: each notes its event and the list's ItemIndex at that moment.
inline const char16_t* kListScript = uR"(
procedure Clicked(Sender: TObject); begin noteAt('click', Sender); end;
procedure FocusItem(Sender: TObject); begin noteAt('focus', Sender); end;
procedure SelectItem(Sender: TObject); begin noteAt('select', Sender); end;
procedure DeleteItem(Sender: TObject); begin noteAt('delete', Sender); end;
begin end
)";

// noteAt(event, list): "<event> <ItemIndex>" in the press fixture's log.
inline void magicNoteAt(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TScriptArgs args(params, top, count);
  TObject* sender = VarToObject(args.Value(1));
  qint32 index = -2;
  if (const auto* view = dynamic_cast<const TListView*>(sender))
    index = view->GetItemIndex();
  else if (const auto* box = dynamic_cast<const TListBox*>(sender))
    index = box->GetItemIndex();
  press_fixture::currentLog()->Note(args.Text(0) + u' ' + QString::number(index));
}

inline void registerNoteAt(THtScriptParser& engine)
{
  engine.RegisterMagicFunc(u"noteAt"_s, magicNoteAt, 2, u"procedure noteAt(text: string; Sender: TObject)"_s);
}

inline TVariant textArray(const QStringList& texts)
{
  QList<TVariant> values;
  for (const QString& text : texts)
    values.append(TVariant(text));
  return TVariant::array(varVariant, values);
}

inline TListView& AddListView(TLeafBench& bench, const QStringList& columns, const QStringList& rows, int index = -1)
{
  return *static_cast<TListView*>(bench.Root().AddKind(
      u"TListView"_s,
      {TVariant(u"friends"_s), textArray(columns), textArray(rows), TVariant(index), TVariant(0), TVariant(0)}));
}

inline TListBox& AddListBox(TLeafBench& bench, const QStringList& items, int index = -1)
{
  return *static_cast<TListBox*>(bench.Root().AddKind(
      u"TListBox"_s, {TVariant(u"names"_s), textArray(items), TVariant(index), TVariant(0), TVariant(0)}));
}

// The user at a list, through one backend's native control.
class TListDriver {
public:
  virtual ~TListDriver() = default;
  // The list takes the keyboard focus (its window active).
  virtual void Focus() = 0;
  // A left click on a row (an item), with the shift keys held.
  virtual void ClickRow(int row, TShiftState shift = 0) = 0;
  // A left click on a list view row's check box.
  virtual void ClickCheckBox(int row) = 0;
  // A key pressed and released at the list; `typed` is the character it types (0: none).
  virtual void Key(quint16 key, TShiftState shift = 0, QChar typed = QChar()) = 0;
};
using TMakeListDriver = std::function<std::unique_ptr<TListDriver>(TLeafControl&)>;

constexpr quint16 kVkC = kVkA + ('c' - 'a');

// --- The list view ---

// A focused list view of the rows r0 to r3 with r0 current, in a select mode, with
// OnFocusItem, OnSelectItem and onClick: what the user does, and the events and ItemIndex after.
struct TListViewRow {
  const char* Name;
  TListItemSelectMode Mode;
  std::function<void(TListDriver&)> Action;
  const char* Events;
  int ItemIndexAfter;
  // Rows checked after (check-box mode), as "0" and "1" per row; empty: not checked.
  const char* CheckedAfter;
};
inline void PrintTo(const TListViewRow& row, std::ostream* out)
{
  *out << row.Name;
}

inline std::vector<TListViewRow> listViewRows()
{
  using M = TListItemSelectMode;
  return {
      {"ClickOnAnotherRowUnselectsSelectsThenClicks",
       M::Single,
       [](TListDriver& d) { d.ClickRow(2); },
       "0 select 0, 0 focus 2, 0 select 2, 0 click 2",
       2,
       ""},
      {"ArrowDownMovesTheCurrentRowWithoutAClick",
       M::Single,
       [](TListDriver& d) { d.Key(kVkDown); },
       "0 select 0, 0 focus 1, 0 select 1",
       1,
       ""},
      {"EnterClicksTheCurrentRow",
       M::Single,
       [](TListDriver& d) { d.Key(kVkReturn, 0, QChar(13)); },
       "0 click 0",
       0,
       ""},
      {"ClickOnACheckBoxChecksSelectsAndIsNoClick",
       M::Extended,
       [](TListDriver& d) { d.ClickCheckBox(2); },
       "0 select 0, 0 focus 2, 0 select 2, 0 select 2",
       2,
       "0010"},
      {"SpaceChecksTheCurrentRowAndClicks",
       M::Extended,
       [](TListDriver& d) { d.Key(kVkSpace, 0, QChar(u' ')); },
       "0 select 0, 0 click 0",
       0,
       "1000"},
  };
}

inline void playListViewRow(const TListViewRow& row, TLeafBench& bench, const TMakeListDriver& makeDriver)
{
  TListView& list = AddListView(bench, {u"Name"_s}, {u"r0"_s, u"r1"_s, u"r2"_s, u"r3"_s}, 0);
  list.SetselectMode(row.Mode);
  list.OnFocusItem.Bind(bench.Handler(u"FocusItem"_s));
  list.OnSelectItem.Bind(bench.Handler(u"SelectItem"_s));
  list.SetonClick(bench.Handler(u"Clicked"_s));
  auto driver = makeDriver(list);
  driver->Focus();
  row.Action(*driver);
  EXPECT_EQ(bench.Events().toStdString(), row.Events);
  EXPECT_EQ(list.GetItemIndex(), row.ItemIndexAfter);
  if (*row.CheckedAfter == '\0')
    return;
  std::string checked;
  for (int k = 0; k < list.Count(); ++k)
    checked += list.GetSelected(k) ? '1' : '0';
  EXPECT_EQ(checked, row.CheckedAfter);
}

// --- The list box ---

// A focused list box of apple, banana, cherry, date with apple current and selected (as
// addlistbox leaves it), in a select mode, with onClick and OnSelectItem: what the user does,
// and the events, the selection and ItemIndex after.
struct TListBoxRow {
  const char* Name;
  TListItemSelectMode Mode;
  std::function<void(TListDriver&)> Action;
  const char* Events;
  const char* SelectedAfter;
  int ItemIndexAfter;
};
inline void PrintTo(const TListBoxRow& row, std::ostream* out)
{
  *out << row.Name;
}

inline std::vector<TListBoxRow> listBoxRows()
{
  using M = TListItemSelectMode;
  return {
      {"ArrowMovesTheSelectionWithoutAClick",
       M::Single,
       [](TListDriver& d) { d.Key(kVkDown); },
       "0 select 1",
       "0100",
       1},
      {"LetterMovesTheSelectionWithoutAClick",
       M::Single,
       [](TListDriver& d) { d.Key(kVkC, 0, QChar(u'c')); },
       "0 select 2",
       "0010",
       2},
      {"EnterClicksOnce", M::Single, [](TListDriver& d) { d.Key(kVkReturn, 0, QChar(13)); }, "0 click 0", "1000", 0},
      {"SpaceClicksOnce", M::Single, [](TListDriver& d) { d.Key(kVkSpace, 0, QChar(u' ')); }, "0 click 0", "1000", 0},
      {"MouseClickOnAnItemClicksOnce",
       M::Single,
       [](TListDriver& d) { d.ClickRow(2); },
       "0 click 2, 0 select 2",
       "0010",
       2},
      {"MouseClickOnTheSelectedItemClicksOnce",
       M::Single,
       [](TListDriver& d) { d.ClickRow(0); },
       "0 click 0, 0 select 0",
       "1000",
       0},
      {"ShiftDownExtendsInExtended",
       M::Extended,
       [](TListDriver& d) { d.Key(kVkDown, kShiftShift); },
       "0 select 1",
       "1100",
       1},
      {"ClickTogglesInMulti",
       M::Multi,
       [](TListDriver& d) {
         d.ClickRow(2);
         d.ClickRow(3);
         d.ClickRow(2);
       },
       "0 click 2, 0 select 2, 0 click 3, 0 select 3, 0 click 2, 0 select 2",
       "1001",
       2},
  };
}

inline void playListBoxRow(const TListBoxRow& row, TLeafBench& bench, const TMakeListDriver& makeDriver)
{
  TListBox& list = AddListBox(bench, {u"apple"_s, u"banana"_s, u"cherry"_s, u"date"_s});
  list.SetselectMode(row.Mode);
  list.SetItemIndex(0);
  if (row.Mode == TListItemSelectMode::Extended)
    list.SetSelected(0, true);
  list.SetonClick(bench.Handler(u"Clicked"_s));
  list.OnSelectItem.Bind(bench.Handler(u"SelectItem"_s));
  auto driver = makeDriver(list);
  driver->Focus();
  row.Action(*driver);
  EXPECT_EQ(bench.Events().toStdString(), row.Events);
  std::string selected;
  for (int k = 0; k < list.Count(); ++k)
    selected += list.GetSelected(k) ? '1' : '0';
  EXPECT_EQ(selected, row.SelectedAfter);
  EXPECT_EQ(list.GetItemIndex(), row.ItemIndexAfter);
}

} // namespace list_fixture
