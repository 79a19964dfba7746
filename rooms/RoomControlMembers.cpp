// TCustomRoomCtrl: the member list, a member's sections, joining and leaving.
#include "config/ConfigParam.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "rooms/RoomControl_p.h"
#include "rooms/RoomHost.h"
#include "scripter/ListError.h"

#include <QScopeGuard>

using room_control::isTerm;
using room_control::TApplyStateScope;

// --- Finders ---

TCustomRoomCtrl::TMember* TCustomRoomCtrl::memberOf(const TUser* u)
{
  for (TMember& member : fUsers)
    if (member.User == u)
      return &member;
  return nullptr;
}

TCustomRoomCtrl::TMember* TCustomRoomCtrl::memberByKey(const QString& aKey)
{
  for (TMember& member : fUsers)
    if (member.Key.compare(aKey, Qt::CaseInsensitive) == 0)
      return &member;
  return nullptr;
}

qint32 TCustomRoomCtrl::countVisibleUsers() const
{
  qint32 count = 0;
  for (const TMember& member : fUsers)
    if (!member.User->Invisible())
      ++count;
  return count;
}

TUser* TCustomRoomCtrl::getUser(qint32 aIndex) const
{
  if (aIndex < 0 || aIndex >= countUsers())
    EListError::IndexError(aIndex);
  return fUsers[size_t(aIndex)].User;
}

TUser* TCustomRoomCtrl::findUserByID(quint32 uid) const
{
  for (const TMember& member : fUsers)
    if (member.User->ID() == uid)
      return member.User;
  return nullptr;
}

TUser* TCustomRoomCtrl::findUserByName(const QString& aName) const
{
  if (aName == u"*")
    return nullptr;
  for (const TMember& member : fUsers)
    if (member.Key.compare(aName, Qt::CaseInsensitive) == 0)
      return member.User;
  return nullptr;
}

qint32 TCustomRoomCtrl::indexOfUser(const TUser* aUser, bool skipInv) const
{
  qint32 position = 0;
  for (const TMember& member : fUsers) {
    if (member.User == aUser)
      return position;
    if (!skipInv || !member.User->Invisible())
      ++position;
  }
  return -1;
}

QString TCustomRoomCtrl::getUserName(const TUser* u) const
{
  for (const TMember& member : fUsers)
    if (member.User == u)
      return member.Key;
  return QString();
}

void TCustomRoomCtrl::clearPending(const TUser* u)
{
  if (TMember* member = memberOf(u)) {
    member->PendingPrivate.clear();
    member->PendingPublic.clear();
  }
}

// --- Joining ---

void TCustomRoomCtrl::keepPending(TMember& aMember, const QString& aPrivate, const QString& aPublic)
{
  if (isTerm(aPrivate))
    aMember.PendingPrivate = aPrivate;
  if (isTerm(aPublic))
    aMember.PendingPublic = aPublic;
}

TUser* TCustomRoomCtrl::userConnect(
    const QString& n, std::unique_ptr<TUser> u, const QString& aPrivate, const QString& aPublic, bool aControl)
{
  return userConnect(n, u.release(), aPrivate, aPublic, aControl);
}

TUser*
TCustomRoomCtrl::userConnect(const QString& n, TUser* u, const QString& aPrivate, const QString& aPublic, bool aControl)
{
  if (TMember* existing = memberByKey(n)) {
    TUser* listed = existing->User;
    refreshMember(*existing, u, aPrivate, aPublic, aControl);
    return listed;
  }
  TMember member;
  member.Key = n;
  member.User = u;
  // The room screen lends its own user; every other member is the control's.
  if (u != fHost->RoomUser())
    member.Owned.reset(u);
  u->SetRoomScreen(fHost->HostObject());
  fUsers.push_back(std::move(member));
  connectNew(fUsers.back(), aPrivate, aPublic, aControl);
  return u;
}

void TCustomRoomCtrl::connectNew(TMember& aMember, const QString& aPrivate, const QString& aPublic, bool aControl)
{
  TUser* u = aMember.User;
  if (!fInterfInitialized) {
    keepPending(aMember, aPrivate, aPublic);
    return;
  }
  const auto pending = qScopeGuard([this, u] { clearPending(u); });
  const TApplyStateScope applying(*fRoom, aControl, 2, u);
  initUserParams(u, aPrivate, aPublic);
}

