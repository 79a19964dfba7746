// TGameRoomConfig's reactions to changes of the game's parameters, bound by name when the
// parameters are made: every instance of the room reacts when a change reaches it, whether its
// own script made it or a synchronisation brought it. The player list that follows
// i__.countplayers is in GameRoomConfig.cpp.
//
// The reactions reach the room screen and the room control through their links
// (GameRoomLinks.h) and do without them where they are missing (a configuration a script made).
//
// Main thread only.
#include "games/GameRoomConfig.h"

#include "appcore/SharedObjects.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/FormatText.h"
#include "core/VariantConvert.h"
#include "games/ConfigStepGuard.h"
#include "games/Player.h"
#include "lang/CustomLang.h"
#include "net/User.h"
#include "rooms/RoomHost.h"
#include "screens/base/CustomInterf.h"
#include "screens/dialogs/StatusAnnouncer.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The sounds of the reactions, from the main screen's sound store.
constexpr QStringView kGiveUpSound = u"games/giveup.ogg";
constexpr QStringView kDrawSound = u"games/draw.ogg";
constexpr QStringView kWakeSound = u"games/wake.ogg";
constexpr QStringView kWaitingSound = u"friend_wait.ogg";

// The language keys of the announcements.
constexpr QStringView kOverAfterDrawKey = u"game_over_after_draw";
constexpr QStringView kOfferDrawKey = u"user_offer_draw_of";
constexpr QStringView kAcceptDrawKey = u"user_accept_draw";
constexpr QStringView kDrawDetailsKey = u"draw_details_";
constexpr QStringView kHurryAlertKey = u"hurry_alert";
constexpr QStringView kHurryWarningKey = u"hurry_warning";
// The key of the draw command that the draw details name.
constexpr QStringView kDrawCommandKey = u"Shift+Esc";

// Announcement lifetimes: the speech delay and the time in the status bar, in ms. A draw offer
// stays long enough to be answered; the hurry alert is spoken soon after the sound.
constexpr quint32 kDrawSpeechDelayMs = 500;
constexpr quint32 kDrawShownMs = 10000;
constexpr quint32 kHurrySpeechDelayMs = 150;
constexpr quint32 kHurryShownMs = 3000;
// The lifetime value of the screen's Announcement: the delay in the upper 16 bits.
constexpr quint32 packLifetime(quint32 aShownMs, quint32 aDelayMs)
{
  return quint32(TStatusAnnouncer::PackLifetime(aShownMs, aDelayMs));
}

// The apply mode in which every change passes: the reactions' own steps.
constexpr quint8 kApplyEverything = 2;

// Runs aBody as a step of the configuration: locked and in apply mode 2, then the lock, apply
// mode, sender and change events as they were before, also when aBody raises (its error goes
// on; an error of the unlock goes on only when aBody had none). Restoring what was there keeps
// the apply mode of an outer step whose unlock runs this reaction.
template <class Body> void runAsStep(TGameRoomConfig& aConfig, Body aBody)
{
  TConfigStepGuard step(aConfig);
  std::exception_ptr error;
  try {
    step.lock();
    step.setApplyMode(kApplyEverything);
    aBody();
  } catch (...) {
    error = std::current_exception();
  }
  try {
    step.restore();
  } catch (...) {
    if (!error)
      error = std::current_exception();
  }
  if (error)
    std::rethrow_exception(error);
}

} // namespace

void TGameRoomConfig::startedChanged(TConfigParam* aParam)
{
  IGameRoomScreen* screen = GameScreen();
  if (varToBoolean(aParam->GetValue())) {
    // 1.
    fLastSuspendedPlayer.reset();
    fIsOver = false;
    if (screen)
      screen->PostPrepareGameView();
  } else if (!fIsOver) {
    // 2. Results declared during the game (a give-up, a draw) are not decided again.
    fIsOver = true;
    {
      TConfigStepGuard step(*this);
      step.setApplyMode(kApplyEverything);
      IGameRoomControl* control = GameControl();
      if (control && control->HasOnOver() && control->WinningPlayers().isEmpty() && control->LosingPlayers().isEmpty()
          && control->EliminatedPlayers().isEmpty())
        control->runOnOver();
      step.restore();
    }
    if (screen)
      screen->titleUpdate();
  }
  // 3.
  if (screen)
    screen->PostUpdatePresence();
}

