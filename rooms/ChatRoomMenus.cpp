// TChatRoomInterf: the chat switch, the item "chat_on_off" (Ctrl+F5) of the manage menu that
// every member sees, and the toggle of the member's own public "chat" it runs. See
// ChatRoomInterf.h.
#include "rooms/ChatRoomInterf.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Log.h"
#include "core/VariantConvert.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "media/AudioManager.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kChatParam = u"chat";
// The switch's captions while the chat is on and off, and what a refused switch says.
constexpr QStringView kChatDisableKey = u"_app_chat_disable";
constexpr QStringView kChatEnableKey = u"_app_chat_enable";
constexpr QStringView kManagerOnlyKey = u"_app_available_to_manager_only";

// The member's public "chat"; nullptr when he, his public section or the param is missing.
TConfigParam* chatParam(TUser* u)
{
  TConfigSection* section = u ? u->PublicSection() : nullptr;
  return section ? section->find(kChatParam.toString()) : nullptr;
}

} // namespace

void TChatRoomInterf::buildManageMenu()
{
  TUserRoomInterf::buildManageMenu();
  if (RoomFlag(u"i__.offline"_s).value_or(false))
    return;
  if (fManageMenu)
    fManageMenu->SetVisible(true);
  else
    fManageMenu = ScreenMenuItems()->addList(kManageMenu.toString());
  TMenuItem* item = fManageMenu->addItem(kChatItem.toString(), kChatShortCut.toString(), true, false);
  item->SetVisible(false);
  item->SetEnabled(false);
  const TLiveRef<TChatRoomInterf> self(this);
  item->ProgramClick = TConfigNotifyEvent([self](TObject*) {
    if (TChatRoomInterf* room = self.get())
      room->chatMenuClick();
  });
  fChatMenuItem = item;
  updateChatMenu(true);
}

void TChatRoomInterf::updateChatMenu(bool aReadState)
{
  if (aReadState) {
    const TConfigParam* chat = chatParam(fUser);
    fDefChat = chat && varToBoolean(chat->newValue());
  }
  if (!ChatPanel() || !fChatMenuItem)
    return;
  fChatMenuItem->SetVisible(true);
  fChatMenuItem->SetEnabled(true);
  // The item translates its caption in this screen's language.
  fChatMenuItem->SetCaption((fDefChat ? kChatDisableKey : kChatEnableKey).toString());
}

void TChatRoomInterf::updateManageMenu()
{
  TUserRoomInterf::updateManageMenu();
  // A member who does not manage the room still sees the chat switch.
  if (fManageMenu && fChatMenuItem && !fManageMenu->Visible())
    fManageMenu->SetVisible(fChatMenuItem->Visible());
}

void TChatRoomInterf::ResetMenus()
{
  TUserRoomInterf::ResetMenus();
  fChatMenuItem = nullptr;
}

void TChatRoomInterf::chatMenuClick()
{
  switchUserChat(fUser);
}

void TChatRoomInterf::switchUserChat(TUser* u)
{
  // 1.
  if (!synchPrepare(true))
    return;
  try {
    // 2.
    TConfigParam* chat = chatParam(u);
    if (!chat)
      throw std::runtime_error("the member has no public chat");
    chat->Inc(1);
    synchDone(false);
    fLastRequest = Loop().now();
  } catch (const std::exception& e) {
    // 3.
    writeLog(u"The room "_s + GetuniqueID() + u" did not switch a member's chat: "_s + QString::fromUtf8(e.what()));
    synchCancel(false);
    Audio().playFromStart(u"error.ogg"_s);
    Announcement(kManagerOnlyKey.toString(), kRefusedAnnounceMs, false);
  }
}
