// TGameRoomCtrl: the game room control's own requests where this instance serves the room,
// "bot" (the bots act; the screens' bot timer sends it), "draw" (a player offers a draw, or
// withdraws his offer) and "wake" (a player whose turn time-out has passed loses a hurry, and
// gives up with his last), and the dispatch that runs a script intercept after each of them.
//
// Replies (the complete set):
//   "%ignore%"                   this instance does not serve the room
//   "off"                        "bot" while bots cannot act (no bot routine, no bot script, bwmNone)
//   "ok"                         "bot" within kBotPauseSeconds of the last step (nothing done), and a
//                                bot step taken
//   "no"                         "bot" that found no bot to act, or whose bots did nothing
//   "ok" CR                      a "draw" or "wake" step taken
//   ""                           "wake" before the time-out has passed, or with nobody to wake
//   "err:game_not_start"         "draw" or "wake" while the game is over or not started
//   "err:user_not_found"         "draw" from a name that is not a member
//   "err:invalid_request"        "draw" from a member who does not play
//   "err:invalid_operation"      "draw" from a loser, a winner or a bot
//   "err:not_enough_rights"      "wake" from a name that is not a member, a member who does not
//                                play, or a suspended player, a loser, a winner or a bot
//   "err:" and a message         an exception raised while a request is handled
//
// Every step runs under the configuration's step guard (ConfigStepGuard.h): it ends with the
// lock and apply mode it found (unlocked and apply mode 0 for a request), also when a script
// raises, and change handlers that run inside its unlock keep its apply mode 2.
//
// Deviations from the requests as first written:
//   - a bot step that its turn check cancels, or that a script error stops, drops the values
//     its scripts parked under the step's lock: as first written the unlock applied them
//     without a notification, so the members learnt of a cancelled move with the next step;
//   - a draw or wake step sends its changes once the apply mode is back, as the bot step and
//     the members' steps do, so that all of them write the members the same parameters;
//   - a Boolean result of the bot routine counts by its value: as first written any result
//     whose text was not "0" counted as true, and a routine answering false ("False") had
//     moved.
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "games/ConfigStepGuard.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/Player.h"
#include "net/User.h"
#include "rooms/RoomHost.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/lib/ScriptRandom.h"

#include <QDateTime>

#include <mutex>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The reply of a draw or wake step taken.
constexpr QStringView kOkCr = u"ok\r";

// A number of the room's "c__" section.
qint64 customInt(TGameRoomConfig& aRoom, QStringView aName)
{
  return varToInt64(aRoom.get(u"c__")->pGetParamValue(aName));
}

// Whether a player takes no more part: suspended, lost or won.
bool outOfGame(const TPlayer& aPlayer)
{
  return aPlayer.isSuspend() || aPlayer.isLoser() || aPlayer.isWinner();
}

// Whole seconds from the last synchronisation to now; 0 while there is none.
qint64 secondsSinceLastSynch(const TGameRoomCtrl& aControl)
{
  const QDateTime& last = aControl.lastSynch();
  return last.isValid() ? aControl.NowUnix() - last.toSecsSinceEpoch() : 0;
}

// The result of the bot routine as the step counts it: Null and Empty are false, a Boolean is
// its value, any other value true unless its text is "0".
bool routineResult(const TVariant& aValue)
{
  if (aValue.isNull() || aValue.isEmpty())
    return false;
  if (aValue.type() == varBoolean)
    return aValue.rawBool();
  try {
    return varToStr(aValue) != u"0";
  } catch (const Exception&) {
    return true; // a value without a text (an object, an array)
  }
}

