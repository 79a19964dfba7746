// The game room screen: creation, Done, the player count sentence, announcements, the views,
// the chat panel, the room mode, downtime, deactivation, destruction, the close query, the
// status button and the links to the configuration, the control, the game data and the chat
// panel.
//
// Deviations:
//  - Done keeps the room framework's parts that the game screen's own steps do not name: a
//    window the user is in (the settings panel's) stays up instead of hiding, the announce
//    menu is made once the status bar holds the description, and the user's presence is
//    updated as in a chat room.
//  - Scripts' close queries are the window's: the program's close query runs first, through
//    Close, because a script's OnCloseQuery slot holds only script routines.
//  - countPlayersText tests the empty list first, so an empty list gives the empty text.
#include "games/GameRoomInterf.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/FormatText.h"
#include "core/MainLoop.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/ControlTimer.h"
#include "cross_controls/menus/CustomMenuItem.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/Player.h"
#include "lang/CustomLang.h"
#include "media/AudioManager.h"
#include "net/Request.h"
#include "net/User.h"
#include "rooms/ChatPanel.h"
#include "rooms/RoomForms.h"
#include "screens/dialogs/RoomDev.h"
#include "screens/main/MainInterf.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The sounds of the chat panel's creation and of a room the service closes during a game.
constexpr QStringView kJoinSound = u"user_connected.ogg";
constexpr QStringView kDowntimeSound = u"manager.ogg";
// The chat panel's name and the language keys of the sentence of player counts.
constexpr QStringView kChatPanelName = u"chat";
constexpr QStringView kCountEtcKey = u"count_players_requires_etc";
constexpr QStringView kCountRangeKey = u"count_players_requires_from_x_to_y";
constexpr QStringView kOrKey = u"or";
// The role names of the subtitle and the status button's offer of a viewer-only user.
constexpr QStringView kPlayerKey = u"player";
constexpr QStringView kViewerKey = u"viewer";
constexpr QStringView kViewerOnlyKey = u"viewer_only";
constexpr QStringView kReadyToPlayKey = u"ready_to_play";
// The apply mode in which every change passes (the room's own steps).
constexpr quint8 kApplyEverything = 2;

} // namespace

// --- Creation and destruction ---

TGameRoomInterf::TGameRoomInterf(const TRoomStart& aStart) : TChatRoomInterf(aStart, kKind)
{
  constructRoom(aStart, {}, -1);
}

TGameRoomInterf::~TGameRoomInterf()
{
  // A copy that survives the program is the last one a deactivation wrote.
  const QString file = dataFileName(false);
  if (file.isEmpty() || !QFile::exists(file))
    saveRoomData();
  // The game room's end (timers, the chat panel with its leave sound) before the bases'.
  endRoom();
}

std::unique_ptr<TCustomRoomConfig> TGameRoomInterf::createRoomConfig()
{
  return std::make_unique<TGameRoomConfig>(this, Id());
}

std::unique_ptr<TCustomRoomCtrl> TGameRoomInterf::createRoomControl(TControlRequestMode aMode, quint32 aServerID)
{
  return std::make_unique<TGameRoomCtrl>(this, aMode, Id(), aServerID, fRoom.get());
}

std::unique_ptr<TCustomDev> TGameRoomInterf::createRoomDev(const QString& aName)
{
  return std::make_unique<TGameRoomDev>(this, aName);
}

// --- Properties ---

TGameRoomConfig* TGameRoomInterf::GameRoom() const
{
  return static_cast<TGameRoomConfig*>(fRoom.get());
}

TGameRoomCtrl* TGameRoomInterf::GameCtrl() const
{
  return static_cast<TGameRoomCtrl*>(fControl.get());
}

TPlayer* TGameRoomInterf::myPlayer() const
{
  return GameRoom() ? GameRoom()->myPlayer() : nullptr;
}

bool TGameRoomInterf::gameRunning() const
{
  return GameRoom() && GameRoom()->isStart();
}

qint32 TGameRoomInterf::roleOf(const TUser* u) const
{
  TConfigSection* section = fRoom && u ? fRoom->findSection(QString(u"u__"_s + QString::number(u->ID()))) : nullptr;
  TConfigParam* param = section ? section->find(kPlayerKey) : nullptr;
  return param ? varToInteger(param->GetValue()) : kRoleViewerOnly;
}

bool TGameRoomInterf::myPlayerFinished() const
{
  const TPlayer* player = myPlayer();
  return player && (player->isLoser() || player->isWinner());
}

// --- The sentence of player counts ---

