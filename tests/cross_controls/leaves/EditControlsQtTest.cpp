// The edits' key and choice tables (EditControlsFixture.h) played as real Qt key events on Qt's
// line edit and combo box under the offscreen platform: every row gives the same text,
// selection, index and events as on the headless backend. Then what only Qt shows: the
// password mask, the program's text beyond the length limit, and the accessible interfaces.
#include "EditControlsFixture.h"
#include "tests/cross_controls/base/QtControlsApp.h"

#include "platform/qt/QtVirtualKeys.h"
#include "tests/TestRowName.h"

#include <QAccessible>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using namespace edit_fixture;

// Plays the user's keys as Qt events sent to the control's widget; notes the edit's own
// handling of Enter.
class TQtEditDriver : public TEditDriver {
public:
  // The cast is unchecked, so the control must come from the Qt platform. Just a reference to its
  // widget is kept, and the widget has to outlive the driver.
  explicit TQtEditDriver(TNativeControl& control) : fWidget(*static_cast<TQtNativeControl&>(control).widget())
  {
    // QLineEdit emits returnPressed from its own key handling, so an Enter consumed earlier leaves
    // the flag false. For a combo box the cast gives null, nothing is connected and the flag stays
    // false.
    if (auto* edit = qobject_cast<QLineEdit*>(&fWidget))
      fReturns = QObject::connect(edit, &QLineEdit::returnPressed, edit, [this] { fEnterReached = true; });
  }
  // The lambda holds this driver's address and the edit can live longer than the driver, so the
  // connection must end here. Disconnecting an empty connection does nothing.
  ~TQtEditDriver() override { QObject::disconnect(fReturns); }

