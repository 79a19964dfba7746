// The game room screen's synchronisation: opening and closing a local move (the active player
// written, the game's turn function asked), applying a synchronisation of the serving side or
// of a member with its three texts (the configuration, the local user's private section, the
// local player's private section), the reply lines "t", the applied reply, the refresh, the
// status reset of the game data and the game status text. Game over is in GameOver.cpp.
//
// Deviations:
//  - A synchronisation counter is read as a decimal 64-bit number; a counter that is no such
//    number counts as an old synchronisation (logged and ignored) instead of raising.
//  - Applying a synchronisation, the control's onSynchronized of a client and an applied reply
//    run under the configuration's step guard: the lock, apply mode and sender they found are
//    restored also after an exception, and a give-up or draw reaction fired inside their unlock
//    leaves the rest of it in the apply mode they set.
//  - The status fields are shifted as unsigned 64-bit values, so a negative status ends after
//    its fields instead of repeating its sign bits.
#include "games/GameRoomInterf.h"

#include "appcore/ShellHelpers.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Log.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/ControlTimer.h"
#include "games/ConfigStepGuard.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/Player.h"
#include "lang/LangMissRecorder.h"
#include "media/AudioManager.h"
#include "net/User.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// The apply modes of a synchronisation: every change passes; a member's change passes with
// his rights.
constexpr quint8 kApplyEverything = 2;
constexpr quint8 kApplyAsMember = 1;
// A text of a synchronisation that carries nothing, and the sender of the serving side.
constexpr QStringView kNothing = u"*";
// The error sound of a change that cannot be opened (the screen's store) and its text.
constexpr QStringView kErrorSound = u"error.ogg";
constexpr QStringView kNoNetKey = u"error_no_net";
// The reply line of the local player's private section.
constexpr QStringView kPlayerPrivateLine = u"t";
// The script function of the status text and the class its errors are reported under.
constexpr QStringView kStatusFunction = u"___get_status_str_interface";
constexpr QStringView kStatusErrorClass = u"TGameRoomInterf.getGameStatusStr";
// The status value as a whole: 64 bits, split into fields of statusNumBits.
constexpr qint32 kStatusBits = 64;

bool holdsText(const QString& aText)
{
  return !aText.isEmpty() && aText != kNothing;
}

TConfigParam* customParam(const TGameRoomConfig& aGame, QStringView aName)
{
  const TConfigSection* custom = aGame.findSection(u"c__");
  return custom ? custom->find(aName.toString()) : nullptr;
}

bool customChanged(const TGameRoomConfig& aGame, QStringView aName)
{
  const TConfigParam* param = customParam(aGame, aName);
  return param && param->Changed();
}

} // namespace

// --- Opening and closing a move ---

bool TGameRoomInterf::synchPrepare(bool resetchangeflag)
{
  // 1.
  if (!Connected()) {
    Audio().playFromStart(kErrorSound.toString());
    Announcement(kNoNetKey.toString(), kNoNetAnnounceMs, false);
    return false;
  }
  try {
    // 2.
    if (!TChatRoomInterf::synchPrepare(resetchangeflag))
      return false;
    TGameRoomConfig* game = GameRoom();
    const TGameRoomCtrl* control = GameCtrl();
    TPlayer* me = myPlayer();
    if (game && game->IsRealStart() && control && control->botWorkMode() != TBotWorkMode::bwmWhenActivated && me)
      game->get(u"c__")->pSetParamValue(u"activeplayer", TVariant(qint64(me->realIndex() + 1)));
    return true;
  } catch (const std::exception& error) {
    // 3.
    writeLog(u"The room "_s + GetuniqueID() + u" could not open a change: "_s + QString::fromUtf8(error.what()));
    if (fRoom && fRoom->Locked()) {
      try {
        fRoom->SetLocked(false);
      } catch (const std::exception& refusal) {
        writeLog(QString::fromUtf8(refusal.what()));
      }
    }
    return false;
  }
}

bool TGameRoomInterf::synchDone(bool synchd)
{
  // 1.
  const bool result = TChatRoomInterf::synchDone(synchd);
  TGameRoomConfig* game = GameRoom();
  if (!game || !synchd || !result)
    return result;
  const bool gameBefore = game->isStart() || game->isOver();
  // 2.
  if (game->IsRealStart() && !game->isOver() && !game->isServer())
    if (TPlayer* me = myPlayer()) {
      bool allowed = true;
      if (fTurnExists)
        if (TScriptFunc* turn = game->onPlayerTurn.Func(); turn && turn->Owner) {
          const std::lock_guard lock(turn->Owner->Lock());
          allowed = varToBoolean(turn->Owner->RunFunction(turn, {VarFromObject(me)}));
        }
      if (!allowed) {
        synchCancel(false);
        return false;
      }
      game->doStatusChanged();
    }
  // 3.
  if (gameBefore && !game->Offline())
    announceGameStatus(0);
  return result;
}

