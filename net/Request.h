// TRequest: the network thread. It alone owns the XMPP client, its socket and its roster:
// it signs in, notices a lost or refused connection and signs in again after its back-off,
// keeps the link alive with pings, and hands every result to the main thread through
// synchronous calls of the main loop (skipped once the thread is told to stop).
//
// The main thread talks to it through commands (presence, block, unblock, probe, reload,
// rename, remove, messages, the room, subscriptions, roster edits, the account, stop) that the thread runs at the start of its next pass, and
// reads the roster from the main-thread mirror (Roster()), which the roster events update
// from immutable snapshots. The flags both threads touch are atomics.
//
// Lifetime: Create starts the thread at the lowest priority (nice 19); after Stop it leaves its
// loop, drops the queued requests, frees the client, runs the terminate handler on the main
// thread and frees itself.
//
// Deviations, each for a fault of the classic thread:
//  - Commands instead of main-thread calls into the client and the roster (which corrupted
//    the TLS stream and the roster while the thread read them).
//  - A pass that does nothing waits 10 ms instead of spinning, and an error before the client
//    is online closes the socket without a presence, so the back-off signs in again.
//  - The idle waits end at once on arriving data, a command, a queued request or Stop.
//  - The pass's guard catches every exception, not only the system's classes.
//  - A session that ends forgets the presence it sent, so the next session sends its own.
//  - A block or unblock of a JID without "@" names the account on the service's domain.
//  - The mirror's row links are the main thread's own, and an entry leaving the roster takes
//    the row the main thread gave it, whether or not the client's entry knew of that row.
//  - When the service refuses the shared account confirming a user's login, the sign-in
//    screen is told that login (the account's resource), not the shared account's own, so the
//    code the user types signs that login in.
//  - An error's handling re-reads the saved sign-in's key number only while the account it
//    was about is still the thread's: an account given meanwhile (the code typed on the
//    sign-in screen the handling started) keeps its own key. Without a saved sign-in the
//    account keeps the key it signed in with (a confirmation code saves none), where the
//    classic thread took 0, which the service refuses.
//  - A signed-in session that loses its link announces "_app_userstatus_offline" once, before
//    the error's quiet starts; the classic thread said nothing until the user signed in again.
//  - "not-authorized" moves to the shared account (or the sign-in screen) at any pass count,
//    not only on the first attempts: a refused re-sign-in after a lost link is not silent.
//  - A thread that stops while signed in ends its stream (the unavailable presence, then
//    "</stream:stream>") and waits up to kStreamEndBound for the server's end, where the
//    classic thread dropped the connection.
//  - The keep-alive reads the pacer's clock (the steady clock; tests move it on).
#pragma once

#include "core/MainLoop.h"
#include "net/NetSettings.h"
#include "net/NetThreadLinks.h"
#include "net/ReplyMeta.h"
#include "net/RequestQueue.h"
#include "net/RosterMirror.h"
#include "net/Xmpp.h"

