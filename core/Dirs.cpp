// Application folders and file helpers: see Dirs.h.
#include "core/Dirs.h"

#include "core/CHandle.h"
#include "core/Exception.h"
#include "core/ServiceConfig.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

TDirs Dirs;
bool IsPortable = false;
QString DirsNotice;

namespace {

// Longest program path readlink may return; longer is not a path this program runs from.
constexpr qsizetype kMaxProgramPathSize = 64 * 1024;
// Deepest folder level deleteDirectory descends to. Each level holds one descriptor and one
// stack frame; deeper trees are left in place and reported as not removed.
constexpr int kMaxDeleteDepth = 256;
// Mode of every folder initDirs creates: private to the user.
constexpr mode_t kPrivateDirMode = 0700;

QByteArray encode(const QString& path)
{
  return QFile::encodeName(path);
}

QString withoutTrailingSlash(const QString& path)
{
  if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
    return path.chopped(1);
  return path;
}

// base + "/" + name, without doubling the slash of the root folder.
QString joinPath(const QString& base, const QString& name)
{
  if (base.endsWith(QLatin1Char('/')))
    return base + name;
  return base + QLatin1Char('/') + name;
}

// An absolute, cleaned path (no "//", ".", ".." or trailing "/").
QString absoluteClean(const QString& path)
{
  return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QString(QDir::currentPath() + QLatin1Char('/') + path));
}

// The value of an environment variable naming a folder, when set and absolute; else empty.
QString absoluteEnvPath(const char* name)
{
  const QString value = qEnvironmentVariable(name);
  return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

// $HOME when absolute, else the home folder of the user database.
QString userHome()
{
  QString home = absoluteEnvPath("HOME");
  if (!home.isEmpty())
    return home;
  std::vector<char> buffer(16 * 1024);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
    home = QFile::decodeName(found->pw_dir);
    if (QDir::isAbsolutePath(home))
      return QDir::cleanPath(home);
  }
  throw Exception(QStringLiteral("Cannot determine the home folder: HOME is not set and the user has no home"));
}

QString defaultCacheHome()
{
  const QString cache = absoluteEnvPath("XDG_CACHE_HOME");
  return cache.isEmpty() ? QString(userHome() + QStringLiteral("/.cache")) : cache;
}

// The folder of the program file as the kernel reports it (not the current folder).
QString programFolder()
{
  QByteArray target;
  for (qsizetype size = 1024; size <= kMaxProgramPathSize; size *= 2) {
    target.resize(size);
    const ssize_t n = readlink("/proc/self/exe", target.data(), size_t(size));
    if (n < 0)
      throw Exception(QStringLiteral("Cannot find the program's folder: /proc/self/exe cannot be read"));
    if (n < size) {
      target.truncate(n);
      break;
    }
    if (size * 2 > kMaxProgramPathSize)
      throw Exception(QStringLiteral("Cannot find the program's folder: its path is too long"));
  }
  // A program file replaced while running (an update) is reported with this suffix.
  static const QByteArray kDeleted = " (deleted)";
  struct stat st {};
  if (target.endsWith(kDeleted) && stat(target.constData(), &st) != 0)
    target.chop(kDeleted.size());
  const QString path = QFile::decodeName(target);
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  if (slash < 0)
    throw Exception(QStringLiteral("Cannot find the program's folder: '%1' is not a path").arg(path));
  return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// Creates every missing folder of an absolute path with the given mode (exactly, whatever the
// umask). True when the path is a folder afterwards.
bool makeDirs(const QString& path, mode_t mode)
{
  const QByteArray bytes = encode(path);
  for (qsizetype i = 1; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes.at(i) != '/')
      continue;
    const QByteArray part = bytes.left(i);
    if (mkdir(part.constData(), mode) == 0)
      chmod(part.constData(), mode);
    else if (errno != EEXIST)
      return false;
  }
  return dirExists(path);
}

// A fresh private folder (mkdtemp, 0700) under the system temporary folder.
QString makeFallbackTemp(const QString& systemTemp, const QString& domain)
{
  QByteArray templ = encode(joinPath(systemTemp, domain + QStringLiteral("-XXXXXX")));
  if (!mkdtemp(templ.data()))
    throw Exception(QStringLiteral("Cannot create a private temporary folder under '%1'").arg(systemTemp));
  return QFile::decodeName(templ);
}

enum class TEntryKind { Folder, Other };

struct TEntry {
  QByteArray name;
  TEntryKind kind;
};

enum class TLinks { Follow, DoNotFollow };

