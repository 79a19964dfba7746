// The program's entry routine: see Program.h.
#include "app/Program.h"

#include "app/EventWaitThread.h"
#include "app/PlainMainScreen.h"
#include "app/SingleInstance.h"
#include "core/DeviceIdentity.h"
#include "core/Dirs.h"
#include "core/Log.h"

#include <cstdio>

IMainInterf* MainInterf = nullptr;

namespace {

// Start-up failures go to the log and to standard error: there is no window yet to show
// them in, and the process still ends normally.
void reportStartFailure(const QString& text)
{
  writeLog(text);
  std::fprintf(stderr, "vynd: %s\n", text.toLocal8Bit().constData());
}

} // namespace

int runProgram(const QStringList& parameters, const TPlatformFactory& createPlatform)
{
  // 1. Folders, then the device identity, which names the single-instance channel.
  try {
    initDirs();
    setLogFolder(Dirs.Log);
    if (!DirsNotice.isEmpty())
      writeLog(DirsNotice);
    initDeviceIdentity(Dirs.Auth);
  } catch (const std::exception& e) {
    reportStartFailure(QStringLiteral("Cannot start: ") + QString::fromUtf8(e.what()));
    return 0;
  }

  // 2. Running instance or later start.
  const QString folder = TSingleInstance::channelFolder();
  const QString name = TSingleInstance::channelName(machineId);
  TSingleInstance instance;
  QString error;
  switch (instance.acquire(folder, name, &error)) {
  case TSingleInstance::Role::LaterStart:
    // Whether the running instance got the message is not ours to report.
    TSingleInstance::sendMessage(folder, name, TSingleInstance::buildMessage(parameters));
    return 0;
  case TSingleInstance::Role::Failed:
    reportStartFailure(QStringLiteral("Cannot start: ") + error);
    return 0;
  case TSingleInstance::Role::Running:
    break;
  }

  // 3. The running instance.
  const std::unique_ptr<TGuiPlatform> platform = createPlatform();
  return runRunningInstance(instance, *platform);
}

int runRunningInstance(TSingleInstance& instance, TGuiPlatform& platform)
{
  TPlainMainScreen mainScreen(platform);
  MainInterf = &mainScreen;
  mainScreen.Show();

  // Started after the main screen exists, stopped before it goes.
  TEventWaitThread waiter(platform.mainLoop(), instance, [] {
    if (MainInterf)
      MainInterf->Show();
  });
  platform.exec();
  waiter.Terminate();
  waiter.WaitFor();

  MainInterf = nullptr;
  instance.release();
  return 0;
}
