// TCP and TLS channel: see TlsSocket.h.
#include "net/TlsSocket.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Waits are cut into slices of this length so that a cancel is noticed quickly.
constexpr std::chrono::milliseconds kWaitSlice{20};
// Longest wait for the socket to take more bytes before a write fails.
constexpr std::chrono::milliseconds kWriteTimeout{30000};
// Size of the stack buffers that socket and TLS bytes pass through; larger amounts take several
// rounds of the loops that use them.
constexpr size_t kReadChunk = 16 * 1024;

// Whether the text is an IPv4 or IPv6 address rather than a host name.
bool isAddress(const QByteArray& text)
{
  // Sized for the 16 bytes of an IPv6 address, which also holds the 4 bytes of an IPv4 one; the
  // parsed bytes are thrown away, as just the success of the parse matters.
  unsigned char buffer[sizeof(in6_addr)];
  return ::inet_pton(AF_INET, text.constData(), buffer) == 1 || ::inet_pton(AF_INET6, text.constData(), buffer) == 1;
}

QString errnoText(int error)
{
  return QString::fromLocal8Bit(std::strerror(error));
}

// The first queued OpenSSL error as text, the queue emptied.
QString takeSslError()
{
  // The code must be taken before the queue is cleared. Clearing the rest keeps old errors from
  // being reported for a later, unrelated failure. A code of 0 means that nothing was queued,
  // hence the fixed text.
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0)
    return QStringLiteral("TLS failure");
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return QString::fromLatin1(text);
}

// Connects one socket to one address, waiting at most until deadline.
TFd connectAddress(const addrinfo* ai,
                   std::chrono::steady_clock::time_point deadline,
                   const std::atomic<bool>& cancel,
                   int& error)
{
  // Non-blocking, so that connect returns at once and the wait for its outcome can watch the
  // deadline and the cancel flag. Close-on-exec keeps the descriptor out of programs this process
  // starts.
  TFd fd(::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol));
  if (!fd) {
    error = errno;
    return {};
  }
  if (::connect(fd.get(), ai->ai_addr, ai->ai_addrlen) == 0)
    return fd;
  // EINPROGRESS is the normal answer of a non-blocking connect; other errors are final for this
  // address.
  if (errno != EINPROGRESS) {
    error = errno;
    return {};
  }
  while (!cancel.load()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      error = ETIMEDOUT;
      break;
    }
    pollfd p{fd.get(), POLLOUT, 0};
    // The cast drops fractions of a millisecond, so 1 is added in the poll call: with 0.4 ms left
    // the slice is 0 and poll still sleeps up to 1 ms instead of spinning. A full slice makes it
    // 21 ms, which bounds the delay before a cancel is seen.
    const auto slice = std::min(kWaitSlice, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
    const int n = ::poll(&p, 1, int(slice.count()) + 1);
    if (n < 0 && errno != EINTR) {
      error = errno;
      break;
    }
    if (n > 0) {
      // A failed connect makes the socket writable too, so readiness alone proves nothing:
      // SO_ERROR holds the real outcome, and 0 means connected.
      int soError = 0;
      socklen_t len = sizeof soError;
      ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &soError, &len);
      if (soError == 0)
        return fd;
      error = soError;
      break;
    }
  }
  // A cancel takes precedence over an error found in the same round, so the failure text names the
  // cancel.
  if (cancel.load())
    error = ECANCELED;
  return {};
}

// Resolves the host and tries its addresses in the resolver's order until one connects. Returns an
// empty TFd and fills failure when none does; on success failure is left alone.
TFd connectHost(const QString& host,
                quint16 port,
                std::chrono::milliseconds timeout,
                const std::atomic<bool>& cancel,
                QString& failure)
{
  addrinfo hints{};
  // Both IPv4 and IPv6 results are wanted; the stream type keeps the resolver from listing an
  // address again for other socket types.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const QByteArray service = QByteArray::number(port);
  const int rc = ::getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found);
  if (rc != 0) {
    failure = QStringLiteral("Could not resolve %1: %2").arg(host, QString::fromLocal8Bit(::gai_strerror(rc)));
    return {};
  }
  // Frees the resolver's list on each way out of the function; ai below points into it.
  const TCHandle<addrinfo, ::freeaddrinfo> list(found);
  // One deadline is shared by all the addresses and starts after the name is resolved: with a
  // timeout of 10 s, an address that fails after 4 s leaves 6 s for the rest.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Reported if the loop ends without trying an address; otherwise the last attempt's error
  // replaces it.
  int error = ECONNREFUSED;
  TFd fd;
  for (const addrinfo* ai = list.get(); ai && !fd && !cancel.load(); ai = ai->ai_next)
    fd = connectAddress(ai, deadline, cancel, error);
  if (!fd)
    failure = QStringLiteral("Could not connect to %1:%2: %3").arg(host).arg(port).arg(errnoText(error));
  return fd;
}

