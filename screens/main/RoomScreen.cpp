// What every room screen shares with the main screen's openings: the name a room keeps, the
// matching rule of the opening lookup and the drawing of local room numbers.
#include "screens/main/RoomScreen.h"

#include "screens/base/ScreenThread_p.h"
#include "screens/main/MainInterf_p.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

void removeFirst(QString& text, QChar mark)
{
  if (const qsizetype at = text.indexOf(mark); at >= 0)
    text.remove(at, 1);
}

} // namespace

QString roomNameOfKind(TRoomKind kind, const QString& name)
{
  QString result = name;
  removeFirst(result, u'^');
  if (isRoomOfKind(kind, TRoomKind::Chat))
    removeFirst(result, u'%');
  return result;
}

bool roomAnswersLookupId(
    const QString& id, TRoomKind kind, TControlRequestMode mode, const QString& screenId, const QString& uniqueID)
{
  // The kind's prefix and the server id hold neither "^" nor "%": what the room takes out of
  // the name it takes out of the identifier.
  const QString taken = roomNameOfKind(kind, id);
  if (taken == uniqueID)
    return true;
  return kind == TRoomKind::Game && mode == TControlRequestMode::crmOffline && taken == screenId + u"_0"_s;
}

quint32 drawLocalRoomNumber(quint32& counter)
{
  assertScreenThread();
  QSet<quint32> held;
  main_screen::forEachOpenRoom([&](TGuiInterf&, IRoomScreen& room) { held.insert(room.ServerRoomId()); });
  do
    ++counter;
  while (counter == 0 || held.contains(counter));
  return counter;
}
