// What the edits' suites share, on the headless backend or on Qt's native controls: the
// factories' way of adding a text edit, a shortcut edit and a combo box to a leaf bench, the
// user at an edit or a combo box through either backend, and the tables both backends play.
#pragma once

#include "cross_controls/leaves/ShortCutEdit.h"
#include "cross_controls/leaves/TextEdit.h"
#include "cross_controls/lists/ComboBox.h"
#include "platform/NativeEdits.h"
#include "platform/VirtualKeys.h"
#include "tests/cross_controls/base/LeafControlFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace edit_fixture {

using namespace Qt::StringLiterals;
using leaf_fixture::TLeafBench;

inline TTextEdit& AddTextEdit(
    TLeafBench& bench, const QString& name, const QString& text = {}, int keyboard = 0, int start = -1, int length = -1)
{
  return *static_cast<TTextEdit*>(bench.Root().AddKind(
      u"TTextEdit"_s, {TVariant(name), TVariant(text), TVariant(keyboard), TVariant(start), TVariant(length)}));
}

inline TShortCutEdit& AddShortCutEdit(TLeafBench& bench, const QString& name, int shortCut)
{
  return *static_cast<TShortCutEdit*>(bench.Root().AddKind(u"TShortCutEdit"_s, {TVariant(name), TVariant(shortCut)}));
}

inline TComboBox& AddComboBox(TLeafBench& bench, const QString& name, const QStringList& items = {}, int index = -1)
{
  QList<TVariant> values;
  for (const QString& item : items)
    values.append(TVariant(item));
  const TVariant array = items.isEmpty() ? TVariant() : TVariant::array(varVariant, values);
  return *static_cast<TComboBox*>(bench.Root().AddKind(u"TComboBox"_s, {TVariant(name), array, TVariant(index)}));
}

// The user at an edit or a combo box, through one backend's native control.
class TEditDriver;
using TMakeDriver = std::function<std::unique_ptr<TEditDriver>(TLeafControl&)>;

class TEditDriver {
public:
  virtual ~TEditDriver() = default;
  // The control takes the keyboard focus (its window active).
  virtual void Focus() = 0;
  // A key goes down, types its character (when not null) and comes up.
  virtual void PressKey(quint16 key, TShiftState shift, QChar typed) = 0;
  // A left click inside the control.
  virtual void ClickLeft() = 0;
  // Whether an Enter reached the edit's own handling.
  virtual bool EnterReachedTheEdit() const = 0;
  // The user chooses the item after the chosen one in a combo box.
  virtual void ChooseNext() = 0;
};

// One key at an edit showing "abc" with the caret at its end and auto-select off: its handler,
// the key, and the text, selection, Enter's arrival and events after.
struct TEditKeyRow {
  const char* Name;
  bool WithOnReturn;
  quint16 Key;
  TShiftState Shift;
  char16_t Typed;
  const char* TextAfter;
  int SelStartAfter, SelLengthAfter;
  bool EnterReached;
  const char* Events;
};
inline void PrintTo(const TEditKeyRow& row, std::ostream* out)
{
  *out << row.Name;
}

inline const char* kEditText = "abc";
constexpr int kEditCaret = 3;

inline std::vector<TEditKeyRow> editKeyRows()
{
  return {
      {"EnterWithOnReturnKeyPressedRunsItOnceAndTheEditNeverGetsIt",
       true,
       kVkReturn,
       0,
       13,
       "abc",
       3,
       0,
       false,
       "0 return"},
      {"EnterWithoutOnReturnKeyPressedReachesTheEdit", false, kVkReturn, 0, 13, "abc", 3, 0, true, ""},
      {"CtrlASelectsAllAndInsertsNothing", true, kVkA, kShiftCtrl, 1, "abc", 0, 3, false, ""},
      {"ALetterTypedRunsOnChangedOnce", true, kVkA + ('x' - 'a'), 0, u'x', "abcx", 4, 0, false, "0 changed"},
  };
}

// Plays a key row on an edit of the bench through the backend's driver.
inline void playEditKeyRow(const TEditKeyRow& row, TLeafBench& bench, const TMakeDriver& makeDriver)
{
  TTextEdit& edit = AddTextEdit(bench, u"login"_s, QString::fromUtf8(kEditText), 0, kEditCaret);
  edit.onChanged.Bind(bench.Handler(u"Changed"_s));
  if (row.WithOnReturn)
    edit.OnReturnKeyPressed.Bind(bench.Handler(u"Returned"_s));
  auto driver = makeDriver(edit);
  driver->Focus();
  driver->PressKey(row.Key, row.Shift, QChar(row.Typed));
  EXPECT_EQ(edit.GetText().toStdString(), row.TextAfter);
  EXPECT_EQ(edit.NativeEdit().selectionStart(), row.SelStartAfter);
  EXPECT_EQ(edit.NativeEdit().selectionLength(), row.SelLengthAfter);
  EXPECT_EQ(driver->EnterReachedTheEdit(), row.EnterReached);
  EXPECT_EQ(bench.Events().toStdString(), row.Events);
}

