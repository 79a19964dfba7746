// The subsystems the program's core start-up has so far: the platform facts, the network
// thread and the main screen. Each later subsystem adds its own overrides here as it lands.
#pragma once

#include "app/CoreSubsystems.h"

class MainLoop;

class TProgramSubsystems : public ICoreSubsystems {
public:
  explicit TProgramSubsystems(MainLoop& loop) : fLoop(loop) {}
  // Waits, serving their synchronous calls, until the network threads told to stop have
  // ended: they use the main loop to the last.
  ~TProgramSubsystems() override;
  std::unique_ptr<TObject> createPlatform() override;
  // Idle until the main screen gives it an account; pointed at the service by the shipped
  // values and the [service] section of app.ini. Nullptr (logged) when those are unusable.
  TCoreNetworkThread* createNetworkThread(const QString& lastAuth) override;
  IMainInterf* createMainScreen(TMainForm& form) override;
  void connectPushes(IMainInterf& mainScreen, TCoreNetworkThread& thread) override;

private:
  MainLoop& fLoop;
};
