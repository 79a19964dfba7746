// startProcess and friends over posix_spawn.
#include "core/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>
#include <vector>

// Starts child processes and collects their exit codes. Each started pid should be waited for
// once, by waitForProcess or by reapInBackground, which runs the same wait on a detached thread.
// Failures come back as -1.
extern char** environ;

pid_t startProcess(const QString& program, const QStringList& args, bool usePath, const TChildStdio& stdio)
{
  // Owns the UTF-8 texts that argv points into, so it is filled before any pointer is taken and
  // must outlive the spawn call.
  std::vector<QByteArray> bytes;
  bytes.reserve(size_t(args.size()) + 1);
  bytes.push_back(program.toUtf8());
  for (const QString& arg : args)
    bytes.push_back(arg.toUtf8());
  std::vector<char*> argv;
  for (QByteArray& arg : bytes)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::pair<int, int> redirections[] = {
      {stdio.In, STDIN_FILENO}, {stdio.Out, STDOUT_FILENO}, {stdio.Err, STDERR_FILENO}};
  for (const auto& [from, to] : redirections) {
    if (from >= 0)
      posix_spawn_file_actions_adddup2(&actions, from, to);
  }
  pid_t pid = -1;
  const int rc = usePath ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                         : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

int waitForProcess(pid_t pid)
{
  int status = 0;
  // A signal handler can interrupt the wait with EINTR while the child still runs, so only other
  // errors end it.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR)
      return -1;
  }
  // A child killed by a signal gives -1, the same as a failed wait.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void reapInBackground(pid_t pid, std::function<void(int exitCode)> ended)
{
  std::thread([pid, ended = std::move(ended)] {
    const int exitCode = waitForProcess(pid);
    if (ended)
      ended(exitCode);
  }).detach();
}