// The first argument as the bot routine gives it back, when it is an object: a nil object
// (the script's nil, Empty, Null) or a live one; nullopt for any other value.
std::optional<TObject*> objectOf(const TVariant& aValue)
{
  try {
    return VarToObject(aValue);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

// Runs a notification's script routine so that what it raises reaches the caller (the room's
// events report their errors on the screen instead); the program's own handler otherwise.
void runRaising(const TNotifyEvent& aEvent, TObject* aSender)
{
  if (TScriptFunc* func = aEvent.Func(); func && func->Owner) {
    const std::lock_guard lock(func->Owner->Lock());
    func->Owner->RunFunction(func, {VarFromObject(aSender)});
  } else if (aEvent.Program) {
    aEvent.Program(aSender);
  }
}

// Every value parked under the lock goes back to the value it had: the unlock then applies
// nothing and fires no event.
void dropParkedValues(TGameRoomConfig& aRoom)
{
  for (qsizetype s = 0; s < aRoom.sectionCount(); ++s) {
    TConfigSection* section = aRoom.sectionAt(s);
    for (qsizetype p = 0; p < section->Count(); ++p)
      if (TConfigParam* param = section->paramAt(p); param->changeEventLater())
        param->SetValue(param->realValue());
  }
}

// The bots that act on a "bot" request, in their order; the rotation position advances in
// bwmPeriodicallyOne and is drawn in bwmPeriodicallyRandom.
std::vector<TPlayer*> chosenBots(TGameRoomCtrl& aControl, TGameRoomConfig& aRoom)
{
  const TBotWorkMode mode = aControl.botWorkMode();
  // The bots of the seats 0 .. n - 1 in seat order (a seat that no player holds is passed
  // over): the players at the start in bwmWhenActivated, those still in play otherwise.
  const bool whenActivated = mode == TBotWorkMode::bwmWhenActivated;
  const qint64 seats = whenActivated ? aRoom.baseCountPlayers() : customInt(aRoom, u"countplayers");
  std::vector<TPlayer*> bots;
  for (qint32 seat = 0; seat < seats; ++seat)
    if (TPlayer* player = aRoom.pGetPlayer(seat); player && player->isBot())
      bots.push_back(player);
  if (bots.empty())
    return bots;
  const qint32 count = qint32(bots.size());
  switch (mode) {
  case TBotWorkMode::bwmPeriodicallyOne: {
    // Past the last bot (the bots may have become fewer) the turn wraps to the first.
    const qint32 next = aControl.RotationPosition() + 1;
    aControl.SetRotationPosition(next >= count || next < 0 ? 0 : next);
    return {bots[size_t(aControl.RotationPosition())]};
  }
  case TBotWorkMode::bwmPeriodicallyRandom:
    aControl.SetRotationPosition(TScriptRandom::Next(count));
    return {bots[size_t(aControl.RotationPosition())]};
  case TBotWorkMode::bwmPeriodicallyAll: return bots;
  case TBotWorkMode::bwmWhenActivated: {
    const qint64 active = customInt(aRoom, u"activeplayer") - 1;
    for (TPlayer* bot : bots)
      if (bot->realIndex() == active)
        return {bot};
    return {};
  }
  case TBotWorkMode::bwmNone: break;
  }
  return {};
}

} // namespace

// --- Dispatch ---

QString TGameRoomCtrl::requestProcessing(const QString& aLang,
                                         const QString& aName,
                                         const TVariantDynArray& aParams,
                                         const QString& aUser)
{
  // 2. Every other request is the chat room control's, its reply unchanged.
  const bool own = aName == u"bot" || aName == u"draw" || aName == u"wake";
  if (!own)
    return TChatRoomCtrl::requestProcessing(aLang, aName, aParams, aUser);
  // 1.
  clearCommands();
  SetLang(aLang);
  SetActiveUserKey(aUser);
  try {
    // 2.
    QString reply;
    if (aName == u"bot")
      reply = botProcessing(aUser, aParams);
    else if (aName == u"draw")
      reply = drawProcessing(aUser, aParams);
    else
      reply = wakeProcessing(aUser, aParams);
    // 3. The intercept's response follows the trimmed reply after a CR; without one the
    //    reply stays as it is (a step's trailing CR included).
    if (!reply.startsWith(u"err:")) {
      const QString trimmed = reply.trimmed();
      const QString joined = runRequestIntercept(interceptOfRequest(aName), aParams, aUser, trimmed);
      if (joined.size() != trimmed.size())
        reply = joined;
    }
    // 4.
    return armNotificationTimer(reply);
  } catch (const Exception& e) {
    // 5.
    return u"err:"_s + e.message();
  } catch (const std::exception& e) {
    return u"err:"_s + QString::fromUtf8(e.what());
  }
}

// --- Bot ---

QString TGameRoomCtrl::botProcessing(const QString&, const TVariantDynArray&)
{
  // 1.
  if (!isServer())
    return kIgnoreReply.toString();
  TScriptFunc* routine = onBot.Func();
  if (!routine || !routine->Owner || !fBotsSupported || fBotWorkMode == TBotWorkMode::bwmNone)
    return u"off"_s;
  if (secondsSinceLastSynch(*this) < kBotPauseSeconds)
    return u"ok"_s;
  // 2.
  TGameRoomConfig& room = *GameRoom();
  const std::vector<TPlayer*> bots = chosenBots(*this, room);
  if (bots.empty())
    return u"no"_s;
  IGameControlScreen* screen = GameScreen();
  bool changed = false;
  bool wasOver = false;
  {
    // 3.
    TConfigStepGuard step(room);
    step.setApplyMode(2);
    step.lock();
    try {
      Host()->statusExDataReset();
      // 4.
      TPlayer* acting = nullptr;
      for (TPlayer* bot : bots) {
        QList<TVariant> args{VarFromObject(bot), TVariant(false)};
        bool r = false;
        {
          const std::lock_guard lock(routine->Owner->Lock());
          r = routineResult(routine->Owner->RunVarFunction(routine, args));
        }
        bool ok = false;
        bool switched = false;
        if (const std::optional<TObject*> returned = objectOf(args[0])) {
          TObject* object = *returned;
          if (!object) {
            ok = r = false;
            acting = nullptr;
          } else {
            acting = dynamic_cast<TPlayer*>(object);
            if (!acting)
              throw EHtScriptException(u"Invalid class typecast"_s);
            switched = acting != bot;
            ok = varToBoolean(args[1]);
          }
        } else {
          ok = varToBoolean(args[1]) || r;
          r = ok;
          acting = bot;
        }
        if (ok || r) {
          changed = true;
          if (acting && fBotWorkMode != TBotWorkMode::bwmWhenActivated)
            room.get(u"c__")->pSetParamValue(u"activeplayer", TVariant(qint64(acting->realIndex() + 1)));
        }
        if (switched)
          break;
      }
      // 5.
      wasOver = room.isOver();
      if (changed && screen && screen->TurnExists())
        if (TScriptFunc* turn = room.onPlayerTurn.Func(); turn && turn->Owner) {
          const std::lock_guard lock(turn->Owner->Lock());
          changed = varToBoolean(turn->Owner->RunFunction(turn, {VarFromObject(acting)}));
        }
      if (changed) {
        UserSynchronized(QString(), false);
        runRaising(onSynchronized, this);
        doneSynchronized(TVariant(true));
      } else if (!step.WasLocked()) {
        dropParkedValues(room);
      }
    } catch (...) {
      if (!step.WasLocked())
        dropParkedValues(room);
      throw;
    }
    // 6.
    step.restore();
  }
  if (!changed)
    return u"no"_s;
  // 7.
  sendRoomConfigNotification(nullptr, true, true);
  if (screen)
    screen->announceGameStatus(0);
  Host()->statusExDataReset();
  if (CRM() == TControlRequestMode::crmOffline && screen)
    screen->runOnSynchronized();
  if (!wasOver && room.isOver())
    clearTimeouts();
  return u"ok"_s;
}

// --- Draw ---

QString TGameRoomCtrl::drawProcessing(const QString& aUser, const TVariantDynArray&)
{
  if (!isServer())
    return kIgnoreReply.toString();
  TGameRoomConfig& room = *GameRoom();
  if (room.isOver() || !room.isStart())
    return u"err:game_not_start"_s;
  TUser* u = findUserByName(aUser);
  if (!u)
    return u"err:user_not_found"_s;
  TPlayer* player = playerOf(u);
  if (!player)
    return u"err:invalid_request"_s;
  if (player->isLoser() || player->isWinner() || player->isBot())
    return u"err:invalid_operation"_s;
  {
    TConfigStepGuard step(room);
    step.setApplyMode(2);
    step.lock();
    UserSynchronized(QString(), false);
    updateLastSynch(true, false);
    // A second request withdraws the offer.
    player->PublicSection()->pSetParamValue(u"draw", TVariant(!player->isDraw()));
    doneSynchronized(TVariant(false));
    step.restore();
  }
  sendRoomConfigNotification(nullptr, true, true);
  // The draw reaction ends a game everybody agreed to inside the unlock.
  if (room.isOver())
    clearTimeouts();
  return kOkCr.toString();
}

// --- Wake ---

QString TGameRoomCtrl::wakeProcessing(const QString& aUser, const TVariantDynArray&)
{
  // 1.
  if (!isServer())
    return kIgnoreReply.toString();
  TGameRoomConfig& room = *GameRoom();
  TPlayer* requester = playerOf(findUserByName(aUser));
  if (!requester || requester->isBot() || outOfGame(*requester))
    return u"err:not_enough_rights"_s;
  if (room.isOver() || !room.isStart())
    return u"err:game_not_start"_s;
  // 2. The players the turn time-out watches, the requester never among them.
  const auto wakeable = [requester](const TPlayer* p) { return p && p != requester && !p->isBot() && !outOfGame(*p); };
  std::vector<TPlayer*> sleepers;
  bool timedByGame = false;
  if (IGameControlScreen* screen = GameScreen()) {
    for (qint32 i = 0; i < room.PlayerCount(); ++i) {
      TPlayer* p = room.PlayerByRealIndex(i);
      if (!wakeable(p))
        continue;
      const std::optional<bool> timed = screen->getTimeoutBool(p);
      if (!timed)
        break;
      timedByGame = true;
      if (*timed)
        sleepers.push_back(p);
    }
  }
  if (!timedByGame)
    if (const qint64 active = customInt(room, u"activeplayer"); active > 0)
      if (TPlayer* p = room.PlayerByRealIndex(qint32(active - 1)); wakeable(p))
        sleepers.push_back(p);
  if (sleepers.empty())
    return QString();
  // 3. A sleeper whose user has left is woken after kAbsentWakeSeconds, and only those.
  qint64 t = turnTimeout();
  std::vector<TPlayer*> absent;
  for (TPlayer* p : sleepers)
    if (!p->isPresent())
      absent.push_back(p);
  if (!absent.empty()) {
    t = kAbsentWakeSeconds;
    sleepers = absent;
  }
  // 4.
  if (t == 0 || secondsSinceLastSynch(*this) < t)
    return QString();
  // 5.
  {
    TConfigStepGuard step(room);
    step.setApplyMode(2);
    step.lock();
    UserSynchronized(QString(), false);
    bool gaveUp = false;
    for (TPlayer* p : sleepers) {
      if (const qint32 left = p->hurriesLeft(); left > 0)
        p->setHurry(left - 1, 0);
      if (p->hurriesLeft() == 0) {
        p->giveup();
        gaveUp = true;
        break;
      }
    }
    updateLastSynch(true, false);
    doneSynchronized(TVariant(false));
    for (qint32 i = 0; i < room.PlayerCount(); ++i)
      if (TPlayer* p = room.PlayerByRealIndex(i); gaveUp || p == requester)
        p->PublicSection()->pSetParamValue(u"draw", TVariant(false));
    // 6. The give-up reaction runs inside the unlock, under the step's apply mode.
    step.restore();
  }
  sendRoomConfigNotification(nullptr, true, true);
  if (room.isOver())
    clearTimeouts();
  return kOkCr.toString();
}
