// TGameRoomCtrl: what the game room control adds to the room's synchronisation steps where this
// instance serves the room: the active player, the give-up field and the draw offers, the turn
// clock (the last synchronisation time and c__.timeout) with the hurries earned by quick steps,
// a player who leaves a running game, the private data each member receives, and downtime.
//
// The control's now is the main loop's clock in whole seconds since 1970 (NowUnix); the last
// synchronisation time is kept in whole seconds of that clock.
//
// Deviations from the steps as first written:
//   - the turn clock's parameters (the hurry words and c__.timeout) are written as trusted data
//     (apply mode 2, the caller's mode restored) and only where this instance serves the room:
//     they are server-only values, and a script that restarts the clock on a client would
//     otherwise have its own copy judged by the change rules;
//   - a player who leaves gives up by c__.giveup directly, not through the player's give-up,
//     which would restart the turn clock that this step leaves alone;
//   - the game log is written out at the end of each step, so that its file ends with whole
//     steps.
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/ConfigStepGuard.h"
#include "games/GameLog.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/Player.h"
#include "net/User.h"
#include "rooms/RoomHost.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <QDateTime>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A quick step is one taken within this fraction of the turn time-out (integer division).
constexpr qint64 kQuickStepDivisor = 2;
// Quick steps past this count give one hurry back and start the count again.
constexpr qint32 kQuickStepsPerHurry = 9;

qint64 customInt(TGameRoomConfig& aRoom, QStringView aName)
{
  return varToInt64(aRoom.get(u"c__")->pGetParamValue(aName));
}

void setCustom(TGameRoomConfig& aRoom, QStringView aName, qint64 aValue)
{
  aRoom.get(u"c__")->pSetParamValue(aName, TVariant(aValue));
}

void setDraw(TPlayer& aPlayer, bool aValue)
{
  if (TConfigSection* section = aPlayer.PublicSection())
    section->pSetParamValue(u"draw", TVariant(aValue));
}

void withdrawDrawOffers(TGameRoomConfig& aRoom)
{
  for (qint32 i = 0; i < aRoom.PlayerCount(); ++i)
    setDraw(*aRoom.PlayerByRealIndex(i), false);
}

// The players of the seats in play (0 .. c__.countplayers - 1), in seat order; a seat that no
// player holds is passed over.
template <class Visit> void forEachSeat(TGameRoomConfig& aRoom, Visit aVisit)
{
  const qint64 seats = customInt(aRoom, u"countplayers");
  for (qint32 seat = 0; seat < seats; ++seat)
    if (TPlayer* player = aRoom.pGetPlayer(seat))
      aVisit(*player);
}

// Whether the turn time-out watches the player: "___get_timeout_bool" where the program has it,
// else the active player; never a bot, a suspended player, a loser or a winner.
bool isTimed(const TGameRoomCtrl& aControl, TGameRoomConfig& aRoom, TPlayer& aPlayer)
{
  if (aPlayer.isBot() || aPlayer.isSuspend() || aPlayer.isLoser() || aPlayer.isWinner())
    return false;
  if (IGameControlScreen* screen = aControl.GameScreen())
    if (const std::optional<bool> timed = screen->getTimeoutBool(&aPlayer))
      return *timed;
  return customInt(aRoom, u"activeplayer") == aPlayer.realIndex() + 1;
}

} // namespace

// --- The steps ---

TUser* TGameRoomCtrl::UserSynchronized(const QString& aUser, bool aProhibitUpdateLastSynch)
{
  // 1.
  TUser* u = TChatRoomCtrl::UserSynchronized(aUser, aProhibitUpdateLastSynch);
  TGameRoomConfig& room = *GameRoom();
  // 2.
  setCustom(room, u"giveup", 0);
  // 3.-4. Under bwmWhenActivated the game script alone moves the active player.
  const bool moves = !aUser.isEmpty() && fBotWorkMode != TBotWorkMode::bwmWhenActivated;
  TPlayer* player = playerOf(u);
  if (player)
    setDraw(*player, false);
  if (moves)
    setCustom(room, u"activeplayer", player ? player->realIndex() + 1 : 0);
  return u;
}

void TGameRoomCtrl::doneSynchronized(const TVariant& aParam)
{
  TGameRoomConfig& room = *GameRoom();
  if (varToBoolean(aParam) && room.isOver())
    withdrawDrawOffers(room);
}

