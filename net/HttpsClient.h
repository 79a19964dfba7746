// THttpsClient: one HTTPS request over libcurl at a time, for the download and web sign-in
// threads. Any thread; it touches no window, so it is tested headless.
//
// Every request: https only, redirects followed only to https, TLS 1.2, the certificate chain
// verified (against the service's ca_file when it names one, else the system store) and the
// host name checked, the service's user agent. An address on the service's host goes to the
// published IP address when the user asks to connect by IP (libcurl's connect-to), keeping
// the host for the name check, SNI and the Host header.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class THttpsClient {
public:
  // Redirects one request follows before it fails: enough for any real site, and no loop.
  static constexpr long kMaxRedirects = 10;
  // How long connecting (TCP and TLS) may take at most.
  static constexpr long kConnectTimeOutMs = 15000;
  // A transfer slower than this many bytes a second for the low-speed time fails.
  static constexpr long kLowSpeedBytesPerSecond = 1;

  // Called with the announced total (0 when unknown) and the bytes received so far, at least
  // about once a second while a transfer is open, stalled or not; false aborts the request.
  using TTransfer = std::function<bool(qint64 total, qint64 received)>;
  // Takes each piece of the body; false aborts the request.
  using TSink = std::function<bool(const char* data, qint64 size)>;

  struct TResult {
    bool ok = false;
    long status = 0; // the last HTTP status, 0 when none came
    QString error;   // why the request failed; empty when ok
  };

  // Takes the user agent from the service's constants and the CA file in force.
  THttpsClient();

  // The CA file later clients verify servers against instead of the system store: the
  // service's ca_file unless a test gives its own CA (empty: the system store). Any thread.
  static void setDefaultCaFile(const QString& path);

  void setUserAgent(const QString& agent) { fUserAgent = agent; }
  // Seconds below kLowSpeedBytesPerSecond after which a transfer fails (0: no limit).
  void setLowSpeedTimeS(long seconds) { fLowSpeedTimeS = seconds; }
  // The largest body taken (0: no limit): a larger one fails the request.
  void setMaxBodyBytes(qint64 bytes) { fMaxBodyBytes = bytes; }

  // GET of url; the body goes to sink. A status of 400 or more is a failure.
  TResult get(const QString& url, const TSink& sink, const TTransfer& transfer = {});
  // POST of a form (its content type given) to url; the body is appended to answer.
  TResult post(const QString& url,
               const QByteArray& form,
               const QByteArray& contentType,
               QByteArray& answer,
               const TTransfer& transfer = {});

  // The service's web host ("web_host" of the service's constants).
  static QString webHost();

private:
  TResult perform(const QString& url,
                  const QByteArray* form,
                  const QByteArray& contentType,
                  const TSink& sink,
                  const TTransfer& transfer);

  QString fCaFile;
  QString fUserAgent;
  long fLowSpeedTimeS = 0;
  qint64 fMaxBodyBytes = 0;
};
