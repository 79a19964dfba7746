// Servers a desktop test starts for itself and stops: an X server (Xvfb on a display number
// it picks itself) and a private D-Bus session bus. Both listen only locally.
#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// A server process whose first output line on a pipe says where it listens.
class TLocalServer {
public:
  // How long a server may take to say where it listens.
  static constexpr int kStartTimeoutMs = 10000;

  TLocalServer(const TLocalServer&) = delete;
  TLocalServer& operator=(const TLocalServer&) = delete;
  ~TLocalServer()
  {
    if (fPid > 0) {
      ::kill(fPid, SIGTERM);
      int status = 0;
      ::waitpid(fPid, &status, 0);
    }
  }
  // What the server printed (display number, bus address); empty when it did not start.
  const QString& address() const { return fAddress; }

protected:
  TLocalServer() = default;
  // Runs argv with the pipe's write end as descriptor 3 and reads one line from it.
  void start(std::vector<QByteArray> args)
  {
    int fds[2];
    if (::pipe(fds) != 0)
      return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end first: it may be descriptor 3 itself.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    std::vector<char*> argv;
    for (QByteArray& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawnp(&fPid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
      fPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    QByteArray line;
    pollfd readable{fds[0], POLLIN, 0};
    while (fPid > 0 && !line.endsWith('\n') && ::poll(&readable, 1, kStartTimeoutMs) == 1) {
      char c;
      if (::read(fds[0], &c, 1) != 1)
        break;
      line += c;
    }
    ::close(fds[0]);
    fAddress = QString::fromLocal8Bit(line.trimmed());
  }

private:
  pid_t fPid = -1;
  QString fAddress;
};

class TXvfb : public TLocalServer {
public:
  TXvfb() { start({"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}); }
  QString display() const { return address().isEmpty() ? QString() : u':' + address(); }
};

class TDBusSession : public TLocalServer {
public:
  explicit TDBusSession(const QString& folder)
  {
    start({"dbus-daemon", "--session", "--nofork", "--print-address=3", "--address=unix:dir=" + folder.toLocal8Bit()});
  }
};
