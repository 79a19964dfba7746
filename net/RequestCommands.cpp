// The network thread's commands from the main thread: presences, the block list, the roster,
// messages and rooms, each queued for the thread's next pass (see Request.h).
#include "net/Request.h"

// Turns main-thread calls into closures that the network thread later runs against its client, so
// the calling thread never touches the client itself. Each closure holds its own copies of the
// arguments, since the caller's strings may be gone by the time it runs. Return values are
// therefore settled before the command runs: they come from the main-thread mirror or the sign-in
// flag, not from the server. The friend list and presence methods are different: they work
// directly on the main thread.
void TRequest::SendPresence(TXMPPPresence presence, const QString& status, const QString& nickname)
{
  Q_ASSERT(fLoop.isMainThread());
  post([=](TXmpp& client) { client.SetPresence(presence, status, nickname); });
}

QString TRequest::stanzaJid(const QString& jid) const
{
  return jid.contains(u'@') ? jid : jid + u'@' + fSetup.options.domain;
}

bool TRequest::BlockUser(const QString& jid)
{
  Q_ASSERT(fLoop.isMainThread());
  post([to = stanzaJid(jid)](TXmpp& client) { client.blockRoster(to); });
  // The lookup takes the JID as given, not the completed form. The block is queued even when this
  // returns false.
  return fMirror.byJid(jid) != nullptr;
}

bool TRequest::UnblockUser(const QString& jid)
{
  Q_ASSERT(fLoop.isMainThread());
  post([to = stanzaJid(jid)](TXmpp& client) {
    // The unblock goes first, so the probe is not made while the block still stands.
    client.unblockRoster(to);
    client.FriendPresenceProbe(to);
  });
  return fMirror.byJid(jid) != nullptr;
}

bool TRequest::ProbeFriend(const QString& jid)
{
  Q_ASSERT(fLoop.isMainThread());
  post([jid](TXmpp& client) { client.FriendPresenceProbe(jid); });
  return fMirror.byJid(jid) != nullptr;
}

bool TRequest::RemoveFriend(const QString& jid)
{
  Q_ASSERT(fLoop.isMainThread());
  post([jid](TXmpp& client) { client.RosterList().Delete(jid); });
  return fMirror.byJid(jid) != nullptr;
}

bool TRequest::ReloadRoster()
{
  Q_ASSERT(fLoop.isMainThread());
  // Read once, so the result always agrees with whether a reload was queued.
  const bool asked = fAuthenticated.load();
  if (asked)
    post([](TXmpp& client) { client.reloadRosterList(); });
  ResendPresence();
  return asked;
}

void TRequest::RefreshFriendList()
{
  Q_ASSERT(fLoop.isMainThread());
  fSetup.links.friendList->RefreshFriendList(*this);
}

void TRequest::ClearFriendList()
{
  Q_ASSERT(fLoop.isMainThread());
  fSetup.links.friendList->ClearFriendList(*this);
}

TRoster* TRequest::RosterByItem(qint32 index)
{
  Q_ASSERT(fLoop.isMainThread());
  return fSetup.links.friendList->RosterByItem(*this, index);
}

void TRequest::UpdatePresence()
{
  Q_ASSERT(fLoop.isMainThread());
  // This run does the work of the calls still queued under the tag, so they are dropped.
  fLoop.removePosted(&fUpdatePresenceTag);
  INetFriendList& friends = *fSetup.links.friendList;
  friends.ComputePresence(*this);
  friends.SetPresence(*this);
  if (INetMainScreen* screen = mainScreen())
    screen->titleUpdate();
}

// Has no main-thread check because any thread may call it. Of several queued calls, the first to
// run removes the rest.
void TRequest::QueueUpdatePresence()
{
  fLoop.post(&fUpdatePresenceTag, [this] { UpdatePresence(); });
}

bool TRequest::RenameFriend(const QString& jid, const QString& name)
{
  Q_ASSERT(fLoop.isMainThread());
  // Queues the reload ahead of the rename. When signed out nothing is renamed, yet the own
  // presence has still been sent again.
  if (!ReloadRoster())
    return false;
  post([this, jid, name](TXmpp& client) {
    TRoster* entry = client.FindRoster(jid, true);
    entry->SetName(name);
    // The mirror gets a snapshot, so the main thread never reads the client's live entry.
    const TRosterEntry snapshot = entry->snapshot();
    // Capturing the local by reference works because sync waits for the task. Once the thread is
    // told to stop, the mirror keeps the old name.
    sync([&] { fMirror.apply(snapshot); });
  });
  return true;
}

void TRequest::SendMessage(const QString& toJid,
                           const QString& subject,
                           const QString& msgText,
                           TXMPPMessageType msgType)
{
  Q_ASSERT(fLoop.isMainThread());
  post([=](TXmpp& client) { client.SendMessage(toJid, subject, msgText, msgType); });
}

void TRequest::SendPersonalMessage(const QString& toJid, const QString& msgText)
{
  Q_ASSERT(fLoop.isMainThread());
  post([=](TXmpp& client) { client.SendPersonalMessage(toJid, msgText); });
}

void TRequest::SendRoomMessage(const QString& msgText)
{
  Q_ASSERT(fLoop.isMainThread());
  post([=](TXmpp& client) { client.SendRoomMessage(msgText); });
}

void TRequest::JoinRoom(const QString& roomName)
{
  Q_ASSERT(fLoop.isMainThread());
  post([=](TXmpp& client) { client.JoinRoom(roomName); });
}

void TRequest::LeaveRoom()
{
  Q_ASSERT(fLoop.isMainThread());
  post([](TXmpp& client) { client.LeaveRoom(); });
}

void TRequest::GetRoomList()
{
  Q_ASSERT(fLoop.isMainThread());
  post([](TXmpp& client) { client.GetRoomList(); });
}

bool TRequest::SendSubscribe(const QString& jid, const QString& status, TXMPPPresenceType pt)
{
  Q_ASSERT(fLoop.isMainThread());
  // True means only that the command was queued; the session may still end before it runs.
  if (!isSubscriptionType(pt) || !fAuthenticated.load())
    return false;
  post([=](TXmpp& client) { client.SendSubscribe(jid, status, pt); });
  return true;
}

bool TRequest::RosterAdd(const QString& jid, const QString& nickname, const QString& group)
{
  Q_ASSERT(fLoop.isMainThread());
  if (!fAuthenticated.load())
    return false;
  post([=](TXmpp& client) { client.RosterAdd(jid, nickname, group); });
  return true;
}

// Unlike RemoveFriend, this needs a signed-in client and does not consult the mirror.
bool TRequest::RosterRemove(const QString& jid)
{
  Q_ASSERT(fLoop.isMainThread());
  if (!fAuthenticated.load())
    return false;
  post([=](TXmpp& client) { client.RosterRemove(jid); });
  return true;
}
