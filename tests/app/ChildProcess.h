// A child process for tests, started with posix_spawn (which, unlike a fork inside a library,
// the thread sanitizer follows) and awaited without an event loop.
//
// The child ends with the test that started it, even when the test aborts (a sanitizer report,
// a failed assertion in a fixture): it is started through util-linux's setpriv, which asks the
// kernel for SIGTERM when the starting thread ends and then runs the program in its own place
// (the same process). Without it, peers left by a crashed test kept ctest waiting for their
// output until the timeout. So a child must be started by a thread that outlives it (the
// test's own thread, as every test here does).
#pragma once

#include <QFile>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class TChildProcess {
public:
  // util-linux's tool that sets the parent-death signal before it runs the program.
  static constexpr const char* kSetpriv = "/usr/bin/setpriv";

  TChildProcess(const QString& program, const QStringList& parameters, const QStringList& environment)
  {
    std::vector<QByteArray> args;
    if (QFile::exists(QString::fromLatin1(kSetpriv)))
      args = {kSetpriv, "--pdeathsig", "TERM", "--"};
    args.push_back(QFile::encodeName(program));
    for (const QString& p : parameters)
      args.push_back(p.toLocal8Bit());
    std::vector<QByteArray> env;
    for (const QString& e : environment)
      env.push_back(e.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (QByteArray& e : env)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    if (::posix_spawn(&fPid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
      fPid = -1;
  }
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;
  ~TChildProcess() { stop(); }

  bool started() const { return fPid > 0; }
  // The program's process (setpriv runs it in its own place), -1 when it did not start.
  pid_t pid() const { return fPid; }
  bool running() { return started() && !finished(0); }

  // Waits up to `timeoutMs` for the child to end; true when it has.
  bool finished(int timeoutMs)
  {
    if (fStatus)
      return true;
    if (!started())
      return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      int status = 0;
      if (::waitpid(fPid, &status, WNOHANG) == fPid) {
        fStatus = status;
        return true;
      }
      if (std::chrono::steady_clock::now() >= deadline)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // The exit code of a child that ended normally; -1 otherwise.
  int exitCode() const { return fStatus && WIFEXITED(*fStatus) ? WEXITSTATUS(*fStatus) : -1; }

  // Sends the child a signal, without waiting for what it does.
  void signal(int number)
  {
    if (started() && !fStatus)
      ::kill(fPid, number);
  }

  // Ends the child: SIGTERM, then SIGKILL when it lingers.
  void stop()
  {
    if (!started() || fStatus)
      return;
    ::kill(fPid, SIGTERM);
    if (!finished(5000)) {
      ::kill(fPid, SIGKILL);
      finished(60000);
    }
  }

private:
  pid_t fPid = -1;
  std::optional<int> fStatus;
};
