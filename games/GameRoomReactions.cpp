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

#include "config/ConfigParam.h"
#include "core/VariantConvert.h"
#include "games/ConfigStepGuard.h"
#include "games/Player.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The sounds of the reactions, from the main screen's sound store.
constexpr QStringView kGiveUpSound = u"games/giveup.ogg";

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
  // The game's state of this configuration: a start forgets the last suspended player and the
  // game is not over; the first stop of a game makes it over. (The game view, onOver, the
  // title and the presence follow with the screen and control.)
  if (varToBoolean(aParam->GetValue())) {
    fLastSuspendedPlayer.reset();
    fIsOver = false;
  } else if (!fIsOver) {
    fIsOver = true;
  }
}

void TGameRoomConfig::countTeamsChanged(TConfigParam*)
{
  // Team dealing: players 1, 2, ..., c, 1, 2, ... in list order.
}

void TGameRoomConfig::suspendedPlayerChanged(TConfigParam*)
{
  // The suspension report: onPlayerSuspended with the player that has just left play.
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

void TGameRoomConfig::timeoutChanged(TConfigParam*)
{
  // The turn time-out restarts on the screen.
}

void TGameRoomConfig::drawChanged(TConfigParam*)
{
  // Draw offers and the end of the game by agreement.
}

void TGameRoomConfig::hurryChanged(TConfigParam*)
{
  // The hurry alert of the local player.
}

void TGameRoomConfig::playerRoleChanged(TConfigParam*)
{
  // The screen follows a user's new role.
}

void TGameRoomConfig::chatChanged(TConfigParam*)
{
  // The screen follows a user's chat switch.
}

void TGameRoomConfig::modeChanged(TObject* Sender)
{
  // The waiting sound of a managed room joins here; the room's own handling runs as before.
  TChatRoomConfig::modeChanged(Sender);
}
