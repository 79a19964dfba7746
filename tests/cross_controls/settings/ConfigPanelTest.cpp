// The settings panels with the real controls on the headless backend: each kind's control with
// its name and first state, the values its events store (numbers clamped to the kind, hundredths
// of a track bar, indexes of a combo box), the binding both ways, and the room settings panel's
// rules (a done room, "hide", the game room's "done" button and the menu items).
#include "ConfigPanelFixture.h"

#include "config/ConfigParam.h"
#include "core/VariantConvert.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/leaves/CheckBox.h"
#include "cross_controls/leaves/Label.h"
#include "cross_controls/leaves/TextEdit.h"
#include "cross_controls/leaves/TrackBar.h"
#include "cross_controls/lists/ComboBox.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/settings/ConfigPanelBuilder.h"
#include "platform/NativeEdits.h"
#include "platform/NativeLeafControls.h"
#include "platform/headless/HeadlessEdits.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace panel_fixture;
using T = TConfigParamType;

// A control's kind, name and first state as one text.
std::string describe(TObject* made)
{
  // A parameter kind that gets no control returns null here, and the rows for such kinds expect
  // the text "none".
  if (!made)
    return "none";
  if (auto* box = dynamic_cast<TCheckBox*>(made))
    return "check box " + box->Name.toStdString() + " " + (box->GetChecked() ? "checked" : "unchecked") + " font "
           + std::to_string(box->GetfontSize());
  if (auto* edit = dynamic_cast<TTextEdit*>(made))
    return "edit " + edit->Name.toStdString() + " '" + edit->GetText().toStdString() + "' keyboard "
           + std::to_string(int(edit->GetkeyboardType()));
  // The position and range come from the native bar, so the text shows its whole numbers and not
  // the parameter's fraction: 0.25 reads as "25 of 0..100".
  if (auto* bar = dynamic_cast<TTrackBar*>(made))
    return "track bar " + bar->Name.toStdString() + " " + std::to_string(bar->NativeTrackBar().position()) + " of "
           + std::to_string(bar->NativeTrackBar().minimum()) + ".." + std::to_string(bar->NativeTrackBar().maximum());
  // The items are listed in index order, so one text checks the translated names, their order and
  // the chosen index, which is -1 when nothing is chosen.
  if (auto* box = dynamic_cast<TComboBox*>(made)) {
    QStringList items;
    for (int k = 0; k < box->Count(); ++k)
      items.append(box->GetItem(k));
    return "combo box " + box->Name.toStdString() + " [" + items.join(u',').toStdString() + "] at "
           + std::to_string(box->GetItemIndex());
  }
  // No row expects this text, so a control of another class fails the comparison with a readable
  // message.
  return "other";
}

// One parameter kind with a value to show, and the text describe() must give for the control made
// from it. Name becomes the last part of the test's name.
struct TKindRow {
  const char* Name;
  T Kind;
  TVariant Value;
  const char* Control;
};
// GoogleTest finds this overload by the row's type and prints the name in failure messages instead
// of the struct's bytes.
void PrintTo(const TKindRow& row, std::ostream* out)
{
  *out << row.Name;
}

