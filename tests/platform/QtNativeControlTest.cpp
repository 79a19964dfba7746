// The Qt native controls under the offscreen platform: Qt key events (with the native scan
// codes a keyboard sends) become virtual-key notifications, characters reach the control
// before its widget types them, mouse and focus notifications come in the order the headless
// backend keeps, and geometry, the native tree, font, colours and texts land on the widgets.
#include "platform/qt/QtNativeControl.h"
#include "platform/NativeLabel.h"
#include "platform/NativeStatusBar.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "tests/TestRowName.h"
#include "tests/platform/ClickingKindRows.h"
#include "tests/platform/NotificationLog.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct QtNativeControlFixture {
  QtNativeControlFixture() : app(argc, argv) {}

  std::unique_ptr<TQtNativeControl> make(TNativeKind kind, const QString& name, TNativeControl* parent = nullptr)
  {
    std::unique_ptr<TNativeControl> control = createQtNativeControl(kind, speech);
    control->setComponentName(name);
    control->setNativeParent(parent);
    log.watch(*control);
    return std::unique_ptr<TQtNativeControl>(static_cast<TQtNativeControl*>(control.release()));
  }

  int argc = 1;
  char program[5] = "test";
  char* argv[2] = {program, nullptr};
  QApplication app;
  THeadlessSpeechOutput speech;
  TNotificationLog log;
};

// One Qt key event sent to a control, and the notifications it gives.
struct TKeyRow {
  const char* name;
  QEvent::Type type;
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  quint32 scanCode; // the X11 keycode
  const char16_t* text;
  bool autoRepeat;
  const char* expected;
};
void PrintTo(const TKeyRow& row, std::ostream* out)
{
  *out << row.name;
}

class QtKeyEvents : public testing::TestWithParam<TKeyRow> {};

TEST_P(QtKeyEvents, BecomeVirtualKeyNotifications)
{
  const TKeyRow& row = GetParam();
  QtNativeControlFixture f;
  auto panel = f.make(TNativeKind::Panel, QStringLiteral("p"));
  QKeyEvent event(row.type, row.qtKey, row.modifiers, row.scanCode, 0, 0, QString::fromUtf16(row.text), row.autoRepeat);
  QApplication::sendEvent(panel->widget(), &event);
  EXPECT_EQ(f.log.text().toStdString(), row.expected);
}

constexpr auto kPress = QEvent::KeyPress;
constexpr auto kRelease = QEvent::KeyRelease;
constexpr auto kNone = Qt::NoModifier;
const TKeyRow kKeyRows[] = {
    {"LatinLetter", kPress, Qt::Key_S, Qt::ControlModifier, 39, u"\x13", false, "p down 53 ctrl\np press #19"},
    {"CyrillicLetterIsItsPlace", kPress, 0x42B, kNone, 39, u"ы", false, "p down 53\np press ы"},
    {"LatinLetterOfOtherLayoutIsItsLabel", kPress, Qt::Key_A, kNone, 24, u"a", false, "p down 41\np press a"},
    {"ShiftedDigitIsItsPlace",
     kPress,
     Qt::Key_Exclam,
     Qt::ShiftModifier,
     10,
     u"!",
     false,
     "p down 31 shift\np press !"},
    {"DigitWithoutScanCode", kPress, Qt::Key_5, kNone, 0, u"5", false, "p down 35\np press 5"},
    {"PunctuationIsItsPlace", kPress, Qt::Key_Colon, Qt::ShiftModifier, 47, u":", false, "p down ba shift\np press :"},
    {"KeypadDigit", kPress, Qt::Key_7, Qt::KeypadModifier, 79, u"7", false, "p down 67\np press 7"},
    {"KeypadWithoutNumLock", kPress, Qt::Key_Home, Qt::KeypadModifier, 79, u"", false, "p down 24"},
    {"KeypadOperator", kPress, Qt::Key_Minus, Qt::KeypadModifier, 82, u"-", false, "p down 6d\np press -"},
    {"KeypadEnter", kPress, Qt::Key_Enter, Qt::KeypadModifier, 104, u"\r", false, "p down d\np press #13"},
    {"FunctionKey", kPress, Qt::Key_F13, kNone, 191, u"", false, "p down 7c"},
    // The platform passes the state before a modifier key; Qt's event reports it held.
    {"EitherControl", kPress, Qt::Key_Control, kNone, 105, u"", false, "p down 11 ctrl"},
    {"EitherAlt", kPress, Qt::Key_Alt, kNone, 64, u"", false, "p down 12 alt"},
    {"WindowsKey", kPress, Qt::Key_Super_L, kNone, 133, u"", false, "p down 5b"},
    {"BackTab", kPress, Qt::Key_Backtab, Qt::ShiftModifier, 23, u"", false, "p down 9 shift"},
    {"AutoRepeatPressKept", kPress, Qt::Key_Down, kNone, 116, u"", true, "p down 28"},
    {"Release", kRelease, Qt::Key_S, Qt::ControlModifier, 39, u"\x13", false, "p up 53 ctrl"},
    {"AutoRepeatReleaseDropped", kRelease, Qt::Key_S, kNone, 39, u"s", true, ""},
    {"KeyWithoutCodeStillTypes", kPress, Qt::Key_unknown, kNone, 0, u"é", false, "p press é"},
};
INSTANTIATE_TEST_SUITE_P(Keys, QtKeyEvents, testing::ValuesIn(kKeyRows), test_rows::TNameFrom<&TKeyRow::name>());

