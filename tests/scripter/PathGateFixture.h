// A folder layout for tests of file built-ins: a base temporary folder holding data/ (with
// config/, logs/, langs/ and the device identity files; it is also the per-user folder),
// dev/, cache/, temp/ and outside/, with the path gate's roots pointed at it for the test's
// lifetime.
#pragma once

#include "scripter/PathGate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

class TPathGateFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(fBase.isValid());
    fRoot = QFileInfo(fBase.path()).canonicalFilePath();
    for (const char* folder : {"data/config", "data/logs", "data/langs", "dev", "cache", "temp", "outside"})
      ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(folder))));
    for (const char* file : {"data/config/app.ini", "data/logs/vynd.log", "data/device.key", "data/device.id"})
      write(QString::fromLatin1(file));
    setRoots(path(QStringLiteral("dev")));
  }
  void TearDown() override { setScriptPathRoots(fSavedRoots); }

  // The development folder given, cache/ and temp/; data/ is the data and the per-user folder.
  void setRoots(const QString& dev)
  {
    const QString data = path(QStringLiteral("data"));
    setScriptPathRoots({dev, path(QStringLiteral("cache")), path(QStringLiteral("temp")), data, data});
  }
  // The absolute path of a name inside the base folder.
  QString path(const QString& name) const { return fRoot + QLatin1Char('/') + name; }
  // A path as a script gives it: "~rest" is the relative path rest, "/..." stays absolute,
  // anything else lies inside the base folder.
  QString scriptPath(const QString& name) const
  {
    if (name.startsWith(QLatin1Char('~')))
      return name.mid(1);
    return name.startsWith(QLatin1Char('/')) ? name : path(name);
  }
  void write(const QString& name, const QByteArray& bytes = QByteArrayLiteral("x"))
  {
    QDir().mkpath(QFileInfo(path(name)).path());
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray read(const QString& name) const
  {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // A symbolic link at name pointing to the path of target inside the base folder.
  void link(const QString& name, const QString& target)
  {
    ASSERT_EQ(::symlink(QFile::encodeName(path(target)).constData(), QFile::encodeName(path(name)).constData()), 0);
  }

  QTemporaryDir fBase;
  QString fRoot; // fBase's path with its links resolved
  const TScriptPathRoots fSavedRoots = scriptPathRoots();
};
