// Counting fakes of the network thread's collaborators, and a harness that runs a TRequest
// against a test peer while the test's main thread serves its synchronous calls.
//
// Every collaborator but the queue and the pacer is called on the main thread, so the fakes
// record into plain lists the test reads there; the queue and pacer record under a lock.
#pragma once

#include "net/Request.h"
#include "platform/headless/VirtualMainLoop.h"
#include "tests/QStringPrinter.h"
#include "tests/net/Prosody.h"
#include "tests/net/RecordingPacer.h"

#include <mutex>
#include <optional>

namespace netthread {

using namespace testpeers;

// What the main-thread collaborators saw, in order, one line each.
struct TTrace {
  QStringList lines;
  void add(const QString& line) { lines += line; }
  bool has(const QString& line) const { return lines.contains(line); }
  qsizetype count(const QString& line) const { return lines.count(line); }
};

class TFakeMainScreen : public INetMainScreen {
public:
  explicit TFakeMainScreen(TTrace& trace) : fTrace(trace) {}
  void Start(const QString& name, const QStringList& params) override
  {
    fTrace.add(u"start "_qs + name + u' ' + params.join(u','));
    if (onStart)
      onStart();
  }
  void OnFailure() override { fTrace.add(u"OnFailure"_qs); }
  void onOffline() override { fTrace.add(u"onOffline"_qs); }
  void titleUpdate() override {}
  void showMessageErr(const QString& text) override { fTrace.add(u"message "_qs + text); }
  void playSound(const QString& fileName) override { fTrace.add(u"sound "_qs + fileName); }
  TXMPPPresence PresenceFromRooms() override { return TXMPPPresence::psChat; }
  bool showsFriendList() override { return friendListShown; }
  QString CacheHash(const QString&) override { return cacheHash; }
  void GetInterface(QString& data) override { fTrace.add(u"package "_qs + data); }
  void RequestCompleted(TRequestStatus, const QString& id, const QString& reply) override
  {
    fTrace.add(u"completed %1 %2"_qs.arg(id, reply));
  }
  void onOnline() override { fTrace.add(u"onOnline"_qs); }
  TListView* FriendList() override { return friendList; }
  qint32 friendFilters() override { return filters; }
  bool reloadingPackage() override { return reloading; }
  bool formIsActive() override { return active; }
  QString LangText(const QString& key) override { return u"lang:"_qs + key; }
  void Announcement(const QString& text, qint32, bool) override { fTrace.add(u"announcement "_qs + text); }
  // Runs after each started script is traced (what its user does at once).
  std::function<void()> onStart;
  bool friendListShown = true;
  TListView* friendList = nullptr;
  qint32 filters = 0;
  bool reloading = false;
  bool active = true;
  QString cacheHash = u"*"_qs;

private:
  TTrace& fTrace;
};

class TFakeSignIn : public INetSignIn {
public:
  explicit TFakeSignIn(TTrace& trace) : fTrace(trace) {}
  // The service password the sign-in would build: the key number, or the login the shared
  // account confirms.
  QString BuildPassword(const TNetAccount& account) override
  {
    ++passwords;
    passwordAccounts += u"%1 %2"_qs.arg(account.login).arg(account.keyNumber);
    const bool confirming =
        account.login == kProsodySharedLogin && !account.resource.isEmpty() && account.resource != u"app"_qs;
    const QString key = confirming ? account.resource : QString::number(account.keyNumber);
    return wrongPassword ? u"wind/0/0/0"_qs : servicePassword(account.login, key);
  }
  void SetAccount(TRequest&, const QString& login, quint32 key, const QString& resource) override
  {
    fTrace.add(u"SetAccount %1 %2 %3"_qs.arg(login).arg(key).arg(resource));
  }
  quint32 ReadLoginToken(TRequest&) override { return 0; }
  void SaveLoginToken(TRequest&, const QString&) override { ++tokensSaved; }
  void RequestMainPackage(TRequest&) override { fTrace.add(u"RequestMainPackage"_qs); }
  int passwords = 0;
  // The login and key number of each password's account, in order.
  QStringList passwordAccounts;
  int tokensSaved = 0;
  bool wrongPassword = false;

private:
  TTrace& fTrace;
};

// Records the roster events with the mirrored entry, and sends the presence the way the
// friend list will: "#" as status, through the thread's command.
class TFakeFriendList : public INetFriendList {
public:
  explicit TFakeFriendList(TTrace& trace) : fTrace(trace) {}
  void RefreshFriendList(TRequest&) override { fTrace.add(u"RefreshFriendList"_qs); }
  void ClearFriendList(TRequest&) override { fTrace.add(u"ClearFriendList"_qs); }
  TRoster* RosterByItem(TRequest&, qint32) override { return nullptr; }
  void ComputePresence(TRequest&) override { fTrace.add(u"ComputePresence"_qs); }
  void SetPresence(TRequest& thread) override
  {
    fTrace.add(u"SetPresence"_qs);
    if (thread.GetReadyState() == TXMPPReadyState::rsOnline)
      thread.SendPresence(TXMPPPresence::psChat, u"#"_qs, u"Me"_qs);
  }
  void ForgetSentPresence(TRequest&) override { fTrace.add(u"ForgetSentPresence"_qs); }
  void AnnounceStatus(TRequest&, const QString& text) override { fTrace.add(u"announce "_qs + text); }
  void RosterLoaded(TRequest&) override { fTrace.add(u"RosterLoaded"_qs); }
  void RosterInsert(TRequest&, TRoster& e) override
  {
    fTrace.add(u"insert "_qs + e.JID());
    e.SetData(++fNextRow); // every entry gets a row
  }
  void RosterChange(TRequest&, TRoster& e, TXMPPRosterChangeType rct) override
  {
    fTrace.add(u"change %1 %2"_qs.arg(e.JID()).arg(int(rct)));
  }
  void RosterDelete(TRequest&, TRoster& e) override { fTrace.add(u"delete "_qs + e.JID()); }

private:
  TTrace& fTrace;
  qint64 fNextRow = 0;
};

class TFakeLocalUser : public INetLocalUser {
public:
  void SetRole(int value) override { role = value; }
  QString Name() override { return name; }
  quint32 Version() override { return version; }
  int Role() override { return role; }
  quint32 ID() override { return id; }
  bool Invisible() override { return invisible; }
  QString name;
  bool invisible = false;
  quint32 version = 0;
  int role = 0;
  quint32 id = 0;
};

// Sends the texts queued by the test as custom requests; records the replies.
class TFakeQueue : public INetRequestQueue {
public:
  void queue(const QString& text)
  {
    const std::lock_guard lock(fMutex);
    fPending += text;
  }
  bool sendNext(TXmpp& client, bool) override
  {
    const std::lock_guard lock(fMutex);
    if (fPending.isEmpty())
      return false;
    client.GetRequest(fPending.takeFirst());
    return true;
  }
  bool checkTimeouts() override { return false; }
  void matchReply(const QString&, const QString& msg) override
  {
    const std::lock_guard lock(fMutex);
    fReplies += msg;
  }
  void failAll(bool) override {}
  void newConnection() override {}
  void sessionEstablished() override {}
  // How many replies carried `text` (counted under the lock: no list is shared between the
  // threads).
  qsizetype replies(const QString& text) const
  {
    const std::lock_guard lock(fMutex);
    return fReplies.count(text);
  }
  // The replies so far, in order: a list of its own, copied under the lock. A shared copy
  // would leave the list's one array between the threads, and the network thread's next reply
  // would grow it in place once the caller dropped its copy, ordered only by Qt's reference
  // count, which the race detector does not see into.
  QStringList allReplies() const
  {
    const std::lock_guard lock(fMutex);
    QStringList copy = fReplies;
    copy.detach();
    return copy;
  }

private:
  mutable std::mutex fMutex;
  QStringList fPending, fReplies;
};

// One network thread with fakes, on the test's virtual main loop.
class TThreadHarness {
public:
  // With `requestQueue` the thread serves that queue instead of the fake one; what
  // `makeSignIn` makes of the harness replaces the fake sign-in, and `friendList` the fake
  // friend list.
  using TMakeSignIn = std::function<std::unique_ptr<INetSignIn>(TThreadHarness&)>;
  TThreadHarness(quint16 port,
                 const QString& caFile,
                 const QString& sharedLogin = QString(),
                 std::shared_ptr<TRequestQueue> requestQueue = nullptr,
                 const TMakeSignIn& makeSignIn = {},
                 INetFriendList* friendList = nullptr)
      : fScreen(trace), fSignIn(trace), fFriends(trace)
  {
    TRequest::TSetup setup;
    setup.options.domain = u"vynd.test"_qs;
    setup.options.tlsNames = QStringList{u"vynd.test"_qs};
    setup.options.trustedSenders = QStringList{u"vynd.test"_qs};
    setup.options.caFile = caFile;
    setup.options.probePort = freePort();
    setup.network = &fNetwork;
    setup.loop = &loop;
    setup.links.mainScreen = [this] { return &fScreen; };
    setup.links.queue = &queue;
    if (makeSignIn)
      fOwnSignIn = makeSignIn(*this);
    setup.links.signIn = fOwnSignIn ? fOwnSignIn.get() : &fSignIn;
    setup.links.friendList = friendList ? friendList : &fFriends;
    setup.links.localUser = &fUser;
    setup.links.pacer = &pacer;
    setup.links.loginDone = [this] { trace.add(u"LoginDone"_qs); };
    setup.lastAuth = u"79001234567"_qs;
    setup.sharedLogin = sharedLogin;
    setup.onTerminate = [this](TRequest&) { fEnded = true; };
    setup.requestQueue = std::move(requestQueue);
    fPort = port;
    TRequest::ForgetLastReadyState();
    thread = TRequest::Create(std::move(setup));
  }
  ~TThreadHarness() { stop(); }

