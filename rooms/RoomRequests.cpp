// TCustomRoomCtrl: the room requests a served room answers in-process with the very texts the
// service uses: "get" (the start reply), "out", "synch" (RoomSynch.cpp), "info", and the
// requests taken by script intercepts. Replies are CR-separated lines; a failure is "err:"
// followed by a language key or the message of the exception that stopped the request.
//
// Deviations from the protocol as first written:
//   - "get" with mode "new" makes the requester manager only while the room has none; any
//     member (or a room script) could otherwise take over a managed room;
//   - the "ruc" a "get" sends carries an empty private field: a member's private section holds
//     hidden game data that no other member may read;
//   - a new requester whose record does not read or names another id is refused with
//     "err:invalid_user"; an existing member's record is read only when it names that member.
//   - a member opening a custom room is announced to the done others ("ruc") and is told of each
//     of them by a "ruc" of its own (a custom room's start reply carries no member lines, which
//     its screen would not read): a member's synchronisation reaches the others under the
//     member's name, and a member a screen does not know is dropped, so without this no member
//     heard of the manager's (or any other member's) changes.
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "rooms/RoomControl_p.h"
#include "rooms/RoomHost.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <QScopeGuard>

#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;
using room_control::messageOf;
using room_control::paramText;
using room_control::TApplyStateScope;