const std::vector<TKindRow>& kindRows()
{
  // Two values are picked for their edges. 1 << 40 is 1099511627776, which does not fit in 32
  // bits, so an edit that narrowed the number would fail. The enum value 5 lies outside the two
  // names, whose indexes are 0 and 1, so the combo box must choose none.
  static const std::vector<TKindRow> rows = {
      {"BoolIsACheckBoxInTheParent", T::cpBool, TVariant(true), "check box sound checked font 10"},
      {"IntIsANumberEdit", T::cpInt, TVariant(qint32(-7)), "edit edit '-7' keyboard 2"},
      {"UintIsANumberEdit", T::cpUint, TVariant(quint32(7)), "edit edit '7' keyboard 2"},
      {"Int64IsANumberEdit", T::cpInt64, TVariant(qint64(1) << 40), "edit edit '1099511627776' keyboard 2"},
      {"UInt64IsANumberEdit", T::cpUInt64, TVariant(quint64(5)), "edit edit '5' keyboard 2"},
      {"StrIsATextEdit", T::cpStr, TVariant(u"abc"_s), "edit edit 'abc' keyboard 0"},
      {"UStrIsATextEdit", T::cpUStr, TVariant(u"\u00e9t\u00e9"_s), "edit edit '\xc3\xa9t\xc3\xa9' keyboard 0"},
      {"FloatIsATrackBarInHundredths", T::cpFloat, TVariant(0.25), "track bar trackbar 25 of 0..100"},
      {"EnumIsAComboBoxOfTranslatedNames", T::cpEnum, TVariant(qint32(1)), "combo box combobox [Low,High] at 1"},
      {"EnumOutsideItsNamesChoosesNone", T::cpEnum, TVariant(qint32(5)), "combo box combobox [Low,High] at -1"},
      {"DynArrHasNone", T::cpDynArr, TVariant(u"a"_s), "none"},
      {"SetHasNone", T::cpSet, TVariant(qint32(1)), "none"},
  };
  return rows;
}

class PanelFixture : public testing::Test {
protected:
  // The platform is declared before the bench because the bench makes its form from it: members
  // are built in this order and destroyed in reverse, so the platform outlives the form and the
  // controls.
  THeadlessGuiPlatform platform;
  TPanelBench bench{platform};

  // A visible local parameter of section "s" with that kind and value.
  TConfigParam& Param(T kind, const TVariant& value, const QString& name = u"sound"_s)
  {
    // The section holds the parameter, so the returned reference must not be used after the
    // section's Clear().
    TConfigParam& param = *bench.Section(u"s"_s).addLocalParam(name, kind, QString(), true);
    param.ResetToDefaultValue();
    // Loaded after the reset to the default, so the parameter ends up with the value given and not
    // with the empty default.
    param.loadValue(value);
    // Only an enum needs names. The two give the valid indexes 0 and 1, and the screen's texts
    // turn them into captions.
    if (kind == T::cpEnum)
      param.addEnums({TVariant(u"low"_s), TVariant(u"high"_s)});
    return param;
  }
};

class PanelKinds : public PanelFixture, public testing::WithParamInterface<TKindRow> {};

// Runs once for each row and checks both directions of the binding, then where the control sits
// and where its accessible name comes from.
TEST_P(PanelKinds, MakeTheirControlWithItsNameAndFirstState)
{
  const TKindRow& row = GetParam();
  // The captions differ from the raw names by their capital letter, so a control that showed the
  // name without asking the screen for its text would fail.
  bench.Screen().Texts = {{u"sound"_s, u"Sound"_s}, {u"low"_s, u"Low"_s}, {u"high"_s, u"High"_s}};
  TConfigParam& param = Param(row.Kind, row.Value);
  TObject* made = param.Visualization(&bench.Root());
  EXPECT_EQ(describe(made), row.Control);
  EXPECT_EQ(param.getControl(), made) << "the parameter holds its control";
  // For kinds without a control the root must stay empty too, so no row panel or label may be left
  // behind.
  if (!made) {
    EXPECT_EQ(bench.Root().Count(), 0) << "nothing made";
    return;
  }
  auto* control = static_cast<TControl*>(made);
  EXPECT_EQ(control->Param(), &param) << "the control holds its parameter";
  // A check box carries its own caption and needs no label or row panel. Its owner is therefore
  // the root itself, and the row checks below do not apply.
  if (row.Kind == T::cpBool) {
    EXPECT_EQ(control->Owner(), &bench.Root()) << "straight in the parent";
    EXPECT_EQ(static_cast<TCheckBox*>(made)->Caption().toStdString(), "Sound");
    return;
  }
  // The row: a panel named after the parameter with the label that names the control.
  auto* rowPanel = dynamic_cast<TContainer*>(control->Owner());
  // This check ends the test on failure because the next lines use the pointer; the same holds for
  // the label.
  ASSERT_NE(rowPanel, nullptr);
  EXPECT_EQ(rowPanel->Name.toStdString(), "sound");
  auto* label = dynamic_cast<TLabel*>(rowPanel->Find(u"label"_s));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption().toStdString(), "Sound");
  EXPECT_EQ(label->GetfontSize(), 10);
  EXPECT_EQ(label->GetfocusControl(), control);
  // The name is read from the native control's accessibility record, so it shows that the caption
  // went through the label's link to its focus control.
  EXPECT_EQ(control->Obj()->accRecord().Name.toStdString(), "Sound") << "the label's caption names the control";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PanelKinds, testing::ValuesIn(kindRows()), test_rows::TNameFrom<&TKindRow::Name>());

