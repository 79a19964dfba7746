// The text edit, the shortcut edit and the combo box on the headless backend: the key and
// choice tables both backends play (EditControlsFixture.h), the program's writes of a text,
// the construction's settings, the password mask, the accessible name and description, the
// shortcut's text, and the combo box's items through the screen's language and its
// measurement.
#include "EditControlsFixture.h"

#include "platform/headless/HeadlessEdits.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

using namespace edit_fixture;

class THeadlessEditDriver : public TEditDriver {
public:
  // The cast is unchecked: the control must come from the headless platform and outlive the
  // driver, which only refers to it.
  explicit THeadlessEditDriver(TNativeControl& control) : fControl(static_cast<THeadlessNativeControl&>(control)) {}
  void Focus() override { fControl.setFocus(); }
  // One call stands for the whole stroke, key down, character and key up, which the Qt driver
  // sends as separate events.
  void PressKey(quint16 key, TShiftState shift, QChar typed) override { fControl.pressKey(key, shift, typed); }
  void ClickLeft() override { fControl.clickByUser(); }
  bool EnterReachedTheEdit() const override
  {
    // The headless edit keeps the characters that got through to it, so a return character among
    // them means no handler consumed the Enter first. The cast holds for edits only; the combo
    // table does not ask this question.
    return static_cast<const THeadlessEdit&>(fControl).received().contains(QChar(TTextEdit::kReturnChar));
  }
  void ChooseNext() override
  {
    auto& box = static_cast<THeadlessComboBox&>(fControl);
    // One past the present choice, without a check for the end of the list, so a row should call
    // it only while a later item exists.
    box.chooseByUser(box.itemIndex() + 1);
  }

private:
  THeadlessNativeControl& fControl;
};

std::unique_ptr<TEditDriver> headlessDriver(TLeafControl& control)
{
  return std::make_unique<THeadlessEditDriver>(*control.Obj());
}

class EditFixture : public testing::Test {
protected:
  // Declared before the bench, which is built from it, so that it is also destroyed after it.
  THeadlessGuiPlatform platform;
  TLeafBench bench{platform};
};

class EditKeys : public EditFixture, public testing::WithParamInterface<TEditKeyRow> {};

// Rows, play function and expectations are shared with the Qt suite and only the driver differs,
// so changing a row changes what both backends must do.
TEST_P(EditKeys, EndWithTheirTextSelectionAndEvents)
{
  playEditKeyRow(GetParam(), bench, &headlessDriver);
}

INSTANTIATE_TEST_SUITE_P(Headless,
                         EditKeys,
                         testing::ValuesIn(editKeyRows()),
                         test_rows::TNameFrom<&TEditKeyRow::Name>());

class EditPresses : public EditFixture, public testing::WithParamInterface<TEditPressRow> {};

TEST_P(EditPresses, EndWithTheirTextAndEvents)
{
  playEditPressRow(GetParam(), bench, &headlessDriver);
}

INSTANTIATE_TEST_SUITE_P(Headless,
                         EditPresses,
                         testing::ValuesIn(editPressRows()),
                         test_rows::TNameFrom<&TEditPressRow::Name>());

class ComboChoices : public EditFixture, public testing::WithParamInterface<TComboRow> {};

// In the row of the program's list changes a, b, c grows to a, b, c, d, then loses its chosen
// first item. The index ends at -1 although three items are left, and no event is run.
TEST_P(ComboChoices, EndWithTheirIndexAndEvents)
{
  playComboRow(GetParam(), bench, &headlessDriver);
}

INSTANTIATE_TEST_SUITE_P(Headless,
                         ComboChoices,
                         testing::ValuesIn(comboRows()),
                         test_rows::TNameFrom<&TComboRow::Name>());

using Edit = EditFixture;

TEST_F(Edit, WritingTextRunsOnChangedOnceAndTheTextShownNone)
{
  TTextEdit& edit = AddTextEdit(bench, u"login"_s, u"abc"_s);
  // Bound after the edit is made, so the text given at construction is not counted.
  edit.onChanged.Bind(bench.Handler(u"Changed"_s));
  edit.SetText(u"abd"_s);
  EXPECT_EQ(bench.Events().toStdString(), "0 changed");
  // The events add up over the test, so a second run of the handler would show as a further entry.
  edit.SetText(u"abd"_s);
  EXPECT_EQ(bench.Events().toStdString(), "0 changed") << "the text already shown";
}

