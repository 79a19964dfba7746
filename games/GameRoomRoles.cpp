// The roles of users in a game room (the parameter "player" of each member's public section):
// the lobby's list of candidates kept in step with them, the reactions to a role or chat change,
// the switch between watching only and taking part, a user made a player or taken out, the
// manager's change and the status button's play action.
//
// Deviations:
//  - The status button's offers ("ready_to_play", "play_again") go through setStatusAction,
//    which translates the key in its neutral form, as the room-done step offers them.
//  - changeManager builds the lobby only once the screen's own room-done step has run (the
//    room state rsDone): before it, that step builds the lobby for a manager itself.
#include "games/GameRoomInterf.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Log.h"
#include "core/MainLoop.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/ControlTimer.h"
#include "cross_controls/lists/ListView.h"
#include "cross_controls/menus/CustomMenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "games/ConfigStepGuard.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "lang/CustomLang.h"
#include "media/AudioManager.h"
#include "net/User.h"
#include "rooms/ChatPanelLink.h"
#include "rooms/RoomForms.h"
#include "screens/main/MainInterf.h"

using namespace Qt::StringLiterals;

namespace {

// The lobby's sounds when a member comes or goes while the local user's chat is off (the chat
// history would tell it otherwise), and the sound of a role the local user gets.
constexpr QStringView kConnectedSound = u"user_connected.ogg";
constexpr QStringView kDisconnectedSound = u"user_disconnected.ogg";
constexpr QStringView kPlayerSound = u"player.ogg";
constexpr QStringView kErrorSound = u"error.ogg";
// The role names (subtitle and announcement) and the status button's offers.
constexpr QStringView kRoleKeys[] = {u"viewer_only", u"viewer", u"player"};
constexpr QStringView kReadyToPlayKey = u"ready_to_play";
constexpr QStringView kPlayAgainKey = u"play_again";
constexpr QStringView kPronounKey = u"personal_pronoun";
// A listed user's name is the local user's pronoun in its second-person form: the gender code
// plus this offset selects it.
constexpr qint8 kSecondPersonForm = 4;
// Refusals and their announcements (ms).
constexpr QStringView kViewerOnlyForPlayerKey = u"error_viewer_only_for_player";
constexpr QStringView kNotEnoughUnitsKey = u"not_enough_runits";
constexpr int kRefusalMs = 3000;
constexpr int kRoleAnnounceMs = 1000;
// The dialog for missing game quotas, with its parameters.
constexpr QStringView kSubscriptionDialog = u"subscription";
// The apply mode in which every change passes (the room's own steps).
constexpr quint8 kApplyEverything = 2;

} // namespace

// --- Helpers ---

TConfigParam* TGameRoomInterf::roleParam(const TUser* u) const
{
  TConfigSection* section = fRoom && u ? fRoom->findSection(QString(u"u__"_s + QString::number(u->ID()))) : nullptr;
  return section ? section->find(u"player") : nullptr;
}

QString TGameRoomInterf::genderText(QStringView aKey, qint8 aGender) const
{
  return Lang() ? Lang()->get(aKey.toString(), aGender, false) : aKey.toString();
}

QString TGameRoomInterf::roleText(qint32 aRole, const TUser* u) const
{
  const qint32 role = std::clamp(aRole, kRoleViewerOnly, kRolePlayer);
  return genderText(kRoleKeys[role], u ? qint8(u->Gender()) : 0);
}

void TGameRoomInterf::setPlayActionHandler()
{
  setStatusHandler([self = TLiveRef<TGameRoomInterf>(this)] {
    if (TGameRoomInterf* room = self.get())
      room->playAction();
  });
}

bool TGameRoomInterf::chatViewShown() const
{
  const auto* form = dynamic_cast<const TGameRoomForm*>(ScreenForm());
  return form && form->ChatPanel().isVisible();
}

bool TGameRoomInterf::botTimerWanted() const
{
  const TGameRoomCtrl* control = GameCtrl();
  return myPlayer() && control && control->botWorkMode() != TBotWorkMode::bwmNone && control->BotsSupported()
         && gameRunning();
}

void TGameRoomInterf::openSubscription()
{
  if (TMainInterf* main = MainScreen())
    main->startDialog(kSubscriptionDialog.toString(), {TVariant(u"resources"_s), TVariant(u"games"_s)}, 1);
}

// --- The lobby's list ---

QString TGameRoomInterf::userDisplayName(TUser* u) const
{
  if (!u)
    return QString();
  if (u == fUser)
    return genderText(kPronounKey, qint8(u->Gender() + kSecondPersonForm));
  return u->Name();
}

