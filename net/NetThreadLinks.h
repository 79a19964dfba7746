// What the network thread needs of the parts around it, as small interfaces those parts
// implement: the main screen, the request queue, the sign-in, the friend list and the local
// user. Until a part is built, its interface is filled by the do-nothing stand-ins of
// TNetThreadLinks; tests give counting fakes.
//
// Thread of each call: the request queue is called on the network thread; everything else
// on the main thread (the network thread reaches it through synchronous calls).
#pragma once

#include "net/XmppRoster.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>

class TListView;
class TRequest;
class TRosterMirror;
class TXmpp;
enum class TRequestStatus : quint8; // net/RequestQueue.h

// The account the thread signs in with; the sign-in sets it (TRequest::applyAccount).
struct TNetAccount {
  QString login;    // the user part of the JID, digits only
  QString host;     // the service's XMPP domain
  QString resource; // "app", or a user's login while the shared account confirms it
  QString port;     // decimal
  QString ip;       // connect to this address instead of the host name; '' for none
  quint32 keyNumber = 0;
};

// The main screen as the network thread sees it. Main thread.
class INetMainScreen {
public:
  virtual ~INetMainScreen() = default;
  // Starts the screen's script of that name with its parameters ("login", ["error_connection"]).
  virtual void Start(const QString& name, const QStringList& params) = 0;
  // The script events the thread raises: OnFailure of the main screen, onOffline of every
  // open screen that has one.
  virtual void OnFailure() = 0;
  virtual void onOffline() = 0;
  virtual void titleUpdate() = 0;
  virtual void showMessageErr(const QString& text) = 0;
  // Plays a sound of the main screen's sound store with default volume and pan.
  virtual void playSound(const QString& fileName) = 0;
  // The presence the open rooms call for.
  virtual TXMPPPresence PresenceFromRooms() = 0;
  // Whether its window shows the friend list (the screen has shown its content).
  virtual bool showsFriendList() = 0;
  // What the sign-in's main package needs of the screen: the hash of its cached script of
  // that name ("*" when there is no usable cache), its package handler, its handler of a
  // completed package request, and the onOnline event of every open screen but itself.
  virtual QString CacheHash(const QString& name) = 0;
  virtual void GetInterface(QString& data) = 0;
  virtual void RequestCompleted(TRequestStatus rs, const QString& id, const QString& reply) = 0;
  virtual void onOnline() = 0;
  // What the friend list needs of the screen: the main window's friend list view (nullptr
  // while there is none), the friend filters (their low byte counts), whether the screen is
  // reloading its script package, whether its window is the active one, a text of its
  // language, and its announcement.
  virtual TListView* FriendList() = 0;
  virtual qint32 friendFilters() = 0;
  virtual bool reloadingPackage() = 0;
  virtual bool formIsActive() = 0;
  virtual QString LangText(const QString& key) = 0;
  virtual void Announcement(const QString& text, qint32 lifetime, bool interrupt) = 0;
};

// The request queue and reply matching. Network thread.
class INetRequestQueue {
public:
  virtual ~INetRequestQueue() = default;
  // Sends the next request that may go now (requests of a screen wait for `signedIn`);
  // true when one went out.
  virtual bool sendNext(TXmpp& client, bool signedIn) = 0;
  // Fails the requests whose reply is overdue; true while requests await replies.
  virtual bool checkTimeouts() = 0;
  // A reply of the service (an `iq` result with its identifier and text).
  virtual void matchReply(const QString& id, const QString& msg) = 0;
  // The thread ends: every queued and awaiting request leaves, with callbacks unless
  // `terminated`.
  virtual void failAll(bool terminated) = 0;
  // A new connection starts: identifiers restart, so replies on it match only requests sent
  // on it.
  virtual void newConnection() = 0;
  // The new connection's session is established: requests still awaiting a reply on an
  // earlier connection fail.
  virtual void sessionEstablished() = 0;
};

// The sign-in. Main thread.
class INetSignIn {
public:
  virtual ~INetSignIn() = default;
  // The password of the next attempt for the account.
  virtual QString BuildPassword(const TNetAccount& account) = 0;
  // Gives the thread a new account (the shared account after "not-authorized").
  virtual void SetAccount(TRequest& thread, const QString& login, quint32 keyNumber, const QString& resource) = 0;
  // The key number of the saved sign-in of the current login; 0 when none.
  virtual quint32 ReadLoginToken(TRequest& thread) = 0;
  // Saves a token the service issued for the last sign-in login (the "$sc$" meta line).
  virtual void SaveLoginToken(TRequest& thread, const QString& token) = 0;
  // Queues the main screen's package request once the presence went out.
  virtual void RequestMainPackage(TRequest& thread) = 0;
};

