// The chat switch of the chat room: the item "chat_on_off" (Ctrl+F5) of the manage menu, shown
// to every member and absent from an offline room, toggling the member's own public "chat" in
// one synchronisation, and a refused switch heard and announced.
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "platform/headless/HeadlessNativeMenu.h"
#include "tests/rooms/ChatRoomFixture.h"

#include <gtest/gtest.h>

namespace room_test {
namespace {

class ChatSwitchTest : public ChatRoomFixture {
protected:
  static TMenuItemList* manageOf(TChatRoomInterf& aRoom)
  {
    TMenuItemList* bar = aRoom.ScreenMenuItems();
    for (int i = 0; bar && i < bar->Count(); ++i)
      if (bar->Item(i)->Name() == u"manage")
        return dynamic_cast<TMenuItemList*>(bar->Item(i));
    return nullptr;
  }
  // The member's public "chat" on the instance aRoom; nullopt when it has none.
  static std::optional<bool> chatOf(TChatRoomInterf& aRoom, quint32 aID)
  {
    TUser* u = aRoom.Control()->findUserByID(aID);
    TConfigSection* section = u ? u->PublicSection() : nullptr;
    TConfigParam* chat = section ? section->find(u"chat"_s) : nullptr;
    if (!chat)
      return std::nullopt;
    return varToBoolean(chat->GetValue());
  }
  // The user presses Ctrl+F5: the item's action runs, then the queue.
  void pressChatSwitch(TChatRoomInterf& aRoom)
  {
    const auto* native = dynamic_cast<const THeadlessNativeMenuItem*>(aRoom.ChatMenuItem()->NativeItem());
    ASSERT_NE(native, nullptr);
    ASSERT_NE(native->action(), nullptr);
    static_cast<const THeadlessNativeAction*>(native->action())->triggerByUser();
    drain();
  }
};

TEST_F(ChatSwitchTest, EveryMemberSeesTheSwitchOfHisOwnChat)
{
  TChatRoomInterf* manager = doneLobby();
  TChatRoomInterf* client = joinClient(*manager);
  ASSERT_EQ(client->roomState(), TRoomState::rsDone);
  ASSERT_FALSE(client->isManager());
  for (TChatRoomInterf* room : {manager, client}) {
    SCOPED_TRACE(room->isManager() ? "manager" : "client");
    TCustomMenuItem* item = room->ChatMenuItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name(), u"chat_on_off"_s);
    EXPECT_EQ(static_cast<TMenuItem*>(item)->ShortCut(), u"Ctrl+F5"_s);
    EXPECT_TRUE(item->Visible());
    EXPECT_TRUE(item->Enabled());
    EXPECT_EQ(item->GetCaption(), room->LangGet(u"_app_chat_disable"_s));
    ASSERT_NE(manageOf(*room), nullptr);
    EXPECT_TRUE(manageOf(*room)->Visible());
  }
  // The rest of the manage list stays the manager's.
  EXPECT_FALSE(client->MenuHideShowRoom()->Visible());
  EXPECT_TRUE(manager->MenuHideShowRoom()->Visible());
}

TEST_F(ChatSwitchTest, CtrlF5TurnsTheMembersChatOffAndOnEverywhere)
{
  TChatRoomInterf* manager = doneLobby();
  TChatRoomInterf* client = joinClient(*manager);
  const quint32 clientId = client->User()->ID();
  ASSERT_EQ(chatOf(*manager, clientId), true);
  ASSERT_EQ(client->roomState(), TRoomState::rsDone);
  pressChatSwitch(*client);
  EXPECT_EQ(chatOf(*manager, clientId), false);
  EXPECT_EQ(chatOf(*client, clientId), false);
  EXPECT_FALSE(client->Room()->Locked());
  // And on again.
  pressChatSwitch(*client);
  EXPECT_EQ(chatOf(*manager, clientId), true);
  EXPECT_EQ(chatOf(*client, clientId), true);
}

TEST_F(ChatSwitchTest, ARefusedSwitchIsHeardAndAnnounced)
{
  TChatRoomInterf* manager = doneLobby();
  TChatRoomInterf* client = joinClient(*manager);
  const quint32 clientId = client->User()->ID();
  // The manager may not switch another member's chat: the lobby's rule is the owner's alone.
  manager->switchUserChat(manager->Control()->findUserByID(clientId));
  drain();
  EXPECT_TRUE(playing(manager->Audio(), u"error.ogg"_s));
  EXPECT_EQ(manager->GetstatusBar(), manager->LangGet(u"_app_available_to_manager_only"_s));
  EXPECT_EQ(chatOf(*manager, clientId), true);
  EXPECT_EQ(chatOf(*client, clientId), true);
}

TEST_F(ChatSwitchTest, AnOfflineRoomHasNoSwitch)
{
  TChatRoomInterf* room = openLobby();
  room->Room()->get(u"i__")->addGlobalParam(u"offline"_s, TConfigParamType::cpBool, true, false);
  confirmSettings(*room);
  ASSERT_EQ(room->roomState(), TRoomState::rsDone);
  EXPECT_EQ(room->ChatMenuItem(), nullptr);
  EXPECT_EQ(manageOf(*room), nullptr);
}

} // namespace
} // namespace room_test
