// What every test that talks to a peer process on loopback needs: the peers' folder, the
// environment to start them with, certificates from the test CA, free ports, and waiting for a
// condition (a peer's "listening" hook) with a time-out that only bounds a failure.
#pragma once

#include "tests/app/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <chrono>
#include <functional>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

extern char** environ;

namespace testpeers {

// How long a peer may take to start listening.
constexpr int kStartTimeoutMs = 15000;

inline QString peersDir()
{
  return QDir::cleanPath(QStringLiteral(VYND_TEST_DATA "/../../../tools/testpeers"));
}

inline QStringList environment()
{
  QStringList list;
  for (char** e = environ; *e; ++e)
    list += QString::fromLocal8Bit(*e);
  return list;
}

inline QString program(const QString& name)
{
  return QStandardPaths::findExecutable(name);
}

// Debian's interpreter (tools/deps.sh installs it) starts fastest; else the first on PATH.
inline QString python()
{
  const QString system = QStringLiteral("/usr/bin/python3");
  return QFile::exists(system) ? system : program(QStringLiteral("python3"));
}

inline bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Writes ca.pem, server.pem/.key, rogue-ca.pem and rogue.pem/.key for `names` into dir.
inline bool makeCertificates(const QString& dir, const QStringList& names)
{
  TChildProcess make(program(QStringLiteral("sh")),
                     QStringList{peersDir() + QStringLiteral("/make_test_ca.sh"), dir} + names,
                     environment());
  return make.started() && make.finished(kStartTimeoutMs) && make.exitCode() == 0;
}

// A loopback port nobody listens on right now.
inline quint16 freePort()
{
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

inline bool portOpen(quint16 port)
{
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  const bool open = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return open;
}

} // namespace testpeers