// --- Applying a synchronisation ---

std::optional<quint64> TGameRoomInterf::synchCounter(const QString& aID)
{
  const QString text = aID.trimmed();
  if (text.isEmpty() || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
    return std::nullopt;
  bool ok = false;
  const quint64 value = text.toULongLong(&ok, 10);
  return ok ? std::optional<quint64>(value) : std::nullopt;
}

void TGameRoomInterf::roomSynchronize(const QString& aID,
                                      const QString& aSender,
                                      const QString& aConf,
                                      const QString& aUserPrivate,
                                      const QString& aPlayerPrivate,
                                      bool /*aInternal*/)
{
  TGameRoomConfig* game = GameRoom();
  if (!game)
    return;
  const TLiveRef<TGameRoomInterf> self(this);
  // 1.
  const TConfigParam* id = customParam(*game, u"id");
  const std::optional<quint64> counter = synchCounter(aID);
  if (!counter || (id && *counter < varToUInt64(id->GetValue()))) {
    writeLog(u"Error game synchronize: "_s + aID + u'/' + aSender + u'/' + aConf + u'/' + aUserPrivate + u'/'
             + aPlayerPrivate);
    return;
  }
  // 2.
  if (game->isServer() && fBotTimer)
    fBotTimer->Stop();
  // 3.
  if (!isManager() && !game->IsRealStart())
    resetToLobby();
  // 4.
  const bool fromServer = aSender == kNothing;
  TLiveRef<TUser> member;
  bool wasDone = false;
  quint8 applyMode = kApplyEverything;
  if (!fromServer) {
    member.reset(findUserByName(aSender));
    if (!member.get()) {
      writeLog(u"Error game synchronize (user not found: "_s + aSender + u')');
      return;
    }
    wasDone = member.get()->isDone();
    applyMode = IsDevelopment() ? kApplyEverything : kApplyAsMember;
  }
  // 5. - 10.
  std::exception_ptr failure;
  {
    TConfigStepGuard step(*game);
    game->resetSynchResult();
    game->setSender(member.get());
    step.setApplyMode(applyMode);
    step.lock();
    try {
      // 6.
      if (holdsText(aPlayerPrivate))
        fPlayerPrivate = aPlayerPrivate;
      // 7.
      if (holdsText(aConf))
        game->Unserialize(aConf, false);
      // 8.
      if (holdsText(aUserPrivate) && fUser)
        if (TConfigSection* section = fUser->PrivateSection())
          section->UnserializeErlang(aUserPrivate, false);
      // 9.
      if (holdsText(fPlayerPrivate))
        applyPendingPrivate();
    } catch (...) {
      failure = std::current_exception();
    }
    // 10. The parked changes apply and their events fire in this step's apply mode.
    try {
      step.restore();
    } catch (...) {
      if (!failure)
        failure = std::current_exception();
    }
    if (self.get() && fRoom)
      fRoom->setSender(fUser);
  }
  if (!self.get())
    return;
  // 11.
  if (TUser* done = member.get(); done && !wasDone && done->isDone() && fControl)
    fControl->userDone(done);
  if (failure)
    std::rethrow_exception(failure);
  if (!self.get() || !GameRoom())
    return;
  game = GameRoom();
  // 12.
  if (fromServer) {
    if (!game->isServer() && fControl && fControl->onSynchronized.Assigned())
      runControlSynchronized();
    if (!self.get())
      return;
    onSynchronized(this);
    if (!self.get() || !GameRoom())
      return;
    if (!game->IsRealStart() && !game->isStart())
      return;
    if (!game->isStart())
      gameOver();
    if (!self.get())
      return;
    const TConfigParam* status = customParam(*game, u"status");
    if ((IsDevelopment() && game->isServer()) || !status || !status->isStepSynch() || status->Changed()
        || customChanged(*game, u"giveup") || !game->isStart())
      announceGameStatus(0);
    game->doStatusChanged();
    if (!self.get())
      return;
  }
  // 13.
  if (fBotTimer) {
    if (botTimerWanted())
      fBotTimer->Start();
    else
      fBotTimer->Stop();
  }
  // 14.
  if (const TConfigParam* timeout = customParam(*game, u"timeout"); timeout && !timeout->Changed())
    restartTimeout(quint32(qBound<qint64>(0, varToInt64(timeout->GetValue()), std::numeric_limits<quint32>::max())),
                   customChanged(*game, u"activeplayer") || customChanged(*game, u"status"));
  // 15.
  if (self.get() && fRoom)
    fRoom->resetChanged();
}

void TGameRoomInterf::runControlSynchronized()
{
  TGameRoomConfig& game = *GameRoom();
  TConfigStepGuard step(game);
  step.setApplyMode(kApplyEverything);
  step.lock();
  statusExDataReset();
  fControl->onSynchronized(fControl.get());
  step.restore();
}

// --- The room's replies and the refresh ---

bool TGameRoomInterf::parseReplyLines(QStringList& aLines, bool aApply)
{
  const bool result = TChatRoomInterf::parseReplyLines(aLines, aApply);
  for (qsizetype i = 0; i < aLines.size();) {
    const QString& line = aLines[i];
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || QStringView(line).left(eq) != kPlayerPrivateLine) {
      ++i;
      continue;
    }
    const QString value = line.mid(eq + 1);
    TPlayer* me = myPlayer();
    TConfigSection* section = me ? me->PrivateSection() : nullptr;
    if (result && aApply && section)
      section->UnserializeErlang(value, true);
    else
      fPlayerPrivate = value;
    aLines.removeAt(i);
  }
  return result;
}

