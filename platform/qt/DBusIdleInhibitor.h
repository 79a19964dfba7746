// Idle inhibition over D-Bus: a logind "idle" inhibitor (org.freedesktop.login1.Manager,
// system bus) and the freedesktop screen-saver interface (org.freedesktop.ScreenSaver,
// session bus), both held while inhibited. Only idle is inhibited, never a suspend the user
// asks for. A bus or service that is missing is logged once per attempt and skipped.
#pragma once

#include "platform/IdleInhibitor.h"

#include <functional>
#include <memory>

class QDBusConnection;

// The program's name as the desktop shows it beside the reason.
inline constexpr const char* kInhibitorApplicationName = "Vynd";

// Opens a bus; called once, when the bus is first needed.
using TBusOpener = std::function<QDBusConnection()>;

// Over the buses the openers give (tests pass private ones). Neither is opened before the
// first inhibition.
std::unique_ptr<TIdleInhibitor> createDBusIdleInhibitor(TBusOpener systemBus, TBusOpener sessionBus);
// Over the system's buses.
std::unique_ptr<TIdleInhibitor> createDBusIdleInhibitor();