// A text typed into an edit of a parameter of that kind and default, and the value stored.
struct TEditRow {
  const char* Name;
  T Kind;
  const char* Typed;
  TVariant Stored;
};
void PrintTo(const TEditRow& row, std::ostream* out)
{
  *out << row.Name;
}

const std::vector<TEditRow>& editRows()
{
  // The limits are crossed on purpose. 4294967296 is one above the largest quint32, and the twenty
  // nines of the Int64 row exceed even the largest quint64, 18446744073709551615, so the clamp has
  // to work where a plain 64-bit conversion overflows. Only the string row keeps its blanks.
  static const std::vector<TEditRow> rows = {
      {"IntNumber", T::cpInt, "42", TVariant(qint32(42))},
      {"IntAboveItsRangeIsItsMaximum", T::cpInt, "99999999999", TVariant(qint32(2147483647))},
      {"IntBelowItsRangeIsItsMinimum", T::cpInt, "-99999999999", TVariant(std::numeric_limits<qint32>::min())},
      {"IntNoNumberIsTheDefault", T::cpInt, "abc", TVariant(qint32(3))},
      {"IntEmptyIsTheDefault", T::cpInt, "", TVariant(qint32(3))},
      {"UintNegativeIsZero", T::cpUint, "-5", TVariant(quint32(0))},
      {"UintAboveItsRangeIsItsMaximum", T::cpUint, "4294967296", TVariant(quint32(4294967295u))},
      {"Int64BeyondEveryDigitIsItsMaximum", T::cpInt64, "99999999999999999999", TVariant(qint64(9223372036854775807))},
      {"UInt64ItsMaximum", T::cpUInt64, "18446744073709551615", TVariant(quint64(18446744073709551615ull))},
      {"UInt64NegativeIsZero", T::cpUInt64, "-1", TVariant(quint64(0))},
      {"BlanksAroundANumberAreAllowed", T::cpInt, " 12 ", TVariant(qint32(12))},
      {"StrIsTheText", T::cpStr, " a b ", TVariant(u" a b "_s)},
  };
  return rows;
}

class PanelEdits : public PanelFixture, public testing::WithParamInterface<TEditRow> {};

// The edit starts from a value that is neither the default nor the expected result, so each row
// shows that the text was really stored.
TEST_P(PanelEdits, StoreTheValueOfTheirText)
{
  const TEditRow& row = GetParam();
  TConfigSection& section = bench.Section(u"s"_s);
  TConfigParam& param = row.Kind == T::cpStr ? *section.addLocalParam(u"n"_s, row.Kind, u"d"_s, true)
                                             : *section.addLocalParam(u"n"_s, row.Kind, qint32(3), true);
  // With the default 3 and the start value 8, a stored 3 for "abc" or for an empty text can only
  // come from the fallback to the default; an ignored text would leave 8.
  param.SetValue(row.Kind == T::cpStr ? TVariant(u"v"_s) : TVariant(qint32(8))); // not the default
  auto* edit = static_cast<TTextEdit*>(param.Visualization(&bench.Root()));
  ASSERT_NE(edit, nullptr);
  // Setting the text from the program also runs the edit's change event, which stores the value.
  // SetChecked on a check box does not do this.
  edit->SetText(QString::fromUtf8(row.Typed));
  EXPECT_EQ(varToStr(param.GetValue()).toStdString(), varToStr(row.Stored).toStdString());
  // The texts alone cannot tell a qint32 42 from a qint64 42, so the type is compared separately:
  // the stored value must keep the type of its kind.
  EXPECT_EQ(param.GetValue().type(), row.Stored.type());
}

