// TGameRoomCtrl: the game room's part of the room-state text (the room control's timer line,
// RoomStateText.cpp). While a game runs, the timer line is followed by one line per seat in play,
// in seat order: the private section of the seat's player as term text with synchronisation
// modes ignored, or "*" for a player without one (or with an empty one). A seat that no player
// holds has no line. Restoring sets the turn clock back by c__.timeout, so that it goes on where
// it stood when the state was saved.
//
// Deviations from the lines as first written:
//   - restoring tolerates a text with fewer or more private lines than seats: a private line is
//     a term ("{...") or "*", which no member line is, so a missing line leaves that seat's
//     private section (and those after it) unchanged, and extra private lines are dropped
//     instead of being read as members;
//   - c__.timeout is clamped to 0 .. the seconds since 1970 before the clock is set back by it,
//     so that a damaged text cannot move the clock into the future or before 1970;
//   - an empty private section is written "*" like a missing one, so that every seat keeps its
//     line.
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "games/ConfigStepGuard.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomCtrl.h"
#include "games/Player.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kNoSection = u"*";

bool isPrivateLine(const QString& aLine)
{
  const QString line = aLine.trimmed();
  return line == kNoSection || line.startsWith(u'{');
}

qint64 seatsInPlay(TGameRoomConfig& aRoom)
{
  return varToInt64(aRoom.get(u"c__")->pGetParamValue(u"countplayers"));
}

} // namespace

QString TGameRoomCtrl::getTimeOutEvents()
{
  QString text = TChatRoomCtrl::getTimeOutEvents();
  TGameRoomConfig* room = GameRoom();
  if (!room || !room->isStart())
    return text;
  const qint64 seats = seatsInPlay(*room);
  for (qint32 seat = 0; seat < seats; ++seat) {
    TPlayer* player = room->pGetPlayer(seat);
    if (!player)
      continue;
    TConfigSection* section = player->PrivateSection();
    const QString term = section ? section->SerializeErlang(false, true, true) : QString();
    text += u'\r' + (term.isEmpty() ? kNoSection.toString() : term);
  }
  return text.trimmed();
}

void TGameRoomCtrl::setTimeOutEvents(QStringList& aList)
{
  TChatRoomCtrl::setTimeOutEvents(aList);
  TGameRoomConfig* room = GameRoom();
  if (!room)
    return;
  // Trusted data, as the room state is applied (the caller's mode restored).
  TConfigStepGuard trusted(*room);
  trusted.setApplyMode(2);
  if (room->isStart()) {
    const qint64 seats = seatsInPlay(*room);
    for (qint32 seat = 0; seat < seats; ++seat) {
      TPlayer* player = room->pGetPlayer(seat);
      if (!player)
        continue;
      if (aList.isEmpty() || !isPrivateLine(aList.first()))
        break;
      const QString line = aList.takeFirst().trimmed();
      if (TConfigSection* section = player->PrivateSection(); section && line != kNoSection)
        section->UnserializeErlang(line, true);
    }
    while (!aList.isEmpty() && isPrivateLine(aList.first()))
      aList.removeFirst();
  }
  const qint64 now = NowUnix();
  const qint64 elapsed = std::clamp<qint64>(varToInt64(room->get(u"c__")->pGetParamValue(u"timeout")), 0, now);
  SetlastSynch(QDateTime::fromSecsSinceEpoch(now - elapsed));
}