#include "appcore/CoreObjects.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class TRequest : public TCoreNetworkThread, private IReplyMetaHost {
public:
  // How long a pass idles when the thread has no account, and when it has nothing else to do.
  static constexpr std::chrono::milliseconds kNoAccountIdle{510};
  static constexpr std::chrono::milliseconds kPassIdle{10};
  // The idle waits while connected: short while a request awaits its reply.
  static constexpr std::chrono::milliseconds kAwaitingIdle{10};
  static constexpr std::chrono::milliseconds kConnectedIdle{110};
  // The back-off: the pass counter times kBackoffStep, at most kBackoffMax; the counter stops
  // at kMaxPassCounter and restarts at kPassCounterAfterLoss after a lost link.
  static constexpr std::chrono::milliseconds kBackoffStep{100};
  static constexpr std::chrono::milliseconds kBackoffMax{3333};
  static constexpr quint32 kMaxPassCounter = 1000;
  static constexpr quint32 kPassCounterAfterLoss = 15;
  // The keep-alive interval.
  static constexpr std::chrono::seconds kPingInterval{20};
  // How long a thread that stops while signed in waits for the server to end its stream after
  // its own end: quitting and signing out stay quick when the server does not answer.
  static constexpr std::chrono::milliseconds kStreamEndBound{1000};

  struct TSetup {
    TXmppOptions options;
    TXmppNetwork* network = nullptr;              // must outlive the thread; nullptr: the real sockets
    std::shared_ptr<const TNetLanguage> language; // may be null (keys are used)
    MainLoop* loop = nullptr;                     // required
    TNetThreadLinks links;
    // The request queue the thread owns and serves; when set, it is the links' queue.
    std::shared_ptr<TRequestQueue> requestQueue;
    QString lastAuth;    // the last sign-in login
    QString sharedLogin; // the shared account's login; '' for none
    QString errorHost;   // the error text that stands for an unreachable service; '' for none
    // Main thread, once the thread has ended (the object is about to be freed).
    std::function<void(TRequest&)> onTerminate;
  };

  // Main thread: creates the thread, running; it frees itself once stopped.
  static TRequest* Create(TSetup setup);
  // How many network threads have not yet freed themselves. Any thread.
  static int liveThreads();
  // The last connection state is program-wide: a new thread announces only a state that
  // differs from the last one any thread reached. This starts it again at offline, as at the
  // program's start (a test's thread must not inherit the state of the previous test's).
  static void ForgetLastReadyState();

  // TCoreNetworkThread. Any thread.
  bool Terminated() const override { return fTerminated.load(); }
  void Stop() override;
  // Main thread, before an account is given.
  void setPushHandler(std::function<void(const QString&)> handler) override;
  bool hasPushHandler() const { return bool(OnServerPush); }
  // The server push handler: (sender thread, From, Msg, TimeStamp), called on the main thread.
  std::function<void(TRequest&, const QString&, const QString&, TDateTime)> OnServerPush;

  // Any thread.
  bool IsConnectionActive() const;
  bool IsSignedIn() const;
  TXMPPReadyState GetReadyState() const;

  // Main thread: the account; the next passes sign in with it (the back-off starts at 0).
  void applyAccount(const TNetAccount& account);
  // Main thread: commands run by the thread on its next pass.
  void SendPresence(TXMPPPresence presence, const QString& status, const QString& nickname);
  // Each returns whether the mirror holds an entry for the JID. A JID without "@" (the
  // roster's own form) names an account of the service's domain.
  bool BlockUser(const QString& jid);
  bool UnblockUser(const QString& jid); // the unblock, then a presence probe
  bool ProbeFriend(const QString& jid);
  bool RemoveFriend(const QString& jid);
  // False when the client is not signed in (nothing is asked); either way the own presence
  // is sent again.
  bool ReloadRoster();
  bool RenameFriend(const QString& jid, const QString& name);
  // Messages, the room and subscriptions (see TXmpp), sent on the thread's next pass. The
  // client's events for them stay unassigned.
  void SendMessage(const QString& toJid, const QString& subject, const QString& msgText, TXMPPMessageType msgType);
  void SendPersonalMessage(const QString& toJid, const QString& msgText);
  void SendRoomMessage(const QString& msgText);
  void JoinRoom(const QString& roomName);
  void LeaveRoom();
  void GetRoomList();
  // Each false (nothing asked) when the client is not signed in, and SendSubscribe also for a
  // type that is no subscription.
  bool SendSubscribe(const QString& jid, const QString& status, TXMPPPresenceType pt);
  bool RosterAdd(const QString& jid, const QString& nickname, const QString& group);
  bool RosterRemove(const QString& jid);

  // Any thread: ends the thread's idle wait (a request was queued).
  void wake() { fPacer.wake(); }

  // Main thread: the queue of the thread's requests; nullptr when the setup gave none.
  TRequestQueue* requestQueue() const { return fSetup.requestQueue.get(); }
  // Main thread: reads the meta lines of a reply or package block, applies them and leaves
  // the rest in `text`; with `saveToken` a "$sc$" token is saved.
  void StripReplyMeta(QString& text, bool saveToken);

  // Main thread: the roster as scripts and rows see it.
  TRosterMirror& Roster() { return fMirror; }
  // Main thread: the friend list's operations over this thread.
  void RefreshFriendList();
  void ClearFriendList();
  // The presence the rooms call for is computed and sent when it changed, then the main
  // screen's title follows; a call queued by QueueUpdatePresence and not yet run is dropped.
  void UpdatePresence();
  // Any thread: UpdatePresence on the main thread's queue.
  void QueueUpdatePresence();
  // The first entry whose Name is `name` exactly; the entry of a JID; the entry shown in
  // that row of the friend list. Nullptr for none.
  TRoster* RosterByName(const QString& name) const { return fMirror.byName(name); }
  TRoster* RosterByJID(const QString& jid) const { return fMirror.byJid(jid); }
  TRoster* RosterByItem(qint32 index);
  // Main thread: what the friend list keeps of this thread, and the collaborators it reads.
  TNetFriendState& friendState() { return fFriendState; }
  INetMainScreen* mainScreen() const;
  INetLocalUser& localUser() const { return *fSetup.links.localUser; }
  // The state the friend list and the sign-in read.
  bool errorState() const { return fErrorState.load(); }
  bool quiet() const { return fQuiet.load(); }
  void setQuiet(bool value) { fQuiet.store(value); }
  bool signedIn() const { return fSignedIn.load(); }
  void setSignedIn(bool value) { fSignedIn.store(value); }
  quint32 passCounter() const { return fPassCounter.load(); }
  // Main thread: the login of the current account; the sign-in sets it to the login a saved
  // token was issued for.
  QString Login() const;
  void setLogin(const QString& login);
  // Whether the login is the shared account's (never when the setup names none). Any thread.
  bool isSharedLogin(const QString& login) const;
  // Main thread: the account the thread signs in with.
  TNetAccount account() const;
  // Main thread: the key number of the current login's saved sign-in, as the sign-in reads
  // and decodes it; 0 when there is none.
  quint32 ReadLoginToken() { return fSetup.links.signIn->ReadLoginToken(*this); }
  // Whether the thread has created its client (and not yet freed it). Any thread.
  bool hasClient() const { return fHasClient.load(); }