  void Focus() override
  {
    // A widget gets the keyboard focus only in the active window. OtherFocusReason matters too:
    // QLineEdit selects its whole text when focus comes by Tab or a shortcut, which would spoil
    // the caret position the rows start from.
    QApplication::setActiveWindow(fWidget.window());
    fWidget.setFocus(Qt::OtherFocusReason);
  }
  void PressKey(quint16 key, TShiftState shift, QChar typed) override
  {
    const TQtKey qt = qtKeyOf(key);
    // Of the shift state only Ctrl is carried over; a row that needs another modifier has to
    // extend this.
    const Qt::KeyboardModifiers modifiers = (shift & kShiftCtrl) ? Qt::ControlModifier : Qt::NoModifier;
    // QString(QChar()) would be a string of one zero character, not an empty one, so a key that
    // types nothing is handled apart.
    const QString text = typed.isNull() ? QString() : QString(typed);
    QKeyEvent down(QEvent::KeyPress, qt.Key, modifiers, qt.ScanCode, 0, 0, text);
    // sendEvent delivers at once and does not take the event over, so the event may live on the
    // stack and the key's effects are complete when PressKey returns.
    QApplication::sendEvent(&fWidget, &down);
    QKeyEvent up(QEvent::KeyRelease, qt.Key, modifiers, qt.ScanCode, 0, 0, text);
    QApplication::sendEvent(&fWidget, &up);
  }
  void ClickLeft() override
  {
    // The middle of the widget: for the 100 x 20 the press table sets, this is (50, 10). A widget
    // without a size would have no inside to hit.
    const QPointF at(fWidget.width() / 2, fWidget.height() / 2);
    // Qt reports the buttons held after the event, so Left is among them at the press and no
    // longer at the release, while the button that caused the event is Left both times.
    for (const auto& [type, held] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                     std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
      QMouseEvent event(type, at, fWidget.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
      QApplication::sendEvent(&fWidget, &event);
    }
  }
  bool EnterReachedTheEdit() const override { return fEnterReached; }
  // On a closed combo box the Down key moves the choice by one, so with a, b, c and a chosen it
  // ends on b. The null character sends the key without text.
  void ChooseNext() override { PressKey(kVkDown, 0, QChar()); }

private:
  QWidget& fWidget;
  QMetaObject::Connection fReturns;
  bool fEnterReached = false;
};

std::unique_ptr<TEditDriver> qtDriver(TLeafControl& control)
{
  return std::make_unique<TQtEditDriver>(*control.Obj());
}

class QtEditKeys : public TQtControlsApp, public testing::TestWithParam<TEditKeyRow> {};

TEST_P(QtEditKeys, EndWithTheSameTextSelectionAndEvents)
{
  // The bench is local and so is gone before the platform it works on, which belongs to the
  // fixture.
  TLeafBench bench(fPlatform);
  playEditKeyRow(GetParam(), bench, &qtDriver);
}

INSTANTIATE_TEST_SUITE_P(Offscreen,
                         QtEditKeys,
                         testing::ValuesIn(editKeyRows()),
                         test_rows::TNameFrom<&TEditKeyRow::Name>());

class QtEditPresses : public TQtControlsApp, public testing::TestWithParam<TEditPressRow> {};

TEST_P(QtEditPresses, EndWithTheSameTextAndEvents)
{
  TLeafBench bench(fPlatform);
  playEditPressRow(GetParam(), bench, &qtDriver);
}

INSTANTIATE_TEST_SUITE_P(Offscreen,
                         QtEditPresses,
                         testing::ValuesIn(editPressRows()),
                         test_rows::TNameFrom<&TEditPressRow::Name>());

class QtComboChoices : public TQtControlsApp, public testing::TestWithParam<TComboRow> {};

// The combo rows mix both sources of change: some act through the driver as the user, others call
// the control as the program, and only the row's events tell which of them may run onChanged.
TEST_P(QtComboChoices, EndWithTheSameIndexAndEvents)
{
  TLeafBench bench(fPlatform);
  playComboRow(GetParam(), bench, &qtDriver);
}

INSTANTIATE_TEST_SUITE_P(Offscreen,
                         QtComboChoices,
                         testing::ValuesIn(comboRows()),
                         test_rows::TNameFrom<&TComboRow::Name>());

class QtEdit : public TQtControlsApp, public testing::Test {
protected:
  // TQtControlsApp is the first base, so the platform exists before this member is built from it
  // and outlives it.
  TLeafBench bench{fPlatform};

