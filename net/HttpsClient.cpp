// THttpsClient: the libcurl set-up every request shares, and the connect-to by IP.
#include "net/HttpsClient.h"

#include "config/ConnectionSettings.h"
#include "core/CHandle.h"
#include "core/ServiceConfig.h"

#include <QUrl>

#include <curl/curl.h>

#include <QMutex>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// Runs one blocking libcurl request per call; get and post differ only in the form and sink they
// hand to perform. A client copies the process-wide CA path when it is built, so a later change of
// that path reaches only clients built afterwards. perform refuses a bad address, sets up a fresh
// handle, runs it and turns the outcome into a TResult. The two callbacks share a TRequestState on
// perform's stack and record there why they stopped the transfer.
void initCurlOnce()
{
  static std::once_flag once;
  // Concurrent first requests wait here until the one global set-up has finished.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString serviceValue(QStringView key)
{
  return serviceIniValue(serviceIniText(), u"service", key);
}

// The lock guards path: a QString must not be read while another thread assigns it.
struct TDefaultCaFile {
  QMutex lock;
  QString path = serviceValue(u"ca_file");
};

TDefaultCaFile& defaultCaFile()
{
  // Built on the first call, so the service's value is read then and not during static
  // initialisation.
  static TDefaultCaFile file;
  return file;
}

// What libcurl's callbacks of one request share.
struct TRequestState {
  const THttpsClient::TSink* sink = nullptr;
  const THttpsClient::TTransfer* transfer = nullptr;
  qint64 maxBodyBytes = 0;
  qint64 received = 0;
  bool tooLarge = false;
  bool aborted = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
  auto* state = static_cast<TRequestState*>(user);
  const qint64 bytes = qint64(size * count);
  state->received += bytes;
  // The piece is counted before the sink sees it: with a limit of 1000 and 900 bytes taken, a
  // piece of 200 makes 1100 and is refused whole. A body of exactly the limit passes.
  if (state->maxBodyBytes > 0 && state->received > state->maxBodyBytes) {
    state->tooLarge = true;
    return 0; // ends the transfer with a write error
  }
  if (!(*state->sink)(data, bytes)) {
    state->aborted = true;
    return 0;
  }
  // libcurl takes any count other than the one it offered as a write error, so success must return
  // the full size.
  return size_t(bytes);
}

int onTransfer(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
  auto* state = static_cast<TRequestState*>(user);
  // The default transfer argument is an empty std::function, which would throw if called; hence
  // the test before the call.
  if (*state->transfer && !(*state->transfer)(qint64(total), qint64(received))) {
    state->aborted = true;
    return 1; // aborts the transfer
  }
  return 0;
}

// "host::ip:" when url is on the service's host and the published settings ask to connect by
// IP; empty otherwise. The service's host is the only one the rewrite by IP touches.
QByteArray connectTo(const QUrl& url)
{
  const std::shared_ptr<const TConnectionSettings> settings = TConnectionSettings::current();
  if (!settings->connectViaIp || settings->ip.isEmpty())
    return {};
  const QString domain = serviceDomain();
  if (url.host().compare(domain, Qt::CaseInsensitive) != 0)
    return {};
  // The empty port after the host matches any port, and the empty one at the end keeps the port of
  // the address.
  return (domain + u"::"_s + settings->ip + u':').toUtf8();
}

} // namespace

THttpsClient::THttpsClient() : fUserAgent(serviceValue(u"user_agent"))
{
  TDefaultCaFile& file = defaultCaFile();
  const QMutexLocker locker(&file.lock);
  fCaFile = file.path;
}

void THttpsClient::setDefaultCaFile(const QString& path)
{
  TDefaultCaFile& file = defaultCaFile();
  const QMutexLocker locker(&file.lock);
  file.path = path;
}

QString THttpsClient::webHost()
{
  return serviceValue(u"web_host");
}