void TGameRoomConfig::countTeamsChanged(TConfigParam* aParam)
{
  const qint32 teams = varToInteger(aParam->GetValue());
  if (teams <= 0)
    return;
  const IGameRoomScreen* screen = GameScreen();
  const bool visible = !screen || !screen->IndividualTeamParams();
  // Players 1, 2, ..., c, 1, 2, ... in list order. A handler may change the list: walk by index.
  qint32 team = 1;
  for (qint32 i = 0; i < PlayerCount(); ++i) {
    TConfigSection* section = fPlayers[size_t(i)]->PublicSection();
    TConfigParam* param = section ? section->find(u"team") : nullptr;
    if (!param)
      continue;
    param->SetValue(TVariant(team));
    param->setVisible(visible);
    team = team == teams ? 1 : team + 1;
  }
}

void TGameRoomConfig::suspendedPlayerChanged(TConfigParam* aParam)
{
  if (!isStart() || !onPlayerSuspended.Assigned())
    return;
  // suspend moves the suspended player to seat v, the first seat outside play.
  const qint32 seat = varToInteger(aParam->GetValue());
  if (seat < 0 || seat > baseCountPlayers() || seat >= varToInteger(aParam->oldValue()))
    return;
  TPlayer* player = pGetPlayer(seat);
  if (!player)
    return;
  fLastSuspendedPlayer.reset(player);
  onPlayerSuspended(player);
}

void TGameRoomConfig::giveupChanged(TConfigParam* aParam)
{
  const qint32 value = varToInteger(aParam->GetValue());
  TPlayer* player = value > 0 ? PlayerByRealIndex(value - 1) : nullptr;
  if (!player)
    return;
  const TLiveRef<TPlayer> giver(player);
  IGameRoomScreen* screen = GameScreen();
  // 1.
  if (screen)
    screen->PlaySound(kGiveUpSound.toString());
  // 2. - 5.
  runAsStep(*this, [&] {
    onPlayerGiveUp(player);
    TPlayer* p = giver.get();
    if (!p || (screen && screen->GiveUpExists()))
      return;
    resetResults();
    if (IGameRoomControl* control = GameControl())
      control->addLosingPlayer(quint32(p->realIndex() + 1));
    if (isServer()) {
      p->suspend(true);
      Over();
    }
  });
}

void TGameRoomConfig::timeoutChanged(TConfigParam* aParam)
{
  if (IGameRoomScreen* screen = GameScreen())
    screen->restartTimeout(quint32(varToInt64(aParam->GetValue())), true);
}

void TGameRoomConfig::drawChanged(TConfigParam* aParam)
{
  IGameRoomScreen* screen = GameScreen();
  // 1. Everybody agrees: the game ends in a draw.
  if (isAllDraw()) {
    runAsStep(*this, [this] {
      resetResults();
      IGameRoomControl* control = GameControl();
      for (const std::unique_ptr<TPlayer>& p : fPlayers)
        if (control && !p->isLoser() && !p->isWinner() && !p->isBot())
          control->addEliminatedPlayer(quint32(p->realIndex() + 1));
      if (isServer())
        Over();
    });
    if (screen && !isServer())
      screen->Announcement(kOverAfterDrawKey.toString(), 0, false);
    if (screen)
      screen->PlaySound(kDrawSound.toString());
    return;
  }
  // 2.
  TPlayer* player = playerOf(aParam);
  if (!player || !screen)
    return;
  // a.
  const TPlayer* me = myPlayer();
  const bool mine = me != nullptr;
  const bool iMayAccept = mine && !me->isDraw();
  // b.
  const bool offered = varToBoolean(aParam->GetValue());
  bool others = false;
  if (offered) {
    for (const std::unique_ptr<TPlayer>& p : fPlayers)
      if (p.get() != player && !p->isLoser() && !p->isWinner() && !p->isBot() && p->isDraw())
        others = true;
    screen->Announcement(drawOfferText(*player, others, iMayAccept && player != me),
                         packLifetime(kDrawShownMs, kDrawSpeechDelayMs),
                         false);
    screen->PlaySound(kDrawSound.toString());
  }
  // c.
  if (player == me)
    screen->updateDrawMenu();
  // d.
  if (mine)
    screen->showDrawOffer(iMayAccept && (others || offered));
}

