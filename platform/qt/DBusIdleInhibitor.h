// Idle inhibition over D-Bus: a logind "idle" inhibitor (org.freedesktop.login1.Manager,
// system bus) and the freedesktop screen-saver interface (org.freedesktop.ScreenSaver,
// session bus), both held while inhibited. Only idle is inhibited, never a suspend the user
// asks for. A bus or service that is missing is logged once per attempt and skipped.
#pragma once

#include "platform/IdleInhibitor.h"

#include <memory>

class QDBusConnection;

// The program's name as the desktop shows it beside the reason.
inline constexpr const char* kInhibitorApplicationName = "Vynd";

// Over the given buses (tests pass private ones).
std::unique_ptr<TIdleInhibitor> createDBusIdleInhibitor(const QDBusConnection& systemBus,
                                                        const QDBusConnection& sessionBus);
// Over the system's buses.
std::unique_ptr<TIdleInhibitor> createDBusIdleInhibitor();