// One press at an edit showing "abc" with the caret at its end, whose press handling the
// handlers (and a popup menu) may bind: the press, then the text and the events after. A bound
// press handling may consume the key-down of Space and Enter; their characters still come.
struct TEditPressRow {
  enum class TPress : quint8 { LeftClick, Space, Enter };
  const char* Name;
  bool OnClick, OnStartLongClick, OnDoubleClick, WithMenu, OnReturn;
  TPress Press;
  const char* TextAfter;
  const char* Events;
};
inline void PrintTo(const TEditPressRow& row, std::ostream* out)
{
  *out << row.Name;
}

inline std::vector<TEditPressRow> editPressRows()
{
  using P = TEditPressRow::TPress;
  return {
      {"LeftClickWithOnlyOnClickRunsIt", true, false, false, false, false, P::LeftClick, "abc", "0 click"},
      {"LeftClickWithAMenuRunsOnClickOnce", true, false, false, true, false, P::LeftClick, "abc", "0 click"},
      {"SpaceWithOnStartLongClickTypesASpace", false, true, false, false, false, P::Space, "abc ", "0 changed"},
      {"SpaceWithOnDoubleClickAndAMenuTypesASpace", false, false, true, true, false, P::Space, "abc ", "0 changed"},
      {"SpaceWithOnClickAndAMenuTypesASpaceThenClicks",
       true,
       false,
       false,
       true,
       false,
       P::Space,
       "abc ",
       "0 changed, 0 click"},
      {"EnterWithAMenuRunsOnReturnKeyPressedOnce", false, false, false, true, true, P::Enter, "abc", "0 return"},
      {"EnterWithOnStartLongClickRunsOnReturnKeyPressedOnce",
       false,
       true,
       false,
       false,
       true,
       P::Enter,
       "abc",
       "0 return"},
  };
}

inline void playEditPressRow(const TEditPressRow& row, TLeafBench& bench, const TMakeDriver& makeDriver)
{
  TTextEdit& edit = AddTextEdit(bench, u"login"_s, QString::fromUtf8(kEditText), 0, kEditCaret);
  edit.onChanged.Bind(bench.Handler(u"Changed"_s));
  if (row.OnClick)
    edit.SetonClick(bench.Handler(u"Clicked"_s));
  if (row.OnStartLongClick)
    edit.SetonStartLongClick(bench.Handler(u"Held"_s));
  if (row.OnDoubleClick)
    edit.SetonDoubleClick(bench.Handler(u"Doubled"_s));
  if (row.WithMenu)
    edit.Menu();
  if (row.OnReturn)
    edit.OnReturnKeyPressed.Bind(bench.Handler(u"Returned"_s));
  edit.Obj()->setBounds(QRect(0, 0, 100, 20)); // the bench lays nothing out: room for a click
  auto driver = makeDriver(edit);
  driver->Focus();
  switch (row.Press) {
  case TEditPressRow::TPress::LeftClick: driver->ClickLeft(); break;
  case TEditPressRow::TPress::Space: driver->PressKey(kVkSpace, 0, QChar(u' ')); break;
  case TEditPressRow::TPress::Enter: driver->PressKey(kVkReturn, 0, QChar(TTextEdit::kReturnChar)); break;
  }
  EXPECT_EQ(edit.GetText().toStdString(), row.TextAfter);
  EXPECT_EQ(bench.Events().toStdString(), row.Events);
}

// One action at a focused combo box with the items a, b, c, the first chosen: its handlers,
// the action, and the index and events after.
struct TComboRow {
  const char* Name;
  bool WithOnChanged;
  bool WithOnClick;
  std::function<void(TComboBox&, TEditDriver&)> Action;
  int IndexAfter;
  const char* Events;
};
inline void PrintTo(const TComboRow& row, std::ostream* out)
{
  *out << row.Name;
}

inline std::vector<TComboRow> comboRows()
{
  return {
      {"UsersChoiceRunsOnChangedOnce", true, false, [](TComboBox&, TEditDriver& d) { d.ChooseNext(); }, 1, "0 changed"},
      {"WriteOfTheCurrentIndexRunsOnChangedAgain",
       true,
       false,
       [](TComboBox& c, TEditDriver&) { c.SetItemIndex(0); },
       0,
       "0 changed"},
      {"ProgramsListChangesRunNothing",
       true,
       false,
       [](TComboBox& c, TEditDriver&) {
         c.Add(u"d"_s);
         c.Delete(0);
         c.SetItem(0, u"B"_s);
       },
       -1,
       ""},
      {"EnterWithOnlyOnClickRunsNothing",
       false,
       true,
       [](TComboBox&, TEditDriver& d) { d.PressKey(kVkReturn, 0, QChar(13)); },
       0,
       ""},
  };
}

inline void playComboRow(const TComboRow& row, TLeafBench& bench, const TMakeDriver& makeDriver)
{
  TComboBox& box = AddComboBox(bench, u"kind"_s, {u"a"_s, u"b"_s, u"c"_s}, 0);
  if (row.WithOnChanged)
    box.onChanged.Bind(bench.Handler(u"Changed"_s));
  if (row.WithOnClick)
    box.SetonClick(bench.Handler(u"Clicked"_s));
  auto driver = makeDriver(box);
  driver->Focus();
  row.Action(box, *driver);
  EXPECT_EQ(box.GetItemIndex(), row.IndexAfter);
  EXPECT_EQ(bench.Events().toStdString(), row.Events);
}

} // namespace edit_fixture
