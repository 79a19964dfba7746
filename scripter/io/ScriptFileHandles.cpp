// TScriptFileHandles: see ScriptFileHandles.h.
#include "scripter/io/ScriptFileHandles.h"

#include <QFile>

#include <fcntl.h>
#include <utility>

namespace {

// The access part of a FileOpen mode, in the run-time library's order. ORDER FILEMODE
constexpr int kAccessFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
constexpr qint32 kAccessMask = 3;

} // namespace

qint32 TScriptFileHandles::Open(const QString& path, qint32 mode)
{
  const qint32 access = mode & kAccessMask;
  if (access >= qint32(std::size(kAccessFlags)))
    return -1;
  const std::lock_guard guard(fLock);
  if (qint32(fFiles.size()) >= kMaxOpenFiles)
    return -1;
  TFd fd(::open(QFile::encodeName(path).constData(), kAccessFlags[access] | O_CLOEXEC));
  if (!fd)
    return -1;
  const qint32 handle = fNext++;
  fFiles.emplace(handle, std::move(fd));
  return handle;
}

bool TScriptFileHandles::Close(qint32 handle)
{
  const std::lock_guard guard(fLock);
  const auto found = fFiles.find(handle);
  if (found == fFiles.end())
    return false;
  fFiles.erase(found); // its owner closes the descriptor
  return true;
}

qint32 TScriptFileHandles::Count() const
{
  const std::lock_guard guard(fLock);
  return qint32(fFiles.size());
}