namespace {

// Runs aWork with the configuration's apply state at 2 (trusted data) and puts it back to 0.
template <typename Work> auto asTrusted(TCustomRoomConfig& aRoom, Work aWork)
{
  aRoom.setApplyMode(2);
  const auto zero = qScopeGuard([&aRoom] { aRoom.setApplyMode(0); });
  return aWork();
}

// A section's whole term, changed flags kept, synch modes respected.
QString wholeTerm(TConfigSection* aSection)
{
  return aSection ? aSection->SerializeErlang(false, false, false) : QString();
}

// The record of a requester that is not a member yet, bound to the room screen; nullptr when
// the record does not read or names another user than the requester's key.
std::unique_ptr<TUser> newRequester(IRoomHost& aHost, const QString& aRecord, const QString& aKey)
{
  auto user = std::make_unique<TUser>(false);
  user->SetRoomScreen(aHost.HostObject());
  if (!user->Unserialize(aRecord) || QString::number(user->ID()) != aKey)
    return nullptr;
  return user;
}

// Whether the record names the member: only then is it read into the member's object.
bool recordNames(const QString& aRecord, const QString& aKey)
{
  TUser probe(false);
  return probe.Unserialize(aRecord) && QString::number(probe.ID()) == aKey;
}

// One member line per other done member: CR, id, "#", record and "#" with the public term when
// the member has a public section (written as trusted data).
QString memberLines(TCustomRoomCtrl& aControl, const TUser* aRequester)
{
  QString lines;
  for (qint32 i = 0; i < aControl.countUsers(); ++i) {
    TUser* member = aControl.getUser(i);
    if (member == aRequester || !aControl.Host()->isUserDone(*member))
      continue;
    lines += u'\r' + QString::number(member->ID()) + u'#' + member->Serialize();
    if (TConfigSection* section = member->PublicSection())
      lines += u'#' + asTrusted(*aControl.Room(), [section] { return wholeTerm(section); });
  }
  return lines;
}

// Each member who is done but the requester, told to the requester (aUser) as a "ruc" with an
// empty private field, as the "ruc" of a get tells a member to the others.
void announceMembersTo(TCustomRoomCtrl& aControl, const TUser* aRequester, const QString& aUser)
{
  for (qint32 i = 0; i < aControl.countUsers(); ++i) {
    TUser* member = aControl.getUser(i);
    if (member == aRequester || !aControl.Host()->isUserDone(*member))
      continue;
    QString publicTerm;
    if (TConfigSection* section = member->PublicSection())
      publicTerm = asTrusted(*aControl.Room(), [section] { return wholeTerm(section); });
    aControl.sendNotification(aUser, u"ruc"_s, member->Serialize() + u"||"_s + publicTerm);
  }
}

// The start reply of a "get" (the nine steps of its handling).
QString getProcessing(TCustomRoomCtrl& aControl, const TVariantDynArray& aParams, const QString& aUser)
{
  IRoomHost& host = *aControl.Host();
  TCustomRoomConfig& room = *aControl.Room();
  // 1. Only the serving instance answers, and never its own user.
  const TUser* own = host.RoomUser();
  if (!aControl.isServer() || (own && aUser == QString::number(own->ID())))
    return kIgnoreReply.toString();
  // 2.
  if (aParams.size() < 2 || paramText(aParams, 0).trimmed().isEmpty())
    return u"err:invalid_request"_s;
  const QString mode = paramText(aParams, 1);
  const bool hasOptions = aParams.size() > 2;
  const QString options = hasOptions ? paramText(aParams, 2) : QString();
  const QString& kind = aControl.Name();
  // 3. The requester: a member, or a new user that reads the record.
  QString record = paramText(aParams, 0);
  std::unique_ptr<TUser> fresh;
  TUser* user = aControl.findUserByName(aUser);
  if (!user) {
    fresh = newRequester(host, record, aUser);
    if (!fresh)
      return u"err:invalid_user"_s;
    user = fresh.get();
  } else if (recordNames(record, aUser)) {
    user->Unserialize(record);
  }
  // 4. Visibility, then the public sections.
  QString reply = asTrusted(room, [&] {
    if (mode == u"open") {
      const bool hidden = hasOptions && options.contains(u"/ri") && user->Resources().monthlyCaps() > 0;
      user->SetInvisible(hidden);
      record = user->Serialize();
    } else if (user->Invisible() && mode == u"new" && (kind.startsWith(u"rgam_") || kind.startsWith(u"rcha_"))) {
      user->SetInvisible(false);
      record = user->Serialize();
    }
    aControl.updateLastSynch(false, true);
    return room.Serialize(false, false, true, true, false);
  });
  // 5. The record, then the title and description (a development game's are its loader's).
  const bool loaderTexts = kind.startsWith(u"rgam_") && host.HasDevelopmentLoader();
  reply += u'\r' + record + u'\r' + (loaderTexts ? host.LoaderTitle() : host.Title()) + u'|'
           + (loaderTexts ? host.LoaderDescription() : host.Description());
  // 6.
  if (fresh)
    user = aControl.userConnect(aUser, fresh.release(), QString(), QString(), true);
  // 7. The requester's own sections.
  QString publicTerm;
  QString playerPrivate;
  asTrusted(room, [&] {
    if (TConfigSection* section = user->PublicSection()) {
      if (mode != u"new" && hasOptions && options.contains(u"/cd"))
        if (TConfigParam* chat = section->find(u"chat"))
          chat->SetValue(TVariant(false));
      publicTerm = section->SerializeErlang(false, true, false);
      reply += u"\ru="_s + publicTerm;
    }
    if (TConfigSection* section = user->PrivateSection())
      reply += u"\rp="_s + section->SerializeErlang(false, true, false);
    playerPrivate = aControl.privateData(user, false);
  });
  // 8.
  if (!playerPrivate.isEmpty())
    reply += u"\rt="_s + playerPrivate;
  // 9. The creator manages a room that has no manager; a member opening a room is announced to
  //    the others and told who is there (in a custom room by notifications, see the top).
  if (mode == u"new") {
    if (room.Manager() == 0)
      aControl.setManager(user->ID());
  } else if (mode == u"open" || mode == u"upd") {
    if (host.isUserDone(*user))
      aControl.sendNotification(aControl.getAllUserNames(aUser), u"ruc"_s, user->Serialize() + u"||"_s + publicTerm);
    if (kind.startsWith(u"rcus_"))
      announceMembersTo(aControl, user, aUser);
    else
      reply += memberLines(aControl, user);
  }
  return reply;
}

// "out": the member leaves (unless the script vetoes), after the extra text of outProcessing.
QString outRequest(TCustomRoomCtrl& aControl, const TVariantDynArray& aParams, const QString& aUser)
{
  TUser* member = aControl.findUserByName(aUser);
  if (!member)
    throw Exception(u"user_not_found#"_s + aUser);
  const QString reply = QString(u"ok\r"_s + aControl.outProcessing(member, aParams)).trimmed();
  aControl.userDisconnect(member);
  return reply;
}

// "info": title, description and configuration number, a "|" inside a text made a blank.
QString infoRequest(TCustomRoomCtrl& aControl)
{
  IRoomHost& host = *aControl.Host();
  return host.Title().replace(u'|', u' ') + u'|' + host.Description().replace(u'|', u' ') + u'|'
         + QString::number(host.ConfigNumber());
}

// The intercept's script routine, run on behalf of the member who sent the request; what it
// raises reaches the requester as the request's failure (not the screen's error report).
void runIntercept(TCustomRoomConfig& aRoom, TRequestIntercept& aIntercept, TUser* aSender)
{
  TScriptFunc* func = aIntercept.onRequest.Func();
  if (!func || !func->Owner)
    return;
  const TApplyStateScope applying(aRoom, true, 1, aSender);
  const std::lock_guard lock(func->Owner->Lock());
  func->Owner->RunFunction(func, {VarFromObject(&aIntercept)});
}

} // namespace

