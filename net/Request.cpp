// The network thread: its life, the pass loop with the back-off and the roster events (see
// Request.h). The commands are in RequestCommands.cpp, the error handling in RequestErrors.cpp.
#include "net/Request.h"

#include "core/Log.h"
#include "net/NetPacer.h"
#include "net/TlsSocket.h"

#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The lowest scheduling priority for the thread (standing in for the lowest thread priority).
constexpr int kLowestNice = 19;

// The stand-ins for the collaborators not built yet: they do nothing.
class TNoQueue : public INetRequestQueue {
public:
  bool sendNext(TXmpp&, bool) override { return false; }
  bool checkTimeouts() override { return false; }
  void matchReply(const QString&, const QString&) override {}
  void failAll(bool) override {}
  void newConnection() override {}
  void sessionEstablished() override {}
};

class TNoSignIn : public INetSignIn {
public:
  QString BuildPassword(const TNetAccount&) override { return QString(); }
  void SetAccount(TRequest&, const QString&, quint32, const QString&) override {}
  quint32 ReadLoginToken(TRequest&) override { return 0; }
  void SaveLoginToken(TRequest&, const QString&) override {}
  void RequestMainPackage(TRequest&) override {}
};

class TNoFriendList : public INetFriendList {
public:
  void RefreshFriendList(TRequest&) override {}
  void ClearFriendList(TRequest&) override {}
  TRoster* RosterByItem(TRequest&, qint32) override { return nullptr; }
  void ComputePresence(TRequest&) override {}
  void SetPresence(TRequest&) override {}
  void ForgetSentPresence(TRequest&) override {}
  void AnnounceStatus(TRequest&, const QString&) override {}
  void RosterLoaded(TRequest&) override {}
  void RosterInsert(TRequest&, TRoster&) override {}
  void RosterChange(TRequest&, TRoster&, TXMPPRosterChangeType) override {}
  void RosterDelete(TRequest&, TRoster&) override {}
};

class TNoLocalUser : public INetLocalUser {
public:
  void SetRole(int) override {}
  QString Name() override { return QString(); }
  quint32 Version() override { return 0; }
  int Role() override { return 0; }
  quint32 ID() override { return 0; }
  bool Invisible() override { return false; }
};

TNoQueue gNoQueue;
TNoSignIn gNoSignIn;
TNoFriendList gNoFriendList;
TNoLocalUser gNoLocalUser;

std::atomic<int> gLiveThreads{0};

} // namespace

int TRequest::liveThreads()
{
  return gLiveThreads.load();
}

TRequest* TRequest::Create(TSetup setup)
{
  Q_ASSERT(setup.loop && setup.loop->isMainThread());
  auto* thread = new TRequest(std::move(setup));
  gLiveThreads.fetch_add(1);
  std::thread([thread] { thread->Execute(); }).detach();
  return thread;
}

TRequest::TRequest(TSetup setup)
    : fSetup(std::move(setup)), fOwnNetwork(fSetup.network ? nullptr : std::make_unique<TTlsNetwork>()),
      fOwnPacer(fSetup.links.pacer ? nullptr : std::make_unique<TNetPacer>()), fLoop(*fSetup.loop),
      fEndWaker(fLoop.endWaker()), fPacer(fSetup.links.pacer ? *fSetup.links.pacer : *fOwnPacer)
{
  TNetThreadLinks& links = fSetup.links;
  if (!links.queue)
    links.queue = &gNoQueue;
  if (!links.signIn)
    links.signIn = &gNoSignIn;
  if (!links.friendList)
    links.friendList = &gNoFriendList;
  if (!links.localUser)
    links.localUser = &gNoLocalUser;
  if (!fSetup.network)
    fSetup.network = fOwnNetwork.get();
  if (fSetup.requestQueue) {
    links.queue = fSetup.requestQueue.get();
    attachQueue(*fSetup.requestQueue);
  }
  fLogin = fSetup.lastAuth;
  if (links.clearSignedIn)
    links.clearSignedIn();
}

TRequest::~TRequest() = default;