private:
  explicit TRequest(TSetup setup);
  ~TRequest() override;

  void Execute();
  void Pass();
  void runGuarded(const QString& message);
  void drainCommands();
  void post(std::function<void(TXmpp&)> command);
  // Runs `task` on the main thread and waits; false (nothing run) once terminated.
  bool sync(const std::function<void()>& task);
  void signInAttempt(TXmpp& client);
  // The thread stops: a signed-in session sends its unavailable presence and the end of its
  // stream, and waits up to kStreamEndBound for the server's end.
  void endSession(TXmpp& client);
  // The user's login that the account confirms when it is the shared account with that login
  // as resource; empty for every other account.
  QString confirmedLogin(const TNetAccount& account) const;
  // The JID of a stanza: one without "@" gets the service's domain.
  QString stanzaJid(const QString& jid) const;

  // Handlers of the client's events (network thread).
  void wireClient(TXmpp& client);
  void XmppError(int code, const QString& text);
  void XmppLogout(bool autoAuthorize);
  void XmppReadyState(TXMPPReadyState rs);
  void ReqOn(const QString& id, const QString& from, const QString& msg, const QString& rType, TDateTime stamp);
  void rosterEvent(TRoster& entry, const std::function<void(TRoster&)>& hook);
  void announce(const QString& key);
  void HandleError();
  void errorFollowUps(TXmpp& client);

  // IReplyMetaHost. Main thread.
  void SaveLoginToken(const QString& token) override;
  bool clientOnline() const override;
  bool ownPresenceOffline() const override;
  void ResendPresence() override;
  void attachQueue(TRequestQueue& queue);

  // Main thread.
  void ResetSignedIn();
  void ConnectionFailed();
  void LoginDone();

  TSetup fSetup;
  std::unique_ptr<TXmppNetwork> fOwnNetwork;
  std::unique_ptr<INetPacer> fOwnPacer;
  MainLoop& fLoop;
  // Taken while the loop is surely alive: the thread's end wakes whoever waits for it.
  const std::shared_ptr<MainLoop::TEndWaker> fEndWaker;
  INetPacer& fPacer;

  // Both threads.
  std::atomic<bool> fTerminated{false};
  std::atomic<bool> fWantSignIn{false};
  std::atomic<bool> fErrorState{false};
  std::atomic<bool> fQuiet{false};
  std::atomic<bool> fSignedIn{false};
  std::atomic<bool> fAuthenticated{false}; // the client's credential was accepted
  std::atomic<quint32> fPassCounter{0};
  std::atomic<TXMPPReadyState> fReadyState{TXMPPReadyState::rsOffline};
  std::atomic<TXMPPPresence> fOwnPresence{TXMPPPresence::psOffline};
  std::atomic<bool> fHasClient{false};
  mutable std::mutex fMutex; // guards fCommands, fAccount, fAccountsApplied, fLogin and fClient's lifetime for Stop
  std::deque<std::function<void(TXmpp&)>> fCommands;
  TNetAccount fAccount;
  // How many accounts were applied: an error's handling tells whether the account changed
  // meanwhile.
  quint64 fAccountsApplied = 0;
  QString fLogin;
  TXmpp* fClient = nullptr;

  // Network thread.
  std::unique_ptr<TXmpp> fXmpp;
  std::chrono::steady_clock::time_point fLastPing;
  QString fErrorText;
  int fErrorCode = 0;

  // Main thread.
  TRosterMirror fMirror;
  TNetFriendState fFriendState;
  // Identifies the queued UpdatePresence calls on the main loop.
  const char fUpdatePresenceTag = 0;
};
