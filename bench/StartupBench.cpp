// Start-up time: from process start to the main window shown (offscreen), for the program
// (StartupProbe) beside a minimal Qt program that shows one window (MinimalQtWindow). Each
// iteration starts a fresh process in a fresh home, as a user's start would.
#include "PairedBench.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Runs a program with the environment of an offscreen desktop in a private home; false when
// it could not start or did not end with 0.
bool runOnce(const char* program)
{
  QTemporaryDir home;
  QDir(home.path()).mkpath(QStringLiteral("run"));
  QFile::setPermissions(home.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen",
                                  "HOME=" + home.path().toStdString(),
                                  "XDG_DATA_HOME=" + home.path().toStdString() + "/data",
                                  "XDG_CACHE_HOME=" + home.path().toStdString() + "/cache",
                                  "XDG_RUNTIME_DIR=" + home.path().toStdString() + "/run"};
  std::vector<char*> envp;
  for (std::string& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0)
    return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void run(benchmark::State& state, const char* program)
{
  for (auto _ : state)
    if (!runOnce(program)) {
      state.SkipWithError("the program did not start and end cleanly");
      return;
    }
}

void BM_ours(benchmark::State& state)
{
  run(state, VYND_STARTUP_PROBE);
}
void BM_qt(benchmark::State& state)
{
  run(state, VYND_MINIMAL_QT_WINDOW);
}

const TPair kPairs[] = {{"MainWindowShown", BM_ours, BM_qt, "minimal_qt"}};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "Start-up to the main window shown, ours / minimal Qt program:");
}