INSTANTIATE_TEST_SUITE_P(Numbers, PanelEdits, testing::ValuesIn(editRows()), test_rows::TNameFrom<&TEditRow::Name>());

using Panel = PanelFixture;

TEST_F(Panel, TrackBarMovedStoresHundredths)
{
  TConfigParam& param = Param(T::cpFloat, TVariant(0.25));
  auto* bar = static_cast<TTrackBar*>(param.Visualization(&bench.Root()));
  // Moving the native bar runs the same event as a drag. Position 30 is divided by 100 and stored
  // as 0.3.
  bar->NativeTrackBar().setPosition(30);
  // 0.3 has no exact binary form, so the comparison allows the usual rounding difference of a few
  // last digits.
  EXPECT_DOUBLE_EQ(varToDouble(param.GetValue()), 0.3);
}

TEST_F(Panel, CheckBoxToggledByTheUserStoresItsState)
{
  TConfigParam& param = Param(T::cpBool, TVariant(false));
  auto* box = static_cast<TCheckBox*>(param.Visualization(&bench.Root()));
  // The click goes through the native control, so the unchecked box turns checked and its event
  // stores true.
  static_cast<THeadlessNativeControl*>(box->Obj())->clickByUser();
  EXPECT_TRUE(varToBoolean(param.GetValue()));
  // After this the box shows unchecked while the parameter still holds true; only a user's toggle
  // writes to the parameter.
  box->SetChecked(false);
  EXPECT_TRUE(varToBoolean(param.GetValue())) << "a program's write of the state runs no event";
}

TEST_F(Panel, EnumChoiceStoresTheIndexAndALocalOneAlwaysChanges)
{
  TConfigParam& param = Param(T::cpEnum, TVariant(qint32(0)));
  QStringList changes;
  // Records each change as old>new, which shows what the parameter reported as its old value as
  // well as how often it changed.
  param.OnChanged = TConfigNotifyEvent(
      [&](TObject*) { changes.append(varToStr(param.oldValue()) + u'>' + varToStr(param.GetValue())); });
  auto* box = static_cast<TComboBox*>(param.Visualization(&bench.Root()));
  static_cast<THeadlessComboBox*>(box->Obj())->chooseByUser(1);
  // Unlike the check box, a combo box runs its event for an index set by the program as well, so
  // this is a second choice of item 1.
  box->SetItemIndex(1);
  EXPECT_EQ(varToInteger(param.GetValue()), 1);
  // The first choice goes from 0 to 1 and yet reports 2 as the old value: the parameter is put at
  // index + 1 before it takes the index. That step makes the second choice of 1 count as a change
  // too.
  EXPECT_EQ(changes.join(u' ').toStdString(), "2>1 2>1") << "a choice, of the same item too, changes from index + 1";
}

TEST_F(Panel, GlobalEnumChoiceOfTheSameItemChangesNothing)
{
  // A global parameter with the default 1, so the first choice below repeats its current value and
  // must not be reported.
  TConfigParam& param = *bench.Section(u"s"_s).addGlobalParam(u"g"_s, T::cpEnum, qint32(1), true);
  param.addEnums({TVariant(u"a"_s), TVariant(u"b"_s)});
  int changes = 0;
  param.OnChanged = TConfigNotifyEvent([&](TObject*) { ++changes; });
  auto* box = static_cast<TComboBox*>(param.Visualization(&bench.Root()));
  box->SetItemIndex(1);
  // The only real change, from 1 to 0, which gives the single count expected below.
  box->SetItemIndex(0);
  EXPECT_EQ(varToInteger(param.GetValue()), 0);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(bench.Set().Locked()) << "the set's lock flag is left alone";
}

