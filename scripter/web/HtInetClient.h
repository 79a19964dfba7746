// THtInetClient, the scripts' HTTP client over libcurl: GET, POST and DELETE over http and
// https only, certificates and host names always verified, a time-out on every request,
// credentials only over https, and a cap on every response body.
#pragma once

#include "core/Object.h"
#include "core/Variant.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct TClassInfo;
class THtScriptParser;

class THtInetClient : public TObject {
public:
  // The time-out a request gets when TimeOut is 0 or negative.
  static constexpr qint32 kDefaultTimeOutMs = 30000;
  // The largest response body a request reads: bodies are held in memory as one text.
  static constexpr qint64 kMaxBodyBytes = 64LL * 1024 * 1024;
  // Redirects one request follows before it fails: enough for any real site, and no loop.
  static constexpr long kMaxRedirects = 10;

  QString Get(const QString& AURL);
  QList<quint8> GetBytes(const QString& AURL);
  QString Post(const QString& AURL, const TVariant& query, const QString& AContentType);
  QString Delete(const QString& AURL, const TVariant& query, const QString& AContentType);

  // Fields scripts read and write directly.
  qint32 TimeOut = 0; // milliseconds for the whole request; 0 or less: kDefaultTimeOutMs
  QString User;
  QString Password;
  QString Referer;
  QString ContentType; // the request's content type when a call gives none
  QString ResponseContentType;
  qint32 ResponseCode = 0;

  // The CA file requests verify servers against instead of the system store (the tests'
  // own CA); empty: the system store. Process-wide.
  static void SetCaFile(const QString& path);

  static const TClassInfo& ScriptClassInfo();

  // The engine whose script is calling this client right now (set by the member handler
  // before every call), so that a request can let go of the engine's lock while it waits.
  THtScriptParser* fCallingEngine = nullptr;

private:
  QByteArray perform(const char* method, const QString& url, const QByteArray* body, const QString& contentType);
};