void TRequest::Execute()
{
  ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), kLowestNice);
  {
    auto client = std::make_unique<TXmpp>(fSetup.options, *fSetup.network, fSetup.language.get());
    wireClient(*client);
    const std::lock_guard lock(fMutex);
    fXmpp = std::move(client);
    fClient = fXmpp.get();
    if (fTerminated.load())
      fClient->Terminate();
  }
  fHasClient.store(true);
  fLoop.wakeWaiters(); // a SetAccount waiting for the client
  fLastPing = fPacer.now();
  while (!fTerminated.load()) {
    try {
      Pass();
      // States the client enters without an event (rsAuthorization) are seen here.
      fReadyState.store(fXmpp->ReadyState());
      fOwnPresence.store(fXmpp->Presence());
      fAuthenticated.store(fXmpp->authenticated());
    } catch (const Exception& e) {
      runGuarded(e.message());
    } catch (const std::exception& e) {
      runGuarded(QString::fromUtf8(e.what()));
    } catch (...) {
      runGuarded(QStringLiteral("Unknown error"));
    }
  }
  fSetup.links.queue->failAll(fTerminated.load());
  endSession(*fXmpp);
  fHasClient.store(false);
  {
    const std::lock_guard lock(fMutex);
    fClient = nullptr;
  }
  fXmpp.reset();
  fReadyState.store(TXMPPReadyState::rsOffline);
  // Nothing of this thread stays queued on the main thread; the terminate handler (which runs
  // even though the thread is terminated) is the last use of the main loop.
  fLoop.removePosted(this);
  fLoop.removePosted(&fUpdatePresenceTag);
  // A queue that outlives the thread no longer reaches it.
  if (fSetup.requestQueue) {
    try {
      fLoop.callSync([this] { fSetup.requestQueue->attach({}); });
    } catch (const EMainLoopClosed&) {
    }
  }
  if (fSetup.onTerminate) {
    try {
      fLoop.callSync([this] { fSetup.onTerminate(*this); });
    } catch (const EMainLoopClosed&) {
    }
  }
  // The terminate handler above was the last call that waits on the main loop: its owner may
  // let the loop go from then on (a test's loop does). The waker reaches the loop only while it
  // is open, so a waiter for the count (the program's end) looks again at once, not after its
  // wait slice.
  const std::shared_ptr<MainLoop::TEndWaker> waker = fEndWaker;
  delete this;
  waker->wakeAfter([] { gLiveThreads.fetch_sub(1); });
}

// The exception guard of a pass: the error is handled like the client's, with code 0.
void TRequest::runGuarded(const QString& message)
{
  fErrorText = message;
  fErrorCode = 0;
  if (!fTerminated.load()) {
    try {
      HandleError();
    } catch (...) {
      writeLog(QStringLiteral("Network thread\r") + message);
    }
  }
}

bool TRequest::sync(const std::function<void()>& task)
{
  if (fTerminated.load())
    return false;
  try {
    fLoop.callSync([&] {
      if (!fTerminated.load())
        task();
    });
    return true;
  } catch (const EMainLoopClosed&) {
    fTerminated.store(true);
    return false;
  }
}

INetMainScreen* TRequest::mainScreen() const
{
  return fSetup.links.mainScreen ? fSetup.links.mainScreen() : nullptr;
}

bool TRequest::isSharedLogin(const QString& login) const
{
  return !fSetup.sharedLogin.isEmpty() && login == fSetup.sharedLogin;
}

QString TRequest::Login() const
{
  const std::lock_guard lock(fMutex);
  return fLogin;
}

TNetAccount TRequest::account() const
{
  const std::lock_guard lock(fMutex);
  return fAccount;
}

void TRequest::setLogin(const QString& login)
{
  Q_ASSERT(fLoop.isMainThread());
  const std::lock_guard lock(fMutex);
  fLogin = login;
}

void TRequest::Stop()
{
  fTerminated.store(true);
  {
    const std::lock_guard lock(fMutex);
    if (fClient)
      fClient->Terminate();
  }
  fPacer.wake();
}

void TRequest::setPushHandler(std::function<void(const QString&)> handler)
{
  Q_ASSERT(fLoop.isMainThread());
  OnServerPush = [handler = std::move(handler)](TRequest&, const QString&, const QString& msg, TDateTime) {
    if (handler)
      handler(msg);
  };
}

bool TRequest::IsConnectionActive() const
{
  return fHasClient.load() && (fReadyState.load() != TXMPPReadyState::rsOffline || fWantSignIn.load());
}

bool TRequest::IsSignedIn() const
{
  if (!fHasClient.load())
    return false;
  const std::lock_guard lock(fMutex);
  // The shared account confirming a user's login is not signed in yet.
  return confirmedLogin(fAccount).isEmpty();
}

QString TRequest::confirmedLogin(const TNetAccount& account) const
{
  const bool confirming = isSharedLogin(account.login) && !account.resource.isEmpty() && account.resource != u"app";
  return confirming ? account.resource : QString();
}

TXMPPReadyState TRequest::GetReadyState() const
{
  return fHasClient.load() ? fReadyState.load() : TXMPPReadyState::rsOffline;
}

void TRequest::post(std::function<void(TXmpp&)> command)
{
  {
    const std::lock_guard lock(fMutex);
    fCommands.push_back(std::move(command));
  }
  fPacer.wake();
}

