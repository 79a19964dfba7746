// The program's log file: see Log.h.
#include "core/Log.h"

#include "core/CHandle.h"
#include "core/Dirs.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr char kLogFileName[] = "vynd.log";
// How long an entry waits for another process to release the file lock before it is
// dropped: long enough for any writer that is making progress, short enough that a stuck
// process cannot freeze every thread of ours that logs.
constexpr std::chrono::milliseconds kLockWait{2000};
constexpr std::chrono::milliseconds kLockPoll{5};

struct TLogState {
  std::mutex fFolderLock; // guards fFolder
  QString fFolder;
  std::mutex fWriteLock; // one entry at a time in this process
};

// Never destroyed, so that entries written from destructors of other statics stay safe.
TLogState& logState()
{
  static TLogState* const state = new TLogState;
  return *state;
}

// Takes the exclusive advisory lock of the file, waiting at most kLockWait. False when another
// process holds it all that time. A file system without such locks gets the entry unlocked.
bool lockFile(int fd)
{
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
      return true;
    if (errno == EINTR)
      continue;
    if (errno != EWOULDBLOCK)
      return true;
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(kLockPoll);
  }
}

// A Qt time format without its time-zone fields ("t" runs outside quoted text) and the blanks
// that separated them from the rest.
QString withoutTimeZone(const QString& format)
{
  QString result;
  bool quoted = false;
  const qsizetype n = format.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = format.at(i);
    if (c == u'\'') {
      quoted = !quoted; // a doubled quote toggles twice and stays literal
      result.append(c);
      continue;
    }
    if (quoted || c != u't') {
      result.append(c);
      continue;
    }
    while (i + 1 < n && format.at(i + 1) == u't')
      ++i;
    qsizetype end = result.size();
    while (end > 0 && result.at(end - 1).isSpace())
      --end;
    result.truncate(end);
    if (result.isEmpty()) { // the zone led the format: drop the blanks after it instead
      while (i + 1 < n && format.at(i + 1).isSpace())
        ++i;
    }
  }
  return result;
}

} // namespace

QString logTimestampFormat(const QLocale& locale)
{
  return locale.dateFormat(QLocale::ShortFormat) + u' ' + withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
}

QString logFolder()
{
  TLogState& state = logState();
  std::lock_guard lock(state.fFolderLock);
  return state.fFolder;
}

void setLogFolder(const QString& folder)
{
  TLogState& state = logState();
  std::lock_guard lock(state.fFolderLock);
  state.fFolder = folder;
}

void writeLog(const QString& text) noexcept
{
  try {
    const QString folder = logFolder();
    if (folder.isEmpty())
      return;
    const QByteArray fileName = QFile::encodeName(folder + u'/' + QLatin1String(kLogFileName));

    TLogState& state = logState();
    std::lock_guard lock(state.fWriteLock);
    // Stamped under the lock, so that the entries of the file follow each other in time.
    const QLocale locale = QLocale::system();
    const QString stamp = locale.toString(QDateTime::currentDateTime(), logTimestampFormat(locale));
    const QByteArray entry = QString(stamp + u"\r\n" + text + u"\r\n\r\n").toUtf8();

    if (!makePrivateDirs(folder))
      return;
    const TFd file(::open(fileName.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    if (!file || !lockFile(file.get()))
      return;
    writeFully(file.get(), entry); // a failed write loses the entry; closing releases the lock
  } catch (...) {
    // Logging never fails its caller: the entry is lost.
  }
}
