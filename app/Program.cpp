// The program's entry routine: see Program.h.
#include "app/Program.h"

#include "app/ProgramScripts.h"
#include "app/ProgramSubsystems.h"
#include "app/SingleInstance.h"
#include "app/TrayForm.h"
#include "core/DeviceIdentity.h"
#include "core/Dirs.h"
#include "core/Log.h"
#include "platform/QuitSignals.h"
#include "scripter/EvalBreaker.h"
#include "scripter/HtAsync.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptWatchdog.h"

#include <cstdio>
#include <optional>

namespace {

// Start-up failures go to the log and to standard error as "Cannot start: <reason>": there is
// no window yet to show them in, and the process still ends normally.
void reportStartFailure(const QString& reason)
{
  const QString text = QStringLiteral("Cannot start: ") + reason;
  writeLog(text);
  std::fprintf(stderr, "vynd: %s\n", text.toLocal8Bit().constData());
}

} // namespace

int runProgram(const QStringList& parameters, const TPlatformFactory& createPlatform)
{
  // 1. Folders, then the device identity, whose machine identifier names the single-instance
  // channel; its device key is read or made on a worker until the running instance needs it.
  std::optional<TDeviceIdentityStart> identity;
  try {
    initDirs();
    setLogFolder(Dirs.Log);
    if (!DirsNotice.isEmpty())
      writeLog(DirsNotice);
    identity.emplace(Dirs.Auth);
    for (const QString& notice : identity->notices())
      writeLog(notice);
  } catch (const std::exception& e) {
    reportStartFailure(QString::fromUtf8(e.what()));
    return 0;
  }

  // 2. Running instance or later start. Quit signals are caught from here on, so that one
  // arriving while the running instance starts up ends it in order once its loop runs. A later
  // start that finds nobody listening although the lock was taken came while the running
  // instance was ending: it tries once more, and becomes the running instance itself when
  // the lock is free by then.
  installQuitSignalHandlers();
  const QString folder = TSingleInstance::channelFolder();
  const QString name = TSingleInstance::channelName(machineId);
  TSingleInstance instance;
  QString error;
  for (int attempt = 0;; ++attempt) {
    const TSingleInstance::Role role = instance.acquire(folder, name, &error);
    if (role == TSingleInstance::Role::Running)
      break;
    if (role == TSingleInstance::Role::Failed) {
      reportStartFailure(error);
      return 0;
    }
    // A later start ends on a quit signal as any short-lived command does.
    restoreQuitSignalHandlers();
    if (quitSignalPending())
      return 0;
    if (TSingleInstance::sendMessage(folder, name, TSingleInstance::buildMessage(parameters)) || attempt > 0)
      return 0; // whether the running instance then showed itself is not ours to report
    installQuitSignalHandlers();
  }

  // 3. The running instance; the device key before its core.
  const std::unique_ptr<TGuiPlatform> platform = createPlatform();
  return runRunningInstance(instance, *platform, [&identity] {
    for (const QString& notice : identity->finish())
      writeLog(notice);
  });
}

int runRunningInstance(TSingleInstance& instance, TGuiPlatform& platform, const std::function<void()>& beforeCore)
{
  // Script engines hand their asynchronous work to this loop. At the end every engine is
  // halted, so that the workers still running finish before the loop goes; engines made
  // later (by a test that runs the instance in its own process) run again.
  SetScriptMainLoop(&platform.mainLoop());
  struct TForgetScriptLoop {
    ~TForgetScriptLoop()
    {
      HaltAllEngines();
      THtAsync::WaitForWorkers();
      SetScriptMainLoop(nullptr);
      LetEnginesRunAgain();
    }
  } forgetScriptLoop;
  // A script that spins keeps the event loop from a quit signal: the watcher halts every
  // engine at once, and the loop then ends the run in order. The watchdog holds the main
  // thread's script calls to their budget.
  const TQuitSignalWatcher quitWatcher(&HaltAllEngines);
  const TScriptWatchdog watchdog;
  // The scripts' view first: every screen created from here on sees it.
  RegisterProgramScripts();
  RegisterProgramExDataMakers();
  if (beforeCore) {
    try {
      beforeCore();
    } catch (const std::exception& e) {
      reportStartFailure(QString::fromUtf8(e.what()));
      instance.release();
      return 0;
    }
  }
  TProgramSubsystems subsystems(platform.mainLoop());
  // The tray window is the application's main form: it creates the main window, whose
  // creation starts the core and the event-wait thread; the main window's close stops both
  // and closes the tray window, which ends the loop.
  TTrayForm tray(platform, subsystems, &instance);
  try {
    tray.FormCreate();
  } catch (const std::exception& e) {
    // A start that fails in the core ends the run in order, with its reason reported.
    reportStartFailure(QString::fromUtf8(e.what()));
    tray.shutdown();
    instance.release();
    return 0;
  }
  platform.exec();
  // The loop may also end on a quit signal: the rest of the shut-down then runs here.
  tray.shutdown();
  instance.release();
  return 0;
}
