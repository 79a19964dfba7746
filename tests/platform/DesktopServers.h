// Servers a desktop test starts for itself and stops: an X server (Xvfb on a display number
// it picks itself), a private D-Bus session bus and an AT-SPI session on it (at-spi2-core's bus
// launcher with its accessibility bus). All listen only locally.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <vector>

// The environment of this process with `changes` ("NAME=value") in place of the same names.
inline std::vector<QByteArray> environmentWith(const std::vector<QByteArray>& changes)
{
  std::vector<QByteArray> entries;
  for (char** e = environ; *e; ++e) {
    const QByteArray entry(*e);
    const QByteArray name = entry.left(entry.indexOf('=') + 1);
    bool replaced = false;
    for (const QByteArray& change : changes)
      replaced = replaced || change.startsWith(name);
    if (!replaced)
      entries.push_back(entry);
  }
  entries.insert(entries.end(), changes.begin(), changes.end());
  return entries;
}

// Spawns argv (searched on PATH) in `environment`, with `actions` applied; the child's pid or -1.
inline pid_t spawnProgram(std::vector<QByteArray> args,
                          std::vector<QByteArray> environment,
                          const posix_spawn_file_actions_t* actions = nullptr)
{
  std::vector<char*> argv;
  for (QByteArray& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (QByteArray& e : environment)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
    return -1;
  return pid;
}

// Runs a tool to its end; its standard output, or nothing when it failed or outlived `timeoutMs`.
inline std::optional<QByteArray>
runTool(std::vector<QByteArray> args, const std::vector<QByteArray>& changes = {}, int timeoutMs = 10000)
{
  int fds[2];
  if (::pipe(fds) != 0)
    return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  const pid_t pid = spawnProgram(std::move(args), environmentWith(changes), &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  QByteArray output;
  bool ended = false;
  pollfd readable{fds[0], POLLIN, 0};
  while (pid > 0 && ::poll(&readable, 1, timeoutMs) == 1) {
    char buffer[4096];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) {
      ended = n == 0;
      break;
    }
    output.append(buffer, n);
  }
  ::close(fds[0]);
  if (pid <= 0)
    return std::nullopt;
  if (!ended)
    ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return output;
}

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
  // Runs argv with the pipe's write end as descriptor 3 and reads one line from it, waiting
  // up to `timeoutMs` for it.
  void start(std::vector<QByteArray> args, const std::vector<QByteArray>& changes = {}, int timeoutMs = kStartTimeoutMs)
  {
    int fds[2];
    if (::pipe(fds) != 0)
      return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end first: it may be descriptor 3 itself.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    fPid = spawnProgram(std::move(args), environmentWith(changes), &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    QByteArray line;
    pollfd readable{fds[0], POLLIN, 0};
    while (fPid > 0 && !line.endsWith('\n') && ::poll(&readable, 1, timeoutMs) == 1) {
      char c;
      if (::read(fds[0], &c, 1) != 1)
        break;
      line += c;
    }
    ::close(fds[0]);
    fAddress = QString::fromLocal8Bit(line.trimmed());
  }
  // Runs a server that says nothing; `ready` tells once it listens, and gives its address.
  void startQuiet(std::vector<QByteArray> args,
                  const std::vector<QByteArray>& changes,
                  const std::function<QString()>& ready)
  {
    fPid = spawnProgram(std::move(args), environmentWith(changes));
    if (fPid > 0)
      fAddress = ready();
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

// at-spi2-core's bus launcher on a session bus, with its own accessibility bus and registry:
// what a desktop runs for screen readers. Its sockets go into `runtimeFolder`. The session
// starts with accessibility enabled (IsEnabled of org.a11y.Status), and with a screen reader
// said to run (ScreenReaderEnabled) when asked. address() is the accessibility bus.
class TAtSpiSession : public TLocalServer {
public:
  static constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";

  TAtSpiSession(const QString& sessionBus, const QString& display, const QString& runtimeFolder, bool screenReader)
      : fChanges{"DBUS_SESSION_BUS_ADDRESS=" + sessionBus.toLocal8Bit(),
                 "DISPLAY=" + display.toLocal8Bit(),
                 "XDG_RUNTIME_DIR=" + runtimeFolder.toLocal8Bit()},
        fSessionBus(sessionBus.toLocal8Bit())
  {
    startQuiet({kLauncher, "--launch-immediately"}, fChanges, [this, screenReader]() -> QString {
      // The launcher owns its name once it serves; then it is told what the desktop says.
      const QByteArray timeout = QByteArray::number(kStartTimeoutMs / 1000);
      if (!runTool({"gdbus", "wait", "--address", fSessionBus, "--timeout", timeout, "org.a11y.Bus"}))
        return {};
      if (!setStatus("IsEnabled", true) || !setStatus("ScreenReaderEnabled", screenReader))
        return {};
      const auto reply = callLauncher({"org.a11y.Bus.GetAddress"});
      // ('unix:path=...',)
      return reply ? QString::fromLocal8Bit(reply->trimmed()).section(u'\'', 1, 1) : QString();
    });
  }

  // Sets a property of org.a11y.Status, as a desktop's settings do.
  bool setStatus(const char* property, bool value)
  {
    return callLauncher(
               {"org.freedesktop.DBus.Properties.Set", "org.a11y.Status", property, value ? "<true>" : "<false>"})
        .has_value();
  }

private:
  // A method of the launcher's object with its arguments, called with gdbus; the reply's text.
  std::optional<QByteArray> callLauncher(const std::vector<QByteArray>& methodAndArguments)
  {
    std::vector<QByteArray> args{"gdbus",
                                 "call",
                                 "--address",
                                 fSessionBus,
                                 "--dest",
                                 "org.a11y.Bus",
                                 "--object-path",
                                 "/org/a11y/bus",
                                 "--method"};
    args.insert(args.end(), methodAndArguments.begin(), methodAndArguments.end());
    return runTool(std::move(args));
  }

  std::vector<QByteArray> fChanges;
  QByteArray fSessionBus;
};