QString TGameRoomInterf::countPlayersText() const
{
  if (!GameRoom() || !Lang())
    return QString();
  QList<quint32> counts = GameRoom()->arrAllowedCountPlayers();
  if (counts.isEmpty())
    return QString();
  std::sort(counts.begin(), counts.end());
  TCustomLang& lang = *Lang();
  const qsizetype n = counts.size();
  const quint32 a = counts.first();
  const quint32 b = counts.last();
  const QString orWord = u' ' + lang.get(kOrKey.toString(), 0, false) + u' ';
  const auto etc = [&](const QString& aList) {
    return FormatText(lang.getNum(kCountEtcKey.toString(), 0, qint32(b)), {TVariant(aList)});
  };
  if (n == 2)
    return etc(QString::number(a) + orWord + QString::number(b));
  if (a == b)
    return etc(QString::number(a));
  const bool consecutive =
      qsizetype(b - a) + 1 == n && std::adjacent_find(counts.begin(), counts.end(), [](quint32 x, quint32 y) {
                                     return y != x + 1;
                                   }) == counts.end();
  if (consecutive)
    return FormatText(lang.getNum(kCountRangeKey.toString(), 0, qint32(b)), {TVariant(qint32(a)), TVariant(qint32(b))});
  QStringList head;
  for (qsizetype i = 0; i + 1 < n; ++i)
    head << QString::number(counts[i]);
  return etc(head.join(u", "_s) + orWord + QString::number(b));
}

// --- Announcements ---

void TGameRoomInterf::Announcement(const QString& aText, int aLifetime, bool aInterupt)
{
  if (aText == kUnacceptableCountKey) {
    TChatRoomInterf::Announcement(QString(LangGet(aText) + u' ' + countPlayersText()).trimmed(), aLifetime, aInterupt);
    return;
  }
  TChatRoomInterf::Announcement(aText, aLifetime, aInterupt);
}

void TGameRoomInterf::Announcement(const QString& aText, quint32 aLifetime, bool aInterrupt)
{
  Announcement(aText, int(aLifetime), aInterrupt);
}

// --- The views ---

bool TGameRoomInterf::isGameViewActive() const
{
  const TMirvoForm* form = ScreenForm();
  const TNativeControl* mainPanel = form ? form->Container() : nullptr;
  return !Deactivated() && fRoomState == TRoomState::rsDone && mainPanel && mainPanel->isVisible()
         && (gameRunning() || (GameRoom() && GameRoom()->isOver()));
}

void TGameRoomInterf::Clear()
{
  // The chat room's Clear drops the chat panel; the game room keeps its own.
  IChatPanel* panel = ChatPanel();
  SetChatPanel(nullptr);
  TChatRoomInterf::Clear();
  SetChatPanel(panel);
  fAddBotButton = nullptr;
  fStartButton = nullptr;
  fPlayerList = nullptr;
}

void TGameRoomInterf::Realign()
{
  TGuiInterf::Realign();
  if (auto* panel = dynamic_cast<TChatPanel*>(ChatPanel()))
    panel->Realign();
}

void TGameRoomInterf::ResetMenus()
{
  TChatRoomInterf::ResetMenus();
  fMenuChat = nullptr;
  fMenuGame = nullptr;
  fMenuDraw = nullptr;
  fMenuClose = nullptr;
  fMenuUpdate = nullptr;
}

// --- The chat panel ---

void TGameRoomInterf::createChatPanel()
{
  if (ChatPanel() || !GameRoom() || GameRoom()->Offline())
    return;
  // The local user's chat starts from the room's default, quietly.
  if (TConfigSection* section = fUser ? fRoom->findSection(QString(u"u__"_s + QString::number(fUser->ID()))) : nullptr)
    if (TConfigParam* chat = section->find(u"chat"))
      chat->SetValue(TVariant(fDefChat));
  auto* panel = new TChatPanel(this, kChatPanelName.toString(), this);
  KeepDetached(*panel);
  // The chat view holds the panel; a window without one keeps it in the screen's own.
  if (auto* form = dynamic_cast<TGameRoomForm*>(ScreenForm())) {
    panel->SetParent(static_cast<TNativeControl*>(nullptr));
    panel->SetParent(&form->ChatPanel());
  }
  panel->SetFlexGrow(1);
  SetChatPanel(panel);
  if (TCustomRoomCtrl* control = Control())
    for (qint32 i = 0; i < control->countUsers(); ++i)
      panel->addUserConnected(control->getUser(i), false);
  panel->selectFirstItem();
  if (chatEnabled())
    if (TMainInterf* main = MainScreen())
      main->playSound(kJoinSound.toString());
}

// --- Room done ---

