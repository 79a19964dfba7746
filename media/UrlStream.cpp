// URL streams: see UrlStream.h.
#include "media/UrlStream.h"

#include "core/CHandle.h"
#include "core/MainLoop.h"
#include "media/SoundLibrary.h"
#include "platform/AudioLibrary.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>

#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using TCurl = TCHandle<CURL, curl_easy_cleanup>;
using TCurlMulti = TCHandle<CURLM, curl_multi_cleanup>;
using TCurlList = TCHandle<curl_slist, curl_slist_free_all>;
using TClock = std::chrono::steady_clock;

// A chain of redirects longer than this is broken.
constexpr long kMaxRedirects = 10;
// A playlist is a short text.
constexpr qsizetype kMaxPlaylistBytes = 64 * 1024;
// How long one wait for the network or for room ahead lasts before it looks again whether
// the sound was freed.
constexpr int kWaitSliceMs = 50;
// Frames decoded at a time.
constexpr qsizetype kDecodeFrames = 4096;
// An ICY metadata interval beyond this is no radio stream's (they use 8 KiB to 64 KiB).
constexpr qint64 kMaxIcyInterval = 1024 * 1024;
// Bytes read to tell a playlist by its first line.
constexpr qsizetype kPlaylistSignatureBytes = 16;

std::mutex gSettingsLock;
QString gCaFile;
qint64 gTimeoutMs = kStreamTimeoutMs;
std::atomic<int> gRunning{0};