TEST_F(Panel, RefusedLocalEnumChoiceKeepsTheValue)
{
  TConfigParam& param = Param(T::cpEnum, TVariant(qint32(0)));
  auto* box = static_cast<TComboBox*>(param.Visualization(&bench.Root()));
  // Made read-only after its control exists, so the refusal happens when the choice is stored and
  // not when the control is built.
  param.SetReadonly();
  box->SetItemIndex(1);
  EXPECT_EQ(varToInteger(param.GetValue()), 0) << "the refusal is logged and the value stays";
}

TEST_F(Panel, OnVisualizationGetsTheRowOrTheCheckBox)
{
  TObject* sender = nullptr;
  TConfigParam& edit = Param(T::cpStr, TVariant(u"x"_s), u"name"_s);
  edit.OnVisualization = TConfigNotifyEvent([&](TObject* s) { sender = s; });
  TObject* control = edit.Visualization(&bench.Root());
  // The edit sits in a row panel, and the event receives that whole row, not the edit that
  // Visualization returns.
  EXPECT_EQ(sender, static_cast<TControl*>(control)->Owner());
  TConfigParam& flag = Param(T::cpBool, TVariant(true), u"flag"_s);
  flag.OnVisualization = TConfigNotifyEvent([&](TObject* s) { sender = s; });
  // EXPECT_EQ takes its arguments by reference, so sender is compared after Visualization has run
  // and the event has set it. It then holds the check box itself, as there is no row.
  EXPECT_EQ(sender, flag.Visualization(&bench.Root()));
}

TEST_F(Panel, SecondVisualizationRebindsAndTheFirstControlWritesNoMore)
{
  TConfigParam& param = Param(T::cpStr, TVariant(u"a"_s));
  auto* first = static_cast<TTextEdit*>(param.Visualization(&bench.Root()));
  // The parameter has one control at a time, so the second call takes the binding over from the
  // first edit, which stays on the screen.
  auto* second = static_cast<TTextEdit*>(param.Visualization(&bench.Root()));
  EXPECT_EQ(param.getControl(), second);
  first->SetText(u"old"_s);
  EXPECT_EQ(varToStr(param.GetValue()).toStdString(), "a");
  // Deleting the row deletes its edit as well, so first must not be used from here on. The end of
  // an unbound control must not clear the binding of the current one.
  delete first->Owner(); // the first row goes: the parameter keeps the second control
  EXPECT_EQ(param.getControl(), second);
  second->SetText(u"new"_s);
  EXPECT_EQ(varToStr(param.GetValue()).toStdString(), "new");
}

TEST_F(Panel, ControlFreedOrParamFreedUnbindsBoth)
{
  TConfigParam& param = Param(T::cpStr, TVariant(u"a"_s));
  auto* edit = static_cast<TTextEdit*>(param.Visualization(&bench.Root()));
  // The edit goes with its row, and the parameter must drop its pointer to it. The edit variable
  // is dangling after this line.
  delete edit->Owner();
  EXPECT_EQ(param.getControl(), nullptr);
  TConfigParam* other = &Param(T::cpStr, TVariant(u"b"_s), u"other"_s);
  auto* second = static_cast<TTextEdit*>(other->Visualization(&bench.Root()));
  // Clearing the section frees its parameters while the second edit lives on, so the other pointer
  // is no longer valid but second still is.
  bench.Section(u"s"_s).Clear();
  EXPECT_EQ(second->Param(), nullptr);
  second->SetText(u"after"_s); // nothing to write into
}

TEST_F(Panel, ResetVisualizationReadsTheControlsBack)
{
  TConfigParam& text = Param(T::cpStr, TVariant(u"a"_s), u"text"_s);
  TConfigParam& flag = Param(T::cpBool, TVariant(false), u"flag"_s);
  TConfigParam& choice = Param(T::cpEnum, TVariant(qint32(0)), u"choice"_s);
  bench.Section(u"s"_s).Visualization(&bench.Root());
  // No event runs for this write, so flag still holds false until the reset reads the box.
  static_cast<TCheckBox*>(flag.getControl())->SetChecked(true);
  // loadValue changes the parameter without updating its control: the edit still shows "a" and the
  // combo box still stands at 0.
  text.loadValue(TVariant(u"b"_s));
  choice.loadValue(TVariant(qint32(1)));
  // The controls win over the parameters: flag becomes true from its box, text goes back from "b"
  // to "a", and choice from 1 to 0.
  bench.Section(u"s"_s).resetVisualization();
  EXPECT_TRUE(varToBoolean(flag.GetValue()));
  EXPECT_EQ(varToStr(text.GetValue()).toStdString(), "a");
  EXPECT_EQ(varToInteger(choice.GetValue()), 0);
}