void TGameRoomInterf::applyReply(const QString& aError,
                                 const QString& aConf,
                                 const QString& aPrivate,
                                 const QString& aPlayerPrivate)
{
  if (!fRoom) {
    TChatRoomInterf::applyReply(aError, aConf, aPrivate, aPlayerPrivate);
    return;
  }
  TConfigStepGuard step(*fRoom);
  step.setApplyMode(kApplyEverything);
  step.lock();
  if (holdsText(aPlayerPrivate))
    fPlayerPrivate = aPlayerPrivate;
  TChatRoomInterf::applyReply(aError, aConf, aPrivate, aPlayerPrivate);
  if (holdsText(fPlayerPrivate))
    applyPendingPrivate();
  step.restore();
}

void TGameRoomInterf::refreshRoom(bool aAnnounce)
{
  if (gameRunning() || !aAnnounce) {
    fPlayerPrivate.clear();
    TChatRoomInterf::refreshRoom(aAnnounce);
    return;
  }
  systemBeep();
}

// --- Game data status and the status text ---

void TGameRoomInterf::statusExDataReset()
{
  TChatRoomInterf::statusExDataReset();
  TGameRoomConfig* game = GameRoom();
  if (!game)
    return;
  TPlayer* suspended = game->lastSuspendedPlayer();
  if (suspended == fLastSuspendedSeen.get())
    game->setLastSuspendedPlayer(nullptr);
  else
    fLastSuspendedSeen.reset(suspended);
}

QString TGameRoomInterf::getGameStatusStr(qint64 aStatus)
{
  const TGameRoomConfig* game = GameRoom();
  TScriptEngine* engine = Scripter();
  const QString function = kStatusFunction.toString();
  if (!game || !engine || engine->Closed() || !GetinterfInitialized() || !fStatusStrExists
      || !engine->Engine().FindFunction(function))
    return QString();
  // The package's function gives a key or a text it translated itself.
  const TLangMissPause mayBeTranslated;
  const auto textOf = [&](qint64 aValue, bool aMain) {
    return LangGet(varToStr(Call(function, TVariantDynArray{TVariant(aValue), TVariant(aMain)}))).trimmed();
  };
  const qint32 bits = game->statusNumBits();
  QStringList texts;
  try {
    if (bits < 1 || bits >= kStatusBits)
      return textOf(aStatus, true);
    quint64 rest = quint64(aStatus == -1 ? game->Status() : aStatus);
    const quint64 mask = quint64(game->statusMask());
    for (qint32 field = 0; field < kStatusBits / bits; ++field) {
      texts << textOf(qint64(rest & mask), field == 0);
      rest >>= bits;
    }
  } catch (const std::exception& error) {
    fsScriptError(kStatusErrorClass.toString(), QString::fromUtf8(error.what()));
  }
  QStringList shown;
  for (auto it = texts.crbegin(); it != texts.crend(); ++it)
    if (!it->isEmpty())
      shown << *it;
  return shown.join(u' ');
}
