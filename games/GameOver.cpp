// Game over on the game room screen: once the serving side's synchronisation ends the game
// (isStart false while the screen still runs it), the menus leave the game, the game data take
// their end state, the screen's OnOver fires once, one sound tells the local user how it ended,
// and the manager who played is offered to play again while a viewer without a player goes back
// to the lobby after a pause.
//
// The return to the lobby is posted with the screen as its owner and reaches the screen through
// a live reference: a screen closed meanwhile never runs it.
#include "games/GameRoomInterf.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/MainLoop.h"
#include "cross_controls/menus/CustomMenuItem.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/Player.h"
#include "lang/LangMissRecorder.h"
#include "net/User.h"
#include "rooms/RoomForms.h"

using namespace Qt::StringLiterals;

namespace {

// The close item's caption once the game is over, and the status button's offers.
constexpr QStringView kCloseKey = u"close";
constexpr QStringView kPlayAgainKey = u"play_again";
constexpr QStringView kReadyToPlayKey = u"ready_to_play";

} // namespace

QString TGameRoomInterf::gameOverSound() const
{
  const TGameRoomConfig* game = GameRoom();
  const TGameRoomCtrl* control = GameCtrl();
  if (!game || game->isAllDraw())
    return kDrawSound.toString();
  const TPlayer* me = myPlayer();
  if (!me || !control)
    return kDrawSound.toString();
  const quint32 mine = quint32(me->realIndex() + 1);
  if (control->WinningPlayers().contains(mine))
    return kWinSound.toString();
  const QList<quint32> losers = control->LosingPlayers();
  if (!losers.isEmpty() && !losers.contains(mine))
    return kWinSound.toString();
  if (!control->EliminatedPlayers().contains(mine))
    return kLossSound.toString();
  return kDrawSound.toString();
}

void TGameRoomInterf::gameOver()
{
  TGameRoomConfig& game = *GameRoom();
  const TLiveRef<TGameRoomInterf> self(this);
  // 1.
  if (fMenuUpdate)
    fMenuUpdate->SetEnabled(false);
  if (fMenuDraw) {
    fMenuDraw->SetEnabled(false);
    fMenuDraw->SetVisible(false);
  }
  if (fMenuClose)
    fMenuClose->SetCaption(kCloseKey.toString());
  // 2.
  overExData();
  game.SetIsRealStart(false);
  OnOver(this);
  if (!self.get() || !GameRoom())
    return;
  // 3.
  PlaySound(gameOverSound());
  // 4.
  const qint32 role = roleOf(fUser);
  if (isManager() && role == kRolePlayer && !fPlayerList) {
    if (fUser && !fUser->Invisible()) {
      if (myPlayer()) {
        setStatusAction(kPlayAgainKey.toString());
      } else {
        // The offer in the local user's gender form, already translated.
        const TLangMissPause translated;
        setStatusAction(genderText(kReadyToPlayKey, qint8(fUser->Gender())));
      }
      setPlayActionHandler();
      if (auto* form = dynamic_cast<TGameRoomForm*>(ScreenForm()))
        form->StatusButton().setFocus();
    }
  } else if (!myPlayer() && (role == kRoleViewer || role == kRolePlayer)) {
    Loop().postDelayed(this, kBackToLobbyMs, [self] {
      if (TGameRoomInterf* room = self.get())
        room->resetToLobby();
    });
  }
  // 5.
  if (TConfigSection* custom = game.findSection(u"c__"))
    if (TConfigParam* status = custom->find(u"status"_s))
      status->setChanged(true);
  fTimeoutReached = false;
}
