// TCustomRoomCtrl: the notifications of a served room. Lines are queued in fNotifications,
// each after a CR, and handed 100 ms after the request that armed the flush to the main
// screen's room-control entry, which treats them as pushes of the service.
//
// Deviations from the lines as first written:
//   - the flush hands on only lines addressed to this room (its server id or a member key):
//     a room script's ExtractNotifications or sendNotification could otherwise reach another
//     open room, an online one included; a dropped line is logged by its command only;
//   - the flush is a one-shot timer armed per request and stopped when the control goes.
#include "config/ConfigParam.h"
#include "core/Log.h"
#include "core/VariantConvert.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "rooms/RoomControl_p.h"
#include "rooms/RoomHost.h"
#include "screens/main/MainInterf.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// The flush follows the request that armed it by this much: requests of one burst share it.
constexpr qint64 kFlushDelayMs = 100;

// The command of a notification line: the text before its "=". A line without one (a piece
// of a value broken over lines) gets a fixed marker, so that no value reaches the log.
QStringView commandOf(QStringView aLine)
{
  const qsizetype equals = aLine.indexOf(u'=');
  return equals < 0 ? u"(no command)" : aLine.left(equals);
}

} // namespace

// --- The room-control entry ---

IRoomControlEntry* IRoomHost::RoomControlEntry() const
{
  return MainScreen();
}

// --- The queue ---

void TCustomRoomCtrl::sendNotification(const QString& aUsers, const QString& aNotification)
{
  if (aUsers.isEmpty())
    return;
  fNotifications += u'\r';
  fNotifications += aNotification;
}

void TCustomRoomCtrl::sendNotification(const QString& aUsers, const QString& aNotification, const QString& aRequest)
{
  if (aUsers.isEmpty())
    return;
  // Every development instance takes its own user's id as its server id: the managing one
  // addresses each member by key.
  if (isServer() && fHost->HasDevelopmentLoader() && fHost->RoomControlEntry()) {
    for (const QString& key : aUsers.split(u'|'))
      sendNotification(key, aNotification + u'=' + key + u'|' + aRequest);
    return;
  }
  sendNotification(aUsers, aNotification + u'=' + QString::number(fServerID) + u'|' + aRequest);
}

QString TCustomRoomCtrl::armNotificationTimer(const QString& aText)
{
  if (!notificationTimerArmed())
    fSendNotsTimer = fLoop.startTimer(kFlushDelayMs, false, [this] {
      fSendNotsTimer = 0;
      flushNotifications();
    });
  return aText;
}

bool TCustomRoomCtrl::notificationTimerArmed() const
{
  return fSendNotsTimer != 0 && fLoop.timerActive(fSendNotsTimer);
}

void TCustomRoomCtrl::stopFlushTimer()
{
  if (fSendNotsTimer != 0)
    fLoop.stopTimer(fSendNotsTimer);
  fSendNotsTimer = 0;
}

bool TCustomRoomCtrl::ownsAddress(QStringView aLine) const
{
  const qsizetype equals = aLine.indexOf(u'=');
  if (equals < 0)
    return false;
  QStringView address = aLine.mid(equals + 1);
  if (const qsizetype bar = address.indexOf(u'|'); bar >= 0)
    address = address.left(bar);
  if (address == QString::number(fServerID))
    return true;
  const QString key = address.toString();
  return key != u"*" && findUserByName(key) != nullptr;
}

void TCustomRoomCtrl::flushNotifications()
{
  stopFlushTimer();
  if (fNotifications.isEmpty())
    return;
  const QString queued = fNotifications.trimmed();
  fNotifications.clear();
  QString text;
  for (const QString& line : room_control::splitLines(queued)) {
    if (line.isEmpty())
      continue;
    if (!ownsAddress(line)) {
      writeLog(u"Room notification not addressed to room "_s + fInterfIDStr + u": "_s + commandOf(line));
      continue;
    }
    if (!text.isEmpty())
      text += u'\r';
    text += line;
  }
  if (IRoomControlEntry* entry = fHost->RoomControlEntry(); entry && !text.isEmpty())
    entry->ProcessRoomNotifications(text);
}

