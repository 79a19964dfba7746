// Idle inhibition over D-Bus: see DBusIdleInhibitor.h.
#include "platform/qt/DBusIdleInhibitor.h"

#include "core/Log.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

#include <optional>

namespace {

// How long a call may keep the main thread waiting for a bus service that does not answer.
constexpr int kCallTimeoutMs = 2000;

// Holds two independent locks while inhibited: a file descriptor from logind and a numeric cookie
// from the screen saver. Switching on asks both services in turn, and a failure of one is logged
// without stopping the other. Switching off drops the descriptor and hands the cookie back. Each
// bus connection is opened on first need and then kept for the object's lifetime.
class TDBusIdleInhibitor : public TIdleInhibitor {
public:
  TDBusIdleInhibitor(TBusOpener systemBus, TBusOpener sessionBus)
      : fOpenSystemBus(std::move(systemBus)), fOpenSessionBus(std::move(sessionBus))
  {}
  // Gives back what is still held; when nothing is inhibited this returns at once and opens no
  // bus. The reason is not used for a release.
  ~TDBusIdleInhibitor() override { setInhibited(false, QString()); }

  void setInhibited(bool inhibited, const QString& reason) override
  {
    if (inhibited == fInhibited)
      return;
    // Records what was asked for, not what the services granted: after a failure, a repeated true
    // does nothing, and a new attempt needs a false in between.
    fInhibited = inhibited;
    if (inhibited) {
      takeLogind(reason);
      takeScreenSaver(reason);
    } else {
      fLogindLock = QDBusUnixFileDescriptor(); // closing the descriptor ends the inhibitor
      releaseScreenSaver();
    }
  }
  bool inhibited() const override { return fInhibited; }

private:
  static void logFailure(const char* what, const QDBusError& error)
  {
    writeLog(QStringLiteral("Cannot keep the screen on through %1: %2").arg(QLatin1String(what), error.message()));
  }

  // A proxy of a bus service's interface whose calls wait at most kCallTimeoutMs.
  static std::unique_ptr<QDBusInterface> service(const char* name, const char* path, const QDBusConnection& bus)
  {
    // The service name is passed twice because the interface bears the same name as the service.
    auto proxy = std::make_unique<QDBusInterface>(QLatin1String(name), QLatin1String(path), QLatin1String(name), bus);
    proxy->setTimeout(kCallTimeoutMs);
    return proxy;
  }
  // The buses are opened on the first inhibition: a start that never keeps the screen on
  // connects to neither (the system bus is a connection of its own).
  static const QDBusConnection& bus(std::optional<QDBusConnection>& kept, const TBusOpener& open)
  {
    // The screen saver's cookie is taken and returned over this same kept connection.
    if (!kept)
      kept.emplace(open());
    return *kept;
  }
  std::unique_ptr<QDBusInterface> screenSaver()
  {
    return service("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", bus(fSessionBus, fOpenSessionBus));
  }

  void takeLogind(const QString& reason)
  {
    QDBusInterface manager(QStringLiteral("org.freedesktop.login1"),
                           QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"),
                           bus(fSystemBus, fOpenSystemBus));
    // Bounds the wait for the blocking call below, which would otherwise use the longer D-Bus
    // default.
    manager.setTimeout(kCallTimeoutMs);
    const QDBusReply<QDBusUnixFileDescriptor> reply = manager.call(QStringLiteral("Inhibit"),
                                                                   QStringLiteral("idle"),
                                                                   QLatin1String(kInhibitorApplicationName),
                                                                   reason,
                                                                   QStringLiteral("block"));
    // The stored wrapper owns its own duplicate of the descriptor, so the lock outlasts the reply.
    if (reply.isValid())
      fLogindLock = reply.value();
    else
      logFailure("logind", reply.error());
  }

  void takeScreenSaver(const QString& reason)
  {
    const QDBusReply<uint> reply =
        screenSaver()->call(QStringLiteral("Inhibit"), QLatin1String(kInhibitorApplicationName), reason);
    if (reply.isValid())
      fCookie = reply.value();
    else
      logFailure("the screen saver", reply.error());
  }

  void releaseScreenSaver()
  {
    // No cookie means that the screen saver never granted the request, so there is nothing to
    // return.
    if (!fCookie)
      return;
    const QDBusMessage reply = screenSaver()->call(QStringLiteral("UnInhibit"), *fCookie);
    if (reply.type() == QDBusMessage::ErrorMessage)
      writeLog(QStringLiteral("Cannot let the screen saver run again: ") + reply.errorMessage());
    // Forgotten even when the call failed, so a cookie is never sent back twice.
    fCookie.reset();
  }

  TBusOpener fOpenSystemBus;
  TBusOpener fOpenSessionBus;
  std::optional<QDBusConnection> fSystemBus;
  std::optional<QDBusConnection> fSessionBus;
  QDBusUnixFileDescriptor fLogindLock;
  // Optional, so that no cookie value has to stand for "none"; a cookie of 0 is still returned.
  std::optional<uint> fCookie;
  bool fInhibited = false;
};

} // namespace

std::unique_ptr<TIdleInhibitor> createDBusIdleInhibitor(TBusOpener systemBus, TBusOpener sessionBus)
{
  return std::make_unique<TDBusIdleInhibitor>(std::move(systemBus), std::move(sessionBus));
}

std::unique_ptr<TIdleInhibitor> createDBusIdleInhibitor()
{
  // Wrapped in functions so that connecting waits until the first inhibition.
  return createDBusIdleInhibitor([] { return QDBusConnection::systemBus(); },
                                 [] { return QDBusConnection::sessionBus(); });
}
