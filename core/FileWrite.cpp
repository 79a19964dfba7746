// The atomic whole-file writer and the removal of its stale temporary files: see FileWrite.h.
#include "core/FileWrite.h"

#include "core/CHandle.h"
#include "core/Dirs.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTempPrefix = QStringLiteral(".saving-");
constexpr qsizetype kTempRandomChars = 6;
constexpr char kTempNameChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Temporary names tried before giving up: two saves clash on six random letters or digits
// once in 56 billion, so this many clashes in a row mean the folder refuses them all.
constexpr int kMaxTempNameAttempts = 100;

constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kNewSharedFileMode = 0666; // less the umask, as the system creates files
constexpr mode_t kPermissionBits = 0777;

std::function<void(const QString&)>& beforePublishHook()
{
  static std::function<void(const QString&)> hook;
  return hook;
}

[[noreturn]] void fail(const QString& path, TFileWriteFailure failure, int error)
{
  throw EFileWriteError(path, failure, qt_error_string(error));
}

QString randomTempName()
{
  QString name = kTempPrefix;
  for (qsizetype i = 0; i < kTempRandomChars; ++i)
    name += QLatin1Char(kTempNameChars[QRandomGenerator::global()->bounded(int(sizeof kTempNameChars - 1))]);
  return name;
}

// Removes the temporary file when the save does not end with it under its final name.
class TTempFileGuard {
public:
  explicit TTempFileGuard(QByteArray path) : fPath(std::move(path)) {}
  ~TTempFileGuard()
  {
    if (!fPath.isEmpty())
      ::unlink(fPath.constData());
  }
  TTempFileGuard(const TTempFileGuard&) = delete;
  TTempFileGuard& operator=(const TTempFileGuard&) = delete;
  // The name no longer belongs to this save (it was renamed away).
  void release() noexcept { fPath.clear(); }

private:
  QByteArray fPath;
};

// Step 1: a new temporary file in folder; its path in tempPath.
TFd createTemporary(const QString& path, const QString& folder, mode_t mode, QByteArray& tempPath)
{
  for (int attempt = 1;; ++attempt) {
    tempPath = QFile::encodeName(folder + u'/' + randomTempName());
    TFd file(::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (file)
      return file;
    if (errno != EEXIST || attempt == kMaxTempNameAttempts)
      fail(path, TFileWriteFailure::Temporary, errno);
  }
}

// The permission bits the new file takes.
mode_t permissionsFor(TFileAccess access, const QByteArray& target, int fd)
{
  if (access == TFileAccess::Private)
    return kPrivateFileMode;
  struct stat st {};
  if (::lstat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
    return st.st_mode & kPermissionBits;
  // The mode the system gave the temporary file: kNewSharedFileMode less the umask.
  return ::fstat(fd, &st) == 0 ? st.st_mode & kPermissionBits : kPrivateFileMode;
}

// Step 4: the folder's entries flushed to disk (failures only lose that guarantee).
void flushFolder(const QString& folder)
{
  const TFd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir)
    ::fsync(dir.get());
}

} // namespace

EFileWriteError::EFileWriteError(const QString& path, TFileWriteFailure failure, const QString& reason)
    : EWriteError(QStringLiteral("Cannot write file %1: %2").arg(path, reason)), fPath(path), fFailure(failure),
      fReason(reason)
{}

bool writeFileAtomically(const QString& path, QByteArrayView bytes, TFileAccess access, TFilePublish publish)
{
  // 1. The temporary file, with its mode set whatever the umask.
  const QString folder = QFileInfo(path).path();
  const QByteArray target = QFile::encodeName(path);
  QByteArray tempPath;
  const TFd file =
      createTemporary(path, folder, access == TFileAccess::Private ? kPrivateFileMode : kNewSharedFileMode, tempPath);
  TTempFileGuard guard(tempPath);
  ::fchmod(file.get(), permissionsFor(access, target, file.get()));

  // 2. The bytes, on disk.
  errno = 0;
  if (!writeFully(file.get(), bytes))
    fail(path, TFileWriteFailure::Write, errno != 0 ? errno : EIO);
  if (::fsync(file.get()) != 0)
    fail(path, TFileWriteFailure::Flush, errno);
  if (const auto& hook = beforePublishHook())
    hook(QFile::decodeName(tempPath));

  // 3. The name.
  bool published = true;
  if (publish == TFilePublish::Replace) {
    if (std::rename(tempPath.constData(), target.constData()) != 0)
      fail(path, TFileWriteFailure::Publish, errno);
    guard.release();
  } else if (::link(tempPath.constData(), target.constData()) != 0) {
    if (errno == EEXIST) {
      published = false;
    } else if (::renameat2(AT_FDCWD, tempPath.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
      guard.release();
    } else if (errno == EEXIST) {
      published = false;
    } else {
      fail(path, TFileWriteFailure::Publish, errno);
    }
  }

  // 4. The folder.
  if (published)
    flushFolder(folder);
  return published;
}

bool isSaveTemporaryName(const QString& name)
{
  return name.size() == kTempPrefix.size() + kTempRandomChars && name.startsWith(kTempPrefix)
         && std::all_of(name.end() - kTempRandomChars, name.end(), [](QChar c) {
              return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
            });
}

QStringList removeStaleSaveTemporaries(const QString& folder)
{
  QStringList removed;
  for (const QString& name : getFiles(folder, false)) {
    const QString path = folder + u'/' + name;
    struct stat st {};
    if (isSaveTemporaryName(name) && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)
        && deleteFile(path))
      removed << path;
  }
  return removed;
}

void setBeforePublishHook(std::function<void(const QString& tempPath)> hook)
{
  beforePublishHook() = std::move(hook);
}