  // The account's key number: `keyNumber`, else the module's key of the fixtures' account
  // (0 for any other account).
  void signIn(const QString& login = kProsodyLogin,
              const QString& resource = u"app"_qs,
              std::optional<quint32> keyNumber = std::nullopt)
  {
    TNetAccount account;
    account.keyNumber = keyNumber.value_or(login == kProsodyLogin ? kProsodyKey : 0);
    account.login = login;
    account.host = u"vynd.test"_qs;
    account.resource = resource;
    account.port = QString::number(fPort);
    account.ip = u"127.0.0.1"_qs;
    thread->applyAccount(account);
  }

  // Serves the thread's synchronous calls until `condition` holds; false on time-out.
  bool until(const std::function<bool()>& condition, int timeoutMs = kExchangeTimeoutMs)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool timedOut = false;
    loop.waitServing([&] {
      timedOut = std::chrono::steady_clock::now() >= deadline;
      return timedOut || condition();
    });
    return condition();
  }

  // Stops the thread and serves it until it has ended; false when it did not end.
  bool stop()
  {
    if (!thread)
      return true;
    thread->Stop();
    thread = nullptr;
    return until([&] { return fEnded.load(); });
  }

  TVirtualMainLoop loop;
  TTrace trace;
  TFakeQueue queue;
  TRecordingPacer pacer;
  TRequest* thread = nullptr;

private:
  TTlsNetwork fNetwork;
  TFakeMainScreen fScreen;
  TFakeSignIn fSignIn;
  TFakeFriendList fFriends;
  TFakeLocalUser fUser;
  std::unique_ptr<INetSignIn> fOwnSignIn;
  quint16 fPort = 0;
  std::atomic<bool> fEnded{false};

public:
  TFakeMainScreen& screen() { return fScreen; }
  TFakeSignIn& signInFake() { return fSignIn; }
  TFakeFriendList& friendList() { return fFriends; }
  TFakeLocalUser& localUser() { return fUser; }
  // The sign-in the thread uses.
  INetSignIn& signInLink() { return fOwnSignIn ? *fOwnSignIn : fSignIn; }
};

} // namespace netthread