TEST_F(Panel, ParentThatIsNoContainerMakesNothing)
{
  TConfigParam& param = Param(T::cpBool, TVariant(true));
  // The parameter itself serves as a parent that is an object but no container. Each way of
  // showing must return null before it touches the screen.
  EXPECT_EQ(param.Visualization(&param), nullptr);
  EXPECT_EQ(bench.Set().Show(&param, u"s"_s), nullptr);
  EXPECT_EQ(bench.Set().ShowPanel(nullptr, {}, {}, false), nullptr);
  EXPECT_EQ(bench.Screen().BuildFlag.toStdString(), "") << "the build flag is never raised";
}

TEST_F(Panel, ShowBuildsOneSectionInAPanelWithTheBuildFlagUp)
{
  Param(T::cpBool, TVariant(true), u"first"_s);
  // Hidden before the section is shown, so it must get no row, and the panel's count stays at 1.
  Param(T::cpStr, TVariant(u"x"_s), u"second"_s).setVisible(false);
  bench.Section(u"other"_s).addLocalParam(u"third"_s, T::cpBool, false, true);
  // The name is written with blanks and a capital letter, yet it must find section "s".
  TObject* first = bench.Set().Show(&bench.Root(), u" S "_s);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(static_cast<TControl*>(first)->Name.toStdString(), "first");
  auto* panel = dynamic_cast<TContainer*>(bench.Root().Find(u"room_panel"_s));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Count(), 1) << "only the visible parameters of the section";
  // Raised once before the controls are made and lowered once after them. The check stands before
  // the call for a missing section, so it covers the successful build only.
  EXPECT_EQ(bench.Screen().BuildFlag.toStdString(), "+-");
  EXPECT_EQ(bench.Set().Show(&bench.Root(), u"missing"_s), nullptr);
}

// --- The room settings panel ---

class RoomPanel : public PanelFixture {
protected:
  // The room information section with done (as given), id and mode, and a public section with
  // one visible check box.
  void MakeRoom(bool done, qint32 id = 1)
  {
    // The room's own facts are added as invisible parameters, so they steer the panel without
    // getting controls of their own. Of the visible ones there is just "bots", which makes the
    // expected name lists short.
    TConfigSection& info = bench.Section(u"i__"_s);
    info.addLocalParam(u"done"_s, T::cpBool, done, false);
    info.addLocalParam(u"id"_s, T::cpInt, id, false);
    info.addLocalParam(u"mode"_s, T::cpInt, qint32(1), false);
    bench.Section(u"opts"_s).addLocalParam(u"bots"_s, T::cpBool, false, true);
  }
  // The two events only count their calls, so a test can tell the done button from the menu's
  // close item.
  TObject* ShowPanel(bool hideChecked = false)
  {
    return bench.Set().ShowPanel(&bench.Root(),
                                 TConfigNotifyEvent([this](TObject*) { ++doneClicks; }),
                                 TConfigNotifyEvent([this](TObject*) { ++closeClicks; }),
                                 hideChecked);
  }
  // Dereferences the panel without a check, so it may be called only after ShowPanel() has built
  // it. The same holds for Names().
  TContainer& Scroll() { return *static_cast<TContainer*>(bench.Root().Find(u"room_panel"_s)); }
  // Lists the panel's children in their order, so the tests check which controls exist and how
  // they follow each other. The const_cast is needed because Root() is not const.
  QString Names() const
  {
    QStringList names;
    auto* scroll = static_cast<TContainer*>(const_cast<RoomPanel*>(this)->bench.Root().Find(u"room_panel"_s));
    for (int k = 0; k < scroll->Count(); ++k)
      names.append(static_cast<TControl*>(scroll->Children(k))->Name);
    return names.join(u',');
  }
  // Gives name/shortcut for each item in menu order, or an empty text when no panel has asked the
  // screen for its menu.
  QString MenuItems() const
  {
    QStringList items;
    if (TMenuItemList* list = const_cast<RoomPanel*>(this)->bench.Screen().MenuItems())
      for (int k = 0; k < list->Count(); ++k) {
        auto* item = static_cast<TMenuItem*>(list->Item(k));
        items.append(item->Name() + u'/' + item->ShortCut());
      }
    return items.join(u',');
  }

