// TChatPanel's actions: activation of the history's entries, the friend actions on the focused
// entry's user, text input (the send button following the edit, sending, typing from the
// history and the buttons into the edit), the voice button and the history's destruction.
#include "rooms/ChatPanel.h"

#include "appcore/CoreGlobals.h"
#include "appcore/ShellHelpers.h"
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "cross_controls/leaves/Button.h"
#include "cross_controls/leaves/TextEdit.h"
#include "cross_controls/lists/ListView.h"
#include "cross_controls/menus/MenuItem.h"
#include "lang/CustomLang.h"
#include "media/AudioManager.h"
#include "net/User.h"
#include "platform/NativeEdits.h"
#include "rooms/ChatPanelVoice_p.h"
#include "rooms/ChatRoomInterf.h"
#include "rooms/ChatVoiceLink.h"
#include "rooms/RoomConfig.h"
#include "screens/main/MainInterf.h"

using namespace Qt::StringLiterals;

namespace {

// The characters typing on the history or a button leaves alone: they act there.
constexpr char16_t kEnterChar = 13;
constexpr char16_t kSpaceChar = 32;
constexpr char16_t kEscapeChar = 27;
constexpr char16_t kBackspaceChar = 8;
constexpr char16_t kDeleteChar = 127;

// The dialog that sells resources, opened with these parameters for a member who cannot play.
constexpr QStringView kSubscriptionDialog = u"subscription";
constexpr QStringView kShareRatingDialog = u"sharerating";

TConfigParam* publicParam(const TUser* u, const QString& aName)
{
  TConfigSection* section = u ? u->PublicSection() : nullptr;
  return section ? section->find(aName) : nullptr;
}

// The program's local user (Me) blocked u.
bool meBlocked(const TUser& u)
{
  const auto* me = dynamic_cast<const TUser*>(Me);
  return me && me->isBlockedUser(u);
}

// Whether typing aChar with aShift on the history or a button goes into the edit.
bool typesIntoEdit(QChar aChar, TShiftState aShift)
{
  if (aShift & (kShiftAlt | kShiftCtrl))
    return false;
  const char16_t c = aChar.unicode();
  // Enter, Space, Escape and Backspace act where they are; other control characters type
  // nothing.
  return c > kSpaceChar && c != kDeleteChar && c != kEnterChar && c != kEscapeChar && c != kBackspaceChar;
}

} // namespace

// --- Activation ---

void TChatPanel::onHistoryClick()
{
  const qint32 row = fHistory ? fHistory->GetItemIndex() : -1;
  THistoryItem* entry = row >= 0 && row < fHistory->Count() ? Entry(row) : nullptr;
  if (!entry) {
    systemBeep();
    return;
  }
  entry->activate();
}

void THistoryItem::activate()
{
  switch (fKind) {
  case THistoryKind::hkText: fPanel->Announce(getCaption(), TChatPanel::kTextActivateMs, false); return;
  case THistoryKind::hkVoice: {
    TUser* user = User();
    if (!fComplete || !user || fData.isEmpty())
      return;
    if (user->isVoicePlaying())
      user->stopVoice();
    else
      chat_voice::replay(*user, fData);
    return;
  }
  case THistoryKind::hkChat: {
    auto* room = dynamic_cast<TChatRoomInterf*>(fInterf);
    TUser* user = User();
    if (room && fPanel->GameRoom() && publicParam(user, u"chat"_s))
      room->switchUserChat(user);
    return;
  }
  case THistoryKind::hkJoined:
  case THistoryKind::hkViewerOnly: {
    auto* room = dynamic_cast<TChatRoomInterf*>(fInterf);
    IChatGameRoom* game = fPanel->GameRoom();
    TUser* user = User();
    if (!room || !game || !user)
      return;
    // 1. The manager's join switches the manager's chat.
    if (fKind == THistoryKind::hkJoined) {
      TConfigSection* info = room->Room() ? room->Room()->findSection(u"i__") : nullptr;
      TConfigParam* manager = info ? info->find(u"manager"_s) : nullptr;
      if (manager && quint32(varToInt64(manager->GetValue())) == user->ID() && publicParam(user, u"chat"_s)) {
        room->switchUserChat(user);
        return;
      }
    }
    // 2. A member who may play switches between viewing and playing.
    if (user->Invisible() || !publicParam(user, u"player"_s))
      return;
    if (game->canPlay(user, true)) {
      if (game->canPlay(user, false)) {
        game->switchViewerOnly(user);
      } else {
        room->Audio().playFromStart(u"error.ogg"_s);
        room->Announcement(u"not_enough_runits"_s, TChatPanel::kHintMs, false);
      }
      return;
    }
    if (TMainInterf* main = fPanel->MainScreen())
      main->startDialog(kSubscriptionDialog.toString(), {TVariant(u"resources"_s), TVariant(u"games"_s)}, 1);
    if (!(game->GameRunning() && room->HasMyPlayer()))
      room->Close(false);
    return;
  }
  case THistoryKind::hkLeft:
  case THistoryKind::hkInvisible: return;
  }
}

// --- Friend actions ---