void initCurlOnce()
{
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString errorWordOf(CURLcode code)
{
  switch (code) {
  case CURLE_COULDNT_RESOLVE_HOST:
  case CURLE_COULDNT_RESOLVE_PROXY:
  case CURLE_COULDNT_CONNECT:
  case CURLE_SSL_CONNECT_ERROR:
  case CURLE_PEER_FAILED_VERIFICATION:
  case CURLE_SSL_CERTPROBLEM:
  case CURLE_SSL_CIPHER:
  case CURLE_SSL_CACERT_BADFILE:
  case CURLE_SSL_ISSUER_ERROR:
  case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
  case CURLE_SSL_INVALIDCERTSTATUS:
  case CURLE_SSL_CRL_BADFILE:
  case CURLE_USE_SSL_FAILED: return u"error_no_net"_s;
  case CURLE_OPERATION_TIMEDOUT: return u"error_timeout"_s;
  case CURLE_HTTP_RETURNED_ERROR: return u"error_no_stream"_s;
  default: return u"error_failure#%1"_s.arg(int(code));
  }
}

// The body of one transfer read on demand: the transfer runs only while a read waits for
// bytes, so what waits in memory stays small. ICY metadata blocks are taken out of the audio.
class TCurlReader : public TAudioByteSource {
public:
  TCurlReader(const QString& url, const QString& userAgent, const std::atomic<bool>& cancelled)
      : fCancelled(cancelled), fUrl(QUrl(url).toEncoded())
  {
    {
      const std::lock_guard lock(gSettingsLock);
      fCaFile = gCaFile.toLocal8Bit();
      fTimeoutMs = gTimeoutMs;
    }
    fUserAgent = userAgent.toUtf8();
    fEasy.reset(curl_easy_init());
    fMulti.reset(curl_multi_init());
    if (!fEasy || !fMulti)
      return;
    CURL* c = fEasy.get();
    curl_easy_setopt(c, CURLOPT_URL, fUrl.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(fTimeoutMs));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, fUserAgent.constData());
    if (!fCaFile.isEmpty())
      curl_easy_setopt(c, CURLOPT_CAINFO, fCaFile.constData());
    fHeaders.reset(curl_slist_append(nullptr, "Icy-MetaData: 1"));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, fHeaders.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    curl_multi_add_handle(fMulti.get(), c);
    fAdded = true;
  }
  TCurlReader(const TCurlReader&) = delete;
  TCurlReader& operator=(const TCurlReader&) = delete;
  ~TCurlReader() override
  {
    if (fAdded)
      curl_multi_remove_handle(fMulti.get(), fEasy.get());
  }

  // Runs the transfer until its body begins; the error word when it failed (empty when the
  // sound was freed meanwhile, which the caller tests itself).
  QString open()
  {
    if (!fAdded)
      return errorWordOf(CURLE_OUT_OF_MEMORY);
    fill(1);
    if (!fBuffer.isEmpty())
      return QString();
    if (fTimedOut)
      return u"error_timeout"_s;
    if (fResult != CURLE_OK)
      return errorWordOf(fResult);
    return u"error_no_stream"_s; // an empty body
  }

  qsizetype read(char* into, qsizetype max) override
  {
    if (max <= 0)
      return 0;
    // A metadata block: its length byte (in units of 16 bytes), then the text.
    if (fIcyInterval > 0 && fUntilMeta == 0) {
      if (!fill(1))
        return 0;
      const qsizetype length = qsizetype(quint8(fBuffer[0])) * 16;
      if (!fill(1 + length))
        return 0;
      if (length > 0) {
        const QByteArray text = fBuffer.mid(1, length);
        const std::lock_guard lock(fMetaLock);
        fMetadata = QString::fromUtf8(text.left(text.indexOf('\0') < 0 ? length : text.indexOf('\0')));
      }
      fBuffer.remove(0, 1 + length);
      fUntilMeta = fIcyInterval;
    }
    if (!fill(1))
      return 0;
    qsizetype n = std::min(max, fBuffer.size());
    if (fIcyInterval > 0)
      n = qsizetype(std::min<qint64>(n, fUntilMeta));
    std::memcpy(into, fBuffer.constData(), size_t(n));
    fBuffer.remove(0, n);
    if (fIcyInterval > 0)
      fUntilMeta -= n;
    return n;
  }

  // The first bytes of the body as they will be read (without consuming them).
  QByteArray peek(qsizetype n)
  {
    fill(n);
    return fBuffer.left(n);
  }
  QByteArray contentType() const
  {
    const char* type = nullptr;
    curl_easy_getinfo(fEasy.get(), CURLINFO_CONTENT_TYPE, &type);
    return QByteArray(type ? type : "").toLower();
  }
  QString effectiveUrl() const
  {
    const char* url = nullptr;
    curl_easy_getinfo(fEasy.get(), CURLINFO_EFFECTIVE_URL, &url);
    return QString::fromUtf8(url ? url : "");
  }
  // Why the data ended early: a time-out or a failure of the transfer; empty at a clean end.
  QString endError() const
  {
    if (fTimedOut)
      return u"error_timeout"_s;
    return fResult == CURLE_OK ? QString() : errorWordOf(fResult);
  }
  QString metadata() const
  {
    const std::lock_guard lock(fMetaLock);
    return fMetadata;
  }

private:
  // Runs the transfer until at least n bytes wait; false when they never will (the end, a
  // failure, a time-out, or the sound was freed).
  bool fill(qsizetype n)
  {
    // Each wait is timed from its start: a stream that waited for room ahead (a paused sound)
    // has not stalled.
    if (fBuffer.size() < n)
      fLastProgress = TClock::now();
    while (fBuffer.size() < n) {
      if (fDone || fCancelled)
        return false;
      int running = 0;
      const qsizetype before = fBuffer.size();
      curl_multi_perform(fMulti.get(), &running);
      if (fBuffer.size() > before)
        continue;
      if (running == 0) {
        finish();
        continue;
      }
      if (TClock::now() - fLastProgress > std::chrono::milliseconds(fTimeoutMs)) {
        fTimedOut = true;
        fDone = true;
        continue;
      }
      curl_multi_poll(fMulti.get(), nullptr, 0, kWaitSliceMs, nullptr);
    }
    return true;
  }

  void finish()
  {
    fDone = true;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(fMulti.get(), &left))
      if (message->msg == CURLMSG_DONE)
        fResult = message->data.result;
  }

  static size_t onData(char* data, size_t size, size_t count, void* self)
  {
    auto* reader = static_cast<TCurlReader*>(self);
    reader->fBuffer.append(data, qsizetype(size * count));
    reader->fLastProgress = TClock::now();
    return size * count;
  }

  static size_t onHeader(char* data, size_t size, size_t count, void* self)
  {
    auto* reader = static_cast<TCurlReader*>(self);
    reader->fLastProgress = TClock::now();
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/") || line.startsWith("ICY ")) {
      reader->fIcyInterval = 0; // a new response (after a redirect) says its own
    } else if (line.toLower().startsWith("icy-metaint:")) {
      bool ok = false;
      const qint64 interval = line.mid(12).trimmed().toLongLong(&ok);
      reader->fIcyInterval = ok && interval > 0 && interval <= kMaxIcyInterval ? interval : 0;
      reader->fUntilMeta = reader->fIcyInterval;
    }
    return size * count;
  }

  const std::atomic<bool>& fCancelled;
  QByteArray fUrl;
  QByteArray fUserAgent;
  QByteArray fCaFile;
  qint64 fTimeoutMs = kStreamTimeoutMs;
  TCurl fEasy;
  TCurlMulti fMulti;
  TCurlList fHeaders;
  bool fAdded = false;
  QByteArray fBuffer;
  TClock::time_point fLastProgress = TClock::now();
  bool fDone = false;
  bool fTimedOut = false;
  CURLcode fResult = CURLE_OK;
  qint64 fIcyInterval = 0;
  qint64 fUntilMeta = 0;
  mutable std::mutex fMetaLock;
  QString fMetadata;
};