  static QAccessibleInterface* accessibleOf(TLeafControl& control)
  {
    // Qt creates the interface on demand, caches it and owns it, so callers must not delete it. It
    // is null when the widget has none, which is why the tests assert before using it.
    return QAccessible::queryAccessibleInterface(static_cast<TQtNativeControl&>(*control.Obj()).widget());
  }
};

TEST_F(QtEdit, TypedTextStopsAtTheLimitButTheProgramsIsNotCut)
{
  TTextEdit& edit = AddTextEdit(bench, u"pin"_s, QString(), 0, 0);
  edit.NativeEdit().setMaxLength(2);
  edit.SetText(u"12345"_s);
  EXPECT_EQ(edit.GetText().toStdString(), "12345") << "the program's text is whole";
  // One character under a limit of 2 leaves room for exactly one more, and the caret goes behind
  // it. The first key gives "11" and the second is refused.
  edit.SetText(u"1"_s);
  edit.NativeEdit().setSelectionStart(1);
  TQtEditDriver driver(*edit.Obj());
  driver.Focus();
  for (int k = 0; k < 2; ++k)
    driver.PressKey(kVk0 + 1, 0, u'1');
  EXPECT_EQ(edit.GetText().toStdString(), "11");
}

// The length limit against the user's keys: growth beyond it is refused, deletions always work,
// whatever the program wrote or set before. Keys: '1' types a one, '\b' is Backspace.
struct TLimitRow {
  const char* Name;
  const char* Text;
  int Limit;
  // Picks the order of the two writes: with true the long text meets a limit already set, with
  // false the limit is lowered under a text already there.
  bool LimitBeforeText;
  const char* Keys;
  const char* TextAfter;
};
void PrintTo(const TLimitRow& row, std::ostream* out)
{
  *out << row.Name;
}

class QtEditLimit : public TQtControlsApp, public testing::TestWithParam<TLimitRow> {};

TEST_P(QtEditLimit, RefusesOnlyTypedGrowthBeyondIt)
{
  const TLimitRow& row = GetParam();
  TLeafBench bench(fPlatform);
  TTextEdit& edit = AddTextEdit(bench, u"pin"_s, QString(), 0, 0);
  if (row.LimitBeforeText)
    edit.NativeEdit().setMaxLength(row.Limit);
  edit.SetText(QString::fromUtf8(row.Text));
  if (!row.LimitBeforeText)
    edit.NativeEdit().setMaxLength(row.Limit);
  EXPECT_EQ(edit.GetText().toStdString(), row.Text) << "the program's text is whole";
  // The caret has to stand at the end: at position 0 a Backspace would delete nothing and digits
  // would go in front.
  edit.NativeEdit().setSelectionStart(int(edit.GetText().size()));
  TQtEditDriver driver(*edit.Obj());
  driver.Focus();
  // Apart from '\b' a key string may hold digits only, since the key code is worked out as an
  // offset from the 0 key: '1' gives kVk0 + 1.
  for (const char* key = row.Keys; *key; ++key)
    if (*key == '\b')
      driver.PressKey(kVkBack, 0, QChar(u'\b'));
    else
      driver.PressKey(kVk0 + (*key - '0'), 0, QChar(*key));
  EXPECT_EQ(edit.GetText().toStdString(), row.TextAfter);
}

// In the last row three deletions turn "1234" into "1"; the first typed 1 makes "11", which is the
// limit of 2, and the second is refused. In the row before, one deletion leaves three characters,
// still too many for typing.
const TLimitRow kLimitRows[] = {
    {"TypingAfterTheProgramsLongerTextIsRefused", "12345", 2, true, "1", "12345"},
    {"BackspaceAfterTheLimitWasLoweredDeletes", "1234", 2, false, "\b", "123"},
    {"TypingAfterDeletingStillAboveTheLimitIsRefused", "1234", 2, false, "\b1", "123"},
    {"DeletingBelowTheLimitLetsTypingUpToIt", "1234", 2, false, "\b\b\b11", "11"},
};

INSTANTIATE_TEST_SUITE_P(Offscreen,
                         QtEditLimit,
                         testing::ValuesIn(kLimitRows),
                         test_rows::TNameFrom<&TLimitRow::Name>());

TEST_F(QtEdit, PasswordShowsStarsAndHidesTheTextFromScreenReaders)
{
  TTextEdit& edit = AddTextEdit(bench, u"secret"_s, u"abc"_s);
  edit.NativeEdit().setPassword(true);
  EXPECT_TRUE(edit.NativeEdit().isPassword());
  EXPECT_EQ(edit.NativeEdit().displayText().toStdString(), "***");
  // The interface is fetched once, while the mask is on, and used again after it is turned off, so
  // its text has to follow the edit's present state.
  QAccessibleInterface* accessible = accessibleOf(edit);
  ASSERT_NE(accessible, nullptr);
  EXPECT_TRUE(accessible->state().passwordEdit);
  EXPECT_EQ(accessible->text(QAccessible::Value).toStdString(), "***");
  ASSERT_NE(accessible->textInterface(), nullptr);
  // The end offset is exclusive, so 0 to 3 covers the whole of "abc".
  EXPECT_EQ(accessible->textInterface()->text(0, 3).toStdString(), "***");
  edit.NativeEdit().setPassword(false);
  EXPECT_EQ(accessible->textInterface()->text(0, 3).toStdString(), "abc");
}

// The edit and the combo box report their role, the caption or label as their name (never
// their text) and what they show as their value, without a value interface.
TEST_F(QtEdit, EditAndComboBoxReportRoleNameAndValue)
{
  TTextEdit& edit = AddTextEdit(bench, u"login"_s, u"anna"_s);
  TComboBox& box = AddComboBox(bench, u"level"_s, {u"easy"_s, u"hard"_s}, 1);
  QAccessibleInterface* editAccessible = accessibleOf(edit);
  QAccessibleInterface* boxAccessible = accessibleOf(box);
  ASSERT_NE(editAccessible, nullptr);
  ASSERT_NE(boxAccessible, nullptr);
  EXPECT_EQ(editAccessible->role(), QAccessible::EditableText);
  // Before a caption is set the name has to be empty and not "anna", or a screen reader would
  // announce the content as the label.
  EXPECT_EQ(editAccessible->text(QAccessible::Name).toStdString(), "");
  edit.SetCaption(u"Login"_s);
  EXPECT_EQ(editAccessible->text(QAccessible::Name).toStdString(), "Login");
  EXPECT_EQ(editAccessible->text(QAccessible::Value).toStdString(), "anna");
  EXPECT_TRUE(editAccessible->state().editable);
  EXPECT_EQ(editAccessible->valueInterface(), nullptr);
  EXPECT_EQ(boxAccessible->role(), QAccessible::ComboBox);
  EXPECT_EQ(boxAccessible->text(QAccessible::Name).toStdString(), "");
  EXPECT_EQ(boxAccessible->text(QAccessible::Value).toStdString(), "hard");
  EXPECT_EQ(boxAccessible->valueInterface(), nullptr);
}

// A change handler that frees its control, after a program's write or a change Qt makes
// outside the widget's own events (a choice in the drop-down list): the rest of the change
// leaves the control and its widget alone.
struct TFreedByChangeRow {
  const char* Name;
  TNativeKind Kind;
  std::function<void(TNativeControl&)> Change;
};
void PrintTo(const TFreedByChangeRow& row, std::ostream* out)
{
  *out << row.Name;
}

class QtFreedByChange : public TQtControlsApp, public testing::TestWithParam<TFreedByChangeRow> {};

TEST_P(QtFreedByChange, LeavesTheControlAlone)
{
  const TFreedByChangeRow& row = GetParam();
  // The test owns the control, so the handler below can free it by resetting this pointer.
  std::unique_ptr<TNativeControl> control = fPlatform.createNativeControl(row.Kind);
  // comboBoxOf gives null for the edit, which needs no items. The box is filled before the handler
  // is bound, so that filling it cannot free the control early.
  if (INativeComboBox* box = comboBoxOf(control.get()))
    for (const QString& item : {u"a"_s, u"b"_s})
      box->addItem(item);
  // Captured by reference, so the reset is seen by the test's own pointer. The control goes away
  // while its change is still being reported, and code that runs after the handler must not touch
  // it.
  control->events().onChange = [&control] { control.reset(); };
  row.Change(*control);
  EXPECT_EQ(control, nullptr);
  // Objects released with deleteLater wait for the event loop, which does not run here. Sending
  // their deletion now makes a late use of the widget show up inside this test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const TFreedByChangeRow kFreedByChangeRows[] = {
    {"EditByAProgramWrite", TNativeKind::Edit, [](TNativeControl& c) { c.setText(u"x"_s); }},
    {"ComboBoxByAChoiceInItsList",
     TNativeKind::ComboBox,
     [](TNativeControl& c) {
       // Set on Qt's widget and not through the control, so the control learns of the choice from
       // Qt, as it does when the user picks from the list.
       static_cast<QComboBox*>(static_cast<TQtNativeControl&>(c).widget())->setCurrentIndex(1);
     }},
};

INSTANTIATE_TEST_SUITE_P(Offscreen,
                         QtFreedByChange,
                         testing::ValuesIn(kFreedByChangeRows),
                         test_rows::TNameFrom<&TFreedByChangeRow::Name>());

} // namespace
