// The game room screen's two timers and the actions on its status button: the turn time-out
// (re-arming, the late players' sentence and the tick that offers "hurry" or "defeat"), the
// "wake" request, draw offers and the draw menu item, and the bot timer with its "bot" request
// and reply, and the bot step asked for at once when a bot's move becomes ready.
//
// Decisions:
//  - The time-out interval, (t - elapsed) x 1000 ms, is computed in 64 bits and clamped to
//    kMaxTimeoutIntervalMs: t comes from a script function and may be any cardinal.
//  - A negative time-out from the script counts as no time-out (as 0): the timer never runs a
//    negative interval.
//  - A draw request that was sent counts as the screen's last request (fLastRequest): without
//    it the 3-second guard against a second click would compare with an older request only,
//    and a double click would offer the draw and withdraw it at once.
//  - "i_accept_it" is offered in the local user's gender form; the offer is recognised in that
//    form and in the neutral one that setStatusAction gives.
#include "games/GameRoomInterf.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/FormatText.h"
#include "core/MainLoop.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/ControlTimer.h"
#include "cross_controls/menus/CustomMenuItem.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/Player.h"
#include "lang/CustomLang.h"
#include "media/AnimationManager.h"
#include "media/AudioManager.h"
#include "media/Sound.h"
#include "net/RequestReply.h"
#include "net/User.h"
#include "rooms/RoomForms.h"
#include "screens/dialogs/StatusAnnouncer.h"
#include "screens/main/MainInterf.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The status button's offers and the language keys of the late players' sentence.
constexpr QStringView kHurryKey = u"hurry";
constexpr QStringView kDefeatKey = u"defeat";
constexpr QStringView kAcceptDrawKey = u"i_accept_it";
constexpr QStringView kTimeoutKey = u"user_timeout";
constexpr QStringView kTimeoutAgainKey = u"user_timeout_again";
constexpr QStringView kTimeoutAnywayKey = u"user_timeout_anyway";
// The sounds of the main screen's store.
constexpr QStringView kTimeoutSound = u"games/timeout.ogg";
constexpr QStringView kWakeSound = u"games/wake.ogg";
// The requests to the control.
constexpr QStringView kWakeRequest = u"wake";
constexpr QStringView kDrawRequest = u"draw";
constexpr QStringView kBotRequest = u"bot";
// The bot replies that do more than stop or run the timer.
constexpr QStringView kServerRemovedReply = u"error_server_removed";
constexpr QStringView kErrorPrefix = u"err:";
constexpr QStringView kFsmReply = u"err:efsm";
constexpr QStringView kOffReply = u"off";
constexpr QStringView kOkReply = u"ok";
// The class text of the bot script's errors.
constexpr QStringView kBotErrorClass = u"bot";
// The script function that chooses the watched players.
constexpr QStringView kTimeoutBoolFunction = u"___get_timeout_bool";
// The gender form of several names.
constexpr qint8 kPluralForm = 3;

qint64 controlInt(const TGameRoomConfig& aGame, QStringView aName)
{
  TConfigSection* control = aGame.findSection(u"c__");
  TConfigParam* param = control ? control->find(aName) : nullptr;
  return param ? varToInt64(param->GetValue()) : 0;
}

// Neither lost, won nor out of play.
bool inPlay(const TPlayer& aPlayer)
{
  return !aPlayer.isSuspend() && !aPlayer.isLoser() && !aPlayer.isWinner();
}

} // namespace

// --- Helpers ---

bool TGameRoomInterf::scriptFunctionExists(const QString& aName) const
{
  TScriptEngine* engine = Scripter();
  return engine && !engine->Closed() && engine->Engine().FindFunction(aName);
}

qint64 TGameRoomInterf::timeoutIntervalMs(qint64 aTimeout, quint32 aElapsed)
{
  const qint64 left = aTimeout - qint64(aElapsed);
  if (left <= 0)
    return 0;
  if (left > kMaxTimeoutIntervalMs / 1000)
    return kMaxTimeoutIntervalMs;
  return left * 1000;
}

