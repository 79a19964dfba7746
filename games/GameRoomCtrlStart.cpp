// TGameRoomCtrl: the start and the end of a game where this instance serves the room. A
// member's step that sets i__.started starts the game once: the game script's onStart, the
// start notification with the whole configuration to every member and each player's private
// section to that player alone, the first game-log entries, the bank of a bet game, and the
// accounting commands handed to the room control's commandExecute. The result lists that the
// game script fills, the restart of a running game's script, and the clean-up of script timers
// at a game's end are here too.
//
// Deviations from the start as first written:
//   - every step of the start runs under the configuration's step guard, which puts back the
//     lock state and apply mode it found (as first written it ended with apply mode 0, which
//     takes the mode away from an outer step that the start runs inside);
//   - the amount text of a bet transfer is the decimal bet followed by three zeros per rank
//     step; as first written it went through a double ("%.0f" of bet × 1000^rank), which
//     prints wrong digits from rank 6 on and "inf" past the double's range. Where the double
//     was exact the text is the same. Ranks count up to kMaxAmountRankSteps;
//   - i__.bank is written only where the game has it: bet, rank, bank and fee exist in the
//     rooms this control serves only when the game script adds them;
//   - an element of a result list write that is not a player raises "Invalid class typecast"
//     and nothing of that write is stored (as first written the cast failed half-way).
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

#include <QStringList>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// Each rank step multiplies a bet by 1000: three more zeros.
constexpr qsizetype kZerosPerRankStep = 3;

// The i__ parameter of that name; nullptr when the game has none.
TConfigParam* infoParam(TGameRoomConfig& aRoom, QStringView aName)
{
  TConfigSection* info = aRoom.findSection(u"i__");
  return info ? info->find(aName) : nullptr;
}

quint64 infoNumber(TGameRoomConfig& aRoom, QStringView aName)
{
  const TConfigParam* param = infoParam(aRoom, aName);
  return param ? varToUInt64(param->GetValue()) : 0;
}

// Runs an event's script routine with the sender and lets what it raises go on to the caller
// (a notification run as an event reports the script's error instead).
void runRaising(const TNotifyEvent& aEvent, TObject* aSender)
{
  if (TScriptFunc* func = aEvent.Func(); func && func->Owner) {
    const std::lock_guard lock(func->Owner->Lock());
    func->Owner->RunFunction(func, {VarFromObject(aSender)});
  } else if (!aEvent.TScriptEventSlot::Assigned() && aEvent.Program) {
    aEvent.Program(aSender);
  }
}

// The live object a value names; nullptr for nil and for a value that names none.
TObject* liveObjectOrNil(const TVariant& aValue)
{
  try {
    return VarToObject(aValue);
  } catch (const EHtScriptException&) {
    return nullptr;
  }
}

// A section's whole term with its changed flags reset ("" when it writes nothing).
QString wholeTerm(TConfigSection& aSection)
{
  return aSection.SerializeErlang(false, true, false);
}

} // namespace

// --- Start detection ---

QString TGameRoomCtrl::synchProcessing(const QString& aUser, const TVariantDynArray& aParams)
{
  TGameRoomConfig& room = *GameRoom();
  // 1.
  const bool wasRealStart = room.IsRealStart();
  const QString reply = TChatRoomCtrl::synchProcessing(aUser, aParams);
  if (!reply.startsWith(u"ok"))
    return reply;
  // 2. A step of a really started game that ended it.
  if (wasRealStart) {
    if (room.isOver())
      clearTimeouts();
    return reply;
  }
  // 3.
  if (room.isStart()) {
    clearResults();
    if (isServer())
      startSequence(aUser);
  }
  return reply;
}

// --- The start sequence ---

