// The Qt native menus under the offscreen platform: a form's menu bar along its top with
// entries, submenus, shortcuts and check marks; clicks of plain items and of items bound to a
// window action, whose shortcut only the action answers; popups that return at once; the keys
// of a control's popup, which run on that control while it has the focus.
#include "platform/qt/QtNativeMenu.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "platform/qt/QtNativeControl.h"
#include "tests/TestRowName.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct QtNativeMenuFixture {
  QtNativeMenuFixture() : app(argc, argv), form(createQtNativeControl(TNativeKind::Form, speech))
  {
    form->setBounds(QRect(0, 0, 300, 200));
  }

  QWidget* formWidget() const { return static_cast<TQtNativeControl&>(*form).widget(); }
  QMenuBar* menuBar() const { return formWidget()->findChild<QMenuBar*>(); }

  int argc = 1;
  char program[5] = "test";
  char* argv[2] = {program, nullptr};
  QApplication app;
  THeadlessSpeechOutput speech;
  std::unique_ptr<TNativeControl> form;
};

constexpr quint16 kCtrlO = kShortCutCtrl | 'O';

TEST(QtNativeMenu, MenuBarShowsEntriesSubmenusShortCutsAndMarks)
{
  QtNativeMenuFixture f;
  auto bar = createQtNativeMenu(TNativeMenuKind::MenuBar, *f.form);
  auto game = bar->addItem();
  game->setCaption(u"Game"_s);
  auto open = game->addChild();
  open->setCaption(u"Open"_s);
  open->setShortCut(kCtrlO);
  auto sound = game->addChild();
  sound->setCaption(u"Sound"_s);
  sound->setChecked(false);
  auto help = bar->addItem();
  help->setCaption(u"Help"_s);
  help->setEnabled(false);
  auto first = bar->insertItem(0);
  first->setCaption(u"First"_s);
  first->setVisible(false);

  QMenuBar* menuBar = f.menuBar();
  ASSERT_NE(menuBar, nullptr);
  EXPECT_EQ(menuBar->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(menuBar->width(), 300) << "as wide as the form";
  EXPECT_EQ(bar->itemCount(), 3);
  const QList<QAction*> top = menuBar->actions();
  ASSERT_EQ(top.size(), 3);
  EXPECT_EQ(top[0]->text(), u"First"_s);
  EXPECT_FALSE(top[0]->isVisible());
  EXPECT_EQ(top[1]->text(), u"Game"_s);
  EXPECT_FALSE(top[2]->isEnabled());
  ASSERT_NE(top[1]->menu(), nullptr);
  const QList<QAction*> entries = top[1]->menu()->actions();
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0]->shortcut(), QKeySequence(u"Ctrl+O"_s));
  EXPECT_TRUE(entries[1]->isCheckable());
  EXPECT_FALSE(entries[1]->isChecked());

  // The shown form grows: the bar follows.
  f.form->setVisible(true);
  f.form->setBounds(QRect(0, 0, 420, 200));
  EXPECT_EQ(menuBar->width(), 420);
  // Items leave the bar as they go, submenus' items first.
  open.reset();
  sound.reset();
  game.reset();
  EXPECT_EQ(bar->itemCount(), 2);
}

TEST(QtNativeMenu, ChosenItemClicksAndKeepsTheMarkItWasGiven)
{
  QtNativeMenuFixture f;
  auto popup = createQtNativeMenu(TNativeMenuKind::Popup, *f.form);
  auto item = popup->addItem();
  item->setCaption(u"Sound"_s);
  item->setChecked(true);
  int clicks = 0;
  item->setOnClick([&] { ++clicks; });
  QMenu* menu = nullptr;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* found = qobject_cast<QMenu*>(widget); found && found->actions().size() == 1)
      menu = found;
  ASSERT_NE(menu, nullptr);
  menu->actions()[0]->trigger();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(menu->actions()[0]->isChecked()) << "Qt's own toggle is undone";
}

