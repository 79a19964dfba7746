// The friend list and the own presence: see FriendList.h.
#include "net/FriendList.h"

#include "appcore/CoreGlobals.h"
#include "appcore/EnumTexts.h"
#include "core/Log.h"
#include "core/StrUtils.h"
#include "cross_controls/lists/ListView.h"
#include "lang/CustomLang.h"
#include "net/Request.h"

namespace {

// The key of the status text of a blocked contact, in the main screen's language.
constexpr char16_t kBlockedStatusKey[] = u"userstatus_blocked";
// The status texts the own presence goes out with.
constexpr char16_t kInvisibleStatus[] = u"@";
constexpr char16_t kVisibleStatus[] = u"#";
// A contact's status text with this character says it is invisible.
constexpr QChar kInvisibleMark = u'@';
// The resource of the program's own sessions; a contact online elsewhere is not listed.
constexpr char16_t kAppResource[] = u"app";
// The low 16 bits of the $ts$ value.
constexpr qint32 kTsMask = 0xFFFF;

bool isSpecial(const QString& login)
{
  return strInArray(login, ShareFriendLogins);
}

// Whether the own login is the first of the special logins (who sees every special login).
bool isFirstSpecial(const QString& login)
{
  return !ShareFriendLogins.isEmpty() && equalIgnoringCase(login.trimmed(), ShareFriendLogins.first().trimmed());
}

bool isAsciiDigit(QChar c)
{
  return c >= u'0' && c <= u'9';
}

bool allowed(qint32 filters, qint32 filter)
{
  return (filters & filter) != 0;
}

} // namespace

void TFriendList::SaveSession(TRequest& thread)
{
  thread.setSignedIn(SignedIn);
  TNetFriendState& state = thread.friendState();
  state.tsValue = quint16(MainScreenValues.tsValue & kTsMask);
  state.role = thread.localUser().Role();
}

TFriendList::TShowContext TFriendList::showContext(TRequest& thread)
{
  TShowContext c;
  c.login = thread.Login();
  c.listing = !thread.Terminated() && thread.signedIn();
  INetMainScreen* screen = thread.mainScreen();
  c.filters = screen ? screen->friendFilters() & 0xFF : 0;
  c.specialLogin = isSpecial(c.login);
  c.firstSpecialLogin = isFirstSpecial(c.login);
  c.hidesSpecial = thread.friendState().tsValue == kTsHidesSpecial;
  return c;
}

bool TFriendList::ShowInFriendList(TRequest& thread, const TRoster& e)
{
  return ShowInFriendList(showContext(thread), e);
}

bool TFriendList::ShowInFriendList(const TShowContext& c, const TRoster& e)
{
  if (!c.listing || e.JID() == c.login)
    return false;
  const TXMPPPresence presence = e.Presence();
  const bool offline = presence == TXMPPPresence::psOffline;
  // 1. Online in another program than this one.
  if (!e.Resource().startsWith(QStringView(kAppResource)) && !offline && presence != TXMPPPresence::psSite)
    return false;
  // 2. A special login shows only while busy, unless the user is the first special login.
  const bool specialContact = isSpecial(e.JID());
  if (specialContact && !c.firstSpecialLogin && (presence != TXMPPPresence::psDnd || c.hidesSpecial))
    return false;
  // 3. An invisible mutual friend.
  if (e.Subscribe() == TXMPPSubscribe::csBoth && !offline && e.Invisible())
    return false;
  // 4. A name no user could have chosen.
  if (!checkNickname(e.Name()).isEmpty())
    return false;
  // 5 to 7. The filters.
  if (e.Blocked())
    return allowed(c.filters, kFilterBlocked);
  if (e.Subscribe() != TXMPPSubscribe::csBoth && !c.specialLogin)
    return allowed(c.filters, kFilterNoAuth);
  if (offline)
    return allowed(c.filters, kFilterOffline);
  return allowed(c.filters, kFilterOnline) || specialContact;
}

TListView* TFriendList::friendList(TRequest& thread)
{
  INetMainScreen* screen = thread.mainScreen();
  return screen ? screen->FriendList() : nullptr;
}

QString TFriendList::statusLine(const TRoster& e)
{
  return e.Name() + u' ' + rosterStatusToStr({qint32(e.Subscribe()), qint32(e.Presence())});
}

QString TFriendList::caption(const TRoster& e)
{
  const QString name = GlobalLang ? GlobalLang->translit(e.Name()) : e.Name();
  return name.isEmpty() ? e.JID() : name;
}

