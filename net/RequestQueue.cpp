// The request queue and reply matching: see RequestQueue.h.
#include "net/RequestQueue.h"

#include "core/Codecs.h"
#include "core/FileRead.h"
#include "core/Log.h"
#include "core/StrUtils.h"
#include "core/VariantUtils.h"
#include "net/Xmpp.h"

namespace {

// The kind every queued request carries.
constexpr char16_t kKindInterf[] = u"interf";
// The content hash sent when a screen has no usable cached package.
constexpr char16_t kNoHash[] = u"*";
// The reply that stands for a failed request.
constexpr char16_t kErrReply[] = u"err";
constexpr char16_t kMethodGet[] = u"get";

} // namespace

TRequestQueue::TRequestQueue(TSetup setup) : fSetup(std::move(setup)), fLoop(*fSetup.loop) {}

TRequestQueue::~TRequestQueue() = default;

void TRequestQueue::attach(TThreadHooks hooks)
{
  fHooks = std::move(hooks);
}

bool TRequestQueue::runOnMain(const std::function<void()>& task)
{
  if (fHooks.mainThread)
    return fHooks.mainThread(task);
  fLoop.callSync(task);
  return true;
}

bool TRequestQueue::keyLive(quint32 key) const
{
  return key == 0 || fLiveKeys.count(key) != 0;
}

void TRequestQueue::RegisterOwnerKey(quint32 key)
{
  Q_ASSERT(fLoop.isMainThread());
  fLiveKeys.insert(key);
}

void TRequestQueue::ReleaseOwnerKey(quint32 key)
{
  Q_ASSERT(fLoop.isMainThread());
  fLiveKeys.erase(key);
}

// The hash line of a "get" request: the trimmed text of the screen's ".hsh" file, "*" when
// there is none, then "#" and the script package's hash when one is given.
QString TRequestQueue::hashLine(const QString& path, const QString& hash) const
{
  QString line;
  if (!fSetup.contentFolder.isEmpty()) {
    QString folder = path;
    folder.replace(u'/', u'_');
    try {
      line = QString::fromUtf8(readCappedFile(fSetup.contentFolder + u'/' + folder + u"/.hsh", kMaxHashFileSize))
                 .trimmed();
    } catch (const EReadError&) {
      line.clear();
    }
  }
  if (line.isEmpty())
    line = QString::fromUtf16(kNoHash);
  if (!hash.isEmpty() && hash != QStringView(kNoHash))
    line += u'#' + hash;
  return line + u'\r';
}

bool TRequestQueue::QueueRequest(TObject* aOwner,
                                 quint32 aOwnerKey,
                                 TRequestEvent aEvent,
                                 const QString& aPath,
                                 const QString& aMethod,
                                 const QString& aHash,
                                 const TVariantDynArray& aParams,
                                 TGetInterfaceEvent aGetInterface)
{
  Q_ASSERT(fLoop.isMainThread());
  if (fSetup.offline && fSetup.offline())
    return false;
  auto r = std::make_unique<TReqPacked>();
  r->ownerKey = aOwnerKey;
  r->hasOwner = aOwner != nullptr;
  r->path = aPath;
  r->method = aMethod;
  r->event = std::move(aEvent);
  r->getInterface = std::move(aGetInterface);
  const QString language = fSetup.languageCode ? fSetup.languageCode() : QStringLiteral("en");
  // Language and kind lines, path, version line, method, the hash line of a "get", and the
  // parameters one per line.
  r->payload = language + u'\r' + QStringView(kKindInterf) + u'\r' + aPath + u'\r' + fSetup.versionLine + u'\r'
               + aMethod + u'\r' + (aMethod == QStringView(kMethodGet) ? hashLine(aPath, aHash) : QString())
               + implodeV(QStringLiteral("\r"), aParams);
  r->time = fLoop.now();
  {
    const std::lock_guard lock(fPendingLock);
    fPending.push_back(std::move(r));
  }
  if (fHooks.queued)
    fHooks.queued();
  return true;
}

QString TRequestQueue::wireText(const QString& payload)
{
  // Empty lines vanish (a run of n line breaks becomes about n/2) and the ends are trimmed,
  // so callers send U+0000 for an empty value.
  return normalizeLineBreaks(payload);
}

bool TRequestQueue::sendNext(TXmpp& client, bool signedIn)
{
  TReqPacked* picked = nullptr;
  {
    const std::lock_guard pending(fPendingLock);
    const std::lock_guard awaiting(fAwaitingLock);
    if (fPending.empty())
      return false;
    // A screen's request waits for the sign-in; the others rotate past it.
    if (!fPending.front()->hasOwner || signedIn) {
      picked = fPending.front().get();
      // Busy until sent: the main thread's cancelling and the time-outs pass it meanwhile.
      picked->busy = true;
      fAwaiting.splice(fAwaiting.end(), fPending, fPending.begin());
    } else if (fPending.size() > 1) {
      fPending.splice(fPending.end(), fPending, fPending.begin());
    }
  }
  if (!picked)
    return false;
  SendQueued(*picked, client);
  return true;
}

