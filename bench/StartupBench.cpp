// Start-up time, each iteration a fresh process in a fresh home, as a user's start would be:
// - the shell (StartupProbe: folders, single instance, tray and main windows, core, the main
//   screen's first script) from process start to its main window shown and drawn (offscreen),
//   beside a minimal Qt program that shows one window and ends as the program does, with a
//   queued exit once shown, its window drawn by then (MinimalQtWindow);
// - the first start of ./run.sh: the same program with the settings that run.sh seeds
//   (tools/seed-first-start.sh: offline play, the checkout's content/games as the development
//   folder), from process start to the offline screen shown, beside the shell's start.
// Each side's peak resident memory (the kernel's count for the ended process) is printed as a
// pair after the times: the shell and the offline screen beside the minimal Qt window.
#include "PairedBench.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The general settings file that the seeding step writes, read once before the runs.
QByteArray& seededSettings()
{
  static QByteArray settings;
  return settings;
}

// The largest peak resident memory (MiB) seen for each benchmark's program.
std::map<std::string, double>& peakResident()
{
  static std::map<std::string, double> peaks;
  return peaks;
}

// Runs a program to its end with the given environment; false when it could not start or did
// not end with 0. The process's peak resident memory goes to peakMiB when given.
bool spawnAndWait(std::vector<std::string> args, std::vector<std::string> env, double* peakMiB = nullptr)
{
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
    return false;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid)
    return false;
  if (peakMiB)
    *peakMiB = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Seeds a temporary build folder as ./run.sh does and keeps the settings file it wrote.
void seedOnce()
{
  QTemporaryDir root;
  const std::string seed = VYND_SOURCE_DIR "/tools/seed-first-start.sh";
  const char* path = std::getenv("PATH");
  QFile file(root.path() + QStringLiteral("/data/config/app.ini"));
  if (!spawnAndWait({seed, root.path().toStdString(), VYND_SOURCE_DIR "/content/games"},
                    {std::string("PATH=") + (path ? path : "/usr/bin:/bin")})
      || !file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "The seeding step failed\n");
    std::exit(1);
  }
  seededSettings() = file.readAll();
}

// Runs a program with the environment of an offscreen desktop in a private home, whose data
// folder holds the seeded settings when `seeded`. False when it could not start or did not
// end with 0.
bool runOnce(const char* program, bool seeded, double* peakMiB)
{
  QTemporaryDir home;
  QDir(home.path()).mkpath(QStringLiteral("run"));
  QFile::setPermissions(home.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (seeded) {
    const QString config = home.path() + QStringLiteral("/data/vynd.net/config");
    QDir().mkpath(config);
    QFile file(config + QStringLiteral("/app.ini"));
    if (!file.open(QIODevice::WriteOnly) || file.write(seededSettings()) != seededSettings().size())
      return false;
  }
  return spawnAndWait({program},
                      {"QT_QPA_PLATFORM=offscreen",
                       "HOME=" + home.path().toStdString(),
                       "XDG_DATA_HOME=" + home.path().toStdString() + "/data",
                       "XDG_CACHE_HOME=" + home.path().toStdString() + "/cache",
                       "XDG_RUNTIME_DIR=" + home.path().toStdString() + "/run"},
                      peakMiB);
}

// Runs program once an iteration; its peak resident memory is kept under name.
void run(benchmark::State& state, const char* name, const char* program, bool seeded = false)
{
  double peak = 0;
  for (auto _ : state) {
    double once = 0;
    if (!runOnce(program, seeded, &once)) {
      state.SkipWithError("the program did not start and end cleanly");
      return;
    }
    peak = std::max(peak, once);
  }
  state.counters["peak_MiB"] = peak;
  double& kept = peakResident()[name];
  kept = std::max(kept, peak);
}

void BM_shell(benchmark::State& state)
{
  run(state, "MainWindowShown/ours", VYND_STARTUP_PROBE);
}
void BM_qt(benchmark::State& state)
{
  run(state, "MainWindowShown/minimal_qt", VYND_MINIMAL_QT_WINDOW);
}
// The seeded settings make "offline" the main screen's first script. The main screen creates
// it before the main window first shows, and that window shows as the screen shows itself, so
// the probe ends with the offline screen shown.
void BM_offline(benchmark::State& state)
{
  run(state, "OfflineScreenShown/ours", VYND_STARTUP_PROBE, true);
}

const TPair kPairs[] = {{"MainWindowShown", BM_shell, BM_qt, "minimal_qt"},
                        {"OfflineScreenShown", BM_offline, BM_shell, "shell_start"}};

// The memory pairs: the program's peak beside the minimal Qt window's.
void printMemoryPairs()
{
  const auto peak = [](const std::string& name) {
    const auto found = peakResident().find(name);
    return found == peakResident().end() ? 0.0 : found->second;
  };
  const double anchor = peak("MainWindowShown/minimal_qt");
  if (anchor <= 0)
    return;
  std::printf("\nPeak resident memory, ours / anchor:\n");
  for (const char* name : {"MainWindowShown/ours", "OfflineScreenShown/ours"})
    if (const double ours = peak(name); ours > 0)
      std::printf("  %-22s %8.2f  (%.1f MiB vs %.1f MiB, minimal_qt)\n",
                  std::string(name).substr(0, std::string(name).find('/')).c_str(),
                  ours / anchor,
                  ours,
                  anchor);
}

} // namespace

int main(int argc, char** argv)
{
  const int result =
      runPairedBenchmarks(argc, argv, kPairs, benchmark::kMillisecond, "Start-up, ours / anchor:", seedOnce);
  printMemoryPairs();
  return result;
}