QString TCustomRoomCtrl::requestProcessing(const QString& aLang,
                                           const QString& aName,
                                           const TVariantDynArray& aParams,
                                           const QString& aUser)
{
  // 1.
  clearCommands();
  fLang = aLang;
  fUser = aUser;
  QString reply;
  try {
    // 2. The intercept of that name (the first one listed wins).
    TRequestIntercept* intercept = interceptOfRequest(aName);
    // 3. The built-in requests by their exact name.
    if (aName == u"get") {
      reply = getProcessing(*this, aParams, aUser);
    } else if (aName == u"out") {
      reply = outRequest(*this, aParams, aUser);
    } else if (aName == u"synch") {
      reply = synchProcessing(aUser, aParams);
      if (!reply.startsWith(u"err:") && aParams.size() > 1 && paramText(aParams, 1) == u"synchd")
        userSynchDone(aUser);
    } else if (aName == u"info") {
      reply = infoRequest(*this);
    } else if (!intercept) {
      reply = u"err:invalid_request"_s;
    }
    // 4. The script's intercept, run on behalf of the member who sent the request.
    reply = runRequestIntercept(intercept, aParams, aUser, reply);
    // 5.
    armNotificationTimer(reply);
  } catch (const std::exception& e) {
    // 6.
    reply = u"err:"_s + messageOf(e);
  }
  return reply;
}

// --- The request intercepts of derived controls ---

TRequestIntercept* TCustomRoomCtrl::interceptOfRequest(const QString& aName) const
{
  for (const TIntercept& entry : fRequestList)
    if (entry.Key.compare(aName, Qt::CaseInsensitive) == 0)
      return entry.Intercept.get();
  return nullptr;
}

QString TCustomRoomCtrl::runRequestIntercept(TRequestIntercept* aIntercept,
                                             const TVariantDynArray& aParams,
                                             const QString& aUser,
                                             const QString& aReply)
{
  if (aReply.startsWith(u"err:") || !aIntercept || !aIntercept->onRequest.Assigned())
    return aReply;
  TUser* sender = findUserByName(aUser);
  aIntercept->Params = aParams;
  aIntercept->SetUser(sender);
  aIntercept->Response.clear();
  const quint64 serial = aIntercept->objectSerial();
  runIntercept(*fRoom, *aIntercept, sender);
  // The script may have cleared the room's intercepts while its own one ran.
  const bool alive = TObject::liveObject(quintptr(static_cast<TObject*>(aIntercept)), serial);
  if (const QString response = alive ? aIntercept->Response.trimmed() : QString(); !response.isEmpty())
    return QString(aReply + u'\r' + response).trimmed();
  return aReply;
}
