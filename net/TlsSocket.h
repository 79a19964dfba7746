// The real channel of the XMPP client: a POSIX TCP socket with OpenSSL TLS 1.2 started in
// place on the open connection. OpenSSL works on memory buffers and this class moves the
// bytes, so no write can raise SIGPIPE and no read ever waits.
#pragma once

#include "net/XmppTransport.h"

#include "core/CHandle.h"

#include <openssl/ssl.h>

#include <string>
#include <vector>

class TTlsSocket : public TXmppTransport {
public:
  TTlsSocket() = default;
  ~TTlsSocket() override;
  TTlsSocket(const TTlsSocket&) = delete;
  TTlsSocket& operator=(const TTlsSocket&) = delete;

  void connect(const QString& host,
               quint16 port,
               std::chrono::milliseconds timeout,
               const std::atomic<bool>& cancel) override;
  void startTls(const TTlsOptions& options, const std::atomic<bool>& cancel) override;
  void write(QByteArrayView bytes) override;
  TReadStatus readAvailable(QByteArray& into, qsizetype maxBytes, QString& error) override;
  bool connected() const override { return bool(fFd); }
  int descriptor() const override { return fFd ? fFd.get() : -1; }
  bool encrypted() const override { return fSsl != nullptr && fHandshakeDone; }
  void close() override;

  // The names the peer's certificate is checked against, kept for every verification of the
  // connection.
  struct TNames {
    std::vector<std::string> hosts, addresses;
  };

private:
  void sendAll(const char* data, size_t size);
  void flushTls();
  // Waits until the socket is readable (or writable); false on time-out or cancel.
  bool waitFor(short events, std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* cancel);

  TFd fFd;
  TCHandle<SSL_CTX, SSL_CTX_free> fCtx;
  TCHandle<SSL, SSL_free> fSsl; // freed before fCtx
  BIO* fIn = nullptr;           // cipher text received, owned by fSsl
  BIO* fOut = nullptr;          // cipher text to send, owned by fSsl
  bool fHandshakeDone = false;
  TNames fNames;
};

// Makes TTlsSocket channels; the probe is a plain TCP connect.
class TTlsNetwork : public TXmppNetwork {
public:
  std::unique_ptr<TXmppTransport> createTransport() override;
  void probe(const QString& host, quint16 port, std::chrono::milliseconds timeout) override;
};