void TGameRoomInterf::Done()
{
  if (fRoomState != TRoomState::rsDone) {
    TGameRoomConfig* game = GameRoom();
    // 1.
    bindConnectionEvents();
    // 2. (A window the user is in stays up, as in every room.)
    fRoomState = TRoomState::rsDone;
    const bool stayUp = formIsVisible();
    if (!stayUp)
      Hide();
    buildMenus();
    Clear();
    // 3.
    if (game && !gameRunning() && !game->isServer() && isManager() && Scripter()) {
      const QList<TVariant> lang{TVariant(fUser ? fUser->Lang() : QString())};
      if (const std::optional<TVariant> title = runScriptFunction(u"___get_title"_s, lang))
        fTitle = LangGet(varToStr(*title)).trimmed();
      if (const std::optional<TVariant> text = runScriptFunction(u"___get_description"_s, lang))
        fDescription = LangGet(varToStr(*text)).trimmed();
    }
    // 4.
    setStatusBar(GetDescription());
    CreateAnnounceMenu();
    // 5.
    doneRoles();
    // 6.
    fWaiting = false;
    {
      const bool sounds = Audio().Enabled();
      Audio().SetEnabled(false);
      const auto restore = qScopeGuard([this, sounds] { Audio().SetEnabled(sounds); });
      if (gameRunning())
        doneGame();
      else
        doneLobby();
    }
    // 7.
    if (fStartButton && GameCtrl() && GameCtrl()->BotsSupported() && (IsDevelopment() || (game && game->Offline())))
      if (TMirvoForm* form = ScreenForm())
        form->SetFirstControl(fStartButton);
    // 8.
    titleUpdate();
    ShowWhenReady();
    // 9.
    if (fMenuGame && fMenuGame->Visible())
      if (TMirvoForm* form = ScreenForm(); form && form->Container())
        form->Container()->setVisible(false);
    // 10.
    if (gameRunning())
      Loop().post(this, [self = TLiveRef<TGameRoomInterf>(this)] {
        if (TGameRoomInterf* room = self.get())
          room->realignQuietly();
      });
    // 11.
    updateChatMenu(true);
    updateManageMenu();
    invisibleChanged(fUser);
    if (auto* thread = dynamic_cast<TRequest*>(GlobalRequest))
      thread->UpdatePresence();
    // 12.
    if (fWaiting && game && !game->Offline() && Connected() && chatEnabled())
      showChat();
    else
      updateStartButton();
    // 13.
    fCommonConf.clear();
    fPrivateConf.clear();
    fPlayerPrivate.clear();
  }
  Loop().post(this, [self = TLiveRef<TGameRoomInterf>(this)] {
    if (TGameRoomInterf* room = self.get())
      room->startAnimation();
  });
  if (gameRunning())
    GameRoom()->doStatusChanged();
}

void TGameRoomInterf::doneRoles()
{
  if (isManager()) {
    if (roleOf(fUser) != kRolePlayer && canPlay(fUser, false))
      setUserPlayer(fUser, true);
    return;
  }
  const qint32 role = roleOf(fUser);
  const bool plays = gameRunning() && myPlayer();
  const QStringView key = plays || role == kRolePlayer ? kPlayerKey : role == kRoleViewer ? kViewerKey : kViewerOnlyKey;
  const qint8 gender = fUser ? qint8(fUser->Gender()) : 0;
  SetSubtitle(Lang() ? Lang()->get(key.toString(), gender, false) : key.toString());
  if (key == kViewerOnlyKey && fUser && !fUser->Invisible() && !plays) {
    setStatusAction(kReadyToPlayKey.toString());
    setStatusHandler([self = TLiveRef<TGameRoomInterf>(this)] {
      if (TGameRoomInterf* room = self.get())
        room->playAction();
    });
  }
}

void TGameRoomInterf::doneGame()
{
  TGameRoomConfig& game = *GameRoom();
  if (fMenuUpdate)
    fMenuUpdate->SetEnabled(true);
  createChatPanel();
  const TGameRoomForm* form = dynamic_cast<TGameRoomForm*>(ScreenForm());
  const bool chatViewHidden = !form || !form->ChatPanel().isVisible();
  if (fMenuGame && (!ChatPanel() || chatViewHidden))
    fMenuGame->SetVisible(false);
  else if (fMenuChat)
    fMenuChat->SetVisible(false);
  // The game is resumed with every change passing.
  {
    game.setApplyMode(kApplyEverything);
    game.SetIsRealStart(true);
    const auto applied = qScopeGuard([this] {
      if (fRoom)
        fRoom->setApplyMode(0);
    });
    if (!Restored())
      refreshExData(false);
    onDone(this);
    if (game.isServer() && GameCtrl() && GameCtrl()->onStart.Assigned())
      GameCtrl()->onStart(GameCtrl());
    Realign();
    if (fStartExists)
      OnStart(this);
    if (TPlayer* player = myPlayer(); player && !fPlayerPrivate.isEmpty() && fPlayerPrivate != u"*")
      if (TConfigSection* section = player->PrivateSection())
        section->UnserializeErlang(fPlayerPrivate, true);
    fPlayerPrivate.clear();
    game.processChangedEvents();
    updateExData(false);
    UpdateExPanels();
  }
  updateGameMenus();
  const QString status = getGameStatusStr(-1);
  if (!status.isEmpty()) {
    announceDoneStatus(status);
    addAnnouncementHistory(GetstatusBar());
  }
  TConfigSection* control = game.findSection(u"c__");
  TConfigParam* timeout = control ? control->find(u"timeout") : nullptr;
  restartTimeout(timeout ? quint32(varToInteger(timeout->GetValue())) : 0, true);
  game.resetChanged();
}