TEST_F(Edit, SelectionArgumentsTurnAutoSelectOffAndSelect)
{
  // Start 1 and length 1 select the "b" of "abc". The plain edit below leaves both at -1 and so
  // keeps auto-select, which marks all three characters when it takes the focus.
  TTextEdit& given = AddTextEdit(bench, u"name"_s, u"abc"_s, int(TKeyboardType::NumberPad), 1, 1);
  EXPECT_FALSE(given.NativeEdit().autoSelect());
  EXPECT_EQ(given.NativeEdit().selectionStart(), 1);
  EXPECT_EQ(given.NativeEdit().selectionLength(), 1);
  EXPECT_EQ(given.GetkeyboardType(), TKeyboardType::NumberPad);
  TTextEdit& plain = AddTextEdit(bench, u"plain"_s, u"abc"_s);
  EXPECT_TRUE(plain.NativeEdit().autoSelect());
  EXPECT_EQ(plain.GetkeyboardType(), TKeyboardType::Default);
  plain.setFocus();
  EXPECT_EQ(plain.NativeEdit().selectionLength(), 3) << "auto-select on taking the focus";
}

TEST_F(Edit, PasswordShowsStarsUntilTurnedOff)
{
  TTextEdit& edit = AddTextEdit(bench, u"secret"_s, u"abc"_s);
  edit.NativeEdit().setPassword(true);
  EXPECT_TRUE(edit.NativeEdit().isPassword());
  EXPECT_EQ(edit.NativeEdit().displayText().toStdString(), "***");
  // The mask affects only what is displayed; the text comes back whole when it is turned off.
  edit.NativeEdit().setPassword(false);
  EXPECT_EQ(edit.NativeEdit().displayText().toStdString(), "abc");
}

TEST_F(Edit, CaptionNamesItSilentlyAndDescriptionWithAnEvent)
{
  TTextEdit& edit = AddTextEdit(bench, u"login"_s);
  // Events from making the edit are dropped, so the empty list after SetCaption and the single
  // entry after SetDescription belong to those calls alone.
  platform.clearAccEvents();
  edit.SetCaption(u"Login"_s);
  EXPECT_EQ(edit.Obj()->accRecord().Name.toStdString(), "Login");
  EXPECT_EQ(edit.GetCaption().toStdString(), "Login");
  EXPECT_TRUE(platform.accEvents().empty());
  edit.SetDescription(u"hint"_s);
  EXPECT_EQ(edit.GetDescription().toStdString(), "hint");
  // An ASSERT and not an EXPECT, because front() on an empty list would be undefined.
  ASSERT_EQ(platform.accEvents().size(), 1u);
  EXPECT_EQ(platform.accEvents().front().Event, TAccEvent::DescriptionChange);
}

TEST_F(Edit, TypedTextStopsAtTheLimitButTheProgramsIsNotCut)
{
  TTextEdit& edit = AddTextEdit(bench, u"pin"_s, QString(), 0, 0);
  edit.NativeEdit().setMaxLength(2);
  auto& native = static_cast<THeadlessNativeControl&>(*edit.Obj());
  for (const char16_t typed : u"123")
    native.pressKey(kVk0 + (typed - u'0'), 0, QChar(typed));
  EXPECT_EQ(edit.GetText().toStdString(), "12");
  // Five characters against a limit of 2: the limit holds back typing, while a write by the
  // program passes whole.
  edit.SetText(u"12345"_s);
  EXPECT_EQ(edit.GetText().toStdString(), "12345");
}

TEST_F(Edit, TypingOverASelectionAboveALoweredLimitReplacesIt)
{
  TTextEdit& edit = AddTextEdit(bench, u"pin"_s, u"1234"_s, 0, 3);
  edit.NativeEdit().setMaxLength(2);
  // With the start at 3 this selects the "4" of "1234", a text already two characters over the new
  // limit.
  edit.NativeEdit().setSelectionLength(1);
  auto& native = static_cast<THeadlessNativeControl&>(*edit.Obj());
  // Replacing one character by one keeps the length at 4, so the key is accepted above the limit.
  // The next key finds no selection and would make 5 characters, so it is refused.
  native.pressKey(kVk0 + 5, 0, u'5');
  EXPECT_EQ(edit.GetText().toStdString(), "1235") << "no longer than it was";
  native.pressKey(kVk0 + 6, 0, u'6');
  EXPECT_EQ(edit.GetText().toStdString(), "1235") << "longer than the limit and than it was";
}