  int doneClicks = 0;
  int closeClicks = 0;
};

TEST_F(RoomPanel, OpenRoomShowsItsControlsHideAndDone)
{
  MakeRoom(false);
  // The box starts checked because of this argument, although the room's mode is 1. The first
  // click therefore unchecks it and stores the waiting mode, and the second checks it and stores
  // the hidden mode.
  TObject* first = ShowPanel(true);
  EXPECT_EQ(Names().toStdString(), "bots,hide,done");
  EXPECT_EQ(static_cast<TControl*>(first)->Name.toStdString(), "bots");
  auto* hide = static_cast<TCheckBox*>(Scroll().Find(u"hide"_s));
  EXPECT_TRUE(hide->GetChecked());
  static_cast<THeadlessNativeControl*>(hide->Obj())->clickByUser();
  EXPECT_EQ(varToInteger(bench.Section(u"i__"_s).Get(u"mode")->GetValue()), TConfigPanelBuilder::kModeWaiting);
  static_cast<THeadlessNativeControl*>(hide->Obj())->clickByUser();
  EXPECT_EQ(varToInteger(bench.Section(u"i__"_s).Get(u"mode")->GetValue()), TConfigPanelBuilder::kModeHidden);
  auto* done = static_cast<TButton*>(Scroll().Find(u"done"_s));
  EXPECT_TRUE(done->Enabled());
  EXPECT_TRUE(buttonOf(done->Obj())->isDefault());
  static_cast<THeadlessNativeControl*>(done->Obj())->clickByUser();
  EXPECT_EQ(doneClicks, 1);
  EXPECT_EQ(bench.Screen().BuildFlag.toStdString(), "+-");
}

TEST_F(RoomPanel, DoneRoomShowsOnlyDone)
{
  MakeRoom(true);
  TObject* first = ShowPanel();
  // In a done room both the public section's "bots" and the "hide" box are left out.
  EXPECT_EQ(Names().toStdString(), "done");
  EXPECT_EQ(first, Scroll().Find(u"done"_s)) << "the done button is the first control";
}

TEST_F(RoomPanel, DoneRoomStillShowsTheLocalUsersSection)
{
  struct TMe : TObject, IConfigUser {
    bool isMe() const override { return true; }
  } me;
  MakeRoom(true);
  bench.Section(u"u__1"_s).addLocalParam(u"ready"_s, T::cpBool, false, true);
  bench.Section(u"u__1"_s).setUser(&me);
  ShowPanel();
  EXPECT_EQ(Names().toStdString(), "ready,done");
}

TEST_F(RoomPanel, OfflineRoomHasNoHide)
{
  MakeRoom(false);
  // This flag belongs to the room's information, apart from the general settings' init.offline
  // that the later tests set through the bench.
  bench.Section(u"i__"_s).addLocalParam(u"offline"_s, T::cpBool, true, false);
  ShowPanel();
  EXPECT_EQ(Names().toStdString(), "bots,done");
}

TEST_F(RoomPanel, GameRoomDoneButtonFollowsTheConnection)
{
  bench.Screen().GameRoom = true;
  // The id 0 marks a room not yet known to the service, so the button starts disabled and only the
  // connection event enables it.
  MakeRoom(false, 0);
  ShowPanel();
  auto* done = static_cast<TButton*>(Scroll().Find(u"done"_s));
  EXPECT_FALSE(done->Enabled()) << "a room the service does not know yet";
  bench.Screen().GoOnline();
  EXPECT_TRUE(done->Enabled());
  bench.Screen().GoOffline();
  EXPECT_FALSE(done->Enabled());
}