QString TGameRoomConfig::drawOfferText(const TPlayer& aPlayer, bool aOthers, bool aWithDetails) const
{
  TCustomLang* lang = roomLang();
  const QString key = (aOthers ? kAcceptDrawKey : kOfferDrawKey).toString();
  const QString text = lang ? lang->get(key, qint8(aPlayer.genderIndex()), false) : key;
  QString said = FormatText(text, {TVariant(aPlayer.Name())});
  if (!aWithDetails)
    return said + u'!';
  const QString details = lang ? lang->get(kDrawDetailsKey.toString(), 0, false) : kDrawDetailsKey.toString();
  return said + u". "_s + FormatText(details, {TVariant(kDrawCommandKey.toString())});
}

void TGameRoomConfig::hurryChanged(TConfigParam* aParam)
{
  IGameRoomScreen* screen = GameScreen();
  const IRoomHost* host = Interf();
  TPlayer* player = playerOf(aParam);
  if (!screen || !host || !host->SoundsEnabled() || !player)
    return;
  const auto left = [](const TVariant& aWord) {
    return qint32(quint32(varToInt64(aWord)) & TPlayer::kHurriesLeftMask);
  };
  const qint32 now = left(aParam->GetValue());
  if (now >= left(aParam->oldValue()) || player != myPlayer() || now <= 0)
    return;
  screen->PlaySound(kWakeSound.toString());
  TCustomLang* lang = roomLang();
  const QString alert = lang ? lang->get(kHurryAlertKey.toString(), 0, false) : kHurryAlertKey.toString();
  const QString warning = lang ? lang->getNum(kHurryWarningKey.toString(), 0, now) : kHurryWarningKey.toString();
  screen->Announcement(alert + u' ' + warning, packLifetime(kHurryShownMs, kHurrySpeechDelayMs), false);
}

void TGameRoomConfig::playerRoleChanged(TConfigParam* aParam)
{
  IGameRoomScreen* screen = GameScreen();
  if (TUser* u = userOf(aParam); u && screen)
    screen->userPlayerChanged(u);
}

void TGameRoomConfig::chatChanged(TConfigParam* aParam)
{
  IGameRoomScreen* screen = GameScreen();
  if (TUser* u = userOf(aParam); u && screen)
    screen->userChatChanged(u);
}

void TGameRoomConfig::modeChanged(TObject* Sender)
{
  // The manager hears that his room waits for players, unless the server set the mode.
  const IRoomHost* host = Interf();
  if (IGameRoomScreen* screen = GameScreen(); screen && host && !Offline() && host->isManager() && host->MainScreen()
                                              && GetMode() == TRoomMode::rmWaiting && ApplyMode() != kApplyEverything)
    screen->PlaySound(kWaitingSound.toString());
  TChatRoomConfig::modeChanged(Sender);
}

// --- Helpers of the reactions ---

TUser* TGameRoomConfig::userOf(const TConfigParam* aParam) const
{
  const TConfigSection* section = aParam ? aParam->Owner() : nullptr;
  return section ? dynamic_cast<TUser*>(section->getUser()) : nullptr;
}

TCustomLang* TGameRoomConfig::roomLang() const
{
  // The room screen's language, so that its constants count; the global one without a screen.
  if (IRoomHost* host = Interf())
    if (auto* screen = dynamic_cast<TCustomInterf*>(host->HostObject()); screen && screen->Lang())
      return screen->Lang();
  return GlobalLang;
}