bool TGameRoomInterf::myPlayerInPlay() const
{
  const TPlayer* player = myPlayer();
  return player && inPlay(*player);
}

TPlayer* TGameRoomInterf::absentOpponent(bool aAskScript)
{
  TGameRoomConfig* game = GameRoom();
  if (!game)
    return nullptr;
  for (qint32 i = 0; i < game->PlayerCount(); ++i) {
    TPlayer* player = game->PlayerByRealIndex(i);
    if (!player || player->isMe() || !inPlay(*player) || player->isPresent())
      continue;
    if (aAskScript && !getTimeoutBool(player).value_or(true))
      continue;
    return player;
  }
  return nullptr;
}

bool TGameRoomInterf::statusShows(QStringView aKey) const
{
  const QString shown = statusButtonText();
  if (shown.isEmpty())
    return false;
  const QString key = aKey.toString();
  return shown == LangGet(key) || (fUser && shown == genderText(aKey, qint8(fUser->Gender())));
}

bool TGameRoomInterf::statusShowsTimeoutOffer() const
{
  return statusShows(kHurryKey) || statusShows(kDefeatKey);
}

void TGameRoomInterf::clearStatusOffer()
{
  setStatusAction(QString());
  setStatusHandler(nullptr);
}

void TGameRoomInterf::withdrawTimeoutOffer()
{
  if (!statusShowsTimeoutOffer())
    return;
  clearStatusOffer();
  announceGameStatus(0);
}

// --- The turn time-out ---

void TGameRoomInterf::restartTimeout(quint32 aElapsed, bool aAnnounce)
{
  // 1.
  if (fTimeoutTimer)
    fTimeoutTimer->Stop();
  fTimeoutReached = false;
  // 2.
  const TGameRoomConfig* game = GameRoom();
  if (!game || !game->IsRealStart() || !myPlayerInPlay())
    return;
  // 3. and 4. An absent opponent is waited for kAbsentTimeout seconds.
  qint64 t = std::max<qint64>(getTimeout(), 0);
  if (absentOpponent(true))
    t = kAbsentTimeout;
  // 7.
  if (t == 0) {
    withdrawTimeoutOffer();
    return;
  }
  // 5.
  if (qint64(aElapsed) >= t) {
    timeoutTimerTick();
    return;
  }
  // 6.
  if (fTimeoutTimer) {
    fTimeoutTimer->SetInterval(timeoutIntervalMs(t, aElapsed));
    fTimeoutTimer->Start();
  }
  if (aAnnounce)
    withdrawTimeoutOffer();
}

QString TGameRoomInterf::timeoutText(bool& aDefeat, bool aReached)
{
  aDefeat = false;
  TGameRoomConfig* game = GameRoom();
  if (!game || (aReached && !gameRunning()) || !myPlayerInPlay())
    return QString();
  // 1. The watched players.
  QList<TPlayer*> watched;
  const auto watchable = [](const TPlayer* p) { return p && !p->isMe() && !p->isBot() && inPlay(*p); };
  if (scriptFunctionExists(kTimeoutBoolFunction.toString())) {
    for (qint32 i = 0; i < game->PlayerCount(); ++i)
      if (TPlayer* player = game->PlayerByRealIndex(i); watchable(player) && getTimeoutBool(player).value_or(false))
        watched << player;
  } else if (const qint64 active = controlInt(*game, u"activeplayer"); active > 0) {
    if (TPlayer* player = game->PlayerByRealIndex(qint32(active - 1)); watchable(player))
      watched << player;
  }
  // 2.
  const bool absent = absentOpponent(false) != nullptr;
  if (!aReached) {
    const qint64 t = absent ? kAbsentTimeout : std::max<qint64>(getTimeout(), 0);
    if (t == 0 || controlInt(*game, u"timeout") < t || !gameRunning())
      watched.clear();
  }
  // 3. Only absent players are named while one is absent.
  if (absent)
    watched.removeIf([](const TPlayer* p) { return p->isPresent(); });
  if (watched.isEmpty())
    return QString();
  // 4.
  QStringList names;
  bool again = false;
  qint8 gender = 0;
  for (const TPlayer* player : watched) {
    const qint32 left = player->hurriesLeft();
    if (names.isEmpty()) {
      again = left < qint32(TGameRoomCtrl::kMaxHurries);
      aDefeat = left <= 1;
      gender = qint8(player->genderIndex());
    } else {
      if (left >= qint32(TGameRoomCtrl::kMaxHurries))
        again = false;
      if (left > 1)
        aDefeat = false;
      gender = kPluralForm;
    }
    names << player->Name();
  }
  // 5.
  const QStringView key = aDefeat ? kTimeoutAnywayKey : again ? kTimeoutAgainKey : kTimeoutKey;
  return FormatText(genderText(key, gender), {TVariant(names.join(u", "_s))});
}