TEST_F(Edit, ShortCutEditShowsTheFormattersTextReadOnly)
{
  TShortCutEdit& none = AddShortCutEdit(bench, u"none"_s, 0);
  EXPECT_EQ(none.GetText().toStdString(), "");
  EXPECT_TRUE(none.NativeEdit().isReadOnly());
  EXPECT_EQ(none.NativeEdit().maxLength(), 30);
  EXPECT_FALSE(none.NativeEdit().autoSelect());
  // The key's character code sits in the low bits and 0x4000 adds Ctrl, which gives 0x4053. The
  // edit shows it as text but returns the same number from GetShortCut.
  constexpr int kCtrlS = 0x4000 | 'S';
  TShortCutEdit& save = AddShortCutEdit(bench, u"save"_s, kCtrlS);
  EXPECT_EQ(save.GetText().toStdString(), "Ctrl+S");
  EXPECT_EQ(save.GetShortCut(), kCtrlS);
}

using Combo = EditFixture;

TEST_F(Combo, AddItemsTranslatesInOneUpdateAndAddKeepsTheText)
{
  // The translation has to be known before the items are added, since AddItems looks each one up
  // at that moment.
  bench.Screen().Texts.insert(u"easy"_s, u"Easy game"_s);
  TComboBox& box = AddComboBox(bench, u"level"_s);
  auto& native = static_cast<THeadlessComboBox&>(*box.Obj());
  box.AddItems({});
  EXPECT_EQ(native.updateCalls(), 0) << "nothing for no items";
  // Two items cost a single update, and it must be closed again afterwards. "hard" has no
  // translation and is kept as it is.
  box.AddItems({u"easy"_s, u"hard"_s});
  EXPECT_EQ(native.updateCalls(), 1);
  EXPECT_FALSE(native.updating());
  // Add takes its text as given, so the same "easy" that AddItems turned into "Easy game" appears
  // untranslated as the third item.
  box.Add(u"easy"_s);
  EXPECT_EQ(QStringList({box.GetItem(0), box.GetItem(1), box.GetItem(2)}).join(u'|').toStdString(),
            "Easy game|hard|easy");
  EXPECT_EQ(box.GetItemIndex(), -1) << "adding chooses nothing";
}

TEST_F(Combo, MeasuresTheFirstOfItsLongestItems)
{
  // "abc" and "xyz" are equally long and the earlier one wins. Six digits are appended before
  // measuring, so the measured text has 9 characters.
  AddComboBox(bench, u"c"_s, {u"ab"_s, u"abc"_s, u"xyz"_s}).UpdateSize();
  ASSERT_FALSE(platform.measuredTexts().empty());
  EXPECT_EQ(platform.measuredTexts().front().first.toStdString(), "abc123456");
}

TEST_F(Combo, QuirkMeasuresInTheDefaultFont)
{
  TComboBox& box = AddComboBox(bench, u"c"_s, {u"abc"_s});
  // The size set here has no part in the measurement, which is made with size 0.
  box.SetfontSize(12);
  box.UpdateSize();
  EXPECT_EQ(platform.measuredTexts().front().second, 0) << "TComboBoxQuirk::MeasuresInTheDefaultFont";
  // Three letters and the six appended digits make the 9 characters, each as wide as in the
  // default font, plus a fixed 10.
  EXPECT_EQ(box.SizeLimit(TSizeLimit::MinWidth), 9 * headlessCharWidth(0) + 10);
}

TEST_F(Combo, FactoryChoosesTheFirstItemForANegativeIndex)
{
  // Any negative index given to the factory with items ends at 0, unlike items added later to an
  // empty box, which leave the index at -1. Without items even an index of 1 gives -1.
  EXPECT_EQ(AddComboBox(bench, u"kind"_s, {u"a"_s, u"b"_s}, -5).GetItemIndex(), 0);
  EXPECT_EQ(AddComboBox(bench, u"none"_s, {}, 1).GetItemIndex(), -1) << "no items: no index";
}

} // namespace
