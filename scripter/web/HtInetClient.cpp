// THtInetClient: one blocking libcurl request per call, and the class's script surface.
//
// Members scripts see (the same table pins them in the golden declaration list):
//
//   | member                                                        | kind     |
//   |---------------------------------------------------------------|----------|
//   | Create()                                                      | ctor     |
//   | Get(AURL: string): string                                     | method   |
//   | GetBytes(AURL: string): TBytes                                | method   |
//   | Post(AURL: string; query: ansistring; AContentType: string = ''): string | method |
//   | Delete(AURL: string; query: ansistring = ''; AContentType: string = ''): string | method |
//   | TimeOut: integer (ms)                                         | field    |
//   | User, Password, Referer, ContentType: string                  | field    |
//   | ResponseContentType: string; ResponseCode: integer            | field    |
//
// Decisions where the class leaves room:
// - A status code of 400 or more is no error: the body comes back and ResponseCode tells.
//   Failures to get any answer (refused, time-out, bad certificate, a body over the cap, a
//   redirect to a scheme other than http or https) raise "HTTP request failed: %s".
// - User and Password (and credentials written into the address) go only over https: a
//   request that would send them over plain http raises before any byte is sent, and such
//   a request follows redirects to https only.
// - Messages name the address without its user and password; nothing here is logged.
#include "scripter/web/HtInetClient.h"

#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "scripter/ClassBuilder.h"
#include "scripter/EngineUnlock.h"

#include <QMutex>
#include <QStringDecoder>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// How long connecting may take at most, within the whole request's time-out.
constexpr long kConnectTimeOutMs = 15000;

QMutex gCaFileLock;
QString gCaFile;

void initCurlOnce()
{
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TCurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct TSlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The address as messages show it: without user and password.
QString shownUrl(const QUrl& url)
{
  return url.toString(QUrl::RemoveUserInfo);
}

[[noreturn]] void raiseFailed(const QString& reason, const QUrl& url)
{
  throw Exception(u"HTTP request failed: %1 (%2)"_s.arg(reason, shownUrl(url)));
}

struct TBody {
  QByteArray Data;
  bool TooLarge = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* userData)
{
  auto* body = static_cast<TBody*>(userData);
  const size_t bytes = size * count;
  if (qint64(body->Data.size()) + qint64(bytes) > THtInetClient::kMaxBodyBytes) {
    body->TooLarge = true;
    return 0; // ends the transfer with a write error
  }
  body->Data.append(data, qsizetype(bytes));
  return bytes;
}

// The body as text, in the character set the response names when Qt knows it, else UTF-8.
QString decodeBody(const QByteArray& body, const QString& contentType)
{
  const qsizetype at = contentType.indexOf(u"charset="_s, 0, Qt::CaseInsensitive);
  if (at >= 0) {
    QString charset = contentType.mid(at + 8).section(u';', 0, 0).trimmed();
    charset.remove(u'"');
    QStringDecoder decoder(charset.toLatin1().constData());
    if (decoder.isValid())
      return decoder.decode(body);
  }
  return QString::fromUtf8(body);
}

QByteArray queryBytes(const TVariant& query)
{
  if (query.isEmpty() || query.isNull())
    return {};
  return varToAnsiString(query);
}

bool rememberCallingEngine(TMemberCall& call)
{
  if (auto* client = dynamic_cast<THtInetClient*>(call.Instance))
    client->fCallingEngine = call.Engine;
  return false; // the registered members serve the call
}

} // namespace

void THtInetClient::SetCaFile(const QString& path)
{
  const QMutexLocker locker(&gCaFileLock);
  gCaFile = path;
}

