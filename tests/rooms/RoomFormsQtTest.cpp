// The room windows over Qt's native controls under the offscreen platform: the parts' geometry
// of each window with the status bar and the game window's status button hidden and shown,
// what a screen reader sees of the status button and the chat view, and the keys of the room's
// menu items on the window's menu bar.
#include "appcore/CoreGlobals.h"
#include "cross_controls/menus/MainMenu.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "platform/NativeForm.h"
#include "platform/qt/QtNativeMenu.h"
#include "rooms/RoomForms.h"
#include "rooms/RoomInterf.h"
#include "tests/TestRowName.h"
#include "tests/cross_controls/base/QtControlsApp.h"
#include "tests/rooms/RoomFormRows.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace room_form_test;

namespace {

QWidget& widgetOf(const TNativeControl& control)
{
  return *static_cast<const TQtNativeControl&>(control).widget();
}

// The window's part widget of that component name.
QWidget& partWidget(const TMirvoForm& form, const QString& name)
{
  auto* part = widgetOf(form.NativeWindow()).findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
  if (!part) {
    ADD_FAILURE() << "no part " << name.toStdString();
    throw std::runtime_error("no part");
  }
  return *part;
}

class RoomFormQtParts : public TQtControlsApp, public testing::TestWithParam<TWindowRow> {
protected:
  ~RoomFormQtParts() override { gPoliteRegion = gAssertiveRegion = nullptr; }
};

TEST_P(RoomFormQtParts, StripStaysReservedAndTheButtonShortensTheBar)
{
  const TWindowRow& row = GetParam();
  std::unique_ptr<TDialogForm> form = makeWindow(row.Window);
  form->Show();
  form->SetStatusBarVisible(row.BarShown);
  auto* game = dynamic_cast<TGameRoomForm*>(form.get());
  if (game)
    game->SetStatusButtonCaption(QString::fromUtf16(row.Caption));
  if (row.Resized)
    form->NativeForm().setClientSize(*row.Resized);
  EXPECT_EQ(form->NativeForm().clientSize(), row.Client);
  QWidget& panel = widgetOf(*form->Container());
  EXPECT_EQ(panel.objectName(), u"mainPanel"_s);
  EXPECT_EQ(panel.geometry(), row.MainPanel);
  EXPECT_TRUE(panel.isVisible());
  QWidget& bar = partWidget(*form, u"statusBar"_s);
  EXPECT_EQ(bar.geometry(), row.StatusBar);
  EXPECT_EQ(bar.isVisible(), row.BarShown);
  if (!game)
    return;
  QWidget& chat = partWidget(*form, u"chatPanel"_s);
  EXPECT_EQ(chat.geometry(), row.MainPanel);
  EXPECT_FALSE(chat.isVisible());
  QWidget& button = partWidget(*form, u"statusButton"_s);
  EXPECT_EQ(button.geometry(), row.StatusButton);
  EXPECT_EQ(button.isVisible(), row.Caption[0] != u'\0');
}

INSTANTIATE_TEST_SUITE_P(Windows,
                         RoomFormQtParts,
                         testing::ValuesIn(kWindowRows),
                         test_rows::TNameFrom<&TWindowRow::Name>());

class GameRoomFormQt : public TQtControlsApp, public testing::Test {
protected:
  ~GameRoomFormQt() override { gPoliteRegion = gAssertiveRegion = nullptr; }
};

// A screen reader hears the status button as a push button named by its caption, and the chat
// view as a named group; the button takes the focus and its click reaches the handler.
TEST_F(GameRoomFormQt, StatusButtonAndChatViewAreNamed)
{
  TGameRoomForm form;
  form.Show();
  int clicks = 0;
  form.SetStatusButtonClick([&clicks] { ++clicks; });
  form.SetStatusButtonCaption(u"Ready to play"_s);
  QWidget& button = partWidget(form, u"statusButton"_s);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::PushButton);
  EXPECT_EQ(accessible->text(QAccessible::Name), u"Ready to play"_s);
  EXPECT_NE(button.focusPolicy() & Qt::TabFocus, 0);
  ASSERT_NE(qobject_cast<QPushButton*>(&button), nullptr);
  qobject_cast<QPushButton*>(&button)->click();
  EXPECT_EQ(clicks, 1);

  form.SetChatPanelName(u"Chat"_s);
  form.ChatPanel().setVisible(true);
  form.Container()->setVisible(false);
  QAccessibleInterface* chat = QAccessible::queryAccessibleInterface(&partWidget(form, u"chatPanel"_s));
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->role(), QAccessible::Grouping);
  EXPECT_EQ(chat->text(QAccessible::Name), u"Chat"_s);
}

// Qt's native controls and Qt's menus.
class TQtMenusPlatform : public TQtControlsPlatform {
public:
  std::unique_ptr<TNativeMenu> createNativeMenu(TNativeMenuKind kind, TNativeControl& window) override
  {
    return createQtNativeMenu(kind, window);
  }
};

class RoomMenuQt : public testing::Test {
protected:
  ~RoomMenuQt() override { gPoliteRegion = gAssertiveRegion = nullptr; }
  int fArgc = 1;
  char fProgram[5] = "test";
  char* fArgv[2] = {fProgram, nullptr};
  QApplication fApp{fArgc, fArgv};
  TQtMenusPlatform fPlatform;
};

// The room's announce and manage items, made as the room makes them (actions of the window,
// no global hot keys), carry F2, Alt+F2 and Alt+F5 on the window's Qt actions.
TEST_F(RoomMenuQt, TheRoomsItemsCarryTheirKeys)
{
  using R = TCustomRoomInterf;
  TCustomRoomForm form;
  TMainMenu menu(nullptr, form.CreateNativeMenu());
  TMenuItemList* announce = menu.Items()->addList(u"announce"_s);
  TMenuItemList* manage = menu.Items()->addList(R::kManageMenu.toString());
  struct TRow {
    TMenuItemList* list;
    QStringView name, shortCut;
    QKeySequence keys;
  };
  const TRow rows[] = {
      {announce, R::kAnnounceStatusItem, R::kAnnounceStatusShortCut, QKeySequence(Qt::Key_F2)},
      {announce, R::kAnnouncePrevItem, R::kAnnouncePrevShortCut, QKeySequence(Qt::ALT | Qt::Key_F2)},
      {manage, R::kHideShowItem, R::kHideShowShortCut, QKeySequence(Qt::ALT | Qt::Key_F5)},
  };
  for (const TRow& row : rows)
    row.list->addItem(row.name.toString(), row.shortCut.toString(), true, false);
  form.Show();
  QWidget& window = widgetOf(form.NativeWindow());
  ASSERT_NE(window.findChild<QMenuBar*>(), nullptr);
  // Without a language a caption is its name.
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name.toString().toStdString());
    int found = 0;
    for (const QAction* action : window.actions())
      if (action->shortcut() == row.keys && action->text() == row.name)
        ++found;
    EXPECT_EQ(found, 1) << "one window action answers the key";
  }
}

} // namespace