// Checks the peer's own certificate, once its chain is verified, against the configured
// names: a match of any one host name (a wildcard only as a whole left-most label) or any one
// address is enough.
int verifyNames(int ok, X509_STORE_CTX* store)
{
  // OpenSSL calls this for the certificates of the chain; depth 0 is the peer's own. Issuers, and
  // failures OpenSSL already found, keep their verdict, so this callback can turn a success into a
  // failure but never the reverse.
  if (ok != 1 || X509_STORE_CTX_get_error_depth(store) != 0)
    return ok;
  // The callback gets no argument of its own, so the names travel with the SSL object: startTls
  // stores a pointer to fNames there. Without names the check ends in a mismatch.
  auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
  const auto* names = ssl ? static_cast<const TTlsSocket::TNames*>(SSL_get_app_data(ssl)) : nullptr;
  X509* cert = X509_STORE_CTX_get_current_cert(store);
  if (names && cert) {
    for (const std::string& host : names->hosts)
      if (X509_check_host(cert, host.data(), host.size(), X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS, nullptr) == 1)
        return 1;
    for (const std::string& address : names->addresses)
      if (X509_check_ip_asc(cert, address.c_str(), 0) == 1)
        return 1;
  }
  // The error set here is what SSL_get_verify_result returns later, so startTls can report the
  // mismatch by name; returning 0 stops the handshake.
  X509_STORE_CTX_set_error(store, X509_V_ERR_HOSTNAME_MISMATCH);
  return 0;
}

} // namespace

TTlsSocket::~TTlsSocket()
{
  close();
}

