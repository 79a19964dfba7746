// TGameRoomInterf: the script method announcementInfoAboutPlayers, with which a game has the
// players (or the teams) read out one after the other, each with its parameters of a mode. The
// announce menu's basic-information keys (F3, Shift+F3) use it too. See GameRoomInterf.h.
//
// Decision (mended fault): the walk over teams tries each team at most once; when every team's
// first player is suspended it stays on the first team it reached. As written the search goes on
// while the team reached has a suspended first player and the local player still plays, which
// never ends when every team's first player is suspended and the local player is not first in
// his team: the main thread would hang.
#include "games/GameRoomInterf.h"

#include "appcore/ShellHelpers.h"
#include "games/GameRoomConfig.h"
#include "games/Player.h"
#include "lang/LangMissRecorder.h"

using namespace Qt::StringLiterals;

namespace {

// A team is named by this key followed by its number ("team_name1").
constexpr QStringView kTeamNameKey = u"team_name";
// With the punctuation setting on, the name ends with this mark and the information with the
// other.
constexpr QChar kNameMark = u':';
constexpr QChar kInfoMark = u'.';
// The mode of the last announcement is kept shifted by this many bits (0 for modes up to 0).
constexpr int kInfoModeShift = 16;

} // namespace

void TGameRoomInterf::announcementInfoAboutPlayers(qint32 aMode, bool aForward, const QString& aIfEmpty)
{
  const TGameRoomConfig* game = GameRoom();
  if (!game)
    return;
  // The mode is a 16-bit signed number.
  const qint16 mode = qint16(aMode);
  const qint32 m = mode > 0 ? qint32(mode) << kInfoModeShift : 0;
  const qint32 seats = game->baseCountPlayers();
  // 1. Another mode reads the same seat again; otherwise 2. (seats) or 3. (teams) walk on.
  if (m == fInfoMode || fInfoPlayer < 0 || fInfoPlayer >= seats) {
    const bool bySeat = fIndividualTeamParams || game->countTeams(false, false) == 0;
    fInfoPlayer = bySeat ? nextInfoSeat(aForward) : nextInfoTeamSeat(aForward);
  }
  // 4.
  fInfoMode = m;
  if (fInfoPlayer < 0 || fInfoPlayer >= seats)
    return;
  const TPlayer* player = game->pGetPlayer(fInfoPlayer);
  if (!player)
    return;
  QString info = player->paramsText(mode);
  if (!info.isEmpty()) {
    if (TPlayer::PunctuationForParams())
      info += kInfoMark;
  } else if (!aIfEmpty.isEmpty()) {
    info = LangGet(aIfEmpty);
  } else {
    systemBeep();
    return;
  }
  // The text is translated already; the announcement looks it up as a key all the same.
  const QString text = infoName(*player) + u' ' + info;
  const TLangMissPause translated;
  Announcement(text, kViewAnnounceMs, true);
}

qint32 TGameRoomInterf::nextInfoSeat(bool aForward) const
{
  const TGameRoomConfig& game = *GameRoom();
  const qint32 seat = fInfoPlayer + (aForward ? 1 : -1);
  if (game.IsRealStart()) {
    // During a game: the seats in play, and the last suspended player's seat after them.
    const qint32 count = game.countPlayers(false, 0);
    const TPlayer* suspended = game.lastSuspendedPlayer();
    if (seat >= count)
      return suspended && suspended->Index() == seat ? seat : 0;
    if (seat < 0)
      return suspended ? suspended->Index() : count - 1;
    return seat;
  }
  const qint32 seats = game.baseCountPlayers();
  if (seat >= seats)
    return 0;
  return seat < 0 ? seats - 1 : seat;
}

qint32 TGameRoomInterf::nextInfoTeamSeat(bool aForward) const
{
  const TGameRoomConfig& game = *GameRoom();
  const qint32 teams = game.countTeams(false, false);
  const TPlayer* current =
      fInfoPlayer >= 0 && fInfoPlayer < game.baseCountPlayers() ? game.pGetPlayer(fInfoPlayer) : nullptr;
  qint32 team = current ? current->Team() - 1 : -1;
  // Teams whose first player is suspended are passed over while the local player still plays.
  const TPlayer* mine = myPlayer();
  const bool passSuspended = game.IsRealStart() && game.countPlayers(false, 0) != 0 && mine && !mine->isSuspend();
  qint32 firstReached = -1;
  for (qint32 tried = 0; tried < teams; ++tried) {
    team += aForward ? 1 : -1;
    if (team >= teams)
      team = 0;
    else if (team < 0)
      team = teams - 1;
    const TPlayer* first = game.playerByTeamIndex(team);
    const qint32 seat = first ? first->Index() : -1;
    if (tried == 0)
      firstReached = seat;
    if (!passSuspended || !first || !first->isSuspend())
      return seat;
  }
  return firstReached;
}

QString TGameRoomInterf::infoLabel(const TPlayer& aPlayer) const
{
  QString name = aPlayer.Name();
  if (GameRoom()->countTeams(false, false) > 0 && aPlayer.Team() > 0) {
    const QString team = LangGet(kTeamNameKey.toString() + QString::number(aPlayer.Team()));
    name = fIndividualTeamParams ? name + u' ' + team : team;
  }
  return name;
}

QString TGameRoomInterf::infoName(const TPlayer& aPlayer) const
{
  QString name = infoLabel(aPlayer);
  if (TPlayer::PunctuationForParams())
    name += kNameMark;
  return name;
}