TEST_F(RoomPanel, GameRoomPlayedOfflineKeepsDoneEnabled)
{
  bench.Screen().GameRoom = true;
  // Must be set before ShowPanel(), since the button's first state and the binding of the
  // connection events are settled while the panel is built. With the same id 0 the button is
  // enabled here.
  bench.SetOffline(true);
  MakeRoom(false, 0);
  ShowPanel();
  EXPECT_TRUE(Scroll().Find(u"done"_s)->Enabled());
  EXPECT_FALSE(bench.Screen().OnOffline) << "no connection events bound";
}

TEST_F(RoomPanel, MenuHasCloseAndForAGameRoomRules)
{
  MakeRoom(false);
  ShowPanel();
  EXPECT_EQ(MenuItems().toStdString(), "close/esc");
  static_cast<TMenuItem*>(bench.Screen().MenuItems()->Item(0))->click();
  // The item's command is checked only after the main loop has run what is queued, so the drain
  // has to stand between the click and the count.
  platform.mainLoop().drain();
  EXPECT_EQ(closeClicks, 1);
}

TEST_F(RoomPanel, GameRoomRulesRunTheRulesCommand)
{
  bench.Screen().GameRoom = true;
  MakeRoom(false);
  ShowPanel();
  EXPECT_EQ(MenuItems().toStdString(), "close/esc,rules/f1");
  // Item 1 is "rules", as "close" comes first in the menu.
  static_cast<TMenuItem*>(bench.Screen().MenuItems()->Item(1))->click();
  platform.mainLoop().drain();
  EXPECT_EQ(bench.Screen().RulesRuns, 1);
}

// Whether a game room offers "rules": with a development loader never; offline only with the
// rules dialog cached.
struct TRulesRow {
  const char* Name;
  bool DevLoader;
  bool Offline;
  bool Cached;
  bool Rules;
};
void PrintTo(const TRulesRow& row, std::ostream* out)
{
  *out << row.Name;
}

// Joins the room helpers with the table's rows, so each row builds a fresh bench with its own
// settings.
class RoomRules : public RoomPanel, public testing::WithParamInterface<TRulesRow> {};

TEST_P(RoomRules, OfferRulesAsTheirRoomAllows)
{
  const TRulesRow& row = GetParam();
  bench.Screen().GameRoom = true;
  bench.Screen().DevLoader = row.DevLoader;
  bench.SetOffline(row.Offline);
  // Asking for the main screen also installs it as the global one, so this has to come before
  // ShowPanel(), which asks it about the dialog.
  TPanelMainScreen& main = bench.MainScreen();
  main.InfoCached = row.Cached;
  MakeRoom(false);
  ShowPanel();
  EXPECT_EQ(MenuItems().contains(u"rules"_s), row.Rules);
  // The cache matters only in this case. The expected text has the dialog "info", with data (1),
  // the screen's id as its one parameter and a count of -1; a second question would add another
  // entry after a semicolon.
  if (row.Offline && !row.DevLoader) {
    EXPECT_EQ(main.Asked.join(u';').toStdString(), "info 1 rgam_durak_7 -1");
  }
}

// The rows separate the conditions: online, "rules" is offered even without a cached dialog, and
// with a development loader it is missing even though the dialog is cached.
INSTANTIATE_TEST_SUITE_P(Table,
                         RoomRules,
                         testing::Values(TRulesRow{"Online", false, false, false, true},
                                         TRulesRow{"OfflineWithTheDialogCached", false, true, true, true},
                                         TRulesRow{"OfflineWithoutIt", false, true, false, false},
                                         TRulesRow{"DevelopmentLoader", true, false, true, false}),
                         test_rows::TNameFrom<&TRulesRow::Name>());

} // namespace
