// The capped whole-file reader and damaged files: see FileRead.h.
#include "core/FileRead.h"

#include "core/CHandle.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first read of a file that reports no size (/proc, /sys) asks for this much; larger
// files grow the buffer by doubling, so a file of n bytes costs O(log n) reads.
constexpr qint64 kUnknownSizeRead = 4096;
// What readCappedFileChunks hands over at a time: few reads, little memory.
constexpr qint64 kChunkRead = 256 * 1024;

const QString kDamagedSuffix = QStringLiteral(".damaged");

[[noreturn]] void fail(const QString& path, TFileReadFailure failure, const QString& reason)
{
  throw EFileReadError(path, failure, reason);
}

[[noreturn]] void failWithErrno(const QString& path, TFileReadFailure failure, int error)
{
  fail(path, failure, qt_error_string(error));
}

// Why the file at path cannot be opened, errno being error.
[[noreturn]] void failToOpen(const QString& path, const QByteArray& encoded, int error)
{
  if (error == ENOENT)
    failWithErrno(path, TFileReadFailure::Missing, error);
  struct stat st {};
  // O_NOFOLLOW refuses a final symbolic link with ELOOP, as a loop of links would be.
  if (error == ELOOP && ::lstat(encoded.constData(), &st) == 0 && S_ISLNK(st.st_mode))
    fail(path, TFileReadFailure::NotRegular, QStringLiteral("A symbolic link"));
  failWithErrno(path, TFileReadFailure::Open, error);
}

QString notRegularReason(mode_t mode)
{
  return S_ISDIR(mode) ? qt_error_string(EISDIR) : QStringLiteral("Not a regular file");
}

} // namespace

EFileReadError::EFileReadError(const QString& path, TFileReadFailure failure, const QString& reason)
    : EReadError(QStringLiteral("Cannot read file %1: %2").arg(path, reason)), fPath(path), fFailure(failure),
      fReason(reason)
{}

namespace {

[[noreturn]] void failTooLarge(const QString& path, qint64 maxSize)
{
  fail(path, TFileReadFailure::TooLarge, QStringLiteral("Larger than %1 bytes").arg(maxSize));
}

// Steps 1 and 2 of every read: the file opened, a regular file, within the cap by its reported
// size when the whole file is wanted; its reported size into size. With missingAllowed, no
// file (an empty handle) when nothing of that name is there.
TFd openCapped(const QString& path, qint64 maxSize, bool wholeFile, qint64& size, bool missingAllowed = false)
{
  // 1. Open.
  const QByteArray encoded = QFile::encodeName(path);
  TFd file(::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!file) {
    if (missingAllowed && errno == ENOENT)
      return file;
    failToOpen(path, encoded, errno);
  }

  // 2. A regular file within the cap by its reported size.
  struct stat st {};
  if (::fstat(file.get(), &st) != 0)
    failWithErrno(path, TFileReadFailure::Read, errno);
  if (!S_ISREG(st.st_mode))
    fail(path, TFileReadFailure::NotRegular, notRegularReason(st.st_mode));
  if (wholeFile && qint64(st.st_size) > maxSize)
    failTooLarge(path, maxSize);
  size = qint64(st.st_size);
  return file;
}

// One read of up to size bytes into at, tried again when a signal interrupted it; 0 at the end.
qint64 readSome(const QString& path, int fd, char* at, qint64 size)
{
  for (;;) {
    const ssize_t n = ::read(fd, at, size_t(size));
    if (n >= 0)
      return n;
    if (errno != EINTR)
      failWithErrno(path, TFileReadFailure::Read, errno);
  }
}

// readCappedFile, with wholeFile false readCappedFileHead, with missingAllowed
// readCappedFileIfPresent.
std::optional<QByteArray> readCapped(const QString& path, qint64 maxSize, bool wholeFile, bool missingAllowed = false)
{
  qint64 reported = 0;
  const TFd file = openCapped(path, maxSize, wholeFile, reported, missingAllowed);
  if (!file)
    return std::nullopt;

  // 3. The reported size plus one byte, growing while bytes keep coming, until the end of
  //    the file or one byte past the cap (the head: the cap itself).
  const qint64 limit = wholeFile ? maxSize + 1 : maxSize;
  QByteArray bytes(qsizetype(std::min<qint64>(reported > 0 ? reported + 1 : kUnknownSizeRead, limit)),
                   Qt::Uninitialized);
  qint64 total = 0;
  for (;;) {
    if (total == bytes.size()) {
      if (total >= limit)
        break;
      // Reserved first: a plain resize would round the block up past the cap.
      const qsizetype grown = qsizetype(std::min<qint64>(std::max<qint64>(total * 2, kUnknownSizeRead), limit));
      bytes.reserve(grown);
      bytes.resize(grown);
    }
    const qint64 n = readSome(path, file.get(), bytes.data() + total, bytes.size() - total);
    if (n == 0)
      break;
    total += n;
  }
  if (total > maxSize)
    failTooLarge(path, maxSize);
  bytes.resize(qsizetype(total));
  return bytes;
}

} // namespace

void readCappedFileChunks(const QString& path, qint64 maxSize, const std::function<void(QByteArrayView)>& sink)
{
  qint64 reported = 0;
  const TFd file = openCapped(path, maxSize, true, reported);
  // 3. Chunk by chunk, the bytes counted as they come (the file may grow meanwhile).
  QByteArray chunk(qsizetype(std::min<qint64>(kChunkRead, maxSize + 1)), Qt::Uninitialized);
  qint64 total = 0;
  for (;;) {
    const qint64 n = readSome(path, file.get(), chunk.data(), chunk.size());
    if (n == 0)
      return;
    total += n;
    if (total > maxSize)
      failTooLarge(path, maxSize);
    sink(QByteArrayView(chunk.constData(), n));
  }
}

QByteArray readCappedFile(const QString& path, qint64 maxSize)
{
  return *readCapped(path, maxSize, true);
}

std::optional<QByteArray> readCappedFileIfPresent(const QString& path, qint64 maxSize)
{
  return readCapped(path, maxSize, true, true);
}

QByteArray readCappedFileHead(const QString& path, qint64 maxSize)
{
  return *readCapped(path, maxSize, false);
}

QByteArray readCappedResource(const QString& path, qint64 maxSize)
{
  Q_ASSERT(path.startsWith(u":/")); // outside files go through readCappedFile
  const QFileInfo info(path);
  if (!info.exists())
    failWithErrno(path, TFileReadFailure::Missing, ENOENT);
  if (info.isDir())
    failWithErrno(path, TFileReadFailure::NotRegular, EISDIR);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    fail(path, TFileReadFailure::Open, file.errorString());
  // One byte past what it reports, and past the cap, tells a file at the cap from a larger one.
  QByteArray bytes = file.read(std::min(file.size(), maxSize) + 1);
  if (bytes.size() > maxSize)
    fail(path, TFileReadFailure::TooLarge, QStringLiteral("Larger than %1 bytes").arg(maxSize));
  return bytes;
}

QString damagedFileName(const QString& path)
{
  return path + kDamagedSuffix;
}

bool setAsideDamaged(const QString& path)
{
  return std::rename(QFile::encodeName(path).constData(), QFile::encodeName(damagedFileName(path)).constData()) == 0;
}
