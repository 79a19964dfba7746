// Helpers of the room control's files.
#pragma once

#include "rooms/RoomConfig.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace room_control {

// A term handed in by a start reply, a push or a room-state line: "" and "*" stand for none.
inline bool isTerm(const QString& aText)
{
  return !aText.isEmpty() && aText != u"*";
}

// The lines of a text, broken at CR LF, CR or LF.
inline QStringList splitLines(QStringView aText)
{
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < aText.size(); ++i) {
    const QChar c = aText[i];
    if (c != u'\r' && c != u'\n')
      continue;
    lines.append(aText.mid(start, i - start).toString());
    if (c == u'\r' && i + 1 < aText.size() && aText[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  lines.append(aText.mid(start).toString());
  return lines;
}

// Sets the configuration's apply state and sender for a stretch of work when asked, and puts
// both back to 0 and none when the stretch ends, also when it raises.
class TApplyStateScope {
public:
  TApplyStateScope(TCustomRoomConfig& aRoom, bool aSet, quint8 aMode, TUser* aSender) : fRoom(aRoom), fSet(aSet)
  {
    if (fSet) {
      fRoom.setApplyMode(aMode);
      fRoom.setSender(aSender);
    }
  }
  TApplyStateScope(const TApplyStateScope&) = delete;
  TApplyStateScope& operator=(const TApplyStateScope&) = delete;
  ~TApplyStateScope()
  {
    if (fSet) {
      fRoom.setApplyMode(0);
      fRoom.setSender(nullptr);
    }
  }

private:
  TCustomRoomConfig& fRoom;
  bool fSet;
};

} // namespace room_control