TEST(QtNativeMenu, BoundItemShowsTheActionAndOnlyTheActionAnswersTheKey)
{
  QtNativeMenuFixture f;
  auto bar = createQtNativeMenu(TNativeMenuKind::MenuBar, *f.form);
  auto file = bar->addItem();
  file->setCaption(u"File"_s);
  auto open = file->addChild();
  auto action = bar->createAction();
  int executed = 0;
  int clicked = 0;
  action->setOnExecute([&] { ++executed; });
  open->setOnClick([&] { ++clicked; });
  action->setCaption(u"Open"_s);
  action->setShortCut(kCtrlO);
  open->setShortCut(kCtrlO);
  open->bindAction(*action);

  const QList<QAction*> windowActions = f.formWidget()->actions();
  ASSERT_EQ(windowActions.size(), 1);
  EXPECT_EQ(windowActions[0]->shortcut(), QKeySequence(u"Ctrl+O"_s));
  EXPECT_EQ(windowActions[0]->shortcutContext(), Qt::WindowShortcut);
  QAction* entry = f.menuBar()->actions()[0]->menu()->actions()[0];
  EXPECT_EQ(entry->text(), u"Open\tCtrl+O"_s);
  EXPECT_TRUE(entry->shortcut().isEmpty()) << "one key, one answer";

  action->setCaption(u"Open file"_s);
  EXPECT_EQ(entry->text(), u"Open file\tCtrl+O"_s) << "the entry follows its action";
  entry->trigger();
  windowActions[0]->trigger();
  EXPECT_EQ(executed, 2);
  EXPECT_EQ(clicked, 0);
}

TEST(QtNativeMenu, PopupOpensAtThePointAndReturnsAtOnce)
{
  QtNativeMenuFixture f;
  f.form->setVisible(true);
  auto popup = createQtNativeMenu(TNativeMenuKind::Popup, *f.form);
  auto item = popup->addItem();
  item->setCaption(u"Copy"_s);
  popup->popup(nullptr, QPoint(40, 50));
  QMenu* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(shown, nullptr) << "shown, and the call came back";
  EXPECT_EQ(shown->pos(), QPoint(40, 50));
  shown->close();
}

// A popup opened from the keyboard starts on its first shown, enabled entry (hidden and
// disabled entries passed over), so that a screen reader has an entry to read; the entry is
// made current once the popup's window has the keyboard focus, not before (a screen reader
// takes the focus leaving the form's window for a return to that window, and reads its title
// again when an entry was already current). One opened while a mouse button is held starts on
// no entry.
struct TPopupStartRow {
  const char* Name;
  bool ButtonHeld;
  const char16_t* Current; // nullptr: no entry
};

void PrintTo(const TPopupStartRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name, row.ButtonHeld, row.Current ? QString::fromUtf16(row.Current).toStdString() : "");
}

constexpr TPopupStartRow kPopupStartRows[] = {
    {"FromTheKeyboardOnItsFirstAvailableEntry", false, u"Copy"},
    {"UnderAHeldMouseButtonOnNoEntry", true, nullptr},
};

class QtNativeMenuPopupStart : public testing::TestWithParam<TPopupStartRow> {};

