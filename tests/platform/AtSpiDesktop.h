// The desktop of a suite read over AT-SPI: an Xvfb server, a private D-Bus session and an
// AT-SPI session on it (accessibility enabled, no screen reader said to run), all started
// here, and this process set to show its Qt application there under the name a reader looks
// for. A suite makes it before its Qt application and frees it after.
#pragma once

#include "tests/platform/DesktopServers.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

class TAtSpiDesktop {
public:
  explicit TAtSpiDesktop(const QString& appName) : fProgram(appName.toLocal8Bit())
  {
    if (fX.display().isEmpty() || fBus.address().isEmpty())
      return;
    fAtSpi = std::make_unique<TAtSpiSession>(fBus.address(), fX.display(), fRuntime.path(), false);
    qputenv("DISPLAY", fX.display().toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS", fBus.address().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication::setApplicationName(appName);
  }
  TAtSpiDesktop(const TAtSpiDesktop&) = delete;
  TAtSpiDesktop& operator=(const TAtSpiDesktop&) = delete;

  // Whether the X server and both buses run.
  bool started() const { return fAtSpi && !fAtSpi->address().isEmpty(); }
  QString display() const { return fX.display(); }
  TAtSpiSession& atSpi() { return *fAtSpi; }
  // The command line of the Qt application; it lives as long as the desktop.
  int& argc() { return fArgc; }
  char** argv() { return fArgv; }

private:
  QTemporaryDir fRuntime;
  TXvfb fX;
  TDBusSession fBus{fRuntime.path()};
  std::unique_ptr<TAtSpiSession> fAtSpi;
  QByteArray fProgram;
  int fArgc = 1;
  char* fArgv[2] = {fProgram.data(), nullptr};
};