void TRequest::drainCommands()
{
  std::deque<std::function<void(TXmpp&)>> commands;
  {
    const std::lock_guard lock(fMutex);
    commands.swap(fCommands);
  }
  for (const auto& command : commands) {
    if (fTerminated.load())
      return;
    command(*fXmpp);
  }
}

void TRequest::applyAccount(const TNetAccount& account)
{
  Q_ASSERT(fLoop.isMainThread());
  {
    const std::lock_guard lock(fMutex);
    fAccount = account;
    ++fAccountsApplied;
    fLogin = account.login;
  }
  fQuiet.store(false);
  post([this](TXmpp&) {
    fPassCounter.store(0);
    fWantSignIn.store(true);
  });
}

void TRequest::wireClient(TXmpp& client)
{
  client.OnError = [this](TXmpp&, int code, const QString& text) { XmppError(code, text); };
  client.OnLogin = [this](TXmpp&) {
    fPassCounter.store(0);
    sync([this] { LoginDone(); });
  };
  client.OnLogout = [this](TXmpp&, bool autoAuthorize) { XmppLogout(autoAuthorize); };
  client.OnReadyState = [this](TXmpp& sender, TXMPPReadyState rs) {
    fReadyState.store(rs);
    fAuthenticated.store(sender.authenticated());
    XmppReadyState(rs);
  };
  client.OnReadyAuthd = [this](TXmpp&) {
    fSetup.links.queue->sessionEstablished();
    sync([this] {
      INetFriendList& friends = *fSetup.links.friendList;
      friends.ComputePresence(*this);
      friends.SetPresence(*this);
      fSetup.links.signIn->RequestMainPackage(*this);
    });
  };
  client.OnReqOn =
      [this](
          TXmpp&, const QString& id, const QString& from, const QString& msg, const QString& rType, TDateTime stamp) {
        ReqOn(id, from, msg, rType, stamp);
      };
  client.OnRosterLoaded = [this](TXmpp&) { sync([this] { fSetup.links.friendList->RosterLoaded(*this); }); };
  client.OnRosterInsert = [this](TXmpp&, TRoster& entry) {
    rosterEvent(entry, [this](TRoster& mirrored) { fSetup.links.friendList->RosterInsert(*this, mirrored); });
  };
  client.OnRosterChange = [this](TXmpp&, TRoster& entry, TXMPPRosterChangeType rct) {
    rosterEvent(entry, [this, rct](TRoster& mirrored) { fSetup.links.friendList->RosterChange(*this, mirrored, rct); });
  };
  client.OnRosterDelete = [this](TXmpp&, TRoster& entry) {
    if (fTerminated.load()) {
      entry.SetData(0);
      return;
    }
    rosterEvent(entry, [this](TRoster& mirrored) { fSetup.links.friendList->RosterDelete(*this, mirrored); });
  };
  client.OnRosterRemoved = [this](TXmpp&, TRoster& entry) {
    const quint64 key = entry.Key();
    sync([this, key] {
      // A row the main thread gave the entry (a rebuilt list) goes with it, even when the
      // client's entry never heard of that row.
      if (TRoster* mirrored = fMirror.byKey(key); mirrored && mirrored->Data() != 0)
        fSetup.links.friendList->RosterDelete(*this, *mirrored);
      fMirror.remove(key);
    });
  };
}

// A roster event: the mirror takes the entry's snapshot and the friend list handles the
// mirrored entry on the main thread; what the handler set of the entry's row and visibility
// comes back to the client's entry.
void TRequest::rosterEvent(TRoster& entry, const std::function<void(TRoster&)>& hook)
{
  const TRosterEntry snapshot = entry.snapshot();
  qint64 data = snapshot.Data;
  bool invisible = snapshot.Invisible;
  const bool ran = sync([&] {
    TRoster& mirrored = fMirror.apply(snapshot);
    hook(mirrored);
    data = mirrored.Data();
    invisible = mirrored.Invisible();
  });
  if (ran) {
    entry.SetData(data);
    entry.SetInvisible(invisible);
  }
}

void TRequest::ReqOn(const QString& id, const QString& from, const QString& msg, const QString& rType, TDateTime stamp)
{
  if (fTerminated.load() || fErrorState.load())
    return;
  if (rType == u"set") {
    if (OnServerPush)
      sync([&] { OnServerPush(*this, from, msg.trimmed(), stamp); });
    return;
  }
  fSetup.links.queue->matchReply(id, msg);
}

