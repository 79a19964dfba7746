// The fault-injecting proxy (tools/testpeers/fault_proxy.py) between a client and prosody on
// loopback: started in front of prosody's port, stopped with the test. Its faults are armed and
// its events read through its control connection, one command and one reply line each; a test
// that serves a main loop meanwhile polls the counts instead of waiting on the proxy.
#pragma once

#include "tests/net/TestPeers.h"
#include "tests/platform/DesktopServers.h"

#include <QFile>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testpeers {

class TFaultProxy : public TLocalServer {
public:
  // Forwards to prosody's `upstreamPort`, passing TLS through. With `certDir` (ca.pem,
  // server.pem and server.key of the test CA) it ends STARTTLS itself and sees the decrypted
  // stream.
  explicit TFaultProxy(quint16 upstreamPort, const QString& certDir = QString())
  {
    std::vector<QByteArray> args;
    // The proxy ends with the thread that started it, even when the test aborts.
    if (QFile::exists(QString::fromLatin1(TChildProcess::kSetpriv)))
      args = {TChildProcess::kSetpriv, "--pdeathsig", "TERM", "--"};
    args.insert(args.end(),
                {QFile::encodeName(python()),
                 QFile::encodeName(peersDir() + QStringLiteral("/fault_proxy.py")),
                 "--upstream-port",
                 QByteArray::number(upstreamPort),
                 "--ready-fd",
                 "3"});
    if (!certDir.isEmpty())
      args.insert(args.end(),
                  {"--decrypt",
                   "--cert",
                   QFile::encodeName(certDir + QStringLiteral("/server.pem")),
                   "--key",
                   QFile::encodeName(certDir + QStringLiteral("/server.key")),
                   "--ca",
                   QFile::encodeName(certDir + QStringLiteral("/ca.pem"))});
    start(std::move(args));
    const QStringList ports = address().split(u' ');
    if (ports.size() != 2)
      return;
    fPort = quint16(ports[0].toUInt());
    fControl = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(quint16(ports[1].toUInt()));
    if (::connect(fControl, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fControl);
      fControl = -1;
    }
  }
  ~TFaultProxy()
  {
    if (fControl >= 0)
      ::close(fControl);
  }

  bool ready() const { return fPort != 0 && fControl >= 0; }
  // Where clients connect.
  quint16 port() const { return fPort; }

  // Sends one command and returns its reply line; empty when none came within `timeoutMs`.
  QString command(const QString& line, int timeoutMs = kExchangeTimeoutMs)
  {
    if (fControl < 0)
      return {};
    const QByteArray bytes = line.toUtf8() + '\n';
    if (::send(fControl, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) != bytes.size())
      return {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!fRead.contains('\n')) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      pollfd readable{fControl, POLLIN, 0};
      if (left <= 0 || ::poll(&readable, 1, int(left)) != 1)
        return {};
      char chunk[512];
      const ssize_t n = ::recv(fControl, chunk, sizeof chunk, 0);
      if (n <= 0)
        return {};
      fRead.append(chunk, n);
    }
    const qsizetype end = fRead.indexOf('\n');
    const QString reply = QString::fromUtf8(fRead.left(end));
    fRead.remove(0, end + 1);
    return reply;
  }
  // A command whose reply is "ok".
  bool arm(const QString& line) { return command(line) == u"ok"; }
  // How often the event happened so far; -1 when the proxy did not answer.
  int count(const QString& event)
  {
    const QString reply = command(QStringLiteral("count ") + event);
    return reply.startsWith(u"ok ") ? reply.mid(3).toInt() : -1;
  }
  // Blocks until the event happened `times` times; only for a test that serves nothing
  // meanwhile (a thread harness serves its main loop and polls count() instead).
  bool waitFor(const QString& event, int times, int timeoutMs = kExchangeTimeoutMs)
  {
    return command(QStringLiteral("wait %1 %2").arg(event).arg(times), timeoutMs).startsWith(u"ok");
  }

private:
  quint16 fPort = 0;
  int fControl = -1;
  QByteArray fRead; // control text read beyond the last reply
};

} // namespace testpeers
