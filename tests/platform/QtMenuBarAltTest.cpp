// Alt and a form's menu bar on the offscreen platform, with keys coming as the window system
// delivers them, and, where a screen reader runs, held by Qt's accessibility bridge until the
// screen reader has seen them and then handed back to the window: Alt pressed and released
// alone enters the bar whenever the held keys are handed back, and an Alt shortcut (Alt+F2)
// runs its action and never leaves the bar entered, in either order of its releases. An Alt
// held as a gesture of the program (a combination held to talk, which the form claims while
// it is down) enters nothing when it is released; the next tap of Alt is the user's own
// again.
#include "platform/NativeMenu.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "platform/qt/QtForm.h"
#include "platform/qt/QtNativeMenu.h"
#include "tests/TestRowName.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWindow>
#include <QtTest/qtestkeyboard.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What Qt's accessibility bridge does to the keys while a screen reader runs: each key event
// the window system delivers to a window is taken and held until the screen reader answers,
// then given back to that window, no longer spontaneous. Installed before any form, as the
// bridge is when the application starts.
class THeldKeys : public QObject {
public:
  explicit THeldKeys(bool holding)
  {
    if (holding)
      qApp->installEventFilter(this);
  }
  // The oldest held key goes back to its window.
  void handBack()
  {
    ASSERT_FALSE(fHeld.empty()) << "no key is held";
    THeld held = std::move(fHeld.front());
    fHeld.pop_front();
    QCoreApplication::sendEvent(held.Window, held.Event.get());
  }
  size_t held() const { return fHeld.size(); }

protected:
  bool eventFilter(QObject* receiver, QEvent* event) override
  {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!key || !event->spontaneous() || !receiver->isWindowType())
      return false;
    const auto* typed = static_cast<const QKeyEvent*>(event);
    fHeld.push_back({receiver, std::make_unique<QKeyEvent>(typed->type(), typed->key(), typed->modifiers())});
    return true;
  }

private:
  struct THeld {
    QObject* Window;
    std::unique_ptr<QKeyEvent> Event;
  };
  std::deque<THeld> fHeld;
};

// One scenario: its keys in order, separated by blanks, each "+Key" pressed or "-Key" released on the window
// system's side (Key: Alt or F2), "back", the oldest held key handed back, or "claim", the
// program claiming the Alt held (TNativeForm::claimHeldAlt); then what the user finds.
struct TAltRow {
  const char* Name;
  bool ScreenReader;
  const char* Keys;
  bool Enters;
  int ShortCutRuns;
  // The Alt presses the form's key preview sees: the focused control's (a press handed back
  // once the bar has the focus is the bar's).
  int AltPreviews;
};

const TAltRow kAltRows[] = {
    // xdotool releases in the order it pressed: the Alt press comes back after F2 ran the
    // shortcut, before the Alt release (the room's Orca row heard the menu bar here).
    {"AltF2WithThePressBackBeforeTheAltRelease", true, "+Alt +F2 back -Alt -F2 back back", false, 1, 1},
    {"AltF2ReleasedInTurnWithThePressBackLast", true, "+Alt +F2 -F2 back -Alt back back", false, 1, 1},
    {"AltF2WithThePressBackAtOnce", true, "+Alt back +F2 -F2 back -Alt back", false, 1, 1},
    {"AltF2WithEverythingBackAfterwards", true, "+Alt +F2 -F2 -Alt back back back", false, 1, 1},
    {"AltAloneWithThePressBackAtOnce", true, "+Alt back -Alt back", true, 0, 1},
    // The press and release come back after the release entered the bar: it stays entered.
    {"AltAloneWithBothBackAfterTheRelease", true, "+Alt -Alt back back", true, 0, 0},
    {"AltF2WithoutAScreenReader", false, "+Alt +F2 -F2 -Alt", false, 1, 1},
    {"AltAloneWithoutAScreenReader", false, "+Alt -Alt", true, 0, 1},
    // A voice key held past its delayed start: the program claims the Alt once the form's key
    // preview has seen its press.
    {"HeldAltClaimedWithoutAScreenReader", false, "+Alt claim -Alt", false, 0, 1},
    {"HeldAltClaimedWithAScreenReader", true, "+Alt back claim -Alt back", false, 0, 1},
    {"HeldAltClaimedThenATap", true, "+Alt back claim -Alt back +Alt back -Alt back", true, 0, 2},
    {"ClaimWithNoAltHeldThenATap", false, "claim +Alt -Alt", true, 0, 1},
};

