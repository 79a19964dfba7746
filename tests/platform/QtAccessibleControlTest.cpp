// The accessible interface of Qt native controls under the offscreen platform: it reports
// exactly the annotation record, and a live-region change, or a name change of the focused
// list item, speaks through the speech output as a screen reader would. (The offscreen
// platform has no accessibility bridge, so the events are read over AT-SPI, in AtSpiTest.cpp.)
#include "platform/NativeForm.h"
#include "platform/NativeLabel.h"
#include "platform/NativeLeafControls.h"
#include "platform/NativeLists.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "platform/qt/QtNativeControl.h"
#include "tests/TestRowName.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

struct TApp {
  int argc = 1;
  char program[5] = "test";
  char* argv[2] = {program, nullptr};
  QApplication app{argc, argv};
  THeadlessSpeechOutput speech;
};

struct TRoleRow {
  const char* name;
  TNativeKind kind;
  int role;
  QAccessible::Role expected;
};
void PrintTo(const TRoleRow& row, std::ostream* out)
{
  *out << row.name;
}

class QtAccessibleRoles : public testing::TestWithParam<TRoleRow> {};

TEST_P(QtAccessibleRoles, AreTheRecordsOrTheKinds)
{
  TApp a;
  const auto control = createQtNativeControl(GetParam().kind, a.speech);
  control->setAccRole(GetParam().role);
  QAccessibleInterface* accessible =
      QAccessible::queryAccessibleInterface(static_cast<TQtNativeControl*>(control.get())->widget());
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), GetParam().expected);
}

const TRoleRow kRoleRows[] = {
    {"FormIsAWindow", TNativeKind::Form, kAccRoleNone, QAccessible::Window},
    {"PanelIsAClientArea", TNativeKind::Panel, kAccRoleNone, QAccessible::Client},
    {"StaticTextIsAStaticText", TNativeKind::StaticText, kAccRoleNone, QAccessible::StaticText},
    {"LabelIsAStaticText", TNativeKind::Label, kAccRoleNone, QAccessible::StaticText},
    {"Grouping", TNativeKind::Panel, kAccRoleGrouping, QAccessible::Grouping},
    {"ListItem", TNativeKind::StaticText, kAccRoleListItem, QAccessible::ListItem},
    {"OtherNumberKeepsTheKinds", TNativeKind::Panel, 9, QAccessible::Client},
};
INSTANTIATE_TEST_SUITE_P(Roles,
                         QtAccessibleRoles,
                         testing::ValuesIn(kRoleRows),
                         test_rows::TNameFrom<&TRoleRow::name>());

TEST(QtAccessibleControl, ReportsExactlyTheRecordsTexts)
{
  TApp a;
  const auto text = createQtNativeControl(TNativeKind::StaticText, a.speech);
  text->setText(QStringLiteral("Shown text"));
  QAccessibleInterface* accessible =
      QAccessible::queryAccessibleInterface(static_cast<TQtNativeControl*>(text.get())->widget());
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Shown text")) << "a name never written";
  EXPECT_EQ(accessible->valueInterface(), nullptr) << "no value, no value interface";
  text->setAccName(QStringLiteral(""), false);
  EXPECT_EQ(accessible->text(QAccessible::Name), QString()) << "an empty name written is the name";
  text->setAccName(QStringLiteral("Score"), false);
  text->setAccDescription(QStringLiteral("Points so far"), false);
  text->setAccValue(QStringLiteral("12"));
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Score"));
  EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Points so far"));
  EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("12"));
  ASSERT_NE(accessible->valueInterface(), nullptr);
  EXPECT_EQ(accessible->valueInterface()->currentValue().toString(), QStringLiteral("12"));
}

TEST(QtAccessibleControl, UnwrittenNamesAreAFormsTitleAndNoPanelText)
{
  TApp a;
  const auto form = createQtNativeControl(TNativeKind::Form, a.speech);
  const auto panel = createQtNativeControl(TNativeKind::Panel, a.speech);
  form->setText(QStringLiteral("Lobby"));
  panel->setText(QStringLiteral("never shown"));
  const auto nameOf = [](const TNativeControl& control) {
    return QAccessible::queryAccessibleInterface(static_cast<const TQtNativeControl&>(control).widget())
        ->text(QAccessible::Name);
  };
  EXPECT_EQ(nameOf(*form), QStringLiteral("Lobby"));
  EXPECT_EQ(nameOf(*panel), QString());
}