// Every entry of an open folder except "." and "..", in listing order. A symbolic link counts
// as what it points to with TLinks::Follow (a dangling one as a file), and never as a folder
// with TLinks::DoNotFollow, the deletion's view. Takes its own duplicate of dirFd.
std::vector<TEntry> readEntries(int dirFd, TLinks links)
{
  std::vector<TEntry> entries;
  TFd listFd(dup(dirFd));
  const TCHandle<DIR, closedir> dir(listFd ? fdopendir(listFd.get()) : nullptr);
  if (!dir)
    return entries;
  listFd.release(); // the listing owns it now
  while (const dirent* e = readdir(dir.get())) {
    const QByteArray name(e->d_name);
    if (name == "." || name == "..")
      continue;
    bool isFolder = e->d_type == DT_DIR;
    if (e->d_type == DT_UNKNOWN || (e->d_type == DT_LNK && links == TLinks::Follow)) {
      struct stat st {};
      const int flags = links == TLinks::Follow ? 0 : AT_SYMLINK_NOFOLLOW;
      isFolder = fstatat(dirFd, e->d_name, &st, flags) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back({name, isFolder ? TEntryKind::Folder : TEntryKind::Other});
  }
  return entries;
}

QStringList listFolder(const QString& folder, bool fullPaths, TEntryKind wanted)
{
  QStringList result;
  const QString base = withoutTrailingSlash(folder);
  if (base.isEmpty())
    return result;
  const TFd dir(open(encode(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir)
    return result;
  for (const TEntry& entry : readEntries(dir.get(), TLinks::Follow)) {
    if (entry.kind != wanted)
      continue;
    const QString name = QFile::decodeName(entry.name);
    result.append(fullPaths ? joinPath(base, name) : name);
  }
  return result;
}

// Deletes the folder `name` inside parentFd (descriptors, so no link is ever followed and a
// folder swapped for a link meanwhile is not entered). Returns whether the folder itself went.
bool deleteTreeAt(int parentFd, const QByteArray& name, const QByteArray& keepName, int depth)
{
  if (const TFd dir(openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)); dir) {
    const int fd = dir.get();
    // Our own read-only folder (unpacked from an archive, say) must still give up its entries.
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & S_IRWXU) != S_IRWXU)
      fchmod(fd, (st.st_mode & 07777) | S_IRWXU);
    if (depth < kMaxDeleteDepth) {
      const std::vector<TEntry> entries = readEntries(fd, TLinks::DoNotFollow);
      // 1. Sub-folders, except the kept one.
      for (const TEntry& entry : entries)
        if (entry.kind == TEntryKind::Folder && (keepName.isEmpty() || entry.name != keepName))
          deleteTreeAt(fd, entry.name, QByteArray(), depth + 1);
      // 2. Files and links; a failure does not stop the rest.
      for (const TEntry& entry : entries)
        if (entry.kind == TEntryKind::Other)
          unlinkat(fd, entry.name.constData(), 0);
    }
  }
  // 3. The folder itself, which fails while anything is left in it.
  return unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0;
}

} // namespace

void initDirs(const TDirsInputs& inputs)
{
  const QString domain = serviceDomain();
  const auto isWritable = inputs.isWritable ? inputs.isWritable : isWritableDir;
  QString notice;

  // 1. The program's folder and its parent, beside which the portable folders lie.
  TDirs dirs;
  dirs.App = absoluteClean(inputs.programDir.isEmpty() ? programFolder() : inputs.programDir);
  const QString root = dirs.App == QLatin1String("/") ? dirs.App : getParentDir(dirs.App);

  // 2. Portable only when a writable data folder lies beside the program's folder, so that a
  // plain build or a read-only installation is never portable.
  const QString home = absoluteClean(inputs.home.isEmpty() ? getHomePath() : inputs.home);
  const QString perUser = joinPath(home, domain);
  const QString portableData = joinPath(root, QStringLiteral("data"));
  const bool portable = dirExists(portableData) && isWritable(portableData);

  // 3. Data, Temp and Auth.
  dirs.Auth = perUser;
  if (portable) {
    dirs.Data = portableData;
    dirs.Temp = joinPath(root, QStringLiteral("temp"));
  } else {
    dirs.Data = perUser;
    if (!makeDirs(perUser, kPrivateDirMode))
      notice += QStringLiteral("The per-user folder '%1' cannot be created. ").arg(perUser);
    // The temporary folder must be private: downloads land there before they are used. When the
    // usual one is not (a link, another owner, a wider mode), a fresh one is made for this run.
    const QString cacheHome = absoluteClean(inputs.cacheHome.isEmpty() ? defaultCacheHome() : inputs.cacheHome);
    const QString temp = joinPath(joinPath(cacheHome, domain), QStringLiteral("tmp"));
    makeDirs(temp, kPrivateDirMode);
    if (isPrivateDir(temp)) {
      dirs.Temp = temp;
    } else {
      dirs.Temp = makeFallbackTemp(inputs.systemTemp.isEmpty() ? getTempPath() : inputs.systemTemp, domain);
      notice += QStringLiteral("The temporary folder '%1' is not a private folder of this user (mode 0700); "
                               "using '%2' instead.")
                    .arg(temp, dirs.Temp);
    }
  }

  // 4. The folders inside Data, and the sounds beside the program's folder.
  dirs.Dev = joinPath(dirs.Data, QStringLiteral("developer"));
  dirs.Cache = joinPath(dirs.Data, QStringLiteral("cache"));
  dirs.Log = joinPath(dirs.Data, QStringLiteral("logs"));
  dirs.Lng = joinPath(dirs.Data, QStringLiteral("langs"));
  dirs.SND = joinPath(root, QStringLiteral("sounds"));

  Dirs = dirs;
  IsPortable = portable;
  DirsNotice = notice.trimmed();
}