bool isPlaylist(TCurlReader& reader, const QString& url)
{
  const QByteArray type = reader.contentType();
  if (type.contains("mpegurl") || type.contains("scpls"))
    return true;
  const QString path = QUrl(url).path().toLower();
  if (path.endsWith(u".m3u"_s) || path.endsWith(u".m3u8"_s) || path.endsWith(u".pls"_s))
    return true;
  const QByteArray head = reader.peek(kPlaylistSignatureBytes).trimmed();
  return head.startsWith("#EXTM3U") || head.toLower().startsWith("[playlist]");
}

// The first entry of a PLS playlist ("File1=...") or an M3U one (the first line that is no
// comment), resolved against the playlist's address; empty when there is none.
QString firstPlaylistEntry(const QByteArray& text, const QString& base)
{
  const bool pls = text.trimmed().toLower().startsWith("[playlist]");
  for (const QByteArray& raw : text.split('\n')) {
    QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith('#') || line.startsWith('['))
      continue;
    if (pls) {
      const qsizetype equals = line.indexOf('=');
      if (equals <= 0 || !line.left(equals).toLower().startsWith("file"))
        continue;
      line = line.mid(equals + 1).trimmed();
    }
    return QUrl(base).resolved(QUrl(QString::fromUtf8(line))).toString();
  }
  return QString();
}

QByteArray readUpTo(TAudioByteSource& source, qsizetype cap)
{
  QByteArray text(cap, Qt::Uninitialized);
  qsizetype have = 0;
  while (have < cap) {
    const qsizetype got = source.read(text.data() + have, cap - have);
    if (got <= 0)
      break;
    have += got;
  }
  text.truncate(have);
  return text;
}

// Interleaved frames of `from` channels as frames of `to` (1 or 2) channels: the first ones.
void keepChannels(std::vector<float>& frames, qsizetype count, int from, int to)
{
  if (from == to)
    return;
  for (qsizetype i = 0; i < count; ++i)
    for (int c = 0; c < to; ++c)
      frames[size_t(i * to + c)] = frames[size_t(i * from + c)];
}

// A worker is counted from its start on the main thread until its last step, which touches
// nothing of the main thread's after the count is down: a waiter may free the loop then.
struct TRunningCount {
  MainLoop* Loop;
  ~TRunningCount()
  {
    if (Loop)
      Loop->wakeWaitersAfter([] { --gRunning; });
    else
      --gRunning;
  }
};

} // namespace

TUrlStream::TUrlStream(const QString& url, TResult onResult) : fUrl(url), fOnResult(std::move(onResult)) {}

std::shared_ptr<TUrlStream> TUrlStream::start(const QString& url, TResult onResult)
{
  initCurlOnce();
  auto stream = std::make_shared<TUrlStream>(url, std::move(onResult));
  ++gRunning;
  // What the main thread knows goes with the worker; it ends by itself, the sound only drops it.
  std::thread([stream, library = audioLibrary(), loop = audioMainLoop(), agent = audioUserAgent()] {
    stream->run(library, loop, agent);
  }).detach();
  return stream;
}

