// TMainInterf: the friend roster as scripts reach it (the list views bound to the main window,
// the questions about a JID, the four friend requests and their replies), the shared account's
// invented friend list, and the presence the open rooms call for. The roster belongs to the
// network thread; the main screen only reads it and sends it commands (IMainNetwork).
//
// Deviations:
//  - FillTesterFriends stops once every name of the language's name lists is in the list, so
//    that lists with fewer than kTesterFriends names end; blank names are never drawn.
//  - A block or unblock reply whose user id is not an unsigned number logs that and leaves the
//    blocked lists alone (the roster entry is still blocked or unblocked).
#include "appcore/CoreGlobals.h"
#include "appcore/EnumTexts.h"
#include "appcore/OpenScreenList.h"
#include "appcore/ShellHelpers.h"
#include "core/Log.h"
#include "cross_controls/lists/ListView.h"
#include "lang/CustomLang.h"
#include "net/RequestReply.h"
#include "net/User.h"
#include "net/XmppRoster.h"
#include "screens/base/ScreenThread_p.h"
#include "screens/main/MainInterf.h"
#include "screens/main/MainInterf_p.h"
#include "screens/main/RoomScreen.h"
#include "scripter/ScriptStrings.h"
#include "scripter/lib/ScriptRandom.h"

#include <QSet>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

// The language texts of invented names, each a list separated by "/".
constexpr QStringView kMaleNames = u"nicknames_male";
constexpr QStringView kFemaleNames = u"nicknames_female";
constexpr QStringView kNeuterNames = u"nicknames_neuter";
// Each draw of a name list: the text it takes, and the one it takes when the language has no
// such text. ORDER MATTERS (the draw's number is the index).
constexpr std::pair<QStringView, QStringView> kNameDraws[] = {
    {kMaleNames, kNeuterNames},
    {kFemaleNames, kNeuterNames},
    {kNeuterNames, kMaleNames},
};
// The presences an invented friend may show (userStatusToStr's 0 .. 4).
constexpr qint32 kInventedPresences = 5;

// The room configuration's flags the presence reads.
constexpr QStringView kRoomDone = u"i__.done";
constexpr QStringView kRoomOffline = u"i__.offline";
constexpr QStringView kRoomStarted = u"i__.started";

// The reply codes of the service that only play the error sound.
constexpr QStringView kErrorPrefix = u"err:";
constexpr QStringView kErrorSound = u"error.ogg";

bool flagOn(const IRoomScreen& aRoom, QStringView aName)
{
  return aRoom.RoomFlag(aName.toString()).value_or(false);
}

} // namespace

// --- List views ---

TListView* TMainInterf::friendList(TListView* aSet)
{
  assertScreenThread();
  // 1.
  if (fNetwork.Exists())
    fNetwork.ClearFriendList();
  // 2.
  fWindow.SetListView(TMainListKind::Friends, aSet);
  // 3.
  if (fNetwork.Exists()) {
    if (aSet && fNetwork.IsSharedLogin(fNetwork.Login()))
      FillTesterFriends(*aSet);
    else
      fNetwork.RefreshFriendList();
  }
  // 4.
  return fWindow.ListView(TMainListKind::Friends);
}

TListView* TMainInterf::dialogList(TListView* aSet)
{
  assertScreenThread();
  fWindow.SetListView(TMainListKind::Dialogs, aSet);
  return aSet;
}

TListView* TMainInterf::notificationList(TListView* aSet)
{
  assertScreenThread();
  fWindow.SetListView(TMainListKind::Notifications, aSet);
  return aSet;
}

TListView* TMainInterf::gameList(TListView* aSet)
{
  assertScreenThread();
  fWindow.SetListView(TMainListKind::Games, aSet);
  return aSet;
}

