// The path gate: see PathGate.h.
#include "scripter/PathGate.h"

#include "core/Dirs.h"
#include "core/FileWrite.h"

#include <QDirIterator>
#include <QFile>

#include <mutex>
#include <optional>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The longest path the gate looks at: the system's own limit; a longer one names nothing a
// script can open.
constexpr qsizetype kMaxPathSize = PATH_MAX;

// The names of the device identity (core/DeviceIdentity), refused inside the per-user folder
// as are the saved sign-in token files, which end in kKeySuffix.
const QString kKeySuffix = u".key"_s;
const QString kDamagedSuffix = u".damaged"_s;
const QStringList kIdentityFiles = {u"device.id"_s, u"device.lock"_s};
// The random part a writer appends to the name of the temporary copy it makes before it
// publishes a file: "." and the six characters that mkstemp and QTemporaryFile put for
// "XXXXXX" (the device identity's ".device.key.XXXXXX", a save's "<name>.XXXXXX").
constexpr qsizetype kTemporaryTagSize = 7;
// The folders of the data folder scripts never reach: the settings files and the logs.
const QString kSettingsFolder = u"config"_s;
const QStringList kClosedDataFolders = {kSettingsFolder, u"logs"_s};

std::mutex gRootsLock;
TScriptPathRoots gRoots;

[[noreturn]] void deny(const QString& path)
{
  throw EAccessDenied(u"Access denied: %1"_s.arg(path));
}

QString join(const QString& base, const QString& name)
{
  return base.endsWith(u'/') ? QString(base + name) : QString(base + u'/' + name);
}

QString parentOf(const QString& path)
{
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash <= 0 ? u"/"_s : path.left(slash);
}

bool isInside(const QString& path, const QString& root, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
  return path.compare(root, cs) == 0 || root == u"/"_s || path.startsWith(root + u'/', cs);
}

// A file's identity: the device and the inode that lstat reports.
struct TFileId {
  dev_t Device;
  ino_t Inode;
  bool operator==(const TFileId&) const = default;
};

std::optional<TFileId> fileIdOf(const QString& path)
{
  struct stat st {};
  if (lstat(QFile::encodeName(path).constData(), &st) != 0)
    return std::nullopt;
  return TFileId{st.st_dev, st.st_ino};
}

// Step 2 of admitScriptPath over an absolute path; nothing for a dangling or looping link
// or a component that cannot be examined.
std::optional<QString> resolve(const QString& absolute)
{
  QString resolved = u"/"_s;
  for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
    if (part == u"."_s)
      continue;
    if (part == u".."_s) {
      resolved = parentOf(resolved);
      continue;
    }
    const QString candidate = join(resolved, part);
    const QByteArray encoded = QFile::encodeName(candidate);
    struct stat st {};
    if (lstat(encoded.constData(), &st) != 0) {
      if (errno != ENOENT && errno != ENOTDIR)
        return std::nullopt;
      resolved = candidate; // not there (yet): taken as written
      continue;
    }
    if (!S_ISLNK(st.st_mode)) {
      resolved = candidate;
      continue;
    }
    char target[PATH_MAX];
    if (!realpath(encoded.constData(), target))
      return std::nullopt;
    resolved = QFile::decodeName(target);
  }
  return resolved;
}

// Step 1: the absolute form of a script's path, or nothing when it cannot be one.
std::optional<QString> absoluteForm(const QString& path, const TScriptPathRoots& roots)
{
  if (path.isEmpty() || path.size() > kMaxPathSize || path.contains(QChar(0)))
    return std::nullopt;
  QString slashed = path;
  slashed.replace(u'\\', u'/');
  if (slashed.startsWith(u'/'))
    return slashed;
  if (roots.Dev.isEmpty())
    return std::nullopt;
  return join(roots.Dev, slashed);
}

// A root resolved; nothing for an empty or unresolvable one.
std::optional<QString> resolveRoot(const QString& root)
{
  if (root.isEmpty() || !root.startsWith(u'/'))
    return std::nullopt;
  return resolve(root);
}

bool isSignInBaseName(const QString& lowerName)
{
  return lowerName.endsWith(kKeySuffix) || kIdentityFiles.contains(lowerName);
}

bool isSignInFileName(const QString& name)
{
  QString base = name.toLower();
  if (base.endsWith(kDamagedSuffix))
    base.chop(kDamagedSuffix.size());
  if (isSignInBaseName(base))
    return true;
  // The atomic writer's temporary copy (".saving-XXXXXX") of a key or the identity holds
  // what the file will; in the per-user folder every such copy is taken for one.
  if (isSaveTemporaryName(name))
    return true;
  // A temporary copy of earlier builds, "[.]<name>.XXXXXX", holds what the file will.
  if (base.size() <= kTemporaryTagSize || base[base.size() - kTemporaryTagSize] != u'.')
    return false;
  base.chop(kTemporaryTagSize);
  if (base.startsWith(u'.'))
    base.remove(0, 1);
  return isSignInBaseName(base);
}

// The closed places of step 3, resolved.
struct TClosedParts {
  QStringList Folders;
  // The identities of the closed folders that exist: a second name of one (a bind mount, a
  // letter case that the file system ignores) names the same folder.
  QList<TFileId> FolderIds;
  std::optional<QString> Auth;