void TRequestQueue::SendQueued(TReqPacked& r, TXmpp& client)
{
  // The record sits in fAwaiting, busy: no other thread takes it out until it is cleared.
  const quint32 id = client.GetRequest(wireText(r.payload));
  {
    const std::lock_guard lock(fAwaitingLock);
    r.id = id;
    r.connection = fConnection.load();
    r.time = fLoop.now();
  }
  if (r.event)
    runOnMain([&] {
      if (keyLive(r.ownerKey))
        r.event(TRequestStatus::rsWait, r.requestId(), QString::fromUtf16(kKindInterf));
    });
  const std::lock_guard lock(fAwaitingLock);
  r.busy = false;
}

void TRequestQueue::callBack(TReqPacked& r, TRequestStatus status, const QString& reply)
{
  if (!r.event || !keyLive(r.ownerKey))
    return;
  r.busy = true;
  r.event(status, r.requestId(), reply);
  r.busy = false;
}

void TRequestQueue::matchReply(const QString& id, const QString& msg)
{
  const QString text = trimText(msg);
  const quint64 number = quint64(extractInt64(id));
  TRecord r;
  {
    const std::lock_guard lock(fAwaitingLock);
    const quint64 connection = fConnection.load();
    for (auto it = fAwaiting.begin(); it != fAwaiting.end(); ++it) {
      if ((*it)->id == number && (*it)->connection == connection) {
        r = std::move(*it);
        fAwaiting.erase(it);
        break;
      }
    }
  }
  runOnMain([&] {
    QString reply = text;
    TRequestStatus status = TRequestStatus::rsSuccess;
    // A reply that cannot be read fails its own request and nothing else.
    try {
      if (r && r->method == QStringView(kMethodGet) && r->getInterface) {
        if (keyLive(r->ownerKey)) {
          reply = decompressStr(text);
          r->getInterface(reply);
        }
      } else if (fHooks.readMeta) {
        fHooks.readMeta(reply);
      }
      status = reply == QStringView(kErrReply) ? TRequestStatus::rsFail : TRequestStatus::rsSuccess;
    } catch (const std::exception& e) {
      writeLog(QStringLiteral("A reply could not be read (%1): %2")
                   .arg(r ? r->requestId() : QStringLiteral("no request"), QString::fromUtf8(e.what())));
      status = TRequestStatus::rsFail;
      reply.clear();
    }
    if (r)
      callBack(*r, status, reply);
  });
}

bool TRequestQueue::checkTimeouts()
{
  const qint64 now = fLoop.now();
  bool stillAwaiting = false;
  for (;;) {
    TRecord taken;
    {
      const std::lock_guard lock(fAwaitingLock);
      for (auto it = fAwaiting.begin(); it != fAwaiting.end(); ++it) {
        TReqPacked& r = **it;
        if (r.busy) {
          r.time = fLoop.now();
          continue;
        }
        if (now - r.time > kReplyTimeoutMs) {
          taken = std::move(*it);
          fAwaiting.erase(it);
          break;
        }
      }
      stillAwaiting = !fAwaiting.empty();
    }
    if (!taken)
      break;
    failOne(std::move(taken));
    if (fHooks.online && !fHooks.online())
      break;
  }
  return stillAwaiting;
}

void TRequestQueue::failOne(TRecord r)
{
  if (r->event)
    runOnMain([&] { callBack(*r, TRequestStatus::rsFail, QString()); });
}

void TRequestQueue::CancelRequests(quint32 aOwnerKey)
{
  Q_ASSERT(fLoop.isMainThread());
  std::vector<TRecord> taken;
  auto walk = [&](std::mutex& mutex, std::list<TRecord>& list) {
    const std::lock_guard lock(mutex);
    for (auto it = list.begin(); it != list.end();) {
      TReqPacked& r = **it;
      // A record whose callback runs is released by the step that runs it.
      if (r.busy || (aOwnerKey != 0 && r.ownerKey != aOwnerKey)) {
        ++it;
        continue;
      }
      taken.push_back(std::move(*it));
      it = list.erase(it);
    }
  };
  walk(fPendingLock, fPending);
  walk(fAwaitingLock, fAwaiting);
  for (TRecord& r : taken)
    if (r->ownerKey == aOwnerKey)
      callBack(*r, TRequestStatus::rsFail, QString());
}

void TRequestQueue::failAll(bool terminated)
{
  for (auto* list : {&fPending, &fAwaiting}) {
    std::mutex& mutex = list == &fPending ? fPendingLock : fAwaitingLock;
    for (;;) {
      TRecord r;
      {
        const std::lock_guard lock(mutex);
        if (list->empty())
          break;
        r = std::move(list->front());
        list->pop_front();
      }
      if (!terminated)
        failOne(std::move(r));
    }
  }
}

void TRequestQueue::newConnection()
{
  fConnection.fetch_add(1);
}

void TRequestQueue::sessionEstablished()
{
  const quint64 connection = fConnection.load();
  std::vector<TRecord> older;
  {
    const std::lock_guard lock(fAwaitingLock);
    for (auto it = fAwaiting.begin(); it != fAwaiting.end();) {
      if ((*it)->connection != connection && !(*it)->busy) {
        older.push_back(std::move(*it));
        it = fAwaiting.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (TRecord& r : older)
    failOne(std::move(r));
}

qsizetype TRequestQueue::pendingCount() const
{
  const std::lock_guard lock(fPendingLock);
  return qsizetype(fPending.size());
}

qsizetype TRequestQueue::awaitingCount() const
{
  const std::lock_guard lock(fAwaitingLock);
  return qsizetype(fAwaiting.size());
}
