// The screen's top-level window over Qt widgets on the offscreen platform: real key events go
// through its dialog keys and key preview, F10 and Alt alone enter its menu bar and Escape
// leaves it, its close button asks before anything closes, and it holds its two hidden live
// regions.
#include "platform/qt/QtForm.h"
#include "platform/NativeMenu.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "platform/qt/QtNativeMenu.h"
#include "tests/TestRowName.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class QtForm : public testing::Test {
protected:
  QtForm()
  {
    form->setVisible(true);
    for (auto* button : {&first, &second})
      (*button)->setNativeParent(form.get());
    QApplication::setActiveWindow(form->widget());
  }
  ~QtForm() override { QApplication::setActiveWindow(nullptr); }

  // A key pressed and released on the focused widget.
  void press(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent down(QEvent::KeyPress, qtKey, modifiers);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, modifiers);
    QApplication::sendEvent(target, &up);
  }

  int argc = 1;
  char program[5] = "test";
  char* argv[2] = {program, nullptr};
  QApplication app{argc, argv};
  THeadlessSpeechOutput speech;
  std::unique_ptr<TQtForm> form = std::make_unique<TQtForm>(speech);
  std::unique_ptr<TNativeControl> first = createQtNativeControl(TNativeKind::Button, speech);
  std::unique_ptr<TNativeControl> second = createQtNativeControl(TNativeKind::Button, speech);
};

TEST_F(QtForm, TabMovesTheFocusAndOtherKeysReachKeyPreview)
{
  std::vector<std::pair<quint16, TShiftState>> previewed;
  form->formEvents().onKeyDown = [&](quint16& key, TShiftState shift) { previewed.emplace_back(key, shift); };
  first->setFocus();
  ASSERT_TRUE(first->hasFocus());
  press(Qt::Key_Tab);
  EXPECT_TRUE(second->hasFocus());
  press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(previewed, (std::vector<std::pair<quint16, TShiftState>>{{quint16('S'), kShiftCtrl}}));
}