// A control that shows no text of its own (a list) and has no written name is named by the
// label whose focus control it is, once the label says so; a written name still wins.
TEST(QtAccessibleControl, AListWithoutANameIsNamedByItsLabel)
{
  TApp a;
  const auto panel = createQtNativeControl(TNativeKind::Panel, a.speech);
  const auto label = createQtNativeControl(TNativeKind::Label, a.speech);
  const auto list = createQtNativeControl(TNativeKind::ListBox, a.speech);
  label->setNativeParent(panel.get());
  list->setNativeParent(panel.get());
  label->setText(QStringLiteral("Dialogs"));
  QAccessibleInterface* accessible =
      QAccessible::queryAccessibleInterface(static_cast<const TQtNativeControl&>(*list).widget());
  EXPECT_EQ(accessible->text(QAccessible::Name), QString()) << "no label names it yet";
  labelOf(label.get())->setFocusControl(list.get());
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Dialogs"));
  list->setAccName(QStringLiteral("Games"), false);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Games"));
}

// A list row's interface is made for one look of the row: a change of its name, selection,
// check or visibility, or another row coming to its place, makes a new interface at its place
// (a screen reader that kept the old one never reads it for the new look); changes of other
// rows and the focus (which Qt's bridge tells) leave it as it is. The old interface, which a screen reader may still
// hold, follows its row and answers with the row as it is now, valid until the row is deleted.
struct TRowLookRow {
  const char* name;
  std::function<void(TNativeControl& list)> change;
  bool newObject;
  // What the first interface made for row 1 answers after the change (reading()).
  const char* before;
};
void PrintTo(const TRowLookRow& row, std::ostream* out)
{
  *out << row.name;
}

// "<name> at <index in its list>" and the states a row may change, or "invalid".
std::string reading(const QAccessibleInterface& row)
{
  if (!row.isValid())
    return "invalid";
  std::string out =
      row.text(QAccessible::Name).toStdString() + " at " + std::to_string(row.parent()->indexOfChild(&row));
  const QAccessible::State state = row.state();
  for (const auto& [on, word] : {std::pair{bool(state.focused), " focused"},
                                 std::pair{bool(state.selected), " selected"},
                                 std::pair{bool(state.checked), " checked"},
                                 std::pair{bool(state.invisible), " invisible"}})
    if (on)
      out += word;
  return out;
}

class QtListRowLooks : public testing::TestWithParam<TRowLookRow> {};

TEST_P(QtListRowLooks, GiveARowANewObjectOnlyWhenItsLookChangedAndKeepTheOldOneAnswering)
{
  TApp a;
  const auto form = createQtNativeControl(TNativeKind::Form, a.speech);
  nativeFormOf(form.get())->setClientSize(QSize(200, 100));
  const auto list = createQtNativeControl(TNativeKind::ListView, a.speech);
  list->setNativeParent(form.get());
  list->setBounds(QRect(0, 0, 200, 100));
  INativeListView& view = *listViewOf(list.get());
  view.addColumn(QStringLiteral("Name"));
  view.setCheckBoxes(true);
  for (const QString& name : {QStringLiteral("Lobby"), QStringLiteral("Chess"), QStringLiteral("Dice")})
    view.insertRow(view.rowCount(), {name});
  form->setVisible(true);
  QAccessibleInterface* accessible =
      QAccessible::queryAccessibleInterface(static_cast<const TQtNativeControl&>(*list).widget());
  QAccessibleInterface* before = accessible->child(1);
  ASSERT_NE(before, nullptr);
  const QAccessible::Id beforeId = QAccessible::uniqueId(before);

  GetParam().change(*list);
  QAccessibleInterface* after = accessible->child(1);
  EXPECT_EQ(after != before, GetParam().newObject);
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(after->isValid());
  EXPECT_EQ(accessible->indexOfChild(after), 1);
  EXPECT_EQ(reading(*before), GetParam().before);

  // The event loop's pass deletes the old interface only when its row went.
  QCoreApplication::sendPostedEvents();
  const bool rowWent = std::string(GetParam().before) == "invalid";
  EXPECT_EQ(QAccessible::accessibleInterface(beforeId) == nullptr, rowWent);
  if (!rowWent) {
    EXPECT_EQ(reading(*before), GetParam().before);
  }
  EXPECT_EQ(accessible->child(1), after);
}