// A failing row shows its keys.
void PrintTo(const TAltRow& row, std::ostream* out)
{
  *out << row.Keys;
}

class QtMenuBarAlt : public testing::TestWithParam<TAltRow> {
protected:
  QtMenuBarAlt()
  {
    form->setVisible(true);
    button->setNativeParent(form.get());
    QApplication::setActiveWindow(form->widget());
  }
  ~QtMenuBarAlt() override { QApplication::setActiveWindow(nullptr); }

  // A key from the window system, with the modifiers X reports for it: those held before it
  // (Qt's key event counts an Alt press in and an Alt release out by itself).
  void fromWindowSystem(const QString& step)
  {
    const bool press = step.startsWith(u'+');
    const bool alt = step.mid(1) == u"Alt"_s;
    const Qt::KeyboardModifiers held = fAltHeld ? Qt::AltModifier : Qt::NoModifier;
    if (alt)
      fAltHeld = press;
    QTest::simulateEvent(form->widget()->windowHandle(), press, alt ? Qt::Key_Alt : Qt::Key_F2, held, {}, false, 0);
  }

  int argc = 1;
  char program[5] = "test";
  char* argv[2] = {program, nullptr};
  QApplication app{argc, argv};
  THeldKeys bridge{GetParam().ScreenReader};
  THeadlessSpeechOutput speech;
  std::unique_ptr<TQtForm> form = std::make_unique<TQtForm>(speech);
  std::unique_ptr<TNativeControl> button = createQtNativeControl(TNativeKind::Button, speech);
  bool fAltHeld = false;
};

TEST_P(QtMenuBarAlt, AltAloneEntersTheBarAndAnAltShortCutNever)
{
  const TAltRow& row = GetParam();
  // The room's menu bar: a development menu, and the window action that Alt+F2 runs.
  auto bar = createQtNativeMenu(TNativeMenuKind::MenuBar, *form);
  auto development = bar->addItem();
  development->setCaption(u"Development"_s);
  auto action = bar->createAction();
  action->setCaption(u"Previous announcement"_s);
  action->setShortCut(kShortCutAlt | (kVkF1 + 1)); // Alt+F2
  int runs = 0;
  action->setOnExecute([&] { ++runs; });
  int altPreviews = 0;
  form->formEvents().onKeyDown = [&](quint16& key, TShiftState) { altPreviews += key == kVkMenu ? 1 : 0; };
  QMenuBar* menuBar = form->widget()->findChild<QMenuBar*>();
  ASSERT_NE(menuBar, nullptr);
  button->setFocus();
  ASSERT_TRUE(button->hasFocus());

  for (const QString& step : QString::fromLatin1(row.Keys).split(u' ')) {
    if (step == u"back"_s)
      ASSERT_NO_FATAL_FAILURE(bridge.handBack());
    else if (step == u"claim"_s)
      form->claimHeldAlt();
    else
      fromWindowSystem(step);
  }
  EXPECT_EQ(bridge.held(), 0u);
  EXPECT_EQ(runs, row.ShortCutRuns);
  EXPECT_EQ(menuBar->hasFocus(), row.Enters);
  EXPECT_EQ(menuBar->activeAction() != nullptr, row.Enters);
  EXPECT_EQ(button->hasFocus(), !row.Enters);
  // The Alt press, handed back or not, still reaches the form's key preview.
  EXPECT_EQ(altPreviews, row.AltPreviews);
}

INSTANTIATE_TEST_SUITE_P(Keys, QtMenuBarAlt, testing::ValuesIn(kAltRows), test_rows::TNameFrom<&TAltRow::Name>());

} // namespace
