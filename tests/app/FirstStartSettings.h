// The general settings of ./run.sh's first start (tools/seed-first-start.sh: offline play on,
// the checkout's content/games as the development folder, or another folder a test gives), for
// tests and benchmarks that start the program as a user's first start would.
#pragma once

#include "core/ServiceConfig.h"
#include "tests/platform/DesktopServers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

// The development folder of ./run.sh's first start.
inline constexpr char kFirstStartDevelopmentFolder[] = VYND_SOURCE_DIR "/content/games";

// The settings file the seeding step writes for the development folder `developmentFolder`,
// with `initLines` ("name=value\r\n" each) added to its [init] section; empty when the step
// failed (a path the settings file cannot hold among the causes).
inline QByteArray firstStartSettings(const QByteArray& initLines = {},
                                     const QString& developmentFolder = QString::fromUtf8(kFirstStartDevelopmentFolder))
{
  QTemporaryDir root;
  if (!root.isValid()
      || !runTool({VYND_SOURCE_DIR "/tools/seed-first-start.sh",
                   QFile::encodeName(root.path()),
                   QFile::encodeName(developmentFolder)}))
    return {};
  QFile file(root.path() + QStringLiteral("/data/config/app.ini"));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  QByteArray settings = file.readAll();
  const QByteArray section = "[init]\r\n";
  settings.replace(section, QByteArray(section + initLines));
  return settings;
}

// Writes `settings` as the general settings of the per-user data folder under `dataHome`
// (XDG_DATA_HOME), which a start without a portable data folder reads; false when they are
// empty or could not be written.
inline bool writeUserSettings(const QString& dataHome, const QByteArray& settings)
{
  const QString config = dataHome + u'/' + serviceDomain() + QStringLiteral("/config");
  QFile file(config + QStringLiteral("/app.ini"));
  return !settings.isEmpty() && QDir().mkpath(config) && file.open(QIODevice::WriteOnly)
         && file.write(settings) == settings.size();
}

// The games of the first start's development folder in the order the offline screen lists
// them (their folders' names, letter case ignored), and the place of one of them: how many
// Down presses lead from the list's first row to it (-1 when it is not there).
inline QStringList firstStartGameFolders()
{
  QStringList folders = QDir(QString::fromUtf8(kFirstStartDevelopmentFolder) + QStringLiteral("/rgam"))
                            .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return folders;
}
inline qsizetype firstStartGameRow(const QString& folder)
{
  return firstStartGameFolders().indexOf(folder);
}