INativeListView& viewOf(TNativeControl& list)
{
  return *listViewOf(&list);
}

const TRowLookRow kRowLookRows[] = {
    {"NothingKeepsIt", [](TNativeControl&) {}, false, "Chess at 1"},
    {"CurrentWithoutFocusKeepsIt", [](TNativeControl& l) { viewOf(l).setFocusedRow(1); }, false, "Chess at 1"},
    {"FocusedKeepsIt",
     [](TNativeControl& l) {
       QApplication::setActiveWindow(static_cast<TQtNativeControl&>(l).widget()->window());
       l.setFocus();
       viewOf(l).setFocusedRow(1);
     },
     false,
     "Chess at 1 focused"},
    {"SameNameKeepsIt",
     [](TNativeControl& l) { viewOf(l).setCells(1, {QStringLiteral("Chess")}); },
     false,
     "Chess at 1"},
    {"OtherRowChangedKeepsIt",
     [](TNativeControl& l) { viewOf(l).setCells(2, {QStringLiteral("Cards")}); },
     false,
     "Chess at 1"},
    {"RowDeletedAfterKeepsIt", [](TNativeControl& l) { viewOf(l).deleteRow(2); }, false, "Chess at 1"},
    {"RenamedIsNew",
     [](TNativeControl& l) { viewOf(l).setCells(1, {QStringLiteral("Chess 2")}); },
     true,
     "Chess 2 at 1"},
    {"SelectedIsNew", [](TNativeControl& l) { viewOf(l).setSelected(1, true); }, true, "Chess at 1 selected"},
    {"CheckedIsNew", [](TNativeControl& l) { viewOf(l).setChecked(1, true); }, true, "Chess at 1 checked"},
    {"CheckBoxesGoneIsNew", [](TNativeControl& l) { viewOf(l).setCheckBoxes(false); }, true, "Chess at 1"},
    {"ListHiddenIsNew", [](TNativeControl& l) { l.setVisible(false); }, true, "Chess at 1 invisible"},
    {"RowInsertedBeforeIsNewAndTheOldOneFollowsItsRow",
     [](TNativeControl& l) { viewOf(l).insertRow(0, {QStringLiteral("Cards")}); },
     true,
     "Chess at 2"},
    {"RowDeletedIsNewAndTheOldOneGoes", [](TNativeControl& l) { viewOf(l).deleteRow(1); }, true, "invalid"},
};
INSTANTIATE_TEST_SUITE_P(Changes,
                         QtListRowLooks,
                         testing::ValuesIn(kRowLookRows),
                         test_rows::TNameFrom<&TRowLookRow::name>());

// What reached the speech output, one call a line: a text ("!" before it when it interrupts)
// or "cancel".
std::string spokenBy(const THeadlessSpeechOutput& speech)
{
  QStringList spoken;
  for (const auto& entry : speech.entries())
    if (entry.Call == THeadlessSpeechOutput::TCall::Speak)
      spoken << (entry.Interrupt ? QStringLiteral("!") : QString()) + entry.Text;
    else if (entry.Call == THeadlessSpeechOutput::TCall::Cancel)
      spoken << QStringLiteral("cancel");
  return spoken.join(u'\n').toStdString();
}

struct TLiveRow {
  const char* name;
  TLiveSetting live;
  bool screenReader;
  const char16_t* text;
  const char* spoken; // what reached the speech output
};
void PrintTo(const TLiveRow& row, std::ostream* out)
{
  *out << row.name;
}

class QtLiveRegions : public testing::TestWithParam<TLiveRow> {};

