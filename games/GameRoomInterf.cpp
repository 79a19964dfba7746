// The game room screen: creation, Done, the player count sentence, announcements, the views,
// the chat panel, the room mode, downtime, deactivation, destruction, the close query and the
// links to the configuration, the control, the game data and the chat panel.
#include "games/GameRoomInterf.h"

#include "cross_controls/forms/ControlTimer.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/Player.h"
#include "screens/dialogs/RoomDev.h"

TGameRoomInterf::TGameRoomInterf(const TRoomStart& aStart) : TChatRoomInterf(aStart, kKind)
{
  constructRoom(aStart, {}, -1);
}

TGameRoomInterf::~TGameRoomInterf() = default;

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

TGameRoomConfig* TGameRoomInterf::GameRoom() const
{
  return static_cast<TGameRoomConfig*>(fRoom.get());
}

TGameRoomCtrl* TGameRoomInterf::GameCtrl() const
{
  return static_cast<TGameRoomCtrl*>(fControl.get());
}

QString TGameRoomInterf::countPlayersText() const
{
  return QString();
}

TPlayer* TGameRoomInterf::myPlayer() const
{
  return GameRoom() ? GameRoom()->myPlayer() : nullptr;
}

bool TGameRoomInterf::gameRunning() const
{
  return GameRoom() && GameRoom()->isStart();
}

void TGameRoomInterf::Announcement(const QString& aText, int aLifetime, bool aInterupt)
{
  TChatRoomInterf::Announcement(aText, aLifetime, aInterupt);
}

void TGameRoomInterf::Announcement(const QString& aText, quint32 aLifetime, bool aInterrupt)
{
  Announcement(aText, int(aLifetime), aInterrupt);
}

void TGameRoomInterf::Clear()
{
  TChatRoomInterf::Clear();
}

void TGameRoomInterf::Realign()
{
  TChatRoomInterf::Realign();
}

void TGameRoomInterf::statusExDataReset()
{
  TChatRoomInterf::statusExDataReset();
}

void TGameRoomInterf::Deactivate()
{
  TChatRoomInterf::Deactivate();
}

void TGameRoomInterf::ResetMenus()
{
  TChatRoomInterf::ResetMenus();
}

void TGameRoomInterf::Downtime(const QString& aParam)
{
  TChatRoomInterf::Downtime(aParam);
}

void TGameRoomInterf::Done()
{
  TChatRoomInterf::Done();
}

void TGameRoomInterf::changeRoomMode()
{
  TChatRoomInterf::changeRoomMode();
}

void TGameRoomInterf::Close(bool aBeSureToClose)
{
  TChatRoomInterf::Close(aBeSureToClose);
}

void TGameRoomInterf::titleUpdate()
{
  TChatRoomInterf::titleUpdate();
}

bool TGameRoomInterf::isGameViewActive() const
{
  return false;
}

void TGameRoomInterf::createChatPanel() {}

void TGameRoomInterf::closeQuery(TObject*, bool&) {}

void TGameRoomInterf::setStatusAction(const QString&) {}

void TGameRoomInterf::setStatusHandler(std::function<void()>) {}

QString TGameRoomInterf::statusButtonText() const
{
  return QString();
}

// --- Hooks ---

void TGameRoomInterf::setUserPlayer(TUser*, bool) {}
void TGameRoomInterf::playAction() {}
void TGameRoomInterf::buildLobby() {}
void TGameRoomInterf::updateStartButton() {}
void TGameRoomInterf::showChat() {}
void TGameRoomInterf::updateGameMenus() {}
QString TGameRoomInterf::getGameStatusStr(qint64)
{
  return QString();
}
void TGameRoomInterf::announcementInfoAboutPlayers(qint32, bool, const QString&) {}
void TGameRoomInterf::buildStandardGameInterface(TStandardGameInterface) {}
void TGameRoomInterf::prepareGameView() {}
void TGameRoomInterf::botTimerTick() {}
void TGameRoomInterf::timeoutTimerTick() {}

// --- IRoomScreen ---

bool TGameRoomInterf::HasMyPlayer() const
{
  return myPlayer() != nullptr;
}

bool TGameRoomInterf::MyPlayerIsLoser() const
{
  return false;
}

void TGameRoomInterf::startGame() {}
void TGameRoomInterf::gameStarted(const QString&, const QString&) {}

// --- IGameRoomScreen ---

void TGameRoomInterf::PostPrepareGameView() {}
void TGameRoomInterf::userPlayerChanged(TUser*) {}
void TGameRoomInterf::userChatChanged(TUser*) {}
void TGameRoomInterf::restartTimeout(quint32, bool) {}
void TGameRoomInterf::updateDrawMenu() {}
void TGameRoomInterf::showDrawOffer(bool) {}
void TGameRoomInterf::PlaySound(const QString&) {}

// --- IGameControlScreen ---

void TGameRoomInterf::addCandidate(TUser*) {}
void TGameRoomInterf::removeCandidate(TUser*) {}
std::optional<bool> TGameRoomInterf::getTimeoutBool(TPlayer*)
{
  return std::nullopt;
}
void TGameRoomInterf::runOnSynchronized() {}

// --- IChatGameRoom ---

bool TGameRoomInterf::chatEnabled() const
{
  return GameRoom() && GameRoom()->Chat();
}

bool TGameRoomInterf::canPlay(TUser* aUser, bool aResourcesOnly) const
{
  return GameRoom() && GameRoom()->canPlay(aUser, aResourcesOnly);
}

void TGameRoomInterf::switchViewerOnly(TUser*) {}

qint32 TGameRoomInterf::roleOf(const TUser*) const
{
  return kRoleViewerOnly;
}

bool TGameRoomInterf::myPlayerFinished() const
{
  return false;
}

void TGameRoomInterf::doneGame() {}
void TGameRoomInterf::doneLobby() {}