  explicit TClosedParts(const TScriptPathRoots& roots) : Auth(resolveRoot(roots.Auth))
  {
    if (const auto data = resolveRoot(roots.Data)) {
      for (const QString& name : kClosedDataFolders) {
        const QString folder = join(*data, name);
        Folders.append(folder);
        // A closed folder that is a link closes its target too.
        const auto target = resolve(folder);
        if (target && *target != folder)
          Folders.append(*target);
        if (const auto id = fileIdOf(target ? *target : folder))
          FolderIds.append(*id);
      }
    }
  }

  bool holds(const QString& path) const
  {
    for (const QString& folder : Folders)
      if (isInside(path, folder, Qt::CaseInsensitive))
        return true;
    if (!FolderIds.isEmpty()) {
      for (QString part = path;; part = parentOf(part)) {
        if (const auto id = fileIdOf(part); id && FolderIds.contains(*id))
          return true;
        if (part == u"/"_s)
          break;
      }
    }
    return Auth && isInside(path, *Auth) && path != *Auth && isSignInFileName(path.mid(path.lastIndexOf(u'/') + 1));
  }

  // Whether a closed part lies inside the folder path (path itself already checked).
  bool insideTree(const QString& path) const
  {
    for (const QString& folder : Folders)
      if (isInside(folder, path, Qt::CaseInsensitive))
        return true;
    if (!Auth)
      return false;
    if (isInside(*Auth, path))
      return true;
    if (!isInside(path, *Auth))
      return false;
    // A folder inside the per-user folder: its entries are looked at, links not followed.
    QDirIterator it(
        path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      if (isSignInFileName(it.fileName()))
        return true;
    }
    return false;
  }
};

// What a check asks of a path, beyond lying inside a root.
enum class TUse : quint8 {
  Path,       // the path itself
  FolderTree, // and every closed part inside it
  Removal,    // and every closed part and root inside it
};

// The gate of one moment: the roots and closed parts resolved once, for any number of checks.
class TGate {
public:
  TGate() : fRoots(scriptPathRoots()), fClosed(fRoots)
  {
    for (const QString& root : {fRoots.Dev, fRoots.Cache, fRoots.Temp, fRoots.Data})
      if (const auto real = resolveRoot(root))
        fOpen.append(*real);
  }

  // Steps 1 to 4: the resolved path, or nothing when it is refused.
  std::optional<QString> admit(const QString& path, TUse use) const
  {
    const auto absolute = absoluteForm(path, fRoots);
    if (!absolute)
      return std::nullopt;
    const auto resolved = resolve(*absolute);
    if (!resolved)
      return std::nullopt;
    if (fClosed.holds(*resolved) || (use != TUse::Path && fClosed.insideTree(*resolved)))
      return std::nullopt;
    if (use == TUse::Removal) {
      for (const QString& root : fOpen)
        if (isInside(root, *resolved))
          return std::nullopt;
    }
    for (const QString& root : fOpen)
      if (isInside(*resolved, root))
        return resolved;
    return std::nullopt;
  }

private:
  TScriptPathRoots fRoots;
  TClosedParts fClosed;
  QStringList fOpen; // the roots of step 4, resolved
};

QString admitted(const QString& path, TUse use)
{
  const auto resolved = TGate().admit(path, use);
  if (!resolved)
    deny(path);
  return *resolved;
}

} // namespace

void setScriptPathRoots(const TScriptPathRoots& roots)
{
  const std::lock_guard guard(gRootsLock);
  gRoots = roots;
}

TScriptPathRoots scriptPathRoots()
{
  const std::lock_guard guard(gRootsLock);
  return gRoots;
}

TScriptPathRoots scriptPathRootsOf(const TDirs& dirs)
{
  return {dirs.Dev, dirs.Cache, dirs.Temp, dirs.Data, dirs.Auth};
}

QString developmentRootRefusal(const QString& folder, const TScriptPathRoots& roots, const QString& home)
{
  if (!folder.startsWith(u'/') || folder.size() > kMaxPathSize || folder.contains(QChar(0)))
    return u"it is not an absolute path"_s;
  struct stat st {};
  if (lstat(QFile::encodeName(folder).constData(), &st) != 0)
    return u"it does not exist"_s;
  if (S_ISLNK(st.st_mode))
    return u"it is a link"_s;
  if (!S_ISDIR(st.st_mode))
    return u"it is not a folder"_s;
  if (st.st_uid != geteuid())
    return u"it belongs to another user"_s;
  const auto real = resolve(folder);
  if (!real)
    return u"it cannot be resolved"_s;
  if (*real == u"/"_s)
    return u"it is the root folder"_s;
  if (const auto realHome = resolveRoot(home); realHome && *real == *realHome)
    return u"it is the home folder"_s;
  const auto data = resolveRoot(roots.Data);
  const std::pair<std::optional<QString>, QString> held[] = {
      {data, u"data"_s},
      {data ? std::optional<QString>(join(*data, kSettingsFolder)) : std::nullopt, u"settings"_s},
      {resolveRoot(roots.Temp), u"temporary"_s},
  };
  for (const auto& [inner, what] : held)
    if (inner && isInside(*inner, *real))
      return u"it holds the %1 folder"_s.arg(what);
  return QString();
}

QString admitScriptPath(const QString& path)
{
  return admitted(path, TUse::Path);
}

QString admitScriptFolderTree(const QString& path)
{
  return admitted(path, TUse::FolderTree);
}

QString admitScriptFolderRemoval(const QString& path)
{
  return admitted(path, TUse::Removal);
}

QStringList admittedScriptPaths(const QStringList& paths)
{
  const TGate gate;
  QStringList result;
  for (const QString& path : paths)
    if (gate.admit(path, TUse::Path))
      result.append(path);
  return result;
}