void TTlsSocket::connect(const QString& host,
                         quint16 port,
                         std::chrono::milliseconds timeout,
                         const std::atomic<bool>& cancel)
{
  // Drops an earlier connection with its TLS state, so that the new socket starts in plain text
  // and startTls accepts it.
  close();
  QString failure;
  fFd = connectHost(host, port, timeout, cancel, failure);
  if (!fFd)
    throw ESocketError(failure);
  // Turns off Nagle's algorithm, so small writes go out at once instead of waiting for earlier
  // data to be acknowledged.
  const int on = 1;
  ::setsockopt(fFd.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool TTlsSocket::waitFor(short events, std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* cancel)
{
  for (;;) {
    if (cancel && cancel->load())
      return false;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline)
      return false;
    pollfd p{fFd.get(), events, 0};
    const auto slice = std::min(kWaitSlice, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
    const int n = ::poll(&p, 1, int(slice.count()) + 1);
    // Error and hang-up conditions also count as ready, whatever events asks for; the send or recv
    // that follows reports the actual error.
    if (n > 0)
      return true;
    if (n < 0 && errno != EINTR)
      return false;
  }
}

void TTlsSocket::sendAll(const char* data, size_t size)
{
  if (!fFd)
    throw ESocketError(QStringLiteral("Not connected"));
  // The deadline covers the whole call, not each send, so a peer that drains the socket slowly
  // cannot extend it.
  const auto deadline = std::chrono::steady_clock::now() + kWriteTimeout;
  while (size > 0) {
    // A send may take just part of the data, so the loop advances by n. MSG_NOSIGNAL turns a
    // broken connection into EPIPE instead of a SIGPIPE.
    const ssize_t n = ::send(fFd.get(), data, size, MSG_NOSIGNAL);
    if (n > 0) {
      data += n;
      size -= size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!waitFor(POLLOUT, deadline, nullptr))
        throw ESocketError(QStringLiteral("Write timed out"));
      continue;
    }
    throw ESocketError(errnoText(n < 0 ? errno : EPIPE));
  }
}

// Sends the cipher text OpenSSL produced.
void TTlsSocket::flushTls()
{
  char buffer[kReadChunk];
  // An empty memory BIO makes BIO_read return a value of 0 or less, which ends the loop.
  for (int n; (n = BIO_read(fOut, buffer, sizeof buffer)) > 0;)
    sendAll(buffer, size_t(n));
}

void TTlsSocket::startTls(const TTlsOptions& options, const std::atomic<bool>& cancel)
{
  // TLS starts once per connection: a second start would replace the SSL object in use. close()
  // makes a new start possible.
  if (!fFd || fSsl)
    throw ESocketError(QStringLiteral("TLS cannot start on this connection"));
  fCtx.reset(SSL_CTX_new(TLS_client_method()));
  if (!fCtx)
    throw ESocketError(takeSslError());
  // TLS 1.2 only, the version the service speaks.
  SSL_CTX_set_min_proto_version(fCtx.get(), TLS1_2_VERSION);
  SSL_CTX_set_max_proto_version(fCtx.get(), TLS1_2_VERSION);
  SSL_CTX_set_verify(fCtx.get(), SSL_VERIFY_PEER, verifyNames);
  const bool trusted =
      options.caFile.isEmpty()
          ? SSL_CTX_set_default_verify_paths(fCtx.get()) == 1
          : SSL_CTX_load_verify_locations(fCtx.get(), options.caFile.toLocal8Bit().constData(), nullptr) == 1;
  if (!trusted)
    throw ESocketError(QStringLiteral("Cannot load the trusted certificates: ") + takeSslError());
  fSsl.reset(SSL_new(fCtx.get()));
  TCHandle<BIO, BIO_free> in(BIO_new(BIO_s_mem()));
  TCHandle<BIO, BIO_free> out(BIO_new(BIO_s_mem()));
  if (!fSsl || !in || !out)
    throw ESocketError(takeSslError());
  // Until this point the two handles free the BIOs if something throws. SSL_set_bio takes
  // ownership of both, so fIn and fOut are plain pointers that must not be freed here.
  fIn = in.release(); // both owned by fSsl from here
  fOut = out.release();
  SSL_set_bio(fSsl.get(), fIn, fOut);
  SSL_set_connect_state(fSsl.get());

  // Whichever name the service is reached by (a host name or an address), the certificate
  // must carry one of the configured names (see verifyNames).
  if (options.names.isEmpty())
    throw ESocketError(QStringLiteral("No certificate name to check"));
  fNames = TNames{};
  bool first = true;
  for (const QString& name : options.names) {
    const QByteArray utf8 = name.toUtf8();
    if (utf8.isEmpty() || utf8.contains('\0'))
      throw ESocketError(QStringLiteral("Invalid certificate name: ") + name);
    const bool address = isAddress(utf8);
    (address ? fNames.addresses : fNames.hosts).push_back(utf8.toStdString());
    // The server name extension carries host names, not addresses, and just the first configured
    // name is announced; if that is an address, none is sent.
    if (first && !address)
      SSL_set_tlsext_host_name(fSsl.get(), utf8.constData());
    first = false;
  }
  // OpenSSL keeps the pointer, not a copy, so fNames must stay in place while fSsl lives. It must
  // be set before the handshake, during which verifyNames reads it.
  SSL_set_app_data(fSsl.get(), &fNames);

  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  for (;;) {
    const int rc = SSL_do_handshake(fSsl.get());
    // Sends what this step produced before its result is looked at: the server needs these bytes
    // to answer, and a failing step may have left an alert to deliver.
    flushTls();
    if (rc == 1)
      break;
    const int error = SSL_get_error(fSsl.get(), rc);
    if (error != SSL_ERROR_WANT_READ) {
      // A refused certificate also appears as a general handshake failure, so the verification
      // result is asked first for the more exact reason.
      const long verify = SSL_get_verify_result(fSsl.get());
      if (verify != X509_V_OK)
        throw ESocketError(QStringLiteral("Certificate rejected: ")
                           + QString::fromLatin1(X509_verify_cert_error_string(verify)));
      throw ESocketError(QStringLiteral("TLS handshake failed: ") + takeSslError());
    }
    if (!waitFor(POLLIN, deadline, &cancel))
      throw ESocketError(QStringLiteral("TLS handshake timed out"));
    char buffer[kReadChunk];
    const ssize_t n = ::recv(fFd.get(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0)
      throw ESocketError(QStringLiteral("The server closed the connection during the TLS handshake"));
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
      throw ESocketError(errnoText(errno));
    if (n > 0)
      BIO_write(fIn, buffer, int(n));
  }
  // From here encrypted() is true, and write and readAvailable go through OpenSSL.
  fHandshakeDone = true;
}

void TTlsSocket::write(QByteArrayView bytes)
{
  // SSL_write has no defined behaviour for a length of 0, so empty text ends here.
  if (bytes.isEmpty())
    return;
  if (!encrypted()) {
    sendAll(bytes.data(), size_t(bytes.size()));
    return;
  }
  // A memory BIO takes everything, so one call writes the whole text.
  if (SSL_write(fSsl.get(), bytes.data(), int(bytes.size())) <= 0)
    throw ESocketError(takeSslError());
  flushTls();
}

TXmppTransport::TReadStatus TTlsSocket::readAvailable(QByteArray& into, qsizetype maxBytes, QString& error)
{
  if (!fFd) {
    error = QStringLiteral("Not connected");
    return TReadStatus::Failed;
  }
  char buffer[kReadChunk];
  qsizetype taken = 0;
  TReadStatus status = TReadStatus::Open;
  // maxBytes limits the bytes taken from the socket, not those appended. With 20000, the first
  // recv asks for 16384 bytes; if it gets them all, the next asks for 3616.
  while (taken < maxBytes) {
    const ssize_t n =
        ::recv(fFd.get(), buffer, std::min<size_t>(sizeof buffer, size_t(maxBytes - taken)), MSG_DONTWAIT);
    if (n > 0) {
      taken += n;
      if (encrypted())
        BIO_write(fIn, buffer, int(n));
      else
        into.append(buffer, n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    // errno means something only when n is negative, so the orderly close, n == 0, is tested
    // first.
    if (n == 0)
      status = TReadStatus::Closed;
    else if (errno != EAGAIN && errno != EWOULDBLOCK) {
      error = errnoText(errno);
      status = TReadStatus::Failed;
    }
    break;
  }
  // Runs even when the socket gave nothing or was closed: fIn may still hold records, such as
  // those that arrived with the end of the handshake. Text decrypted here is appended even if the
  // status is Closed or Failed.
  if (encrypted()) {
    for (;;) {
      const int n = SSL_read(fSsl.get(), buffer, sizeof buffer);
      if (n > 0) {
        into.append(buffer, n);
        continue;
      }
      const int sslError = SSL_get_error(fSsl.get(), n);
      // The BIO holds no further complete record; a partial one stays inside OpenSSL until more
      // bytes arrive.
      if (sslError == SSL_ERROR_WANT_READ)
        break;
      // The peer ended the TLS session with its closing alert, which counts as a close even if the
      // TCP connection is still open.
      if (sslError == SSL_ERROR_ZERO_RETURN)
        return TReadStatus::Closed;
      error = takeSslError();
      return TReadStatus::Failed;
    }
    // Reading can make OpenSSL produce answers of its own, which must be sent. This method reports
    // failures by status, so the exception of sendAll is turned into one.
    try {
      flushTls();
    } catch (const ESocketError& e) {
      error = e.message();
      return TReadStatus::Failed;
    }
  }
  return status;
}

void TTlsSocket::close()
{
  // The SSL object goes before its context and before the socket; fIn and fOut dangle after this
  // and are cleared below. Calling close() again is harmless, as the handles are then empty.
  fSsl.reset(); // frees both memory BIOs
  fCtx.reset();
  fIn = fOut = nullptr;
  fHandshakeDone = false;
  fFd.reset();
}

std::unique_ptr<TXmppTransport> TTlsNetwork::createTransport()
{
  return std::make_unique<TTlsSocket>();
}

void TTlsNetwork::probe(const QString& host, quint16 port, std::chrono::milliseconds timeout)
{
  // A flag that stays false, since a probe offers no cancel. The outcome and the failure text stay
  // here: the caller learns neither.
  const std::atomic<bool> never{false};
  QString failure;
  connectHost(host, port, timeout, never, failure); // its connection closes at once
}
