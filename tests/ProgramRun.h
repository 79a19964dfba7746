// Running a helper program (node, python3, openssl) to its end for a test: its standard input
// given, its standard output and error gathered, without an event loop.
//
// The child is started by startProcess (posix_spawn), never with QProcess. Qt starts a child
// with a clone that shares the parent's memory (CLONE_VM | CLONE_VFORK); the thread sanitizer's
// runtime follows that clone as if it were a fork and runs its child-side steps on the parent
// thread's own state. That thread then passes every later lock, unlock and wait through
// unseen, for the rest of the process: each hand-over from it to another thread reads as a
// data race, and a race it really has goes unseen. glibc's posix_spawn starts the child without sanitizer code.
#pragma once

#include "core/Process.h"
#include "platform/SigpipeHeld.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>

// What a helper program did.
struct TProgramRun {
  bool Started = false;  // false: the program could not be started
  bool Finished = false; // false: it was killed, having outlasted kProgramRunDeadline
  int ExitCode = -1;     // -1 unless it exited normally
  QByteArray Output;     // its standard output
  QByteArray Errors;     // its standard error
};

// How long a helper program may run before it is killed: far beyond the few seconds the
// cross-checks take under the sanitizers, so only a program that hangs meets it.
inline constexpr std::chrono::seconds kProgramRunDeadline{120};

namespace program_run_detail {

// One pipe; either end closed on its own, both when it goes.
struct TPipe {
  std::array<int, 2> Ends{-1, -1};

  TPipe() { (void)::pipe2(Ends.data(), O_CLOEXEC); }
  ~TPipe()
  {
    close(0);
    close(1);
  }
  TPipe(const TPipe&) = delete;
  TPipe& operator=(const TPipe&) = delete;

  bool valid() const { return Ends[0] >= 0; }
  void close(int end)
  {
    if (Ends[end] >= 0)
      ::close(Ends[end]);
    Ends[end] = -1;
  }
};

// Appends what pipe's read end has for sink, once poll said it is ready; closes that end at
// the end of the data.
inline void gather(TPipe& pipe, const pollfd& ready, QByteArray& sink)
{
  if (ready.revents == 0)
    return;
  char chunk[65536];
  const ssize_t n = ::read(pipe.Ends[0], chunk, sizeof chunk);
  if (n > 0)
    sink.append(chunk, n);
  else if (n == 0 || (errno != EAGAIN && errno != EINTR))
    pipe.close(0);
}

} // namespace program_run_detail

// Runs program with args (looked up on PATH when its name has no slash), writes input to its
// standard input, closes that, and gathers what it writes until it ends.
inline TProgramRun runProgram(const QString& program, const QStringList& args, const QByteArray& input = {})
{
  using program_run_detail::gather;
  using program_run_detail::TPipe;
  TProgramRun run;
  // 1. The pipes and the child, each pipe's child end on its standard descriptor.
  TPipe in, out, err;
  if (!in.valid() || !out.valid() || !err.valid())
    return run;
  const pid_t pid = startProcess(program, args, true, {in.Ends[0], out.Ends[1], err.Ends[1]});
  if (pid < 0)
    return run;
  run.Started = true;
  in.close(0);
  out.close(1);
  err.close(1);
  // 2. Input in, output and errors out, side by side, so that neither side's full pipe stalls
  //    the other.
  const TSigpipeHeld sigpipe;
  (void)::fcntl(in.Ends[1], F_SETFL, O_NONBLOCK);
  if (input.isEmpty())
    in.close(1);
  qsizetype written = 0;
  const auto deadline = std::chrono::steady_clock::now() + kProgramRunDeadline;
  while (out.Ends[0] >= 0 || err.Ends[0] >= 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    std::array<pollfd, 3> fds{{{in.Ends[1], POLLOUT, 0}, {out.Ends[0], POLLIN, 0}, {err.Ends[0], POLLIN, 0}}};
    const int ready = left > 0 ? ::poll(fds.data(), fds.size(), int(left)) : 0;
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0) {
      ::kill(pid, SIGKILL);
      (void)waitForProcess(pid);
      return run;
    }
    if (fds[0].revents != 0) {
      const ssize_t n = ::write(in.Ends[1], input.constData() + written, size_t(input.size() - written));
      if (n > 0)
        written += n;
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
        in.close(1);
    }
    gather(out, fds[1], run.Output);
    gather(err, fds[2], run.Errors);
  }
  // 3. Its end.
  in.close(1);
  run.ExitCode = waitForProcess(pid);
  run.Finished = true;
  return run;
}
