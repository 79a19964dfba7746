// The game log's tests' folders: the log folder and the application log's folder in a
// temporary folder while a test runs (both put back afterwards), the game log's golden files,
// and what the application log says of the game log.
#pragma once

#include "core/Dirs.h"
#include "core/Log.h"
#include "games/GameLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace game_log_test {

using namespace Qt::StringLiterals;

class TLogFolders {
public:
  TLogFolders() : fSavedLog(Dirs.Log), fSavedAppLog(logFolder())
  {
    EXPECT_TRUE(fTemp.isValid());
    Dirs.Log = fTemp.path() + u"/logs"_s;
    setLogFolder(fTemp.path() + u"/app"_s);
  }
  ~TLogFolders()
  {
    TGameLog::setWriteHook({});
    Dirs.Log = fSavedLog;
    setLogFolder(fSavedAppLog);
  }
  TLogFolders(const TLogFolders&) = delete;
  TLogFolders& operator=(const TLogFolders&) = delete;

  QString TempPath() const { return fTemp.path(); }
  // Makes the log folder one that cannot be made: its parent is a file.
  void BlockLogFolder() const
  {
    QFile blocker(fTemp.path() + u"/file"_s);
    EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
    Dirs.Log = fTemp.path() + u"/file/logs"_s;
  }
  void UnblockLogFolder() const { Dirs.Log = fTemp.path() + u"/logs"_s; }
  // The bytes of a file of the log folder; "<no file>" when there is none.
  static QByteArray FileBytes(const QString& aName)
  {
    QFile file(Dirs.Log + u'/' + aName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
  }
  // The application log's entries that name the game log.
  qsizetype AppLogLines() const
  {
    QFile file(fTemp.path() + u"/app/vynd.log"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).count(u"Game log"_s) : 0;
  }

private:
  QTemporaryDir fTemp;
  QString fSavedLog;
  QString fSavedAppLog;
};

inline QByteArray golden(const char* aName)
{
  QFile file(QStringLiteral(VYND_TEST_DATA "/gamelog/") + QString::fromLatin1(aName));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << aName;
  return file.readAll();
}

} // namespace game_log_test
