// The byte channel under the XMPP client: a TCP connection that can be switched to TLS in
// place, read without waiting and written whole. TTlsSocket is the real one; tests put a
// fake wire in its place.
#pragma once

#include "core/Exception.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>

// A socket or TLS operation failed; the message says what and why.
class ESocketError : public Exception {
public:
  using Exception::Exception;
};

// How the peer's certificate is checked when the channel switches to TLS.
struct TTlsOptions {
  // The names the certificate must carry (any one of them); the first goes out as SNI
  // unless it is an IP address. Never empty.
  QStringList names;
  // A PEM file of trusted CAs used instead of the system store; '' for the system store.
  QString caFile;
  // Longest wait for the handshake to complete.
  std::chrono::milliseconds timeout{30000};
};

class TXmppTransport {
public:
  virtual ~TXmppTransport() = default;

  // Connects to host (a name or an address) and port, giving up after `timeout` or as soon as
  // `cancel` is set. Raises ESocketError.
  virtual void
  connect(const QString& host, quint16 port, std::chrono::milliseconds timeout, const std::atomic<bool>& cancel) = 0;
  // Switches the open connection to TLS 1.2 and verifies the peer. Raises ESocketError (the
  // connection is then unusable).
  virtual void startTls(const TTlsOptions& options, const std::atomic<bool>& cancel) = 0;
  // Writes all bytes (through TLS once it is on). Raises ESocketError.
  virtual void write(QByteArrayView bytes) = 0;

  enum class TReadStatus {
    Open,   // zero or more bytes were appended
    Closed, // the peer closed the connection; `error` is empty
    Failed, // reading failed; `error` says why
  };
  // Appends whatever has arrived, at most `maxBytes`, without waiting.
  virtual TReadStatus readAvailable(QByteArray& into, qsizetype maxBytes, QString& error) = 0;

  virtual bool connected() const = 0;
  // The descriptor that becomes readable when data arrives; -1 when there is none to wait on.
  virtual int descriptor() const { return -1; }
  virtual bool encrypted() const = 0;
  // Closes the connection without a TLS close notification; idempotent.
  virtual void close() = 0;
};

// Makes the channels of a client, and knocks at the service before connecting.
class TXmppNetwork {
public:
  virtual ~TXmppNetwork() = default;
  virtual std::unique_ptr<TXmppTransport> createTransport() = 0;
  // Opens a TCP connection to host and port and drops it at once; failures are ignored.
  virtual void probe(const QString& host, quint16 port, std::chrono::milliseconds timeout) = 0;
};