QByteArray
THtInetClient::perform(const char* method, const QString& address, const QByteArray* body, const QString& contentType)
{
  // 1. Only http and https; credentials only over https.
  const QUrl url(address);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != u"http" && scheme != u"https"))
    throw Exception(u"Only http and https addresses are allowed: %1"_s.arg(shownUrl(url)));
  const bool credentials = !User.isEmpty() || !Password.isEmpty() || !url.userInfo().isEmpty();
  if (credentials && scheme != u"https")
    throw Exception(u"User and password are sent over https only: %1"_s.arg(shownUrl(url)));

  // 2. The request.
  initCurlOnce();
  std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
  if (!curl)
    raiseFailed(u"no HTTP session"_s, url);
  CURL* c = curl.get();
  const QByteArray urlBytes = url.toEncoded();
  curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, credentials ? "https" : "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  const long timeOut = TimeOut > 0 ? TimeOut : kDefaultTimeOutMs;
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeOut);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeOut, kConnectTimeOutMs));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxBodyBytes));
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Vynd");
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, ""); // every encoding libcurl can decode
  QByteArray caFile;
  {
    const QMutexLocker locker(&gCaFileLock);
    caFile = gCaFile.toLocal8Bit();
  }
  if (!caFile.isEmpty())
    curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
  const QByteArray user = User.toUtf8(), password = Password.toUtf8();
  if (!User.isEmpty() || !Password.isEmpty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
  }
  const QByteArray referer = Referer.toUtf8();
  if (!Referer.isEmpty())
    curl_easy_setopt(c, CURLOPT_REFERER, referer.constData());
  std::unique_ptr<curl_slist, TSlistDeleter> headers;
  const QString type = contentType.isEmpty() ? ContentType : contentType;
  if (body && !type.isEmpty()) {
    // A line break would start a header of the script's choosing: cut the type there.
    const QByteArray line = "Content-Type: " + type.section(u'\r', 0, 0).section(u'\n', 0, 0).toUtf8();
    headers.reset(curl_slist_append(nullptr, line.constData()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  }
  if (qstrcmp(method, "POST") == 0) {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
  } else if (qstrcmp(method, "GET") != 0) {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method);
  }
  if (body && (qstrcmp(method, "POST") == 0 || !body->isEmpty())) {
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->constData());
  }
  TBody received;
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

  // 3. The wait, with the engine free for other threads.
  ResponseCode = 0;
  ResponseContentType.clear();
  CURLcode result;
  const quint64 serial = objectSerial();
  {
    const TEngineUnlock unlock(fCallingEngine);
    result = curl_easy_perform(c);
  }
  // Another thread ran the engine meanwhile and may have freed this client.
  if (!TObject::liveObject(quintptr(static_cast<TObject*>(this)), serial))
    raiseFailed(u"the client was freed during the request"_s, url);

  // 4. The answer.
  long code = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
  ResponseCode = qint32(code);
  const char* responseType = nullptr;
  curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &responseType);
  ResponseContentType = responseType ? QString::fromLatin1(responseType) : QString();
  if (received.TooLarge || result == CURLE_FILESIZE_EXCEEDED)
    raiseFailed(u"the response is larger than %1 bytes"_s.arg(kMaxBodyBytes), url);
  if (result != CURLE_OK)
    raiseFailed(QString::fromUtf8(error[0] ? error : curl_easy_strerror(result)), url);
  return received.Data;
}

QString THtInetClient::Get(const QString& AURL)
{
  const QByteArray body = perform("GET", AURL, nullptr, QString());
  return decodeBody(body, ResponseContentType);
}

QList<quint8> THtInetClient::GetBytes(const QString& AURL)
{
  const QByteArray body = perform("GET", AURL, nullptr, QString());
  return QList<quint8>(body.cbegin(), body.cend());
}

QString THtInetClient::Post(const QString& AURL, const TVariant& query, const QString& AContentType)
{
  const QByteArray sent = queryBytes(query);
  return decodeBody(perform("POST", AURL, &sent, AContentType), ResponseContentType);
}

QString THtInetClient::Delete(const QString& AURL, const TVariant& query, const QString& AContentType)
{
  const QByteArray sent = queryBytes(query);
  return decodeBody(perform("DELETE", AURL, &sent, AContentType), ResponseContentType);
}

const TClassInfo& THtInetClient::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<THtInetClient>(u"THtInetClient"_s, u"scripter"_s, &TObjectClassInfo())
          .Constructor<>(u"Create()"_s)
          .Method<&THtInetClient::Get>(u"Get(AURL: string): string"_s)
          .Method<&THtInetClient::GetBytes>(u"GetBytes(AURL: string): TBytes"_s)
          .Method<&THtInetClient::Post>(u"Post(AURL: string; query: ansistring; AContentType: string = ''): string"_s)
          .Method<&THtInetClient::Delete>(
              u"Delete(AURL: string; query: ansistring = ''; AContentType: string = ''): string"_s)
          .Field<&THtInetClient::TimeOut>(u"TimeOut"_s, u"integer"_s)
          .Field<&THtInetClient::User>(u"User"_s, u"string"_s)
          .Field<&THtInetClient::Password>(u"Password"_s, u"string"_s)
          .Field<&THtInetClient::Referer>(u"Referer"_s, u"string"_s)
          .Field<&THtInetClient::ContentType>(u"ContentType"_s, u"string"_s)
          .Field<&THtInetClient::ResponseContentType>(u"ResponseContentType"_s, u"string"_s)
          .Field<&THtInetClient::ResponseCode>(u"ResponseCode"_s, u"integer"_s)
          .Handler(&rememberCallingEngine)
          .Build());
  return filed.Info;
}