void TGameRoomInterf::timeoutTimerTick()
{
  // 1.
  if (fTimeoutTimer)
    fTimeoutTimer->Stop();
  fTimeoutReached = false;
  // 2.
  bool defeat = false;
  const QString text = timeoutText(defeat, true);
  // 4.
  if (text.isEmpty()) {
    withdrawTimeoutOffer();
    return;
  }
  // 3.
  fTimeoutReached = true;
  if (!defeat && statusShows(kHurryKey)) {
    announceGameStatus(0);
  } else {
    PlaySound(kTimeoutSound.toString());
    Announcement(text, TStatusAnnouncer::PackLifetime(0, kTimeoutSpeechDelayMs), false);
  }
  setStatusAction((defeat ? kDefeatKey : kHurryKey).toString());
  setStatusHandler([self = TLiveRef<TGameRoomInterf>(this)] {
    if (TGameRoomInterf* room = self.get())
      room->sendWake(room);
  });
}

// --- Wake ---

void TGameRoomInterf::sendWake(TObject* /*Sender*/)
{
  // The button's handler may be the one running: this object's state alone is used after the
  // caption and handler are cleared.
  const TLiveRef<TGameRoomInterf> self(this);
  // 1.
  const bool cleared = statusShowsTimeoutOffer();
  if (cleared)
    clearStatusOffer();
  // 2.
  bool sent = false;
  if (myPlayerInPlay() && ControlSendRequest(kWakeRequest.toString(), {}, nullptr, false)) {
    sent = true;
    if (!self.get())
      return;
    fTimeoutReached = false;
    playMainSound(kWakeSound.toString(), kWakeVolume);
    announceGameStatus(0);
  }
  if (!self.get())
    return;
  // 3.
  if (!sent && cleared)
    announceGameStatus(0);
  // 4.
  setFocus();
}

void TGameRoomInterf::playMainSound(const QString& aName, double aVolume)
{
  if (TMainInterf* main = MainScreen())
    main->Audio().GetSounds(aName)->Play(true, aVolume, kUnsetPan, 0);
}

// --- Draw offers ---

void TGameRoomInterf::offerDraw(TObject* Sender)
{
  // 1.
  if (!Connected() || (Sender && Loop().now() - fLastRequest <= kDrawGuardMs))
    return;
  // 2.
  const TPlayer* player = myPlayer();
  if (!player || player->isLoser() || player->isWinner())
    return;
  // 3.
  const TLiveRef<TGameRoomInterf> self(this);
  const bool sent = ControlSendRequest(kDrawRequest.toString(), {}, nullptr, false);
  if (!sent || !self.get())
    return;
  // The guard of step 1 counts from this request: a double click offers and keeps the offer.
  fLastRequest = Loop().now();
  TGameRoomConfig* game = GameRoom();
  if (TPlayer* mine = myPlayer(); mine && game && !game->isServer())
    if (TConfigSection* section = mine->PublicSection())
      if (TConfigParam* draw = section->find(u"draw"))
        draw->Inc(1);
}