// A widget that records the characters its own key handling receives (as an edit inserts them).
class TTypingWidget : public QWidget {
public:
  QString typed;
  QList<int> keys;

protected:
  void keyPressEvent(QKeyEvent* event) override
  {
    typed += event->text();
    keys.append(event->key());
  }
};

TEST(QtNativeControl, CharactersReachTheControlBeforeItsWidgetTypesThem)
{
  QtNativeControlFixture f;
  auto* widget = new TQtControlWidget<TTypingWidget>();
  TQtNativeControl control(TNativeKind::Panel, std::unique_ptr<QWidget>(widget), f.speech);
  control.setComponentName(QStringLiteral("edit"));
  f.log.watch(control);
  f.log.ConsumedDown = {kVkReturn};
  f.log.ReplacedChars = {{QChar('a'), QChar('b')}, {QChar('x'), QChar()}};
  for (const auto& [key, text] : {std::pair{Qt::Key_A, u"a"}, {Qt::Key_X, u"x"}, {Qt::Key_Return, u"\r"}}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString::fromUtf16(text));
    QApplication::sendEvent(widget, &event);
  }
  EXPECT_EQ(f.log.text().toStdString(),
            "edit down 41\nedit press a\nedit down 58\nedit press x\nedit down d\nedit press #13");
  EXPECT_EQ(widget->typed, QStringLiteral("b\r")) << "x dropped; Enter's character comes after its consumed key";
  EXPECT_EQ(widget->keys, QList<int>({Qt::Key_A, Qt::Key_unknown})) << "the consumed Enter reaches it as no key";
}