void TMainInterf::FillTesterFriends(TListView& aList)
{
  // The names a draw can reach: every name of the texts the language has.
  const auto namesOf = [this](QStringView aKey) {
    QStringList names;
    if (fLang && fLang->exists(aKey.toString(), this))
      for (const QString& name : LangGet(aKey.toString()).split(u'/'))
        names << name.trimmed();
    return names;
  };
  QSet<QString> unused;
  for (QStringView key : {kMaleNames, kFemaleNames, kNeuterNames})
    for (const QString& name : namesOf(key))
      if (!name.isEmpty())
        unused.insert(name);
  for (qint32 row = 0; row < aList.Count(); ++row)
    unused.remove(aList.GetItem(row));

  QStringList names;
  int added = 0;
  while (added < kTesterFriends && !unused.isEmpty()) {
    // 1. The list of this attempt (the previous one's when the language has neither text).
    const auto& [first, second] = kNameDraws[TScriptRandom::Next(qint32(std::size(kNameDraws)))];
    if (fLang && fLang->exists(first.toString(), this))
      names = namesOf(first);
    else if (fLang && fLang->exists(second.toString(), this))
      names = namesOf(second);
    if (names.isEmpty())
      continue;
    // 2. A name not yet in the list.
    const QString name = names.at(TScriptRandom::Next(qint32(names.size())));
    if (!unused.remove(name))
      continue;
    // 3. The row: the name and the text of a random presence.
    aList.AddValues({TVariant(name), TVariant(userStatusToStr(TScriptRandom::Next(kInventedPresences)))}, nullptr);
    ++added;
  }
}

// --- Questions about the roster ---

bool TMainInterf::friendExists(const QString& aJid) const
{
  return fNetwork.Exists() && fNetwork.RosterByJID(aJid);
}

bool TMainInterf::isFriendBlocked(const QString& aJid) const
{
  if (!fNetwork.Exists())
    return false;
  const TRoster* entry = fNetwork.RosterByJID(aJid);
  return entry && entry->Blocked();
}

bool TMainInterf::isItPossibleToAddFriends(const QString& aJid) const
{
  if (!fNetwork.Exists())
    return false;
  const TRoster* entry = fNetwork.RosterByJID(aJid);
  if (!entry)
    return true;
  const TXMPPSubscribe subscribe = entry->Subscribe();
  return subscribe == TXMPPSubscribe::csNone || subscribe == TXMPPSubscribe::csFrom
         || subscribe == TXMPPSubscribe::csRemove;
}

QString TMainInterf::friendsNickname(qint32 aRow) const
{
  if (!fWindow.ListView(TMainListKind::Friends) || !fNetwork.Exists())
    return QString();
  const TRoster* entry = fNetwork.RosterByItem(aRow);
  return entry ? entry->Name() : QString();
}

// --- The four requests ---

bool TMainInterf::sendFriendRequest(const QString& aName,
                                    const QString& aJid,
                                    void (TMainInterf::*aHandler)(TRequestReply&))
{
  // The screen's requests end with it (their owner key), so the handler never outlives it.
  return SendRequest(
      aName, {TVariant(aJid)}, [this, aHandler](TRequestReply& reply) { (this->*aHandler)(reply); }, false);
}

bool TMainInterf::addToFriends(const QString& aJid)
{
  assertScreenThread();
  return isItPossibleToAddFriends(aJid) && sendFriendRequest(u"afriend"_s, aJid, &TMainInterf::AddFriendReply);
}

bool TMainInterf::removeFromFriends(const QString& aJid)
{
  assertScreenThread();
  return friendExists(aJid) && sendFriendRequest(u"rfriend"_s, aJid, &TMainInterf::RemoveFriendReply);
}

bool TMainInterf::blockUser(const QString& aJid)
{
  assertScreenThread();
  return sendFriendRequest(u"bfriend"_s, aJid, &TMainInterf::BlockUserReply);
}

bool TMainInterf::unblockUser(const QString& aJid)
{
  assertScreenThread();
  return sendFriendRequest(u"ufriend"_s, aJid, &TMainInterf::UnblockUserReply);
}

// --- Their replies ---

bool TMainInterf::friendReplyError(const QString& aReply)
{
  if (!aReply.startsWith(kErrorPrefix))
    return false;
  playSound(kErrorSound.toString());
  Announcement(aReply.mid(kErrorPrefix.size()), kFriendErrorMs, false);
  return true;
}

