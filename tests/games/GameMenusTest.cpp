// The game room's menu and its two views with nim21 on the virtual clock: the items of each room
// kind with their shortcuts and states, Ctrl+Tab and Shift+Ctrl+Tab between the game and the
// chat (the chat turned on by a second Ctrl+Tab), the lobby's summary when the game view comes
// back, and the rules.
#include "core/VariantConvert.h"
#include "tests/TestRowName.h"
#include "tests/games/GameMenusFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace game_menus_test {
namespace {

// --- The items of each room kind ----------------------------------------------------------------

struct TKindRow {
  const char* Name;
  // Opens the room, done (the fixture's settings and cache already set).
  std::function<TMenusRoom*(GameMenusFixture&)> Open;
  bool WorkingOffline;
  bool RulesCached;
  QStringList Items;
};

void PrintTo(const TKindRow& row, std::ostream* out)
{
  *out << row.Name;
}

class MenuItems : public GameMenusFixture, public testing::WithParamInterface<TKindRow> {
public:
  // The fixture's room openers, for the rows.
  TMenusRoom* openOffline() { return offlineRoom(); }
  TMenusRoom* openDevelopment() { return developmentRoom(); }
  TMenusRoom* openOnline() { return onlineRoom(); }
};

TEST_P(MenuItems, EachRoomKindHasItsItemsInOrder)
{
  const TKindRow& row = GetParam();
  setWorkingOffline(row.WorkingOffline);
  if (row.RulesCached)
    cacheRules(u"rgam_nim21"_s, true);
  TMenusRoom* room = row.Open(*this);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(ownItems(*room), row.Items);
  // The draw item waits for a game, disabled and hidden; the refresh works only during one.
  EXPECT_FALSE(item(*room, u"draw")->Enabled());
  EXPECT_FALSE(item(*room, u"draw")->Visible());
  EXPECT_FALSE(item(*room, u"update")->Enabled());
  if (!row.Items.contains(u"chat"_s)) {
    // Nothing takes Ctrl+Tab, and the views stay as they are.
    const bool game = gameViewShown(*room);
    EXPECT_FALSE(press(*room, u"ctrl+tab"));
    EXPECT_EQ(gameViewShown(*room), game);
    EXPECT_FALSE(chatViewShown(*room));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds,
    MenuItems,
    testing::Values(TKindRow{"OfflineWithoutCachedRules",
                             [](GameMenusFixture& f) { return static_cast<MenuItems&>(f).openOffline(); },
                             true,
                             false,
                             {u"close"_s, u"draw"_s, u"update"_s}},
                    TKindRow{"OfflineWithCachedRules",
                             [](GameMenusFixture& f) { return static_cast<MenuItems&>(f).openOffline(); },
                             true,
                             true,
                             {u"close"_s, u"draw"_s, u"rules"_s, u"update"_s}},
                    TKindRow{"Development",
                             [](GameMenusFixture& f) { return static_cast<MenuItems&>(f).openDevelopment(); },
                             false,
                             false,
                             {u"development"_s, u"game"_s, u"chat"_s, u"close"_s, u"draw"_s, u"update"_s}},
                    TKindRow{"Online",
                             [](GameMenusFixture& f) { return static_cast<MenuItems&>(f).openOnline(); },
                             false,
                             false,
                             {u"game"_s, u"chat"_s, u"close"_s, u"draw"_s, u"rules"_s, u"update"_s}}),
    test_rows::TNameFrom<&TKindRow::Name>());

// --- Shortcuts ----------------------------------------------------------------------------------

class GameMenus : public GameMenusFixture {};

TEST_F(GameMenus, TheShortcutsReadAsTheOneParserWritesThem)
{
  TMenusRoom* room = onlineRoom();
  ASSERT_NE(room, nullptr);
  const std::pair<QStringView, QStringView> expected[] = {{u"game", u"Shift+Ctrl+Tab"},
                                                          {u"chat", u"Ctrl+Tab"},
                                                          {u"close", u"Esc"},
                                                          // The key the draw announcement names.
                                                          {u"draw", u"Shift+Esc"},
                                                          {u"rules", u"F1"},
                                                          {u"update", u"F5"}};
  for (const auto& [name, text] : expected) {
    auto* menuItem = dynamic_cast<TMenuItem*>(item(*room, name));
    ASSERT_NE(menuItem, nullptr) << name.toString().toStdString();
    EXPECT_EQ(shortCutToText(textToShortCut(menuItem->ShortCut())), text.toString()) << name.toString().toStdString();
    EXPECT_TRUE(menuItem->AddAct()) << name.toString().toStdString();
    EXPECT_FALSE(menuItem->GlobalKey()) << name.toString().toStdString();
  }
}

TEST_F(GameMenus, TheChatCaptionMarksAChatThatIsOff)
{
  TMenusRoom* room = developmentRoom();
  ASSERT_NE(room, nullptr);
  setMyChat(*room, true);
  room->buildMenus();
  EXPECT_EQ(item(*room, u"chat")->GetCaption(), u"Chat"_s);
  setMyChat(*room, false);
  room->buildMenus();
  EXPECT_EQ(item(*room, u"chat")->GetCaption(), u"Chat*"_s);
}

TEST_F(GameMenus, TheRefreshIsEnabledExactlyDuringAGame)
{
  TMenusRoom* room = developmentRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_FALSE(item(*room, u"update")->Enabled());
  runGame(*room);
  room->buildMenus();
  EXPECT_TRUE(item(*room, u"update")->Enabled());
}

// --- Ctrl+Tab and Shift+Ctrl+Tab on the virtual clock --------------------------------------------

// The managing instance of the development room in its lobby, with the local chat as given and
// the guard of the last request passed.
class Views : public GameMenusFixture {
protected:
  TMenusRoom* lobby(bool aChatOn)
  {
    TMenusRoom* room = developmentRoom();
    if (!room)
      return nullptr;
    setMyChat(*room, aChatOn);
    wait(TGameRoomInterf::kRequestGuardMs);
    room->Said.clear();
    return room;
  }
  bool myChat(TGameRoomInterf& aRoom) const { return varToBoolean(paramValue(aRoom, u"chat")); }
  static TVariant paramValue(TGameRoomInterf& aRoom, QStringView aName)
  {
    return aRoom.User()->PublicSection()->find(aName)->GetValue();
  }
  QString clickAgain(TGameRoomInterf& aRoom) const { return aRoom.LangGet(u"click_again_to_chat_on"_s); }
};

TEST_F(Views, TheFirstCtrlTabWithTheChatOffOnlySaysHowToGoOn)
{
  TMenusRoom* room = lobby(false);
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(gameViewShown(*room));
  EXPECT_TRUE(press(*room, u"ctrl+tab"));
  EXPECT_EQ(room->Said, QStringList{u"click_again_to_chat_on 1000 !"_s});
  EXPECT_EQ(room->GetstatusBar(), clickAgain(*room));
  EXPECT_TRUE(gameViewShown(*room));
  EXPECT_FALSE(chatViewShown(*room));
  EXPECT_FALSE(myChat(*room));
  wait(TGameRoomInterf::kViewAnnounceMs);
  EXPECT_NE(room->GetstatusBar(), clickAgain(*room));
}

TEST_F(Views, ASecondCtrlTabWhileTheHintShowsTurnsTheChatOnAndShowsIt)
{
  TMenusRoom* room = lobby(false);
  ASSERT_NE(room, nullptr);
  press(*room, u"ctrl+tab");
  wait(TGameRoomInterf::kViewAnnounceMs - 1);
  room->Said.clear();
  EXPECT_TRUE(press(*room, u"ctrl+tab"));
  // The view's name first (the chat's own news of the switch may follow).
  ASSERT_FALSE(room->Said.isEmpty());
  EXPECT_EQ(room->Said.first(), u"chat 1000 !"_s);
  EXPECT_TRUE(chatViewShown(*room));
  EXPECT_FALSE(gameViewShown(*room));
  EXPECT_TRUE(myChat(*room));
  EXPECT_FALSE(item(*room, u"chat")->Visible());
  // The manager keeps the way back to the game; the chat item says the chat is on.
  EXPECT_TRUE(item(*room, u"game")->Visible());
  EXPECT_EQ(item(*room, u"chat")->GetCaption(), u"Chat"_s);
}

TEST_F(Views, ASecondCtrlTabWithinASecondOfARequestDoesNothing)
{
  TMenusRoom* room = lobby(false);
  ASSERT_NE(room, nullptr);
  press(*room, u"ctrl+tab");
  wait(TGameRoomInterf::kViewAnnounceMs / 2);
  room->MarkRequest();
  room->Said.clear();
  press(*room, u"ctrl+tab");
  EXPECT_EQ(room->Said, QStringList());
  EXPECT_FALSE(chatViewShown(*room));
  EXPECT_FALSE(myChat(*room));
}

TEST_F(Views, ACtrlTabAfterTheHintLeftAsksAgain)
{
  TMenusRoom* room = lobby(false);
  ASSERT_NE(room, nullptr);
  press(*room, u"ctrl+tab");
  wait(TGameRoomInterf::kViewAnnounceMs);
  room->Said.clear();
  press(*room, u"ctrl+tab");
  EXPECT_EQ(room->Said, QStringList{u"click_again_to_chat_on 1000 !"_s});
  EXPECT_FALSE(chatViewShown(*room));
  EXPECT_FALSE(myChat(*room));
}

TEST_F(Views, CtrlTabInTheChatShowsTheGameAndShiftCtrlTabTheChat)
{
  TMenusRoom* room = lobby(true);
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(gameViewShown(*room));
  // Shift+Ctrl+Tab in the game view goes to the chat.
  EXPECT_TRUE(press(*room, u"shift+ctrl+tab"));
  EXPECT_TRUE(chatViewShown(*room));
  EXPECT_FALSE(gameViewShown(*room));
  EXPECT_EQ(room->Said, QStringList{u"chat 1000 !"_s});
  // Ctrl+Tab in the chat view goes to the game: its name, then the lobby's summary.
  room->Said.clear();
  EXPECT_TRUE(press(*room, u"ctrl+tab"));
  EXPECT_TRUE(gameViewShown(*room));
  EXPECT_FALSE(chatViewShown(*room));
  EXPECT_EQ(room->Said, (QStringList{u"game 1000 !"_s, room->lobbySummary() + u" 10000"_s}));
  EXPECT_FALSE(item(*room, u"game")->Visible());
  EXPECT_TRUE(item(*room, u"chat")->Visible());
  EXPECT_TRUE(myChat(*room));
}

TEST_F(Views, TheLobbySummaryStaysTenSeconds)
{
  TMenusRoom* room = lobby(true);
  ASSERT_NE(room, nullptr);
  room->showChat();
  room->showGame();
  wait(TGameRoomInterf::kLobbySummaryMs - 1);
  EXPECT_EQ(room->GetstatusBar(), room->lobbySummary());
  wait(1);
  EXPECT_NE(room->GetstatusBar(), room->lobbySummary());
}

TEST_F(Views, AViewAskedForInAnOfflineRoomLeavesTheGameView)
{
  TMenusRoom* room = offlineRoom();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(gameViewShown(*room));
  room->Said.clear();
  room->showChat();
  room->showGame();
  EXPECT_TRUE(gameViewShown(*room));
  EXPECT_FALSE(chatViewShown(*room));
  EXPECT_EQ(room->Said, QStringList());
}

// --- The rules ----------------------------------------------------------------------------------

TEST_F(GameMenus, RulesOpenTheInfoDialogOfTheScreen)
{
  TMenusRoom* room = onlineRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(press(*room, u"f1"));
  EXPECT_NE(Main->findDialog(u"info"_s, {TVariant(room->Id())}, -1), nullptr);
}

TEST_F(GameMenus, RulesNoLongerCachedOfflineDisableTheItem)
{
  setWorkingOffline(true);
  cacheRules(u"rgam_nim21"_s, true);
  TMenusRoom* room = offlineRoom();
  ASSERT_NE(room, nullptr);
  ASSERT_NE(item(*room, u"rules"), nullptr);
  cacheRules(u"rgam_nim21"_s, false);
  press(*room, u"f1");
  EXPECT_FALSE(item(*room, u"rules")->Enabled());
  EXPECT_EQ(Main->findDialog(u"info"_s, {TVariant(room->Id())}, -1), nullptr);
}

} // namespace
} // namespace game_menus_test
