// TRequestQueue: the network thread's queue of service requests and the matching of their
// replies. Screens, rooms and the sign-in queue requests on the main thread; the network
// thread sends them one at a time as custom request stanzas, matches each reply by its
// identifier, and every callback runs on the main thread.
//
// The two lists, fPending (queued, not sent) and fAwaiting (sent, waiting for the reply),
// each have their own lock; whoever takes both takes fPending first. They are locked only to
// take or move records, never during a callback.
//
// Deviations, each for a fault of the classic queue:
//  - Connection generations: identifiers restart on every connection, so each record keeps
//    the connection it was sent on, a reply is matched only to records of the current
//    connection, and records of an earlier connection fail (rsFail, empty reply) once a new
//    session is established. Identifiers on the wire are unchanged.
//  - One failing reply stays one failure: a reply that does not decode, or whose meta lines
//    raise, gives its request rsFail with an empty reply (the package handler is not called);
//    nothing reaches the thread's error handling.
//  - No callback after a screen closed: screens register their owner keys while they live,
//    and the main-thread step runs a callback only while its key is live (key 0 always);
//    otherwise the record is released silently.
//  - The language code is taken when the request is queued (on the main thread, which owns
//    it), not when it is sent.
#pragma once

#include "core/MainLoop.h"
#include "core/Variant.h"
#include "net/NetThreadLinks.h"

#include <QString>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_set>

class TObject;

enum class TRequestStatus : quint8 { rsWait = 0, rsSuccess = 1, rsFail = 2 };
// (rs, id = path + "/" + method, reply). Main thread.
using TRequestEvent = std::function<void(TRequestStatus, const QString&, const QString&)>;
// The decoded body of a "get" reply; the handler may replace it. Main thread.
using TGetInterfaceEvent = std::function<void(QString&)>;

// One queued request, from QueueRequest until it leaves the lists.
struct TReqPacked {
  quint64 id = 0;                  // the request's identifier on the wire; 0 until sent
  quint32 ownerKey = 0;            // the owner screen's number; 0 for requests of no screen
  bool hasOwner = false;           // queued by a screen (waits for the sign-in); never dereferenced
  QString path, method;            // the id the callbacks get is path + "/" + method
  QString payload;                 // language, kind, path, version line, method, hash line, parameters
  TRequestEvent event;             // may be empty
  TGetInterfaceEvent getInterface; // may be empty
  bool busy = false;               // one of its callbacks runs (guarded by the list lock)
  qint64 time = 0;                 // the clock when queued, then when sent; kept current while busy
  quint64 connection = 0;          // the connection it was sent on

  QString requestId() const { return path + u'/' + method; }
};

class TRequestQueue : public INetRequestQueue {
public:
  // A request that has had no reply this long after it was sent fails.
  static constexpr qint64 kReplyTimeoutMs = 40000;
  // Longest ".hsh" file read: a hash is one short line.
  static constexpr qint64 kMaxHashFileSize = 4096;

  struct TSetup {
    MainLoop* loop = nullptr; // required: the main thread and the clock
    // The program's version line: version, ".", platform text, build letter.
    QString versionLine;
    // The folder of the screens' content folders ("<data>/content"); '' reads no ".hsh".
    QString contentFolder;
    // Main thread: whether the general setting init.offline is on; unset: never.
    std::function<bool()> offline;
    // Main thread: the current language code; unset: "en".
    std::function<QString()> languageCode;
  };

  // What the network thread lends the queue; TRequest fills it when it is created.
  struct TThreadHooks {
    // Runs a task on the main thread and waits; false (nothing run) once the thread ends.
    std::function<bool(const std::function<void()>&)> mainThread;
    // Any thread: a request was queued (the thread wakes and holds its keep-alive ping).
    std::function<void()> queued;
    // Network thread: whether the client is online and the thread not told to stop.
    std::function<bool()> online;
    // Main thread: reads the meta lines of a reply, applies them and leaves the rest in the
    // text (with token saving); unset: the text is used as it is.
    std::function<void(QString&)> readMeta;
  };

  explicit TRequestQueue(TSetup setup);
  ~TRequestQueue() override;
  TRequestQueue(const TRequestQueue&) = delete;
  TRequestQueue& operator=(const TRequestQueue&) = delete;

  // Main thread, while the network thread does not use the queue (before it starts, after it
  // ended): the hooks of the thread that serves the queue; empty hooks detach it.
  void attach(TThreadHooks hooks);

  // Main thread. False (nothing queued) while init.offline is set.
  bool QueueRequest(TObject* aOwner,
                    quint32 aOwnerKey,
                    TRequestEvent aEvent,
                    const QString& aPath,
                    const QString& aMethod,
                    const QString& aHash,
                    const TVariantDynArray& aParams,
                    TGetInterfaceEvent aGetInterface);
  // Main thread: cancels the requests of one owner, pending first, then awaiting; key 0
  // cancels every request (only those of key 0 get their callback).
  void CancelRequests(quint32 aOwnerKey);
  // Main thread: a screen's key is live from its registration to its release; callbacks of
  // a released key never run. Key 0 is always live. A closing screen cancels its requests
  // first (their callbacks get rsFail), then releases its key.
  void RegisterOwnerKey(quint32 key);
  void ReleaseOwnerKey(quint32 key);

  // INetRequestQueue. Network thread.
  bool sendNext(TXmpp& client, bool signedIn) override;
  bool checkTimeouts() override;
  void matchReply(const QString& id, const QString& msg) override;
  void failAll(bool terminated) override;
  void newConnection() override;
  void sessionEstablished() override;

  // Any thread: how many records each list holds.
  qsizetype pendingCount() const;
  qsizetype awaitingCount() const;

private:
  using TRecord = std::unique_ptr<TReqPacked>;
  // The text SendQueued sends for a record's payload: normalised.
  static QString wireText(const QString& payload);
  QString hashLine(const QString& path, const QString& hash) const;
  // Sends a record taken from fPending (it already sits in fAwaiting).
  void SendQueued(TReqPacked& r, TXmpp& client);
  // The main-thread step of a record that left the lists: `status` and `reply` go to its
  // callback while its owner key is live.
  void callBack(TReqPacked& r, TRequestStatus status, const QString& reply);
  bool runOnMain(const std::function<void()>& task);
  bool keyLive(quint32 key) const;
  void failOne(TRecord r);

  TSetup fSetup;
  MainLoop& fLoop;
  TThreadHooks fHooks;

  // Lock order: fPendingLock, then fAwaitingLock.
  mutable std::mutex fPendingLock;
  std::list<TRecord> fPending;
  mutable std::mutex fAwaitingLock;
  std::list<TRecord> fAwaiting;

  // Network thread writes; the main thread never reads it.
  std::atomic<quint64> fConnection{0};
  // Main thread only.
  std::unordered_set<quint32> fLiveKeys;
};