void TUrlStream::SetCaFile(const QString& path)
{
  const std::lock_guard lock(gSettingsLock);
  gCaFile = path;
}

void TUrlStream::SetTimeoutMs(qint64 ms)
{
  const std::lock_guard lock(gSettingsLock);
  gTimeoutMs = ms;
}

int TUrlStream::runningWorkers()
{
  return gRunning;
}

void TUrlStream::run(TAudioLibrary* library, MainLoop* loop, const QString& userAgent)
{
  const TRunningCount counted{loop};
  // The result is handed over on the main thread, unless the sound was freed meanwhile.
  auto onMain = [this, loop](const std::function<void()>& task) {
    try {
      loop->callSync([this, &task] {
        if (!fTerminated)
          task();
      });
    } catch (const EMainLoopClosed&) {
      fTerminated = true;
    }
  };
  if (!loop)
    return;
  auto fail = [&](const QString& error) { onMain([&] { fOnResult(nullptr, error); }); };
  if (!library)
    return fail(QString());

  // 1. The address, and once the address a playlist names.
  QString url = fUrl.trimmed();
  std::unique_ptr<TCurlReader> reader;
  for (bool playlistFollowed = false;;) {
    if (url.startsWith(u"mms://"_s))
      return fail(u"unsupported_format"_s);
    reader = std::make_unique<TCurlReader>(url, userAgent, fTerminated);
    const QString error = reader->open();
    if (fTerminated)
      return;
    if (!error.isEmpty())
      return fail(error);
    if (playlistFollowed || !isPlaylist(*reader, url))
      break;
    playlistFollowed = true;
    url = firstPlaylistEntry(readUpTo(*reader, kMaxPlaylistBytes), reader->effectiveUrl());
    if (url.isEmpty())
      return fail(u"error_no_stream"_s);
  }

  // 2. A decoder by the data's signature (the "#flac" flag changes nothing here), and the
  // first block, which tells that the data are audio.
  std::unique_ptr<TAudioStreamDecoder> decoder = library->openStreamDecoder(*reader);
  if (fTerminated)
    return;
  const int channels = decoder ? std::min(decoder->channels(), 2) : 0;
  std::vector<float> block(size_t(kDecodeFrames * std::max(decoder ? decoder->channels() : 1, 1)));
  // A whole first block, unless the data end cleanly before it (a short sound).
  qsizetype first = 0;
  while (decoder && first < kDecodeFrames) {
    const qsizetype got = decoder->decode(block.data() + first * decoder->channels(), kDecodeFrames - first);
    if (got <= 0)
      break;
    first += got;
  }
  if (fTerminated)
    return;
  if (first < kDecodeFrames)
    if (const QString error = reader->endError(); !error.isEmpty())
      return fail(error);
  if (first <= 0)
    return fail(u"unsupported_format"_s);
  keepChannels(block, first, decoder->channels(), channels);

  // 3. The stream, made and handed over on the main thread.
  std::shared_ptr<TAudioPushStream> stream;
  onMain([&] {
    TAudioLibrary* now = audioLibrary();
    stream = now ? now->createPushStream(decoder->sampleRate(), channels) : nullptr;
    if (stream) {
      stream->append(block.data(), first);
      stream->setTags(reader->metadata());
    }
    fOnResult(stream, QString());
  });

  // 4. Feeding, at most kStreamMaxAheadMs ahead, until the end or until the sound is freed.
  while (stream && !fTerminated) {
    if (stream->aheadMs() > kStreamMaxAheadMs) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kWaitSliceMs));
      continue;
    }
    const qsizetype frames = decoder->decode(block.data(), kDecodeFrames);
    if (frames <= 0)
      break;
    keepChannels(block, frames, decoder->channels(), channels);
    stream->append(block.data(), frames);
    if (const QString tags = reader->metadata(); tags != stream->tags())
      stream->setTags(tags);
  }
  if (stream)
    stream->markEnd();
}