THttpsClient::TResult THttpsClient::get(const QString& url, const TSink& sink, const TTransfer& transfer)
{
  return perform(url, nullptr, {}, sink, transfer);
}

THttpsClient::TResult THttpsClient::post(const QString& url,
                                         const QByteArray& form,
                                         const QByteArray& contentType,
                                         QByteArray& answer,
                                         const TTransfer& transfer)
{
  // Capturing answer by reference holds because perform returns only after the transfer has ended.
  // Pieces that came before a failure stay in answer, so callers must look at ok first.
  const TSink sink = [&answer](const char* data, qint64 size) {
    answer.append(data, size);
    return true;
  };
  return perform(url, &form, contentType, sink, transfer);
}

THttpsClient::TResult THttpsClient::perform(const QString& address,
                                            const QByteArray* form,
                                            const QByteArray& contentType,
                                            const TSink& sink,
                                            const TTransfer& transfer)
{
  TResult result;
  // 1. Only https, refused before any byte is sent.
  const QUrl url(address);
  if (!url.isValid() || url.scheme().compare(u"https"_s, Qt::CaseInsensitive) != 0) {
    // The user name and password of an address are left out of the error text.
    result.error = u"Only https addresses are allowed: %1"_s.arg(url.toString(QUrl::RemoveUserInfo));
    return result;
  }

  // 2. The request.
  initCurlOnce();
  TCHandle<CURL, curl_easy_cleanup> curl(curl_easy_init());
  if (!curl) {
    result.error = u"no HTTP session"_s;
    return result;
  }
  CURL* c = curl.get();
  const QByteArray urlBytes = url.toEncoded();
  curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
  // Keeps libcurl from using signals for time-outs, which do not work reliably with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeOutMs);
  // The first value sets the lowest version and the second the highest, so only TLS 1.2 is
  // negotiated.
  curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Turns a status of 400 or more into an error code, so the error page's body does not reach the
  // sink.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  const QByteArray agent = fUserAgent.toUtf8();
  curl_easy_setopt(c, CURLOPT_USERAGENT, agent.constData());
  const QByteArray caFile = fCaFile.toLocal8Bit();
  if (!caFile.isEmpty())
    curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
  // libcurl keeps only a pointer to this list and to headers below, so both live at function
  // scope, past the transfer.
  TCHandle<curl_slist, curl_slist_free_all> connectList;
  const QByteArray via = connectTo(url);
  if (!via.isEmpty()) {
    connectList.reset(curl_slist_append(nullptr, via.constData()));
    curl_easy_setopt(c, CURLOPT_CONNECT_TO, connectList.get());
  }
  if (fLowSpeedTimeS > 0) {
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, fLowSpeedTimeS);
  }
  // This stops a body whose announced size is too large; onBody catches one that announces none.
  if (fMaxBodyBytes > 0)
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(fMaxBodyBytes));
  TCHandle<curl_slist, curl_slist_free_all> headers;
  const QByteArray typeLine = "Content-Type: " + contentType;
  if (form) {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(form->size()));
    // The form is not copied: it must stay unchanged until the transfer ends. The explicit size
    // lets it hold zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, form->constData());
    headers.reset(curl_slist_append(nullptr, typeLine.constData()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  }
  TRequestState state;
  state.sink = &sink;
  state.transfer = &transfer;
  state.maxBodyBytes = fMaxBodyBytes;
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
  // Progress is off by default, and onTransfer would not be called without this.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onTransfer);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

  // 3. The transfer and its outcome.
  const CURLcode code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  // The flags come before the code: a stop by a callback also yields a libcurl error, whose text
  // would hide the real reason.
  if (state.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    result.error = u"the body is larger than %1 bytes"_s.arg(fMaxBodyBytes);
  else if (state.aborted)
    result.error = u"the transfer was aborted"_s;
  else if (code != CURLE_OK)
    result.error = QString::fromUtf8(error[0] ? error : curl_easy_strerror(code));
  result.ok = result.error.isEmpty();
  return result;
}