void TRequest::signInAttempt(TXmpp& client)
{
  fWantSignIn.store(false);
  fErrorState.store(false);
  TNetAccount account;
  {
    const std::lock_guard lock(fMutex);
    account = fAccount;
  }
  QString password;
  sync([&] {
    ResetSignedIn();
    password = fSetup.links.signIn->BuildPassword(account);
  });
  if (fTerminated.load())
    return;
  client.Host = account.host;
  client.JabberID = account.login + u'@' + account.host;
  client.Resource = account.resource.isEmpty() ? QStringLiteral("app") : account.resource;
  client.Port = account.port;
  client.IP = account.ip;
  client.Password = password;
  fSetup.links.queue->newConnection();
  client.Login();
  fLastPing = fPacer.now();
}

void TRequest::endSession(TXmpp& client)
{
  if (!client.authenticated())
    return;
  client.Logout(false);
  const auto deadline = std::chrono::steady_clock::now() + kStreamEndBound;
  while (!client.streamEnded()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return;
    fPacer.idle(left, client.descriptor());
  }
}

// One pass of the loop; the steps are those of the classic thread.
void TRequest::Pass()
{
  drainCommands();
  if (fTerminated.load())
    return;
  TXmpp& client = *fXmpp;
  const bool down = client.ReadyState() == TXMPPReadyState::rsOffline && !client.Connected();

  // 1. Counting while the link is down; without an account the thread idles.
  if (down) {
    if (!fWantSignIn.load()) {
      fPacer.idle(kNoAccountIdle, -1);
      return;
    }
    fPassCounter.store(std::min(fPassCounter.load() + 1, kMaxPassCounter));
  }

  // 2. A sign-in attempt on every odd count, after the back-off.
  if (down && fWantSignIn.load() && fPassCounter.load() % 2 == 1) {
    const auto wait = std::min<std::chrono::milliseconds>(kBackoffStep * fPassCounter.load(), kBackoffMax);
    fPacer.backoff(wait, fTerminated);
    if (!fTerminated.load())
      signInAttempt(client);
    return;
  }

  // 3. An online client whose link is gone: the server went away.
  if (!fErrorState.load() && !client.Connected() && client.ReadyState() == TXMPPReadyState::rsOnline) {
    XmppError(0, QStringLiteral("system-shutdown"));
    return;
  }

  // 4. Connected: read, keep alive, send, then wait for data or work.
  if (!fErrorState.load() && client.Connected()) {
    if (client.CheckReply() || fErrorState.load())
      return;
    const auto now = fPacer.now();
    if (now - fLastPing > kPingInterval && client.ReadyState() == TXMPPReadyState::rsOnline) {
      fLastPing = now;
      if (client.Presence() != TXMPPPresence::psOffline)
        client.PeriodicallyPerform();
    }
    if (!fTerminated.load() && !fErrorState.load() && client.ReadyState() == TXMPPReadyState::rsOnline
        && fSetup.links.queue->sendNext(client, fSignedIn.load()))
      return;
    if (fTerminated.load())
      return;
    const bool awaiting = !fErrorState.load() && fSetup.links.queue->checkTimeouts();
    client.setWaitResponde(awaiting);
    fPacer.idle(awaiting ? kAwaitingIdle : kConnectedIdle, client.descriptor());
    return;
  }

  // Nothing to do in this pass (the client is connecting, or the counter is even).
  fPacer.idle(kPassIdle, -1);
}

void TRequest::attachQueue(TRequestQueue& queue)
{
  TRequestQueue::TThreadHooks hooks;
  hooks.mainThread = [this](const std::function<void()>& task) { return sync(task); };
  hooks.queued = [this] {
    {
      // No keep-alive ping goes out while a request waits to be sent.
      const std::lock_guard lock(fMutex);
      if (fClient)
        fClient->setWaitResponde(true);
    }
    fPacer.wake();
  };
  hooks.online = [this] { return !fTerminated.load() && fXmpp && fXmpp->ReadyState() == TXMPPReadyState::rsOnline; };
  hooks.readMeta = [this](QString& text) { StripReplyMeta(text, true); };
  queue.attach(std::move(hooks));
}

void TRequest::StripReplyMeta(QString& text, bool saveToken)
{
  Q_ASSERT(fLoop.isMainThread());
  ::StripReplyMeta(text, saveToken, this);
}

void TRequest::SaveLoginToken(const QString& token)
{
  fSetup.links.signIn->SaveLoginToken(*this, token);
}

bool TRequest::clientOnline() const
{
  return GetReadyState() == TXMPPReadyState::rsOnline;
}

bool TRequest::ownPresenceOffline() const
{
  return fOwnPresence.load() == TXMPPPresence::psOffline;
}

void TRequest::ResendPresence()
{
  INetFriendList& friends = *fSetup.links.friendList;
  friends.ForgetSentPresence(*this);
  friends.ComputePresence(*this);
  friends.SetPresence(*this);
}