void TGameRoomInterf::doneLobby()
{
  if (fMenuUpdate)
    fMenuUpdate->SetEnabled(false);
  createChatPanel();
  if (isManager()) {
    if (fMenuGame)
      fMenuGame->SetVisible(false);
    buildLobby();
    return;
  }
  fWaiting = true;
  onDone(this);
}

// --- Mode, downtime, deactivation and closing ---

void TGameRoomInterf::changeRoomMode()
{
  TChatRoomInterf::changeRoomMode();
  TConfigSection* control = fRoom ? fRoom->findSection(u"c__") : nullptr;
  TConfigParam* timeout = control ? control->find(u"timeout") : nullptr;
  restartTimeout(timeout ? quint32(varToInteger(timeout->GetValue())) : 0, false);
}

void TGameRoomInterf::Downtime(const QString& aParam)
{
  TChatRoomInterf::Downtime(aParam);
  setStatusAction(QString());
  setStatusHandler(nullptr);
  if (gameRunning() || (GameRoom() && GameRoom()->isOver())) {
    Audio().playFromStart(kDowntimeSound.toString());
    return;
  }
  Close(false);
}

void TGameRoomInterf::Deactivate()
{
  saveRoomData();
  TGuiInterf::Deactivate();
}

void TGameRoomInterf::Close(bool aBeSureToClose)
{
  if (fCloseQueryBound && !aBeSureToClose && !BeSureToClose() && !Destroyed()) {
    bool canClose = true;
    closeQuery(this, canClose);
    if (!canClose)
      return;
  }
  TChatRoomInterf::Close(aBeSureToClose);
}

void TGameRoomInterf::closeQuery(TObject* /*Sender*/, bool& CanClose)
{
  const TGameRoomConfig* game = GameRoom();
  if (Closing || !ScreenForm() || !myPlayer() || myPlayerFinished() || !gameRunning() || !game || game->Offline()
      || BeSureToClose()) {
    CanClose = true;
    return;
  }
  if (GetstatusBar() == LangGet(kGiveUpConfirmKey.toString())) {
    CanClose = true;
    return;
  }
  Announcement(kGiveUpConfirmKey.toString(), kGiveUpConfirmMs, false);
  CanClose = false;
}

void TGameRoomInterf::titleUpdate()
{
  TChatRoomInterf::titleUpdate();
}

// --- The links ---

bool TGameRoomInterf::HasMyPlayer() const
{
  return myPlayer() != nullptr;
}

bool TGameRoomInterf::MyPlayerIsLoser() const
{
  const TPlayer* player = myPlayer();
  return player && player->isLoser();
}

void TGameRoomInterf::PostPrepareGameView()
{
  Loop().post(this, [self = TLiveRef<TGameRoomInterf>(this)] {
    if (TGameRoomInterf* room = self.get())
      room->prepareGameView();
  });
}

void TGameRoomInterf::PlaySound(const QString& aName)
{
  if (TMainInterf* main = MainScreen())
    main->playSound(aName);
}

void TGameRoomInterf::PostUpdatePresence()
{
  if (!dynamic_cast<TRequest*>(GlobalRequest))
    return;
  // The thread is looked up again when the call runs: it may have been replaced meanwhile.
  Loop().post(this, [] {
    if (auto* thread = dynamic_cast<TRequest*>(GlobalRequest))
      thread->UpdatePresence();
  });
}

std::optional<bool> TGameRoomInterf::getTimeoutBool(TPlayer* aPlayer)
{
  if (const std::optional<TVariant> watched = runScriptFunction(u"___get_timeout_bool"_s, {VarFromObject(aPlayer)}))
    return varToBoolean(*watched);
  return std::nullopt;
}

void TGameRoomInterf::runOnSynchronized()
{
  onSynchronized(this);
}

bool TGameRoomInterf::chatEnabled() const
{
  return GameRoom() && GameRoom()->Chat();
}

bool TGameRoomInterf::canPlay(TUser* aUser, bool aResourcesOnly) const
{
  return GameRoom() && GameRoom()->canPlay(aUser, aResourcesOnly);
}