void TGameRoomInterf::addUserToList(TUser* u)
{
  if (!fPlayerList || !u)
    return;
  const qint32 role = roleOf(u);
  if (const qint32 row = fPlayerList->IndexOfObject(u); row >= 0) {
    fPlayerList->SetSelected(row, role == kRolePlayer);
    return;
  }
  if (role == kRoleViewerOnly)
    return;
  const qint32 row = fPlayerList->Add(TVariant(userDisplayName(u)), u);
  fPlayerList->SetSelected(row, role == kRolePlayer);
  if (!chatEnabled() && u != fUser)
    PlaySound(kConnectedSound.toString());
}

void TGameRoomInterf::removeUserFromList(TUser* u)
{
  if (!fPlayerList || !u)
    return;
  const qint32 row = fPlayerList->IndexOfObject(u);
  if (row < 0)
    return;
  // Deleting the row recounts the start button, which may clear the screen: the sound is
  // asked of the room only while the screen still has its room.
  fPlayerList->Delete(row);
  if (GameRoom() && !GameRoom()->Offline() && !chatEnabled())
    PlaySound(kDisconnectedSound.toString());
}

void TGameRoomInterf::addCandidate(TUser* u)
{
  addUserToList(u);
}

void TGameRoomInterf::removeCandidate(TUser* u)
{
  removeUserFromList(u);
}

// --- Change events ---

void TGameRoomInterf::userPlayerChanged(TUser* u)
{
  TConfigParam* param = roleParam(u);
  if (!u || !param)
    return;
  const qint32 role = qint32(varToInteger(param->GetValue()));
  const qint32 old = qint32(varToInteger(param->oldValue()));
  const bool mine = u == fUser;
  const bool showsRole = !gameRunning() || !myPlayer();
  // 1. Going between waiting and being chosen is no news for the chat history.
  const bool takingPartStill =
      (old == kRolePlayer && role == kRoleViewer) || (old == kRoleViewer && role == kRolePlayer);
  if (!takingPartStill)
    if (IChatPanel* panel = ChatPanel())
      panel->addViewerOnlyChanged(u, true);
  switch (role) {
  case kRoleViewerOnly:
    // 2.
    if (!mine) {
      removeUserFromList(u);
      return;
    }
    if (gameRunning()) {
      removeUserFromList(u);
    } else {
      if (!u->Invisible()) {
        setStatusAction((myPlayer() ? kPlayAgainKey : kReadyToPlayKey).toString());
        setPlayActionHandler();
        if (auto* form = dynamic_cast<TGameRoomForm*>(ScreenForm()))
          form->StatusButton().setFocus();
      }
      if (fPlayerList) {
        const bool manages = isManager();
        Loop().post(this, [self = TLiveRef<TGameRoomInterf>(this)] {
          if (TGameRoomInterf* room = self.get())
            room->lobbyLayout();
        });
        if (manages)
          Loop().post(this, [self = TLiveRef<TGameRoomInterf>(this)] {
            if (TGameRoomInterf* room = self.get())
              room->handManagerOver();
          });
      }
    }
    if (showsRole)
      SetSubtitle(roleText(role, u));
    return;
  case kRoleViewer:
    // 3.
    addUserToList(u);
    if (!mine)
      return;
    setStatusAction(QString());
    setStatusHandler(nullptr);
    if (showsRole)
      SetSubtitle(roleText(role, u));
    if (old == kRolePlayer && fRoom->Manager() != u->ID() && SoundsEnabled()) {
      PlaySound(kPlayerSound.toString());
      Announcement(roleText(role, u), kRoleAnnounceMs, false);
    }
    return;
  default:
    // 4.
    addUserToList(u);
    if (!mine)
      return;
    if (SoundsEnabled()) {
      PlaySound(kPlayerSound.toString());
      Announcement(roleText(kRolePlayer, u), kRoleAnnounceMs, false);
    }
    SetSubtitle(roleText(kRolePlayer, u));
    setStatusAction(QString());
    setStatusHandler(nullptr);
    return;
  }
}

void TGameRoomInterf::userChatChanged(TUser* u)
{
  if (IChatPanel* panel = ChatPanel(); panel && u)
    panel->addChatChanged(u, true);
}

// --- Role changes ---

void TGameRoomInterf::switchViewerOnly(TUser* u)
{
  TGameRoomConfig* game = GameRoom();
  if (!u || !game)
    return;
  // 1.
  if (Loop().now() - fLastRequest < kRequestGuardMs)
    return;
  if (gameRunning() && game->PlayerByID(u->ID())) {
    // 2.
    Audio().playFromStart(kErrorSound.toString());
    Announcement(kViewerOnlyForPlayerKey.toString(), kRefusalMs, false);
  } else if (synchPrepare(true)) {
    // 3.
    try {
      TConfigParam* param = roleParam(u);
      if (!param)
        throw std::runtime_error("the member has no role");
      qint32 role = kRoleViewerOnly;
      if (varToInteger(param->GetValue()) == kRoleViewerOnly) {
        if (u == fUser && game->Manager() == 0 && canPlay(u, false)) {
          game->SetManager(u->ID());
          Loop().post(this, [self = TLiveRef<TGameRoomInterf>(this)] {
            if (TGameRoomInterf* room = self.get())
              room->buildLobby();
          });
        }
        role = IsDevelopment() || game->Manager() == u->ID() ? kRolePlayer : kRoleViewer;
      } else if (isManager() && u == fUser) {
        Loop().post(this, [self = TLiveRef<TGameRoomInterf>(this)] {
          if (TGameRoomInterf* room = self.get())
            room->handManagerOver();
        });
      }
      param->SetValue(TVariant(role));
      synchDone(false);
    } catch (const std::exception& e) {
      writeLog(u"The room "_s + GetuniqueID() + u" did not switch a member's role: "_s + QString::fromUtf8(e.what()));
      synchCancel(u == fUser);
    }
  }
  // 4.
  fLastRequest = Loop().now();
}

