// TChatRoomCtrl: the chat requests "msgtxt" and "msgvc" where this instance answers the room's
// requests. See ChatRoomControl.h for the lines and the checks.
#include "core/Exception.h"
#include "net/User.h"
#include "rooms/ChatRoomControl.h"
#include "rooms/RoomControl_p.h"

using namespace Qt::StringLiterals;
using room_control::messageOf;
using room_control::paramText;

namespace {

// A chunk number's most digits: it stays within a 32-bit count.
constexpr qsizetype kMaxChunkDigits = 9;
// A member key's most digits: a user id is a 32-bit number.
constexpr qsizetype kMaxKeyDigits = 10;

[[noreturn]] void invalidRequest()
{
  throw Exception(u"invalid_request"_s);
}

bool isDecimal(QStringView aText, qsizetype aMaxDigits)
{
  if (aText.isEmpty() || aText.size() > aMaxDigits)
    return false;
  for (const QChar c : aText)
    if (c < u'0' || c > u'9')
      return false;
  return true;
}

// Base64 in the "%" form (any line form reads the same, but no line break may reach a line).
bool isBase64Text(QStringView aText)
{
  if (aText.size() > TChatRoomCtrl::kMaxChatValue)
    return false;
  for (const QChar c : aText) {
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    if (!letter && c != u'+' && c != u'/' && c != u'=' && c != u'%')
      return false;
  }
  return true;
}

// The last-chunk flag: a Boolean value, or the text "true" or "false" in any case.
bool lastChunkFlag(const TVariant& aValue)
{
  if (aValue.type() == varBoolean)
    return varToBoolean(aValue);
  const QString text = varToStr(aValue).trimmed();
  if (text.compare(u"true", Qt::CaseInsensitive) == 0)
    return true;
  if (text.compare(u"false", Qt::CaseInsensitive) == 0)
    return false;
  invalidRequest();
}

// The keys the message goes to: every done member but the sender for "*", else the addressee
// alone while done and not the sender (empty: to nobody). An addressee who is no member raises
// "user_not_found#<key>".
QString recipients(TCustomRoomCtrl& aControl, const QString& aTo, const TUser& aSender, const QString& aUser)
{
  if (aTo == u"*")
    return aControl.getAllUserNames(aUser);
  TUser* addressee = aControl.findUserByName(aTo);
  if (!addressee)
    throw Exception(u"user_not_found#"_s + aTo);
  if (!aControl.isServer() || addressee == &aSender || !addressee->isDone())
    return QString();
  return aControl.getUserName(addressee);
}

} // namespace

QString TChatRoomCtrl::requestProcessing(const QString& aLang,
                                         const QString& aName,
                                         const TVariantDynArray& aParams,
                                         const QString& aUser)
{
  if (aName == u"out")
    return outRequest(aLang, aParams, aUser);
  if (aName != u"msgtxt" && aName != u"msgvc")
    return TUserRoomCtrl::requestProcessing(aLang, aName, aParams, aUser);
  // 1.
  clearCommands();
  SetLang(aLang);
  SetActiveUserKey(aUser);
  try {
    // 3-4.
    const QString reply =
        runRequestIntercept(interceptOfRequest(aName), aParams, aUser, chatRequest(aName, aParams, aUser));
    // 5.
    return armNotificationTimer(reply);
  } catch (const std::exception& e) {
    // 6.
    return u"err:"_s + messageOf(e);
  }
}

QString TChatRoomCtrl::chatRequest(const QString& aName, const TVariantDynArray& aParams, const QString& aUser)
{
  // The sender, then every value checked before a line is built.
  TUser* sender = findUserByName(aUser);
  if (!sender)
    throw Exception(u"user_not_found#"_s + aUser);
  const bool voice = aName == u"msgvc";
  if (aParams.size() < (voice ? 4 : 2))
    invalidRequest();
  const QString to = paramText(aParams, 0);
  if (to != u"*" && !isDecimal(to, kMaxKeyDigits))
    invalidRequest();
  QString tail;
  if (voice) {
    const bool last = lastChunkFlag(aParams[1]);
    const QString chunk = paramText(aParams, 2).trimmed();
    const QString audio = paramText(aParams, 3);
    if (!isDecimal(chunk, kMaxChunkDigits) || (audio != u"*" && (audio.isEmpty() || !isBase64Text(audio))))
      invalidRequest();
    tail = (last ? u"true"_s : u"false"_s) + u'|' + QString::number(chunk.toUInt()) + u'|' + audio;
  } else {
    tail = paramText(aParams, 1);
    if (!isBase64Text(tail))
      invalidRequest();
  }
  // The notification, where this instance serves the room.
  const QString users = recipients(*this, to, *sender, aUser);
  if (isServer())
    sendNotification(users, voice ? u"voice"_s : u"txt"_s, QString::number(sender->ID()) + u'|' + to + u'|' + tail);
  return QString();
}

QString TChatRoomCtrl::outRequest(const QString& aLang, const TVariantDynArray& aParams, const QString& aUser)
{
  // The others are told while the leaving member is still listed (and left out).
  const QString others = findUserByName(aUser) ? getAllUserNames(aUser) : QString();
  const QString reply = TUserRoomCtrl::requestProcessing(aLang, u"out"_s, aParams, aUser);
  if (!reply.startsWith(u"err:") && !findUserByName(aUser) && !others.isEmpty()) {
    sendNotification(others, u"rud"_s, aUser);
    armNotificationTimer(reply);
  }
  return reply;
}