QString TFriendList::status(TRequest& thread, const TRoster& e)
{
  if (e.Blocked())
    if (INetMainScreen* screen = thread.mainScreen())
      return screen->LangText(QString::fromUtf16(kBlockedStatusKey));
  return rosterStatusToStr({qint32(e.Subscribe()), qint32(e.Presence())});
}

// The row is added with its texts in place (one change of the native list instead of three);
// a listed entry's name passes the nickname check, so no "|" or "\" in its caption reads
// otherwise than the row's own text would.
void TFriendList::AddFriendRow(TRequest& thread, TRoster& e)
{
  TListView* list = friendList(thread);
  if (!list)
    return;
  const qint32 index = list->AddValues({TVariant(caption(e)), TVariant(status(thread, e))}, &e);
  e.SetData(qint64(list->GetUid(index)));
  if (index == list->GetItemIndex())
    list->DoFocusItem();
  thread.friendState().subscribe = e.Subscribe();
  PlaySubscribeSound(thread);
}

void TFriendList::UpdateFriendRow(TRequest& thread, TRoster& e)
{
  TListView* list = friendList(thread);
  if (!list)
    return;
  const qint32 index = list->UidToIndex(e.Data());
  if (index < 0)
    return;
  list->SetItem(index, caption(e));
  list->SetSubItem(index, 0, status(thread, e));
  if (index == list->GetItemIndex())
    list->DoFocusItem();
}

void TFriendList::RemoveFriendRow(TRequest& thread, TRoster& e)
{
  TListView* list = friendList(thread);
  if (!list)
    return;
  const qint32 index = list->UidToIndex(e.Data());
  if (index >= 0)
    list->Delete(index);
  e.SetData(0);
}

void TFriendList::place(TRequest& thread, TRoster& e)
{
  place(thread, e, ShowInFriendList(thread, e));
}

void TFriendList::place(TRequest& thread, TRoster& e, bool shown)
{
  if (e.Data() == 0) {
    if (shown)
      AddFriendRow(thread, e);
  } else if (shown) {
    UpdateFriendRow(thread, e);
  } else {
    RemoveFriendRow(thread, e);
  }
}

void TFriendList::RefreshFriendList(TRequest& thread)
{
  SaveSession(thread);
  TListView* list = friendList(thread);
  if (!list)
    return;
  list->BeginUpdate();
  const TShowContext context = showContext(thread);
  const TRosterMirror& roster = thread.Roster();
  for (qsizetype k = 0; k < roster.count(); ++k) {
    if (thread.Terminated() || thread.errorState() || friendList(thread) != list)
      break;
    TRoster& e = *roster.at(k);
    place(thread, e, ShowInFriendList(context, e));
  }
  if (friendList(thread) == list)
    list->EndUpdate();
}

void TFriendList::ClearFriendList(TRequest& thread)
{
  const TRosterMirror& roster = thread.Roster();
  for (qsizetype k = 0; k < roster.count(); ++k) {
    TRoster& e = *roster.at(k);
    if (e.Data() != 0)
      RemoveFriendRow(thread, e);
    e.SetData(0);
  }
}

TRoster* TFriendList::RosterByItem(TRequest& thread, qint32 index)
{
  TListView* list = friendList(thread);
  if (!list || index < 0 || index >= list->Count())
    return nullptr;
  return thread.Roster().byData(list->GetUid(index));
}

void TFriendList::RosterLoaded(TRequest& thread)
{
  SaveSession(thread);
  TListView* list = friendList(thread);
  if (list)
    list->BeginUpdate();
  const TShowContext context = showContext(thread);
  const TRosterMirror& roster = thread.Roster();
  for (qsizetype k = 0; k < roster.count(); ++k) {
    if (thread.Terminated() || thread.errorState())
      break;
    TRoster& e = *roster.at(k);
    place(thread, e, ShowInFriendList(context, e));
  }
  if (list && friendList(thread) == list)
    list->EndUpdate();
}

void TFriendList::RosterInsert(TRequest& thread, TRoster& e)
{
  place(thread, e);
}

void TFriendList::RosterDelete(TRequest& thread, TRoster& e)
{
  if (thread.Terminated())
    e.SetData(0);
  else if (e.Data() != 0)
    RemoveFriendRow(thread, e);
}