void TGameRoomCtrl::startSequence(const QString& aUser)
{
  TGameRoomConfig& room = *GameRoom();
  // 1. The member's step and the game script's start, trusted and under the lock; what
  //    onStart raises leaves the start unfinished (TGameRoomCtrlQuirk::StartFailureStartsAgain).
  {
    TConfigStepGuard step(room);
    step.setApplyMode(2);
    step.lock();
    UserSynchronized(aUser, false);
    runRaising(onStart, this);
    room.SetIsRealStart(true);
    step.restore();
  }
  // 2.-3. The start configuration, the log's first entries and each player's notification,
  //       written as trusted data.
  QString config;
  QStringList userIds;
  QStringList players;
  QStringList playerNames;
  qint32 humans = 0;
  {
    TConfigStepGuard step(room);
    step.setApplyMode(2);
    config = room.Serialize(false, false, true, false, false);
    SetLogEnabled(true);
    Log(u"sc "_s + QString::number(room.countPlayers(false, 0)) + u' ' + config);
    for (qint32 i = 0; i < room.PlayerCount(); ++i) {
      TPlayer& player = *room.PlayerByRealIndex(i);
      TConfigSection* section = player.PrivateSection();
      const QString spEntry = u"sp "_s + QString::number(i) + u' ';
      TUser* u = player.isBot() ? nullptr : findUserByID(player.ID());
      if (!u) {
        players << u"0"_s;
        if (player.isBot() && section)
          if (const QString text = wholeTerm(*section); !text.isEmpty())
            Log(spEntry + text);
        continue;
      }
      userIds << QString::number(u->ID());
      players << QString::number(u->ID());
      const QString name = getUserName(u);
      playerNames << name;
      ++humans;
      QString notification = config;
      if (section) {
        const QString text = wholeTerm(*section);
        notification += u'|' + text;
        if (!text.isEmpty())
          Log(spEntry + text);
      }
      sendNotification(name, u"gamestart"_s, notification);
    }
    step.restore();
  }
  // 4.
  sendNotification(getAllUserNames(playerNames.join(u',')), u"gamestart"_s, config);
  // 5.-7.
  startCommands(userIds.join(u','), humans, players.join(u','));
}

void TGameRoomCtrl::startCommands(const QString& aUserIds, qint32 aHumans, const QString& aPlayers)
{
  TGameRoomConfig& room = *GameRoom();
  const QString server = QString::number(serverID());
  // 5. TGameRoomCtrlQuirk::DecrimentResourceSpelling.
  if (aHumans > 0 && !room.isBeta())
    commandExecute(u"decriment_resource="_s + aUserIds + u"|game|"_s + server);
  // 6.
  const quint64 bet = aHumans > 0 ? infoNumber(room, u"bet") : 0;
  const quint64 rank = infoNumber(room, u"rank");
  const QString transfer = u"createpointtransfer="_s + aUserIds + u"|-"_s;
  const QString roomRef = u'|' + QString::number(room.GetID()) + u'|' + RoomName();
  if (bet != 0) {
    if (TConfigParam* bank = infoParam(room, u"bank")) {
      TConfigStepGuard step(room);
      step.setApplyMode(2);
      step.lock();
      bank->SetValue(TVariant(quint64(aHumans) * bet));
      step.restore();
    }
    commandExecute(transfer + pointsText(quint32(qMin<quint64>(rank, kMaxAmountRankSteps)), bet) + u"|betgame"_s
                   + roomRef);
  } else if (aHumans > 0 && room.isFee()) {
    commandExecute(transfer + u"1|feegame"_s + roomRef);
  }
  // 7. The effective bet: 0 without a human player or without i__.bet.
  const QString config = QString::number(Host()->ConfigNumber());
  if (bet < 1)
    commandExecute(u"start_game="_s + server + u"|0|0|"_s + config + u'|' + aPlayers);
  else
    commandExecute(u"start_game="_s + server + u'|' + QString::number(bet) + u'|' + QString::number(rank) + u'|'
                   + config + u'|' + aPlayers);
}

QString TGameRoomCtrl::pointsText(quint32 aRank, quint64 aAmount)
{
  if (aAmount == 0)
    return u"0"_s;
  const qsizetype steps = qsizetype(qMin(aRank, kMaxAmountRankSteps));
  return QString::number(aAmount) + QString(steps * kZerosPerRankStep, u'0');
}

// --- Done ---

void TGameRoomCtrl::Done(bool afterrestart, bool started)
{
  TChatRoomCtrl::Done(afterrestart, started);
  if (afterrestart && started && onStart.Assigned())
    onStart(this);
}

// --- Result lists ---

void TGameRoomCtrl::writeResults(TResultList aList, const TVariant& aValue)
{
  TGameRoomConfig* room = GameRoom();
  if (!room || room->ApplyMode() != 2)
    throw Exception(u"not_enough_rights"_s);
  // Every element is read before anything is stored.
  const QList<TVariant> items = aValue.isArray() ? aValue.items() : QList<TVariant>{aValue};
  QList<quint32> indexes;
  for (const TVariant& item : items) {
    auto* player = dynamic_cast<TPlayer*>(liveObjectOrNil(item));
    if (!player)
      throw EHtScriptException(u"Invalid class typecast"_s);
    if (const qint32 index = room->realIndexOf(player); index >= 0)
      indexes << quint32(index + 1);
  }
  for (const quint32 index : indexes) {
    switch (aList) {
    case TResultList::Winning: addWinningPlayer(index); break;
    case TResultList::Losing: addLosingPlayer(index); break;
    case TResultList::Eliminated: addEliminatedPlayer(index); break;
    }
  }
}