void TMainInterf::friendReplyOther(const QString& aReply, std::initializer_list<QStringView> aErrorCodes)
{
  for (QStringView code : aErrorCodes)
    if (aReply == code) {
      playSound(kErrorSound.toString());
      return;
    }
  writeLog(aReply);
  Announcement(aReply, kFriendReplyMs, false);
}

void TMainInterf::AddFriendReply(TRequestReply& aSender)
{
  const QString reply = aSender.Data();
  if (friendReplyError(reply))
    return;
  const QStringList parts = reply.split(u'/');
  if (parts.size() >= 4 && parts[0] == u"ok" && fNetwork.Exists()) {
    if (!fNetwork.RenameFriend(parts[2], parts[3]))
      systemBeep();
    return;
  }
  if (reply == u"sr" || reply == u"ts")
    playSound(kErrorSound.toString());
}

void TMainInterf::RemoveFriendReply(TRequestReply& aSender)
{
  const QString reply = aSender.Data();
  if (friendReplyError(reply))
    return;
  const QStringList parts = reply.split(u'/');
  if (parts.size() >= 3 && parts[0] == u"ok" && fNetwork.Exists()) {
    if (!fNetwork.RemoveFriend(parts[2]))
      systemBeep();
    return;
  }
  friendReplyOther(reply, {u"sr"});
}

void TMainInterf::BlockUserReply(TRequestReply& aSender)
{
  blockReply(aSender.Data(), true);
}

void TMainInterf::UnblockUserReply(TRequestReply& aSender)
{
  blockReply(aSender.Data(), false);
}

void TMainInterf::blockReply(const QString& aReply, bool aBlock)
{
  if (friendReplyError(aReply))
    return;
  const QStringList parts = aReply.split(u'/');
  if (parts.size() < 2 || parts[0] != u"ok" || !fNetwork.Exists()) {
    friendReplyOther(aReply, {u"bl", u"sr", u"ts"});
    return;
  }
  // 1. The roster entry.
  if (aBlock)
    fNetwork.BlockUser(parts[1]);
  else
    fNetwork.UnblockUser(parts[1]);
  if (parts.size() < 3)
    return;
  // 2. The user id, into Me's blocked list and that of the room user standing for Me.
  bool ok = false;
  const quint32 id = parts[2].toUInt(&ok);
  if (!ok) {
    writeLog(u"Bad user id in a block reply"_s);
    return;
  }
  auto* me = dynamic_cast<TUser*>(Me);
  if (!me)
    return;
  const auto apply = [aBlock, id](TUser& aUser) { aBlock ? aUser.addBlocked(id) : aUser.removeBlocked(id); };
  apply(*me);
  main_screen::forEachOpenRoom([&](TGuiInterf&, IRoomScreen& aRoom) {
    if (TUser* own = aRoom.RoomUser(); own && own != me && own->ID() == me->ID())
      apply(*own);
  });
}

// --- Presence ---

TXMPPPresence TMainInterf::PresenceFromRooms() const
{
  // 1.
  if (!InterfaceList)
    return TXMPPPresence::psChat;
  // 2. The last room that counts wins; only a managed lobby ends the walk.
  TXMPPPresence result = TXMPPPresence::psChat;
  for (qint32 i = 0; i < InterfaceList->Count(); ++i) {
    // 2.1, and screens that are no rooms (2.5).
    const auto* room = dynamic_cast<const IRoomScreen*>(InterfaceList->GetObject(i));
    if (!room)
      continue;
    // 2.2.
    if (!flagOn(*room, kRoomDone) || room->RoomMode() == TRoomMode::rmHidden)
      continue;
    const TRoomKind kind = room->RoomKind();
    // 2.3.
    if (isRoomOfKind(kind, TRoomKind::Game)) {
      if (flagOn(*room, kRoomOffline))
        continue;
      if (!flagOn(*room, kRoomStarted)) {
        if (room->isManager())
          return TXMPPPresence::psDnd;
        result = TXMPPPresence::psAway;
      } else {
        result = room->HasMyPlayer() && !room->MyPlayerIsLoser() ? TXMPPPresence::psXa : TXMPPPresence::psAway;
      }
      continue;
    }
    // 2.4.
    if (isRoomOfKind(kind, TRoomKind::Chat))
      result = TXMPPPresence::psAway;
  }
  return result;
}