TEST(QtNativeControl, MouseAndKeysStopAtTheControlThatReceivedThem)
{
  QtNativeControlFixture f;
  auto form = f.make(TNativeKind::Form, QStringLiteral("form"));
  auto panel = f.make(TNativeKind::Panel, QStringLiteral("panel"), form.get());
  const QPointF at(3, 4);
  QMouseEvent down(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  QMouseEvent up(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent right(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
  for (QEvent* event : std::initializer_list<QEvent*>{&down, &up, &twice, &up, &right, &key})
    QApplication::sendEvent(panel->widget(), event);
  EXPECT_EQ(f.log.text().toStdString(),
            "panel mouse-down left 3,4 shift left\n"
            "panel mouse-up left 3,4\n"
            "panel mouse-down left 3,4 left double\n"
            "panel mouse-up left 3,4\n"
            "panel mouse-down right 3,4 right\n"
            "panel down 1b\n"
            "panel press #27");
}

TEST(QtNativeControl, FocusEntersAndExitsInsideItsWindowOnly)
{
  QtNativeControlFixture f;
  auto form = f.make(TNativeKind::Form, QStringLiteral("form"));
  auto first = f.make(TNativeKind::Panel, QStringLiteral("first"), form.get());
  auto second = f.make(TNativeKind::Panel, QStringLiteral("second"), form.get());
  auto caption = f.make(TNativeKind::StaticText, QStringLiteral("caption"), form.get());
  for (auto* control : {first.get(), second.get(), caption.get()})
    control->setBounds(QRect(0, 0, 10, 10));
  EXPECT_FALSE(first->canFocus()) << "the form is hidden";
  form->setVisible(true);
  QApplication::setActiveWindow(form->widget());
  first->setFocus();
  second->setFocus();
  caption->setFocus();
  EXPECT_TRUE(second->hasFocus()) << "a static text never takes the focus";
  // The window loses and regains activation: nothing is left or entered.
  QApplication::setActiveWindow(nullptr);
  QApplication::setActiveWindow(form->widget());
  EXPECT_TRUE(second->hasFocus());
  // The focus moves while the window is inactive: the moves show when it comes back.
  QApplication::setActiveWindow(nullptr);
  first->setFocus();
  QApplication::setActiveWindow(form->widget());
  EXPECT_EQ(f.log.text().toStdString(),
            "first enter\nfirst exit\nsecond enter\n"
            "second exit\nfirst enter");
}

// A control freed while entered is forgotten: a later focus move in its window leaves nothing
// behind for it (the window keeps no stale entry to notify).
TEST(QtNativeControl, AFreedEnteredControlIsNotLeftLater)
{
  QtNativeControlFixture f;
  auto form = f.make(TNativeKind::Form, QStringLiteral("form"));
  auto first = f.make(TNativeKind::Panel, QStringLiteral("first"), form.get());
  auto second = f.make(TNativeKind::Panel, QStringLiteral("second"), form.get());
  for (auto* control : {first.get(), second.get()})
    control->setBounds(QRect(0, 0, 10, 10));
  form->setVisible(true);
  QApplication::setActiveWindow(form->widget());
  first->setFocus();
  first.reset();
  QApplication::setActiveWindow(nullptr);
  second->setFocus();
  QApplication::setActiveWindow(form->widget());
  EXPECT_TRUE(second->hasFocus());
  EXPECT_EQ(f.log.text().toStdString(), "first enter\nsecond enter");
}

TEST(QtNativeControl, GeometryTreeAndLookLandOnTheWidgets)
{
  QtNativeControlFixture f;
  auto form = f.make(TNativeKind::Form, QStringLiteral("form"));
  auto panel = f.make(TNativeKind::Panel, QStringLiteral("panel"), form.get());
  auto text = f.make(TNativeKind::StaticText, QStringLiteral("text"), panel.get());
  auto other = f.make(TNativeKind::Panel, QStringLiteral("other"), panel.get());
  // 1. Defaults: a hidden form, visible children, at 0,0 with no size.
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(text->isVisible());
  EXPECT_EQ(text->bounds(), QRect());
  EXPECT_FALSE(text->tabStop());
  EXPECT_TRUE(panel->tabStop());
  // 2. Geometry in the native parent, and z-order.
  text->setBounds(QRect(10, 20, 30, 40));
  EXPECT_EQ(text->widget()->geometry(), QRect(10, 20, 30, 40));
  EXPECT_EQ(text->nativeParent(), panel.get());
  EXPECT_EQ(form->nativeParent(), nullptr);
  text->bringToFront();
  EXPECT_EQ(panel->widget()->children().last(), text->widget());
  // 3. Texts, names, colours and fonts.
  form->setText(QStringLiteral("Room"));
  EXPECT_EQ(form->widget()->windowTitle(), QStringLiteral("Room"));
  text->setText(QStringLiteral("Hello"));
  EXPECT_EQ(text->text(), QStringLiteral("Hello"));
  EXPECT_EQ(text->widget()->objectName(), QStringLiteral("text"));
  text->setFontColor(0x00336699);
  EXPECT_EQ(text->widget()->palette().color(QPalette::WindowText), QColor(0x99, 0x66, 0x33));
  EXPECT_EQ(text->fontColor(), 0x00336699u);
  text->setBackgroundColor(0x00010203);
  EXPECT_EQ(text->backgroundColor(), 0x00010203u);
  text->setFontSize(10);
  const QSize small = text->textExtent(QStringLiteral("ab"));
  text->setFontSize(20);
  EXPECT_EQ(text->widget()->font().pointSize(), 20);
  EXPECT_GT(text->textExtent(QStringLiteral("ab")).width(), small.width());
  EXPECT_GT(text->textExtent(QStringLiteral("ab\nab")).height(), text->textExtent(QStringLiteral("ab")).height());
  // 4. Detached: shown nowhere, its own flag kept; a freed parent detaches its children first.
  other->setNativeParent(nullptr);
  EXPECT_TRUE(other->isVisible());
  EXPECT_TRUE(other->widget()->isHidden());
  EXPECT_FALSE(other->widget()->isWindow() && other->widget()->isVisible());
  panel.reset();
  EXPECT_EQ(text->nativeParent(), nullptr);
  EXPECT_EQ(text->text(), QStringLiteral("Hello"));
  // 5. A form the user closes is no longer visible.
  form->setVisible(true);
  EXPECT_TRUE(form->isVisible());
  form->widget()->close();
  EXPECT_FALSE(form->isVisible());
}

// A control keeps the last texts it measured; each measure still answers as a fresh one: after
// a change of text, of its font size, of its form and of that form's font, and for the
// application's font after that changes.
TEST(QtNativeControl, KeptMeasuresAnswerAsFreshOnes)
{
  QtNativeControlFixture f;
  auto form = f.make(TNativeKind::Form, QStringLiteral("form"));
  auto button = f.make(TNativeKind::Button, QStringLiteral("button"));
  const auto expectFresh = [&](const QString& text) {
    SCOPED_TRACE(text.toStdString());
    const QSize fresh = QFontMetrics(button->measureFont()).size(0, text);
    EXPECT_EQ(button->textExtent(text), fresh);
    EXPECT_EQ(button->textExtent(text), fresh); // kept
    return fresh;
  };
  // 1. Texts: two kept at once, the older one replaced by a third.
  const QString wide = QStringLiteral("Wide"), narrow = QStringLiteral("i"), longer = QStringLiteral("Wider text");
  const QSize first = expectFresh(wide);
  expectFresh(narrow);
  expectFresh(wide);
  expectFresh(longer);
  expectFresh(narrow);
  // 2. The font size, the form, and the form's own font.
  button->setFontSize(20);
  EXPECT_GT(expectFresh(wide).width(), first.width());
  button->setFontSize(0);
  button->setNativeParent(form.get());
  EXPECT_EQ(expectFresh(wide), first);
  QFont large = form->widget()->font();
  large.setPointSizeF(large.pointSizeF() * 2);
  form->widget()->setFont(large);
  EXPECT_GT(expectFresh(wide).width(), first.width());
  // 3. The application's font, which the default extent measures in.
  const QFont appFont = QApplication::font();
  const QSize before = button->defaultTextExtent(wide);
  EXPECT_EQ(before, QFontMetrics(QApplication::font(button->widget())).size(0, wide));
  QFont bigger = appFont;
  bigger.setPointSizeF(appFont.pointSizeF() * 2);
  QApplication::setFont(bigger);
  const QSize after = button->defaultTextExtent(wide);
  EXPECT_EQ(after, QFontMetrics(QApplication::font(button->widget())).size(0, wide));
  EXPECT_GT(after.width(), before.width());
  QApplication::setFont(appFont);
}

// A label is a QLabel whose buddy is its focus control's widget, until that control goes; it
// aligns at the top and takes the focus by Tab only while it has a tab stop.
TEST(QtNativeControl, LabelIsAQLabelWhoseBuddyIsItsFocusControl)
{
  QtNativeControlFixture f;
  auto form = f.make(TNativeKind::Form, QStringLiteral("form"));
  auto made = f.make(TNativeKind::Label, QStringLiteral("label"), form.get());
  auto slider = f.make(TNativeKind::TrackBar, QStringLiteral("slider"), form.get());
  auto* qlabel = qobject_cast<QLabel*>(made->widget());
  ASSERT_NE(qlabel, nullptr);
  INativeLabel* label = labelOf(made.get());
  ASSERT_NE(label, nullptr);
  made->setText(QStringLiteral("Volume"));
  EXPECT_EQ(qlabel->text(), QStringLiteral("Volume"));
  EXPECT_EQ(made->widget()->focusPolicy(), Qt::NoFocus);
  made->setTabStop(true);
  EXPECT_EQ(made->widget()->focusPolicy(), Qt::TabFocus);
  label->setAlignment(TNativeTextAlign::Right);
  EXPECT_EQ(qlabel->alignment(), Qt::AlignRight | Qt::AlignTop);
  EXPECT_EQ(label->alignment(), TNativeTextAlign::Right);
  label->setFocusControl(slider.get());
  EXPECT_EQ(qlabel->buddy(), slider->widget());
  EXPECT_EQ(label->focusControl(), slider.get());
  slider.reset();
  EXPECT_EQ(label->focusControl(), nullptr);
}

// Plays one of the user's actions as Qt events sent to the widget.
void play(QWidget& widget, clicking_rows::TAction action)
{
  const auto send = [&](QEvent::Type type, int key, quint32 scanCode, const QString& text, bool repeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, scanCode, 0, 0, text, repeat);
    QApplication::sendEvent(&widget, &event);
  };
  const QPointF at(8, 15);
  switch (action) {
  case clicking_rows::TAction::MouseClick: {
    QMouseEvent down(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &down);
    QApplication::sendEvent(&widget, &up);
    return;
  }
  case clicking_rows::TAction::SpaceTap:
    send(QEvent::KeyPress, Qt::Key_Space, 65, QStringLiteral(" "));
    send(QEvent::KeyRelease, Qt::Key_Space, 65, QStringLiteral(" "));
    return;
  case clicking_rows::TAction::EnterTap:
    send(QEvent::KeyPress, Qt::Key_Return, 36, QStringLiteral("\r"));
    send(QEvent::KeyRelease, Qt::Key_Return, 36, QStringLiteral("\r"));
    return;
  case clicking_rows::TAction::EnterHeldWithOneRepeat:
    send(QEvent::KeyPress, Qt::Key_Return, 36, QStringLiteral("\r"));
    send(QEvent::KeyPress, Qt::Key_Return, 36, QStringLiteral("\r"), true);
    send(QEvent::KeyRelease, Qt::Key_Return, 36, QStringLiteral("\r"));
    return;
  }
}

class QtClickingKinds : public testing::TestWithParam<clicking_rows::TClickingRow> {};

// The same rows as the headless backend's, as Qt events to a push button and a check box.
TEST_P(QtClickingKinds, ClickWhereAWindowsButtonClicks)
{
  const clicking_rows::TClickingRow& row = GetParam();
  QtNativeControlFixture f;
  auto control = f.make(row.Kind, QStringLiteral("b"));
  control->setBounds(QRect(0, 0, 100, 30));
  for (const quint16 key : row.ConsumedDown)
    f.log.ConsumedDown.insert(key);
  for (const clicking_rows::TAction action : row.Actions)
    play(*control->widget(), action);
  EXPECT_EQ(f.log.text().toStdString(), row.Log);
  EXPECT_EQ(control->text().toStdString(), row.Text);
}

INSTANTIATE_TEST_SUITE_P(Kinds,
                         QtClickingKinds,
                         testing::ValuesIn(clicking_rows::clickingRows()),
                         test_rows::TNameFrom<&clicking_rows::TClickingRow::Name>());

// A handler that frees its control inside one of the control's own events, without consuming
// what it was told: the rest of the event reaches neither the control nor its widget (the
// address sanitizer checks it), the widget leaves its native parent at once and goes once the
// event is over. Meanwhile a screen reader that still holds an event of the control (its
// focus, when Enter on a settings panel closes it) meets a gone object, not a live one that
// has lost its name.
using TControlHolder = std::unique_ptr<TQtNativeControl>;
struct TFreeingRow {
  const char* name;
  TNativeKind kind;
  clicking_rows::TAction action;
  // Makes one notification's handler free the control.
  void (*arm)(TControlHolder& control);
};
void PrintTo(const TFreeingRow& row, std::ostream* out)
{
  *out << row.name;
}

class QtHandlerFreesTheControl : public testing::TestWithParam<TFreeingRow> {};

TEST_P(QtHandlerFreesTheControl, AndTheRestOfTheEventLeavesItAlone)
{
  const TFreeingRow& row = GetParam();
  QtNativeControlFixture f;
  auto form = f.make(TNativeKind::Form, QStringLiteral("form"));
  TControlHolder control = f.make(row.kind, QStringLiteral("doomed"), form.get());
  control->setBounds(QRect(0, 0, 100, 30));
  const QPointer<QWidget> widget = control->widget();
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  ASSERT_NE(accessible, nullptr);
  EXPECT_TRUE(accessible->isValid());
  row.arm(control);
  play(*widget, row.action);
  EXPECT_EQ(control, nullptr) << "the handler ran";
  EXPECT_FALSE(form->widget()->findChildren<QWidget*>().contains(widget.data())) << "it left its native parent";
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(widget)->isValid()) << "its widget is read as gone";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(widget.isNull());
}

using clicking_rows::TAction;
const TFreeingRow kFreeingRows[] = {
    {"KeyDownOfAPanel",
     TNativeKind::Panel,
     TAction::SpaceTap,
     [](TControlHolder& c) { c->events().onKeyDown = [&c](quint16&, TShiftState) { c.reset(); }; }},
    {"KeyPressOfAPanel",
     TNativeKind::Panel,
     TAction::SpaceTap,
     [](TControlHolder& c) { c->events().onKeyPress = [&c](QChar&) { c.reset(); }; }},
    {"KeyUpOfACheckBox",
     TNativeKind::CheckBox,
     TAction::SpaceTap,
     [](TControlHolder& c) { c->events().onKeyUp = [&c](quint16&, TShiftState) { c.reset(); }; }},
    {"MouseDownOfAPanel",
     TNativeKind::Panel,
     TAction::MouseClick,
     [](TControlHolder& c) {
       c->events().onMouseDown = [&c](TNativeMouseButton, TShiftState, int, int) { c.reset(); };
     }},
    {"MouseUpOfAPanel",
     TNativeKind::Panel,
     TAction::MouseClick,
     [](TControlHolder& c) { c->events().onMouseUp = [&c](TNativeMouseButton, TShiftState, int, int) { c.reset(); }; }},
    {"ClickOfACheckBoxByTheMouse",
     TNativeKind::CheckBox,
     TAction::MouseClick,
     [](TControlHolder& c) { c->events().onClick = [&c] { c.reset(); }; }},
    {"ClickOfAButtonByEnter",
     TNativeKind::Button,
     TAction::EnterTap,
     [](TControlHolder& c) { c->events().onClick = [&c] { c.reset(); }; }},
};
INSTANTIATE_TEST_SUITE_P(Notifications,
                         QtHandlerFreesTheControl,
                         testing::ValuesIn(kFreeingRows),
                         test_rows::TNameFrom<&TFreeingRow::name>());

// The status bar kind's panels at their own widths from the left, the last one reaching the
// bar's right end (a room's one panel of 50 pixels showed its text cut to "Your mov"); each
// panel keeps the width it was given.
struct TStatusPanelsRow {
  const char* name;
  std::vector<int> widths;
  int barWidth;
  std::vector<int> shown; // each panel's width on the bar
};
void PrintTo(const TStatusPanelsRow& row, std::ostream* out)
{
  *out << row.name;
}
const TStatusPanelsRow kStatusPanelsRows[] = {
    {"OnePanelFillsTheBar", {50}, 400, {400}},
    {"TheLastOfTwoTakesTheRest", {50, 60}, 400, {50, 350}},
    {"ABarNarrowerThanThePanelsKeepsTheirWidths", {50, 60}, 80, {50, 60}},
};
class QtStatusPanels : public testing::TestWithParam<TStatusPanelsRow> {};
TEST_P(QtStatusPanels, TheLastPanelReachesTheBarsEnd)
{
  const TStatusPanelsRow& row = GetParam();
  QtNativeControlFixture f;
  auto form = f.make(TNativeKind::Form, QStringLiteral("form"));
  auto bar = f.make(TNativeKind::StatusBar, QStringLiteral("statusBar"), form.get());
  INativeStatusBar* panels = statusBarOf(bar.get());
  ASSERT_NE(panels, nullptr);
  panels->setPanelCount(int(row.widths.size()));
  for (size_t i = 0; i < row.widths.size(); ++i)
    panels->setPanelWidth(int(i), row.widths[i]);
  form->setVisible(true);
  bar->setVisible(true);
  bar->setBounds(QRect(0, 281, row.barWidth, 19));
  const QList<QLabel*> labels = bar->widget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(size_t(labels.size()), row.shown.size());
  int left = 0;
  for (size_t i = 0; i < row.shown.size(); ++i) {
    EXPECT_EQ(labels[qsizetype(i)]->geometry(), QRect(left, 0, row.shown[i], 19)) << "panel " << i;
    EXPECT_EQ(panels->panelWidth(int(i)), row.widths[i]) << "panel " << i;
    left += row.shown[i];
  }
}
INSTANTIATE_TEST_SUITE_P(Widths,
                         QtStatusPanels,
                         testing::ValuesIn(kStatusPanelsRows),
                         test_rows::TNameFrom<&TStatusPanelsRow::name>());

} // namespace