// What the friend list keeps of one network thread, on the main thread: the own presence
// computed from the rooms and the one last sent, and the hand-over values of the contact
// sounds and announcements.
struct TNetFriendState {
  TXMPPPresence presence = TXMPPPresence::psOffline;       // what the open rooms call for
  TXMPPPresence presenceSent = TXMPPPresence::psOffline;   // what went out last
  bool invisibleSent = false;                              // the invisible flag that went with it
  TXMPPPresence statusPresence = TXMPPPresence::psOffline; // whose sound is pending
  TXMPPSubscribe subscribe = TXMPPSubscribe::csNone;       // whose request sound is pending
  QString text;                                            // the text to announce
  bool announced = false;                                  // a status was announced since the last completed sign-in
  // Copies taken by the friend list's session step: the low 16 bits of the service's "ts"
  // value and the local user's role.
  quint16 tsValue = 0;
  int role = 0;
};

// The friend list and the own presence. Main thread. The entries are the mirror's.
class INetFriendList {
public:
  virtual ~INetFriendList() = default;
  // Rebuilds the rows from the roster.
  virtual void RefreshFriendList(TRequest& thread) = 0;
  // Removes every entry's row, and every entry's link to its row.
  virtual void ClearFriendList(TRequest& thread) = 0;
  // The entry shown in that row of the friend list; nullptr for none.
  virtual TRoster* RosterByItem(TRequest& thread, qint32 index) = 0;
  // Computes the presence the rooms call for, then sends it when it changed.
  virtual void ComputePresence(TRequest& thread) = 0;
  virtual void SetPresence(TRequest& thread) = 0;
  // Forgets the presence last sent, so that the next SetPresence sends it again.
  virtual void ForgetSentPresence(TRequest& thread) = 0;
  // Announces a status text (a language key or a contact's line).
  virtual void AnnounceStatus(TRequest& thread, const QString& text) = 0;
  virtual void RosterLoaded(TRequest& thread) = 0;
  virtual void RosterInsert(TRequest& thread, TRoster& entry) = 0;
  virtual void RosterChange(TRequest& thread, TRoster& entry, TXMPPRosterChangeType rct) = 0;
  virtual void RosterDelete(TRequest& thread, TRoster& entry) = 0;
};

// The local user ("Me"). Main thread.
class INetLocalUser {
public:
  virtual ~INetLocalUser() = default;
  virtual void SetRole(int role) = 0;
  // What the sign-in reads: the user's name, version, role and identifier.
  virtual QString Name() = 0;
  virtual quint32 Version() = 0;
  virtual int Role() = 0;
  virtual quint32 ID() = 0;
  // Whether the user is invisible to others (the status of the own presence says so).
  virtual bool Invisible() = 0;
};

// How the thread waits, and the clock its keep-alive reads. The real one sleeps and reads the
// steady clock; tests record the waits, return at once and move the clock on themselves.
class INetPacer {
public:
  virtual ~INetPacer() = default;
  // Any thread.
  virtual std::chrono::steady_clock::time_point now() const = 0;
  // The back-off before a sign-in attempt; ends early only when `stop` is set.
  virtual void backoff(std::chrono::milliseconds wait, const std::atomic<bool>& stop) = 0;
  // An idle wait of at most `wait`: `wake()` (a command, a request, Stop) or data on
  // `descriptor` (when not -1) ends it at once.
  virtual void idle(std::chrono::milliseconds wait, int descriptor) = 0;
  // Any thread: ends the current or next idle wait.
  virtual void wake() = 0;
};

// The collaborators of one network thread; null members get the do-nothing stand-ins.
struct TNetThreadLinks {
  std::function<INetMainScreen*()> mainScreen; // nullptr while there is none
  INetRequestQueue* queue = nullptr;
  INetSignIn* signIn = nullptr;
  INetFriendList* friendList = nullptr;
  INetLocalUser* localUser = nullptr;
  INetPacer* pacer = nullptr;
  // The general settings' sign-in bookkeeping after a completed sign-in ("init.attempts" set
  // to 0, the settings saved); nothing when unset.
  std::function<void()> loginDone;
  // Whether the program is shutting down.
  std::function<bool()> shuttingDown;
  // The global signed-in flag's clearing.
  std::function<void()> clearSignedIn;
};