// The steps of a contact's change: the session, its visibility, its row, then its sound and
// announcement.
void TFriendList::RosterChange(TRequest& thread, TRoster& e, TXMPPRosterChangeType rct)
{
  // 1. The session values; whether the user is a special login.
  SaveSession(thread);
  TNetFriendState& state = thread.friendState();
  const bool special = isSpecial(thread.Login());
  const bool mutual = e.Subscribe() == TXMPPSubscribe::csBoth || special;
  const bool announces = !e.Blocked() && state.role > 0;

  // 2. A contact who says it is invisible counts as offline.
  e.SetInvisible(e.Status().contains(kInvisibleMark) && !special);
  if (e.Invisible() && e.Presence() != TXMPPPresence::psOffline)
    e.setPresenceValue(TXMPPPresence::psOffline);

  // 3. The row; a friend leaving the list by going offline is heard before its row goes.
  const bool shown = ShowInFriendList(thread, e);
  if (e.Data() != 0 && !shown && announces && mutual && e.Presence() == TXMPPPresence::psOffline
      && (rct == TXMPPRosterChangeType::rctPresence || e.Invisible())) {
    state.statusPresence = TXMPPPresence::psOffline;
    PlayPresenceSound(thread);
    AnnounceStatus(thread, statusLine(e));
  }
  place(thread, e, shown);

  // 4. A listed contact's presence or subscription change is heard.
  if (e.Data() == 0 || !announces)
    return;
  if (rct == TXMPPRosterChangeType::rctPresence && mutual) {
    state.statusPresence = e.Presence();
    PlayPresenceSound(thread);
    AnnounceStatus(thread, statusLine(e));
  } else if (rct == TXMPPRosterChangeType::rctSubscribe) {
    state.subscribe = e.Subscribe();
    PlaySubscribeSound(thread);
    AnnounceStatus(thread, statusLine(e));
  }
}

void TFriendList::PlayPresenceSound(TRequest& thread)
{
  if (thread.errorState() || thread.quiet())
    return;
  INetMainScreen* screen = thread.mainScreen();
  if (!screen || (!screen->reloadingPackage() && screen->formIsActive()))
    playFriendStatusSound(qint32(thread.friendState().statusPresence));
}

void TFriendList::PlaySubscribeSound(TRequest& thread)
{
  playFriendRequestSound(qint32(thread.friendState().subscribe));
}

// The steps of an announcement.
void TFriendList::AnnounceStatus(TRequest& thread, const QString& text)
{
  TNetFriendState& state = thread.friendState();
  state.text = text;
  if (thread.errorState() || thread.quiet())
    return;
  INetMainScreen* screen = thread.mainScreen();
  if (screen && (screen->reloadingPackage() || !screen->formIsActive()))
    return;
  // 1. Something was announced since the sign-in.
  state.announced = true;
  // 2. A text ending in "/" and a presence number ends in that presence's text.
  const qsizetype n = state.text.size();
  if (n >= 2 && state.text[n - 2] == u'/' && isAsciiDigit(state.text[n - 1]))
    state.text = state.text.left(n - 2) + u' ' + userStatusToStr(state.text[n - 1].digitValue());
  // 3. The main screen says it; a language key says its text.
  if (screen)
    screen->Announcement(GlobalLang ? GlobalLang->get(state.text, 0, false) : state.text, kAnnouncementLifetime, false);
}

void TFriendList::ComputePresence(TRequest& thread)
{
  INetMainScreen* screen = thread.mainScreen();
  thread.friendState().presence = screen ? screen->PresenceFromRooms() : TXMPPPresence::psChat;
}

void TFriendList::SetPresence(TRequest& thread)
{
  TNetFriendState& state = thread.friendState();
  INetLocalUser& user = thread.localUser();
  const bool invisible = user.Invisible();
  if ((state.presence == state.presenceSent && invisible == state.invisibleSent) || !thread.hasClient()
      || thread.GetReadyState() != TXMPPReadyState::rsOnline)
    return;
  try {
    state.invisibleSent = invisible;
    thread.SendPresence(state.presence, QString::fromUtf16(invisible ? kInvisibleStatus : kVisibleStatus), user.Name());
    state.presenceSent = state.presence;
  } catch (const Exception& e) {
    writeLog(QStringLiteral("SetPresence\r") + e.message());
  } catch (const std::exception& e) {
    writeLog(QStringLiteral("SetPresence\r") + QString::fromUtf8(e.what()));
  }
}

void TFriendList::ForgetSentPresence(TRequest& thread)
{
  thread.friendState().presenceSent = TXMPPPresence::psOffline;
}