void TCustomRoomCtrl::ExtractNotifications(const QString& s)
{
  bool inBlock = false;
  for (const QString& line : room_control::splitLines(s)) {
    if (line == u"%not%") {
      inBlock = true;
      continue;
    }
    if (line.startsWith(u'%')) {
      inBlock = false;
      continue;
    }
    if (!inBlock)
      continue;
    const qsizetype tilde = line.indexOf(u'~');
    if (tilde <= 0 || tilde == line.size() - 1)
      continue;
    sendNotification(line.left(tilde), line.mid(tilde + 1));
  }
}

QString TCustomRoomCtrl::getAllUserNames(const QString& exclude) const
{
  if (!isServer())
    return QString();
  QStringList excluded;
  for (const QString& part : exclude.split(u','))
    excluded.append(part.trimmed().toLower());
  QStringList names;
  for (const TMember& member : fUsers)
    if (!excluded.contains(member.Key.trimmed().toLower()) && fHost->isUserDone(*member.User))
      names.append(member.Key);
  return names.join(u'|');
}

// --- The room configuration's notification ---

QString TCustomRoomCtrl::sendRoomConfigNotification(TUser* aSender, bool aForAll, bool aOnlychanged)
{
  // Terms are written as trusted data (developer-synchronised parameters too), the caller's
  // apply state put back afterwards.
  const auto writeTrusted = [this](auto aWrite) {
    const quint8 previous = fRoom->ApplyMode();
    fRoom->setApplyMode(2);
    const auto restore = qScopeGuard([this, previous] { fRoom->setApplyMode(previous); });
    return aWrite();
  };
  // 1.
  const QString common = writeTrusted([&] { return fRoom->Serialize(aOnlychanged, true, true, true, false); });
  // 2.
  QString result = !aForAll && !common.isEmpty() ? u"c="_s + common : QString();
  // 3.
  const QString senderName = getUserName(aSender);
  const QString senderId = senderName.isEmpty() ? u"*"_s : QString::number(aSender->ID());
  // 4.
  const QString counter = varToStr(fRoom->get(u"c__")->pGetParamValue(u"id"));
  const QString head = counter + u'|' + senderId + u'|' + (common.isEmpty() ? u"*"_s : common);
  // 5. The room screen's own user, when it is a member, is served directly.
  QString ownKey;
  if (TUser* own = fHost->RoomUser()) {
    ownKey = getUserName(own);
    if (ownKey.isEmpty())
      ownKey = getUserName(findUserByID(own->ID()));
  }
  QString exclude = senderName;
  if (!ownKey.isEmpty() && ownKey != senderName)
    exclude += (exclude.isEmpty() ? u""_s : u","_s) + ownKey;
  // 6.
  bool ownServed = false;
  for (size_t i = 0; i < fUsers.size(); ++i) {
    const QString key = fUsers[i].Key;
    TUser* member = fUsers[i].User;
    if (!aForAll && member != aSender)
      continue;
    QString userPrivate;
    if (TConfigSection* section = member->PrivateSection())
      userPrivate = writeTrusted([&] { return section->SerializeErlang(aOnlychanged, true, false); });
    if (aForAll && !userPrivate.isEmpty())
      Log(u"u "_s + QString::number(member->ID()) + u' ' + userPrivate);
    const QString playerPrivate = privateData(member, aOnlychanged);
    if (!aForAll) {
      if (!userPrivate.isEmpty())
        result += u"\rp="_s + userPrivate;
      if (!playerPrivate.isEmpty())
        result += u"\rt="_s + playerPrivate;
      continue;
    }
    if (common.isEmpty() && userPrivate.isEmpty() && playerPrivate.isEmpty())
      continue;
    if (key == ownKey) {
      fHost->roomSynchronize(counter, senderId, common, userPrivate, playerPrivate, true);
      ownServed = true;
    } else if (key != senderName) {
      exclude += (exclude.isEmpty() ? u""_s : u","_s) + key;
      sendNotification(key,
                       u"synch"_s,
                       head + u'|' + (userPrivate.isEmpty() ? u"*"_s : userPrivate)
                           + (playerPrivate.isEmpty() ? QString() : u'|' + playerPrivate));
    }
  }
  // 7-8.
  logPrivateData();
  if (common.isEmpty())
    return result;
  // 9.
  if (aForAll)
    Log(u"c "_s + common);
  // 10. Every other done member gets the head alone.
  sendNotification(getAllUserNames(exclude), u"synch"_s, head);
  // 11.
  if (!ownServed)
    fHost->roomSynchronize(counter, senderId, common, u""_s, u""_s, true);
  // 12.
  return result;
}
