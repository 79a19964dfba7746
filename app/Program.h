// The program's entry routine: decides whether this process becomes the running instance or
// hands its command line to the one that runs, and runs the running instance to its end.
#pragma once

#include "platform/GuiPlatform.h"

#include <QStringList>

#include <functional>
#include <memory>

class TSingleInstance;

using TPlatformFactory = std::function<std::unique_ptr<TGuiPlatform>()>;

// The whole run. `parameters` are the command-line parameters after the program's name; the
// running instance never interprets them. The platform is created only in the running
// instance, so a later start opens no window. Gives the process exit code, 0 in every case.
int runProgram(const QStringList& parameters, const TPlatformFactory& createPlatform);

// The running instance from its first window to its end: the tray and main windows, the core
// and the event loop. `beforeCore`, when given, runs once the scripts' view is registered and
// before the core and its windows are made; what it raises ends the start as a start failure.
int runRunningInstance(TSingleInstance& instance, TGuiPlatform& platform, const std::function<void()>& beforeCore = {});
