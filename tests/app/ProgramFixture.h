// A private home for starts of the real program: data, cache and runtime folders in a
// temporary folder, and the channel the program will use there.
#pragma once

#include "ChildProcess.h"

#include "app/SingleInstance.h"
#include "core/DeviceIdentity.h"
#include "core/ServiceConfig.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

class ProgramFixture : public ::testing::Test {
protected:
  static QString programPath() { return QStringLiteral(VYND_BINARY_DIR "/app/vynd"); }

  void SetUp() override
  {
    ASSERT_TRUE(fTemp.isValid());
    for (const char* sub : {"home", "data", "cache", "run"})
      ASSERT_TRUE(QDir(fTemp.path()).mkpath(QLatin1String(sub)));
    ASSERT_EQ(::chmod(QFile::encodeName(runtimeFolder()).constData(), 0700), 0);

    fEnvironment = QProcessEnvironment::systemEnvironment();
    fEnvironment.insert(QStringLiteral("HOME"), fTemp.path() + QStringLiteral("/home"));
    fEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), fTemp.path() + QStringLiteral("/data"));
    fEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), fTemp.path() + QStringLiteral("/cache"));
    fEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
    fEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // The program names its channel after the machine identifier it finds in its per-user
    // folder (or the system's); computing it the same way gives the same name.
    const QString auth = fTemp.path() + QStringLiteral("/data/") + serviceDomain();
    fChannel = TSingleInstance::channelName(loadDeviceIdentity(auth).machineId);
  }

  QString runtimeFolder() const { return fTemp.path() + QStringLiteral("/run"); }
  QString socketPath() const { return runtimeFolder() + u'/' + fChannel; }

  std::unique_ptr<TChildProcess> start(const QStringList& parameters = {}) const
  {
    return std::make_unique<TChildProcess>(programPath(), parameters, fEnvironment.toStringList());
  }

  // Starts the program and waits for it to end; its exit code, or -1 when it did not end
  // normally within the deadline.
  int runToEnd(const QStringList& parameters = {}, int deadlineMs = 20000) const
  {
    TChildProcess process(programPath(), parameters, fEnvironment.toStringList());
    if (!process.finished(deadlineMs))
      return -1;
    return process.exitCode();
  }

  QTemporaryDir fTemp;
  QProcessEnvironment fEnvironment;
  QString fChannel;
};