TEST_P(QtLiveRegions, SpeakAsAScreenReaderWould)
{
  const TLiveRow& row = GetParam();
  TApp a;
  a.speech.setScreenReaderRunning(row.screenReader);
  const auto region = createQtNativeControl(TNativeKind::StaticText, a.speech);
  region->setAccLiveSetting(row.live);
  region->setText(QString::fromUtf16(row.text));
  region->setAccName(QStringLiteral("named"), true); // a name change alone speaks nothing
  region->notifyNameAndLiveRegion();
  EXPECT_EQ(spokenBy(a.speech), row.spoken);
}

const TLiveRow kLiveRows[] = {
    {"PoliteSpeaks", TLiveSetting::Polite, true, u"Your turn", "Your turn"},
    {"AssertiveInterrupts", TLiveSetting::Assertive, true, u"Your turn", "!Your turn"},
    {"OffSaysNothing", TLiveSetting::Off, true, u"Your turn", ""},
    {"WithoutScreenReaderNothing", TLiveSetting::Assertive, false, u"Your turn", ""},
    {"EmptiedAssertiveSilences", TLiveSetting::Assertive, true, u" ", "cancel"},
    {"EmptiedPoliteSaysNothing", TLiveSetting::Polite, true, u"", ""},
};
INSTANTIATE_TEST_SUITE_P(Regions, QtLiveRegions, testing::ValuesIn(kLiveRows), test_rows::TNameFrom<&TLiveRow::name>());

// A name change of a window, by its role and focus, and what reached the speech output: Orca
// drops name changes of list items unheard, so that of the focused list item is spoken, once.
struct TRenameRow {
  const char* name;
  int role;
  bool focused;
  // The name changes in the same pass of the event loop as the focus arrived.
  bool focusThisPass;
  bool notify;
  bool screenReader;
  const char16_t* text;
  const char* spoken; // as spokenBy gives it
};
void PrintTo(const TRenameRow& row, std::ostream* out)
{
  *out << row.name;
}

class QtRenamedListItems : public testing::TestWithParam<TRenameRow> {};

TEST_P(QtRenamedListItems, SpeakWhatOrcaDrops)
{
  const TRenameRow& row = GetParam();
  TApp a;
  a.speech.setScreenReaderRunning(row.screenReader);
  const auto form = createQtNativeControl(TNativeKind::Form, a.speech);
  nativeFormOf(form.get())->setClientSize(QSize(200, 100));
  const auto item = createQtNativeControl(TNativeKind::Panel, a.speech);
  item->setNativeParent(form.get());
  item->setBounds(QRect(10, 10, 80, 40));
  item->setAccRole(row.role);
  item->setAccName(QStringLiteral(" empty, G 6"), false);
  const auto other = createQtNativeControl(TNativeKind::Button, a.speech);
  other->setNativeParent(form.get());
  other->setBounds(QRect(100, 10, 80, 40));
  form->setVisible(true);
  QApplication::setActiveWindow(static_cast<TQtNativeControl*>(form.get())->widget());
  (row.focused ? item : other)->setFocus();
  ASSERT_EQ(item->hasFocus(), row.focused);
  if (!row.focusThisPass)
    QCoreApplication::sendPostedEvents();
  item->setAccName(QString::fromUtf16(row.text), row.notify);
  EXPECT_EQ(spokenBy(a.speech), row.spoken);
}

const TRenameRow kRenameRows[] = {
    {"FocusedListItemSpeaksTrimmed", kAccRoleListItem, true, false, true, true, u"  empty, G 6", "empty, G 6"},
    {"UnfocusedListItemSaysNothing", kAccRoleListItem, false, false, true, true, u"  empty, G 6", ""},
    {"FocusArrivingNowReadsItOnce", kAccRoleListItem, true, true, true, true, u"  empty, G 6", ""},
    {"OtherRolesScreenReaderReads", kAccRoleGrouping, true, false, true, true, u"  empty, G 6", ""},
    {"WithoutNotificationNothing", kAccRoleListItem, true, false, false, true, u"  empty, G 6", ""},
    {"WithoutScreenReaderNothing", kAccRoleListItem, true, false, true, false, u"  empty, G 6", ""},
    {"BlankNameSaysNothing", kAccRoleListItem, true, false, true, true, u"  ", ""},
};
INSTANTIATE_TEST_SUITE_P(Names,
                         QtRenamedListItems,
                         testing::ValuesIn(kRenameRows),
                         test_rows::TNameFrom<&TRenameRow::name>());