bool TGameRoomInterf::setUserPlayer(TUser* u, bool aPlay)
{
  TConfigParam* param = roleParam(u);
  if (!u || !param)
    return true;
  const qint32 role = qint32(varToInteger(param->GetValue()));
  const bool toPlayer = aPlay && role != kRolePlayer;
  const bool outOfPlay = !aPlay && role == kRolePlayer;
  if ((!toPlayer && !outOfPlay) || !synchPrepare(true))
    return true;
  try {
    if (toPlayer) {
      param->SetValue(TVariant(kRolePlayer));
      // Sent even when the parameter had that value already.
      param->setChanged(true);
    } else if (fRoom->Manager() == u->ID()) {
      if (TGameRoomCtrl* control = GameCtrl())
        control->passManager(fUser);
      param->SetValue(TVariant(kRoleViewerOnly));
    } else {
      param->SetValue(TVariant(kRoleViewer));
    }
    synchDone(false);
  } catch (const std::exception& e) {
    writeLog(u"The room "_s + GetuniqueID() + u" did not change a member's role: "_s + QString::fromUtf8(e.what()));
    synchCancel(false);
    return false;
  }
  return true;
}

// --- The manager ---

void TGameRoomInterf::changeManager()
{
  // 1.
  TChatRoomInterf::changeManager();
  // 2.
  if (gameRunning()) {
    if (fBotTimer) {
      if (botTimerWanted())
        fBotTimer->Start();
      else
        fBotTimer->Stop();
    }
    return;
  }
  // 3.
  if (fBotTimer)
    fBotTimer->Stop();
  if (fTimeoutTimer)
    fTimeoutTimer->Stop();
  fTimeoutReached = false;
  if (fRoomState == TRoomState::rsDone && isManager() && !fPlayerList) {
    // The history item lives in the announce menu: it is forgotten before the menu empties.
    if (TMenuItemList* menu = AnnounceMenu()) {
      SetHistoryItem(nullptr);
      menu->Clear();
    }
    CreateAnnounceMenu();
    if (TConfigSection* info = fRoom->findSection(u"i__"))
      if (TConfigParam* count = info->find(u"countplayers")) {
        TConfigStepGuard guard(*fRoom);
        guard.setApplyMode(kApplyEverything);
        count->SetValue(TVariant(qint32(0)));
        guard.restore();
      }
    if (roleOf(fUser) == kRoleViewer && !setUserPlayer(fUser, true))
      return;
    buildLobby();
  }
  // 4.
  if (fMenuGame)
    fMenuGame->SetEnabled(isManager());
}

// --- The status button's play action ---

void TGameRoomInterf::playAction()
{
  TGameRoomConfig* game = GameRoom();
  if (!fUser || !game)
    return;
  const TLiveRef<TGameRoomInterf> self(this);
  const qint32 role = roleOf(fUser);
  // 1.
  if (role == kRolePlayer) {
    if (canPlay(fUser, false)) {
      resetToLobby();
      buildLobby();
    } else {
      openSubscription();
      Close(false);
    }
    return;
  }
  // 2.
  if (!canPlay(fUser, true) && role == kRoleViewerOnly) {
    openSubscription();
    if (!(game->IsRealStart() && myPlayer()))
      Close(false);
  } else if (canPlay(fUser, false)) {
    switchViewerOnly(fUser);
    if (self.get() && !game->IsRealStart()) {
      if (IChatPanel* panel = ChatPanel(); panel && chatViewShown())
        panel->setFocus();
      resetToLobby();
    }
  } else {
    Audio().playFromStart(kErrorSound.toString());
    Announcement(kNotEnoughUnitsKey.toString(), kRefusalMs, false);
  }
  // 3.
  if (!self.get())
    return;
  setStatusAction(QString());
  setPlayActionHandler();
}

// --- Leaving the lobby ---

void TGameRoomInterf::lobbyLayout()
{
  if (!fPlayerList)
    return;
  if (chatEnabled() && !chatViewShown())
    showChat();
  Clear();
  layoutAsGameRow();
}