void TGameRoomInterf::showDrawOffer(bool aShow)
{
  if (!aShow) {
    if (statusShows(kAcceptDrawKey))
      clearStatusOffer();
    return;
  }
  setStatusAction(kAcceptDrawKey.toString());
  if (auto* form = dynamic_cast<TGameRoomForm*>(ScreenForm()); form && fUser)
    form->SetStatusButtonCaption(genderText(kAcceptDrawKey, qint8(fUser->Gender())));
  setStatusHandler([self = TLiveRef<TGameRoomInterf>(this)] {
    if (TGameRoomInterf* room = self.get())
      room->offerDraw(room);
  });
  fTimeoutReached = false;
}

void TGameRoomInterf::updateDrawMenu()
{
  if (!fMenuDraw)
    return;
  const TPlayer* player = myPlayer();
  const bool may = gameRunning() && player && !player->isLoser() && !player->isWinner() && !player->isDraw();
  fMenuDraw->SetEnabled(may);
  fMenuDraw->SetVisible(may);
}

// --- The bot timer ---

void TGameRoomInterf::switchBotTimer()
{
  if (!fBotTimer)
    return;
  if (botTimerWanted())
    fBotTimer->Start();
  else
    fBotTimer->Stop();
}

void TGameRoomInterf::botTimerTick()
{
  if (!fBotTimer)
    return;
  // 2.
  if (!botTimerWanted()) {
    fBotTimer->Stop();
    return;
  }
  // 1.
  const TGameRoomConfig* game = GameRoom();
  const bool server = game && game->isServer();
  if (server) {
    const auto* animation = dynamic_cast<const TAnimationManager*>(AnimationManager());
    if (animation && animation->isStart())
      return;
  }
  sendBotRequest(server);
}

void TGameRoomInterf::sendBotRequest(bool aServer)
{
  // The timer waits for the reply, which may come at once (a room served in this process) and
  // switch it again.
  fBotTimer->Stop();
  const TLiveRef<TGameRoomInterf> self(this);
  const bool sent = ControlSendRequest(
      kBotRequest.toString(),
      {},
      [self](TRequestReply& aReply) {
        if (TGameRoomInterf* room = self.get())
          room->botRequestDone(aReply.Data());
      },
      false);
  // A client keeps trying while its request cannot be sent.
  if (!aServer && !sent && self.get() && fBotTimer)
    fBotTimer->Start();
}

void TGameRoomInterf::RequestBotStep()
{
  if (!fBotTimer || fBotTimer->Running())
    return;
  const TGameRoomCtrl* control = GameCtrl();
  if (!control || control->botWorkMode() == TBotWorkMode::bwmNone || !control->BotsSupported() || !gameRunning())
    return;
  // An animation on the serving instance holds the bots as it holds the tick: the step is asked
  // for again one timer interval later.
  const TGameRoomConfig* game = GameRoom();
  const bool server = game && game->isServer();
  if (server)
    if (const auto* animation = dynamic_cast<const TAnimationManager*>(AnimationManager());
        animation && animation->isStart()) {
      Loop().postDelayed(this, kBotIntervalMs, [self = TLiveRef<TGameRoomInterf>(this)] {
        if (TGameRoomInterf* room = self.get())
          room->RequestBotStep();
      });
      return;
    }
  sendBotRequest(server);
}

void TGameRoomInterf::botRequestDone(const QString& aData)
{
  if (!fBotTimer)
    return;
  fBotTimer->Stop();
  if (aData == kServerRemovedReply) // 1.
    return;
  if (aData == kFsmReply) { // 2.
    switchBotTimer();
    return;
  }
  if (aData.startsWith(kErrorPrefix)) { // 3.
    fsScriptError(kBotErrorClass.toString(), aData.mid(kErrorPrefix.size()));
    return;
  }
  if (aData == kOffReply) { // 4.
    if (TGameRoomCtrl* control = GameCtrl())
      control->SetbotWorkMode(TBotWorkMode::bwmNone);
    return;
  }
  if (aData == kOkReply) // 5.
    switchBotTimer();
}