TEST_P(QtNativeMenuPopupStart, OnceItsWindowHasTheFocus)
{
  const TPopupStartRow& row = GetParam();
  QtNativeMenuFixture f;
  f.form->setVisible(true);
  auto popup = createQtNativeMenu(TNativeMenuKind::Popup, *f.form);
  auto hidden = popup->addItem();
  hidden->setCaption(u"Hidden"_s);
  hidden->setVisible(false);
  auto disabled = popup->addItem();
  disabled->setCaption(u"Disabled"_s);
  disabled->setEnabled(false);
  auto copy = popup->addItem();
  copy->setCaption(u"Copy"_s);
  auto paste = popup->addItem();
  paste->setCaption(u"Paste"_s);
  if (row.ButtonHeld)
    QTest::mousePress(f.formWidget(), Qt::LeftButton, {}, QPoint(10, 10));
  // Connected before the popup's own watch, so that it sees the entry as the focus arrives.
  bool focusReached = false;
  QAction* currentAsFocusReached = nullptr;
  QMenu* shown = nullptr;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &f.app, [&](QWindow* focused) {
    if (shown && focused == shown->windowHandle() && !focusReached) {
      focusReached = true;
      currentAsFocusReached = shown->activeAction();
    }
  });
  popup->popup(nullptr, QPoint(40, 50));
  shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(shown, nullptr);
  // The window system gives the popup's window the focus after it is shown (the offscreen
  // platform as soon as its events are processed).
  ASSERT_TRUE(QTest::qWaitFor([&] { return focusReached; }));
  EXPECT_EQ(currentAsFocusReached, nullptr);
  QApplication::processEvents();
  if (row.Current) {
    ASSERT_NE(shown->activeAction(), nullptr);
    EXPECT_EQ(shown->activeAction()->text(), QString::fromUtf16(row.Current));
  } else {
    EXPECT_EQ(shown->activeAction(), nullptr);
  }
  shown->close();
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         QtNativeMenuPopupStart,
                         testing::ValuesIn(kPopupStartRows),
                         test_rows::TNameFrom<&TPopupStartRow::Name>());

// A popup made for an edit with one item on Enter (as a chat's "send"), the key typed on the
// edit or on another edit beside it in the same form.
struct TPopupKeyRow {
  const char* Name;
  bool OnControl;
  bool Visible;
  bool Enabled;
  bool Runs;
};

constexpr TPopupKeyRow kPopupKeyRows[] = {
    {"OnTheFocusedControlTheItemRuns", true, true, true, true},
    {"OnAnotherControlOfTheFormNothingRuns", false, true, true, false},
    {"AHiddenItemStaysInert", true, false, true, false},
    {"ADisabledItemStaysInert", true, true, false, false},
};

class QtNativeMenuPopupKeys : public testing::TestWithParam<TPopupKeyRow> {
protected:
  QtNativeMenuPopupKeys()
  {
    f.form->setVisible(true);
    edit->setNativeParent(f.form.get());
    other->setNativeParent(f.form.get());
    edit->setVisible(true);
    other->setVisible(true);
    QApplication::setActiveWindow(f.formWidget());
  }
  ~QtNativeMenuPopupKeys() override { QApplication::setActiveWindow(nullptr); }

  static QWidget* widgetOf(TNativeControl& control) { return static_cast<TQtNativeControl&>(control).widget(); }

  QtNativeMenuFixture f;
  std::unique_ptr<TNativeControl> edit = createQtNativeControl(TNativeKind::Edit, f.speech);
  std::unique_ptr<TNativeControl> other = createQtNativeControl(TNativeKind::Edit, f.speech);
};

TEST_P(QtNativeMenuPopupKeys, TheKeyRunsTheItemOnlyOnItsFocusedControl)
{
  const TPopupKeyRow& row = GetParam();
  auto popup = createQtNativeMenu(TNativeMenuKind::Popup, *edit);
  auto item = popup->addItem();
  item->setCaption(u"Send"_s);
  item->setShortCut(kVkReturn);
  item->setVisible(row.Visible);
  item->setEnabled(row.Enabled);
  int clicks = 0;
  item->setOnClick([&] { ++clicks; });

  TNativeControl& target = row.OnControl ? *edit : *other;
  target.setFocus();
  ASSERT_EQ(QApplication::focusWidget(), widgetOf(target));
  QTest::keyClick(widgetOf(target), Qt::Key_Return);
  EXPECT_EQ(clicks, row.Runs ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         QtNativeMenuPopupKeys,
                         testing::ValuesIn(kPopupKeyRows),
                         test_rows::TNameFrom<&TPopupKeyRow::Name>());

} // namespace