// A check box reports that it is checkable and whether it is checked, after the user's click
// and the program's writes alike (AtSpiTest.cpp reads the events of its changes).
TEST(QtAccessibleControl, CheckBoxReportsItsCheckedState)
{
  TApp a;
  const auto box = createQtNativeControl(TNativeKind::CheckBox, a.speech);
  auto* widget = static_cast<TQtNativeControl*>(box.get())->widget();
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  ASSERT_NE(accessible, nullptr);
  EXPECT_TRUE(accessible->state().checkable);
  EXPECT_FALSE(accessible->state().checked);
  static_cast<QAbstractButton*>(widget)->click();
  EXPECT_TRUE(accessible->state().checked) << "the user's toggle";
  box->setText(QStringLiteral("0"));
  EXPECT_FALSE(accessible->state().checked) << "the program's";
  const auto panel = createQtNativeControl(TNativeKind::Panel, a.speech);
  EXPECT_FALSE(
      QAccessible::queryAccessibleInterface(static_cast<TQtNativeControl*>(panel.get())->widget())->state().checkable);
}

// The default button (the one Enter presses) says so to a screen reader; another does not.
TEST(QtAccessibleControl, DefaultButtonReportsItself)
{
  TApp a;
  const auto button = createQtNativeControl(TNativeKind::Button, a.speech);
  QAccessibleInterface* accessible =
      QAccessible::queryAccessibleInterface(static_cast<TQtNativeControl*>(button.get())->widget());
  ASSERT_NE(accessible, nullptr);
  EXPECT_FALSE(accessible->state().defaultButton);
  dynamic_cast<INativeButton&>(*button).setDefault(true);
  EXPECT_TRUE(accessible->state().defaultButton);
  dynamic_cast<INativeButton&>(*button).setDefault(false);
  EXPECT_FALSE(accessible->state().defaultButton);
}

// The leaf kinds report their own role, what they show as their name, and their value.
struct TLeafRow {
  const char* Name;
  TNativeKind Kind;
  std::function<void(TNativeControl&)> Setup;
  QAccessible::Role Role;
  const char* AccName;
  const char* Value;
};
void PrintTo(const TLeafRow& row, std::ostream* out)
{
  *out << row.Name;
}

class QtAccessibleLeaf : public testing::TestWithParam<TLeafRow> {};

TEST_P(QtAccessibleLeaf, ReportsRoleNameAndValue)
{
  const TLeafRow& row = GetParam();
  TApp a;
  const auto control = createQtNativeControl(row.Kind, a.speech);
  row.Setup(*control);
  QAccessibleInterface* accessible =
      QAccessible::queryAccessibleInterface(static_cast<TQtNativeControl*>(control.get())->widget());
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), row.Role);
  EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), row.AccName);
  EXPECT_EQ(accessible->text(QAccessible::Value).toStdString(), row.Value);
}

const TLeafRow kLeafRows[] = {
    {"CheckBoxIsNamedByItsCaptionNotItsState",
     TNativeKind::CheckBox,
     [](TNativeControl& c) {
       checkBoxOf(&c)->setCaption(QStringLiteral("Agree"));
       c.setText(QStringLiteral("1"));
     },
     QAccessible::CheckBox,
     "Agree",
     ""},
    {"SliderReportsItsPosition",
     TNativeKind::TrackBar,
     [](TNativeControl& c) { trackBarOf(&c)->setPosition(42); },
     QAccessible::Slider,
     "",
     "42"},
    {"PickerReportsItsDate",
     TNativeKind::DateEdit,
     [](TNativeControl& c) {
       dateEditOf(&c)->setDate(INativeDateEdit::kInitialDate);
       c.setAccName(QStringLiteral("Birthday"), false);
     },
     QAccessible::SpinBox,
     "Birthday",
     "01.01.2000"},
};
INSTANTIATE_TEST_SUITE_P(Kinds,
                         QtAccessibleLeaf,
                         testing::ValuesIn(kLeafRows),
                         test_rows::TNameFrom<&TLeafRow::Name>());

} // namespace