void TCustomRoomCtrl::refreshMember(
    TMember& aMember, TUser* u, const QString& aPrivate, const QString& aPublic, bool aControl)
{
  TUser* listed = aMember.User;
  // 1. The listed object takes over the new one's record; the new one goes, unless it is the
  //    very object listed (a script handing control.users(i) back), another member or the
  //    room screen's own user.
  if (u && u != listed) {
    listed->Unserialize(u->Serialize());
    if (u != fHost->RoomUser() && !memberOf(u))
      delete u;
  }
  if (!fInterfInitialized) {
    keepPending(aMember, aPrivate, aPublic);
    return;
  }
  // 2. Its terms are applied on its own behalf.
  const auto pending = qScopeGuard([this, listed] { clearPending(listed); });
  const TApplyStateScope applying(*fRoom, aControl, 1, listed);
  if (isTerm(aPrivate))
    if (TConfigSection* section = listed->PrivateSection())
      section->UnserializeErlang(aPrivate, false);
  if (isTerm(aPublic))
    if (TConfigSection* section = listed->PublicSection())
      section->UnserializeErlang(aPublic, false);
}

void TCustomRoomCtrl::initUserParams(TUser* u, const QString& aPrivate, const QString& /*aPublic*/)
{
  const bool local = u == fHost->RoomUser();
  // 1. The member's private section, where the program has a private part and this instance
  //    keeps it (its own user's, or every member's when it serves the room).
  if (fHost->userPrivateExists() && (local || isServer())) {
    TConfigSection* section = fRoom->get(QString(u"r__" + QString::number(u->ID())));
    u->SetPrivateSection(section);
    fRoom->OnPrepareUserPrivateParams(section);
  }
  // 2.
  TConfigSection* section = u->PrivateSection();
  if (!section)
    return;
  // 3. Parameters without a rule of the script's get the user rule.
  section->Prepare();
  for (qsizetype i = 0; i < section->Count(); ++i) {
    TConfigParam* param = section->paramAt(i);
    if (!param->OnChangeQuery())
      param->SetOnChangeQuery(TCustomRoomConfig::RuleHandler(TRoomRule::User));
  }
  // 4. The given term, or the start reply's private part for the room's own user.
  if (isTerm(aPrivate))
    section->UnserializeErlang(aPrivate, true);
  else if (local && isTerm(fHost->PrivateConf()))
    section->UnserializeErlang(fHost->PrivateConf(), true);
  // 5.
  clearPending(u);
}

// --- Leaving ---

bool TCustomRoomCtrl::deinitUserParams(TUser* u)
{
  // 1-2. The script may keep a member only while the room is initialised.
  bool allow = true;
  if (onUserDisconnect.Assigned())
    onUserDisconnect(u, allow);
  if (!allow && fInterfInitialized)
    return false;
  // 3.
  for (TConfigSection* section : {u->PrivateSection(), u->PublicSection()})
    if (section && fRoom && section->Owner() == fRoom)
      fRoom->deleteSection(section->Name());
  u->SetPrivateSection(nullptr);
  u->SetPublicSection(nullptr);
  return true;
}

bool TCustomRoomCtrl::userDestroy(TUser* u)
{
  if (!deinitUserParams(u))
    return false;
  // The entry goes with its object; the room screen's own user goes back to the screen.
  for (size_t i = 0; i < fUsers.size(); ++i)
    if (fUsers[i].User == u) {
      removeMember(qsizetype(i));
      break;
    }
  return true;
}

void TCustomRoomCtrl::removeMember(qsizetype aIndex)
{
  fUsers.erase(fUsers.begin() + aIndex);
}

void TCustomRoomCtrl::userDisconnect(TUser* u)
{
  if (u && memberOf(u))
    userDestroy(u);
}

void TCustomRoomCtrl::userDisconnect(const QString& u)
{
  if (TUser* user = findUserByName(u))
    userDestroy(user);
}