void TGameRoomCtrl::userSynchDone(const QString& aUser)
{
  TGameRoomConfig& room = *GameRoom();
  // 1.
  if (!room.isStart())
    return;
  // 2.
  const bool wasOver = room.isOver();
  if (isServer()) {
    TConfigStepGuard step(room);
    step.setApplyMode(2);
    step.lock();
    TUser* u = UserSynchronized(aUser, false);
    Host()->statusExDataReset();
    if (playerOf(u)) {
      // TGameRoomCtrlQuirk::PlayerTurnWithoutPlayer: the turn script is asked with nil.
      bool go = true;
      IGameControlScreen* screen = GameScreen();
      if (screen && screen->TurnExists())
        if (TScriptFunc* turn = room.onPlayerTurn.Func(); turn && turn->Owner)
          go = varToBoolean(turn->Owner->RunFunction(turn, {VarFromObject(nullptr)}));
      if (go && onSynchronized.Assigned())
        onSynchronized(this);
    }
    doneSynchronized(TVariant(true));
    step.restore();
    sendRoomConfigNotification(nullptr, true, true);
  }
  // 3.
  if (!wasOver && room.isOver())
    clearTimeouts();
  if (fLogFile)
    fLogFile->Flush();
}

QString TGameRoomCtrl::outProcessing(TUser* u, const TVariantDynArray& aParams)
{
  QString extra = TChatRoomCtrl::outProcessing(u, aParams);
  TGameRoomConfig& room = *GameRoom();
  if (!isServer() || !room.isStart() || room.isOver() || aParams.empty() || varToStr(aParams[0]) != u"user")
    return extra;
  TPlayer* player = playerOf(u);
  if (!player || player->isLoser() || player->isWinner())
    return extra;
  const qint64 gaveUp = player->realIndex() + 1;
  if (customInt(room, u"giveup") == gaveUp)
    return extra;
  {
    TConfigStepGuard step(room);
    step.setApplyMode(2);
    step.lock();
    UserSynchronized(QString(), true);
    // The leaving member is still listed.
    if (countUsers() <= 1)
      room.SetMode(TRoomMode::rmClosed);
    setCustom(room, u"giveup", gaveUp);
    doneSynchronized(TVariant(false));
    withdrawDrawOffers(room);
    step.restore();
    extra = sendRoomConfigNotification(nullptr, true, true);
  }
  if (room.isOver())
    clearTimeouts();
  if (fLogFile)
    fLogFile->Flush();
  return extra;
}

// --- Private data ---

QString TGameRoomCtrl::privateData(TUser* u, bool aOnlyChanged)
{
  TGameRoomConfig* room = GameRoom();
  if (!room || !room->IsRealStart())
    return QString();
  TPlayer* player = playerOf(u);
  TConfigSection* section = player ? player->PrivateSection() : nullptr;
  if (!section)
    return QString();
  QString text;
  {
    TConfigStepGuard step(*room);
    step.setApplyMode(2);
    text = section->SerializeErlang(aOnlyChanged, true, false);
  }
  if (!text.isEmpty())
    Log(u"p "_s + QString::number(player->realIndex()) + u' ' + text);
  return text;
}

void TGameRoomCtrl::logPrivateData()
{
  TGameRoomConfig& room = *GameRoom();
  if (!room.isStart())
    return;
  TConfigStepGuard step(room);
  step.setApplyMode(2);
  forEachSeat(room, [this](TPlayer& aPlayer) {
    TConfigSection* section = aPlayer.PrivateSection();
    if (!section)
      return;
    if (const QString text = section->SerializeErlang(true, true, false); !text.isEmpty())
      Log(u"p "_s + QString::number(aPlayer.realIndex()) + u' ' + text);
  });
}

// --- The turn clock ---

void TGameRoomCtrl::updateLastSynch(bool aUpdate, bool aProhibit)
{
  const qint64 now = NowUnix();
  const bool serving = isServer();
  TGameRoomConfig* room = GameRoom();
  std::optional<TConfigStepGuard> trusted;
  if (serving && room) {
    trusted.emplace(*room);
    trusted->setApplyMode(2);
  }
  // 1. The quick-step bonus, against the clock before it restarts.
  if (trusted) {
    const qint64 t = turnTimeout();
    if (t > 0 && lastSynch().isValid() && now - lastSynch().toSecsSinceEpoch() <= t / kQuickStepDivisor)
      for (qint32 i = 0; i < room->PlayerCount(); ++i) {
        TPlayer& player = *room->PlayerByRealIndex(i);
        const qint32 left = player.hurriesLeft();
        if (left >= qint32(kMaxHurries) || !isTimed(*this, *room, player))
          continue;
        const qint32 count = player.hurryCounter() + 1;
        if (count > kQuickStepsPerHurry)
          player.setHurry(left + 1, 0);
        else
          player.setHurry(left, count);
      }
  }
  // 2.
  if (!aProhibit && (aUpdate || autoUpdateLastSynch()))
    SetlastSynch(QDateTime::fromSecsSinceEpoch(now));
  // 3.
  if (trusted)
    setCustom(*room, u"timeout", lastSynch().isValid() ? now - lastSynch().toSecsSinceEpoch() : 0);
}

bool TGameRoomCtrl::checkDowntime()
{
  return lastSynch().isValid() && NowUnix() - lastSynch().toSecsSinceEpoch() >= kDowntimeSeconds;
}