QString getHomePath()
{
  const QString data = absoluteEnvPath("XDG_DATA_HOME");
  return data.isEmpty() ? QString(userHome() + QStringLiteral("/.local/share")) : data;
}

QString getTempPath()
{
  const QString temp = absoluteEnvPath("TMPDIR");
  return joinPath(temp.isEmpty() ? QStringLiteral("/tmp") : temp, QString());
}

QString getParentDir(const QString& path)
{
  if (path.isEmpty())
    throw EPathError(QStringLiteral("Invalid path: the path is empty"));
  if (path.contains(QChar(0)))
    throw EPathError(QStringLiteral("Invalid path '%1': it contains a NUL character").arg(path));
  const QString trimmed = path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
  if (trimmed.isEmpty())
    throw EPathError(QStringLiteral("Invalid path '%1': the root folder has no parent").arg(path));

  // Resolve ".", ".." and repeated "/" by segments (".." above the root stays at the root).
  const QString absolute =
      QDir::isAbsolutePath(trimmed) ? trimmed : QString(QDir::currentPath() + QLatin1Char('/') + trimmed);
  QStringList segments;
  for (const QString& segment : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (segment == QLatin1String("."))
      continue;
    if (segment == QLatin1String("..")) {
      if (!segments.isEmpty())
        segments.removeLast();
      continue;
    }
    segments.append(segment);
  }
  if (segments.isEmpty())
    throw EPathError(QStringLiteral("Invalid path '%1': the root folder has no parent").arg(path));
  segments.removeLast();
  return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

bool dirExists(const QString& path)
{
  struct stat st {};
  return !path.isEmpty() && stat(encode(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool fileExists(const QString& path)
{
  struct stat st {};
  return !path.isEmpty() && stat(encode(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool makePrivateDirs(const QString& path)
{
  return !path.isEmpty() && makeDirs(absoluteClean(path), kPrivateDirMode);
}

bool writeFully(int fd, QByteArrayView data)
{
  for (qsizetype done = 0; done < data.size();) {
    const ssize_t n = write(fd, data.data() + done, size_t(data.size() - done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += n;
  }
  return true;
}

bool isPrivateDir(const QString& path)
{
  struct stat st {};
  return lstat(encode(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()
         && (st.st_mode & 07777) == kPrivateDirMode;
}

bool isWritableDir(const QString& path)
{
  return dirExists(path) && faccessat(AT_FDCWD, encode(path).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

QStringList getDirectories(const QString& folder, bool fullPaths)
{
  return listFolder(folder, fullPaths, TEntryKind::Folder);
}

QStringList getFiles(const QString& folder, bool fullPaths)
{
  return listFolder(folder, fullPaths, TEntryKind::Other);
}

bool deleteDirectory(const QString& folder, const QString& keepName)
{
  const QString path = withoutTrailingSlash(folder);
  if (path.isEmpty())
    return false;
  const QByteArray bytes = encode(path);
  struct stat st {};
  if (lstat(bytes.constData(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR; // nothing there: already gone
  if (S_ISLNK(st.st_mode)) {
    // A link to a folder: the link goes, the folder it points to stays.
    if (!dirExists(path))
      return true;
    return unlink(bytes.constData()) == 0;
  }
  if (!S_ISDIR(st.st_mode))
    return true; // not a folder: no folder of that name exists
  // Never the root folder, however it is spelt ("/", "/..", "/./").
  struct stat rootSt {};
  if (stat("/", &rootSt) == 0 && rootSt.st_dev == st.st_dev && rootSt.st_ino == st.st_ino)
    return false;
  return deleteTreeAt(AT_FDCWD, bytes, encode(keepName), 0);
}

bool deleteFile(const QString& path)
{
  return !path.isEmpty() && unlink(encode(path).constData()) == 0;
}