TEST_F(QtForm, EnterClicksTheFocusedButtonOnceAndKeyPreviewConsumes)
{
  int clicks = 0, controlKeys = 0;
  first->events().onClick = [&] { ++clicks; };
  first->events().onKeyDown = [&](quint16&, TShiftState) { ++controlKeys; };
  form->setDefaultButton(second.get());
  first->setFocus();
  press(Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  form->formEvents().onKeyDown = [](quint16& key, TShiftState) { key = 0; };
  const int before = controlKeys;
  press(Qt::Key_A);
  EXPECT_EQ(controlKeys, before) << "a key the preview consumed never reaches the control";
}

TEST_F(QtForm, CloseButtonAsksFirstAndNeverClosesTheWidget)
{
  std::vector<QString> calls;
  bool allow = false;
  form->formEvents().onCloseQuery = [&](bool& canClose) {
    calls.push_back(u"query"_s);
    canClose = allow;
  };
  form->formEvents().onClose = [&] { calls.push_back(u"close"_s); };
  form->widget()->close();
  allow = true;
  form->widget()->close();
  EXPECT_EQ(calls, (std::vector<QString>{u"query"_s, u"query"_s, u"close"_s}));
  EXPECT_TRUE(form->isVisible()) << "the window's owner frees it";
}

TEST_F(QtForm, HoldsTwoHiddenLiveRegionsAndReportsSizeChanges)
{
  for (TNativeControl* region : {&form->politeRegion(), &form->assertiveRegion()}) {
    EXPECT_EQ(region->nativeParent(), form.get());
    EXPECT_FALSE(region->isVisible());
    EXPECT_EQ(region->bounds().size(), QSize(1, 1));
  }
  EXPECT_EQ(form->politeRegion().componentName(), u"accessibilityPolite"_s);
  EXPECT_EQ(form->assertiveRegion().componentName(), u"accessibilityAssertive"_s);
  int resizes = 0;
  form->formEvents().onResize = [&] { ++resizes; };
  form->setClientSize({308, 237});
  form->setClientSize({308, 237});
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(form->clientSize(), QSize(308, 237));
}

// As a Windows form's: the menu bar lies above the client area, which the form's own controls
// are placed in; the window keeps its size while the bar comes (with its first entry) and goes,
// and the client area shrinks and grows, each change reported.
TEST_F(QtForm, ItsMenuBarLiesAboveTheClientArea)
{
  form->setClientSize({308, 237});
  first->setBounds({0, 0, 80, 24});
  QSize reported;
  form->formEvents().onResize = [&] { reported = form->clientSize(); };
  std::unique_ptr<TNativeMenu> menu = createQtNativeMenu(TNativeMenuKind::MenuBar, *form);
  EXPECT_EQ(form->clientTop(), 0) << "a menu bar without entries shows nothing";
  std::unique_ptr<TNativeMenuItem> item = menu->addItem();
  item->setCaption(u"Close"_s);
  const int bar = form->clientTop();
  ASSERT_GT(bar, 0);
  EXPECT_EQ(form->widget()->size(), QSize(308, 237)) << "the window keeps its size";
  EXPECT_EQ(form->clientSize(), QSize(308, 237 - bar));
  EXPECT_EQ(reported, form->clientSize());
  // The control keeps its place in the client area, below the bar, and is placed there.
  EXPECT_EQ(first->bounds(), QRect(0, 0, 80, 24));
  EXPECT_EQ(static_cast<TQtNativeControl&>(*first).widget()->geometry(), QRect(0, bar, 80, 24));
  second->setBounds({0, 30, 80, 24});
  EXPECT_EQ(static_cast<TQtNativeControl&>(*second).widget()->y(), 30 + bar);
  item.reset();
  EXPECT_EQ(form->clientTop(), 0);
  EXPECT_EQ(form->clientSize(), QSize(308, 237));
  EXPECT_EQ(static_cast<TQtNativeControl&>(*first).widget()->geometry(), QRect(0, 0, 80, 24));
  EXPECT_EQ(reported, QSize(308, 237));
}

// A control moved between a panel and a form with a menu bar is placed in each one's client
// area: below the bar in the form, at the panel's top in the panel, whatever its last parent was.
TEST_F(QtForm, AControlMovedBetweenAPanelAndTheFormTakesEachOnesClientArea)
{
  std::unique_ptr<TNativeMenu> menu = createQtNativeMenu(TNativeMenuKind::MenuBar, *form);
  std::unique_ptr<TNativeMenuItem> item = menu->addItem();
  item->setCaption(u"Close"_s);
  const int bar = form->clientTop();
  ASSERT_GT(bar, 0);
  std::unique_ptr<TNativeControl> panel = createQtNativeControl(TNativeKind::Panel, speech);
  panel->setNativeParent(form.get());
  const QWidget& widget = *static_cast<TQtNativeControl&>(*first).widget();
  for (int round = 0; round < 2; ++round) {
    first->setNativeParent(panel.get());
    first->setBounds({5, 6, 80, 24});
    EXPECT_EQ(widget.geometry(), QRect(5, 6, 80, 24)) << "round " << round;
    EXPECT_EQ(first->bounds(), QRect(5, 6, 80, 24)) << "round " << round;
    first->setNativeParent(form.get());
    first->setBounds({5, 6, 80, 24});
    EXPECT_EQ(widget.geometry(), QRect(5, 6 + bar, 80, 24)) << "round " << round;
    EXPECT_EQ(first->bounds(), QRect(5, 6, 80, 24)) << "round " << round;
  }
}

// The form may go before its menu: the bar goes with the form's widget, and neither calls back.
TEST_F(QtForm, AFormFreedBeforeItsMenuBar)
{
  std::unique_ptr<TNativeMenu> menu = createQtNativeMenu(TNativeMenuKind::MenuBar, *form);
  std::unique_ptr<TNativeMenuItem> item = menu->addItem();
  item->setCaption(u"Close"_s);
  ASSERT_GT(form->clientTop(), 0);
  form.reset();
  item.reset();
  EXPECT_EQ(menu->itemCount(), 0);
}

// The keyboard and the menu bar, on a form whose bar holds "Close" (bound to a window action
// that Escape runs, as the dialogs' menu item "close") and "Development".
struct TMenuKeysRow {
  const char* Name;
  // The key that enters the bar: F10, or Alt pressed and released alone.
  bool Alt;
  // The bar has no item shown: nothing enters it.
  bool EmptyBar;
  // The screen's shortcut handler takes F10 for itself.
  bool PreviewTakesF10;
  bool Enters;
};

const TMenuKeysRow kMenuKeysRows[] = {
    {"F10EntersOnTheFirstItem", false, false, false, true},
    {"AltAloneEntersOnTheFirstItem", true, false, false, true},
    {"F10LeavesABarWithNothingToChoose", false, true, false, false},
    {"F10TheScreenTakesStaysTheScreens", false, false, true, false},
};

// Keys go to the focused widget as the program sends them, which Qt hands to the window's
// shortcuts first (through their override), as it does with typed keys.
class QtFormMenuKeys : public QtForm, public testing::WithParamInterface<TMenuKeysRow> {};

TEST_P(QtFormMenuKeys, EnterTheMenuBarAndEscapeLeavesIt)
{
  const TMenuKeysRow& row = GetParam();
  auto bar = createQtNativeMenu(TNativeMenuKind::MenuBar, *form);
  auto closeItem = bar->addItem();
  auto action = bar->createAction();
  action->setCaption(u"Close"_s);
  action->setShortCut(kVkEscape);
  int closes = 0;
  action->setOnExecute([&] { ++closes; });
  closeItem->bindAction(*action);
  closeItem->setShortCut(kVkEscape);
  auto development = bar->addItem();
  development->setCaption(u"Development"_s);
  if (row.EmptyBar) {
    closeItem->setVisible(false);
    development->setVisible(false);
  }
  if (row.PreviewTakesF10)
    form->formEvents().onKeyDown = [](quint16& key, TShiftState) {
      if (key == kVkF10)
        key = 0;
    };
  QMenuBar* menuBar = form->widget()->findChild<QMenuBar*>();
  ASSERT_NE(menuBar, nullptr);
  first->setFocus();
  ASSERT_TRUE(first->hasFocus());

  if (row.Alt)
    press(Qt::Key_Alt, Qt::AltModifier);
  else
    press(Qt::Key_F10);
  if (!row.Enters) {
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(menuBar->activeAction(), nullptr);
    // Outside the bar, Escape is the window's: its action runs.
    press(Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    return;
  }
  ASSERT_TRUE(menuBar->hasFocus());
  ASSERT_NE(menuBar->activeAction(), nullptr);
  EXPECT_EQ(menuBar->activeAction()->text(), u"Close\tEsc"_s);
  // Escape belongs to the bar while it is entered: the window's action does not run, and the
  // focus goes back where it was.
  press(Qt::Key_Escape);
  EXPECT_TRUE(first->hasFocus());
  EXPECT_EQ(menuBar->activeAction(), nullptr);
  EXPECT_EQ(closes, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys,
                         QtFormMenuKeys,
                         testing::ValuesIn(kMenuKeysRows),
                         test_rows::TNameFrom<&TMenuKeysRow::Name>());

} // namespace