void TChatPanel::onHistoryFocus()
{
  IControlScreen* screen = Interf();
  if (!screen || !screen->InterfInitialized())
    return;
  // 1.
  bool canAdd = false;
  bool isFriend = false;
  bool blocked = false;
  bool otherUser = false;
  // 2.
  TMainInterf* main = MainScreen();
  if (fEdit && fEdit->Enabled() && main && !main->isTester()) {
    // 2.1. A member who plays under a name of the room's offers no friend actions.
    const TConfigParam* roomName =
        dynamic_cast<TCustomRoomInterf*>(screen) ? publicParam(LocalUser(), u"name"_s) : nullptr;
    TUser* u = roomName && !varToStr(roomName->GetValue()).isEmpty() ? nullptr : focusedUser();
    // 2.2.
    if (u && !IsLocal(u)) {
      if (!main->isShareFriend()) {
        const QString name = u->Name();
        canAdd = main->isItPossibleToAddFriends(name);
        isFriend = main->friendExists(name);
        blocked = meBlocked(*u) || main->isFriendBlocked(name);
        if (fBlockItem)
          SetMainLangCaption(*fBlockItem, blocked ? u"unblock_user"_s : u"block_user"_s);
      }
      otherUser = true;
    }
  }
  // 3.
  if (fAddFriendItem) {
    fAddFriendItem->SetVisible(canAdd && !blocked);
    fAddFriendItem->SetEnabled(canAdd);
  }
  if (fRemoveFriendItem) {
    fRemoveFriendItem->SetVisible(isFriend);
    fRemoveFriendItem->SetEnabled(isFriend);
  }
  for (TMenuItem* item : {fShareRatingItem, fBlockItem}) {
    if (item) {
      item->SetVisible(otherUser);
      item->SetEnabled(otherUser);
    }
  }
}

namespace {

// The item disabled, then the focused user when the main screen exists and the user is not
// the room's local user.
TUser* friendActionUser(TChatPanel& aPanel, TMenuItem* aItem, TMainInterf*& aMain)
{
  if (aItem)
    aItem->SetEnabled(false);
  aMain = aPanel.MainScreen();
  TUser* u = aMain ? aPanel.focusedUser() : nullptr;
  return u && !aPanel.IsLocal(u) ? u : nullptr;
}

} // namespace

void TChatPanel::addFriendClick()
{
  TMainInterf* main = nullptr;
  if (TUser* u = friendActionUser(*this, fAddFriendItem, main)) {
    if (main->addToFriends(u->Name()))
      PlaySound(u"friend_request.ogg"_s);
    else
      systemBeep();
  }
}

void TChatPanel::removeFriendClick()
{
  TMainInterf* main = nullptr;
  if (TUser* u = friendActionUser(*this, fRemoveFriendItem, main)) {
    if (main->removeFromFriends(u->Name()))
      PlaySound(u"friend_offline.ogg"_s);
    else
      systemBeep();
  }
}

void TChatPanel::shareRatingClick()
{
  TMainInterf* main = nullptr;
  if (TUser* u = friendActionUser(*this, fShareRatingItem, main))
    main->startDialog(kShareRatingDialog.toString(), {TVariant(u->Name())}, 0);
}

void TChatPanel::blockClick()
{
  TMainInterf* main = nullptr;
  if (TUser* u = friendActionUser(*this, fBlockItem, main)) {
    const QString name = u->Name();
    if (!meBlocked(*u) && !main->isFriendBlocked(name))
      main->blockUser(name);
    else
      main->unblockUser(name);
  }
}

// --- Text input ---

void TChatPanel::onEditChanged()
{
  if (!fSendButton || !fEdit)
    return;
  auto* room = dynamic_cast<TCustomRoomInterf*>(Interf());
  if (room && room->User() && room->User()->Invisible())
    fSendButton->setEnabled(false);
  else
    fSendButton->setEnabled(!fEdit->GetText().trimmed().isEmpty());
}

void TChatPanel::sendClick()
{
  auto* room = dynamic_cast<TChatRoomInterf*>(Interf());
  if (!room || !fEdit)
    return;
  const QString text = fEdit->GetText();
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || !room->sendText(trimmed, u"*"_s))
    return;
  addTextMessage(LocalUser(), nullptr, text, true);
  fEdit->SetText(QString());
}

void TChatPanel::typeToEdit(QChar& aChar, TShiftState aShift)
{
  // A read-only edit (the room went down) takes no text either.
  if (!fEdit || !fEdit->Enabled() || fEdit->NativeEdit().isReadOnly() || !typesIntoEdit(aChar, aShift))
    return;
  fEdit->setFocus();
  fEdit->SetText(QString(aChar));
  fEdit->NativeEdit().setSelectionStart(1);
  fEdit->NativeEdit().setSelectionLength(0);
  aChar = QChar();
}

// --- The voice button ---

void TChatPanel::voiceClick()
{
  if (!dynamic_cast<TCustomRoomInterf*>(Interf()))
    return;
  auto* voice = dynamic_cast<IChatVoiceRoom*>(Interf());
  if (voice && voice->VoiceRecording()) {
    stopVoiceRecording();
    return;
  }
  const QString hint = u"hold_button_for_voice"_s;
  Announce(GlobalLang ? GlobalLang->get(hint, 0, false) : hint, kHintMs, true);
}

bool TChatPanel::startVoiceRecording()
{
  auto* voice = dynamic_cast<IChatVoiceRoom*>(Interf());
  if (!voice || !dynamic_cast<TChatRoomInterf*>(Interf()) || voice->VoiceRecording())
    return false;
  if (!voice->startVoiceMessage(u"*"_s))
    return false;
  if (fVoiceButton)
    fVoiceButton->SetCaption(LangText(u"_app_stop"_s));
  return true;
}

bool TChatPanel::stopVoiceRecording()
{
  auto* voice = dynamic_cast<IChatVoiceRoom*>(Interf());
  if (!voice || !dynamic_cast<TChatRoomInterf*>(Interf()) || !voice->VoiceRecording())
    return false;
  const bool stopped = voice->finishVoiceMessage();
  if (stopped && fVoiceButton)
    fVoiceButton->SetCaption(LangText(u"_app_voice"_s));
  return stopped;
}

// --- The history's destruction ---

void TChatPanel::onHistoryDestroy()
{
  FreeEntries();
}
