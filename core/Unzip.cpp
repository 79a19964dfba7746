// unzipArchive over libzip: every entry is checked first, then extracted through descriptors
// that never follow a link. Failures carry whether the archive or the file system is at fault.
#include "core/Unzip.h"

#include "core/CHandle.h"
#include "core/Dirs.h" // writeFully
#include "core/Exception.h"
#include "core/Log.h"

#include <QDir>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr size_t kCopyChunk = 64 * 1024;

using TZip = TCHandle<zip_t, zip_discard>;
using TZipFile = TCHandle<zip_file_t, zip_fclose>;

struct TEntry {
  zip_uint64_t Index;
  QStringList Path; // components below the folder
  bool IsFolder;
  quint64 Size; // unpacked bytes, as the archive declares them
};

// A failure, with what it says about trying again.
class EUnzip : public Exception {
public:
  EUnzip(TUnzipResult result, const QString& message) : Exception(message), fResult(result) {}
  TUnzipResult result() const { return fResult; }

private:
  TUnzipResult fResult;
};

[[noreturn]] void refuse(const QString& name, const QString& why)
{
  throw EUnzip(TUnzipResult::Refused, u"The archive entry \"%1\" %2"_s.arg(name, why));
}

[[noreturn]] void damaged(const QString& message)
{
  throw EUnzip(TUnzipResult::Refused, message);
}

[[noreturn]] void fileSystemFailed(const QString& message)
{
  throw EUnzip(TUnzipResult::FileSystem, message);
}

[[noreturn]] void overBudget(quint64 limit, const QString& what)
{
  damaged(u"The archive holds more than its limit of %1 %2"_s.arg(limit).arg(what));
}

// A name or descriptor refused for the error number: a link or a file where a folder or a
// file was expected lies in the way, or a name is longer than the file system takes (the
// archive's fault: trying again cannot help); anything else is the file system's.
[[noreturn]] void openFailed(int error, const QString& shown, const QString& why)
{
  if (error == ENAMETOOLONG)
    refuse(shown, u"has a name too long for the file system"_s);
  if (error == ELOOP || error == ENOTDIR || error == EISDIR || error == EEXIST || error == ENXIO)
    refuse(shown, why);
  fileSystemFailed(u"The archive entry \"%1\" %2"_s.arg(shown, why));
}

// The entry's path counted against the bounds on the extraction's folders.
void countFolders(TArchiveFolders& folders, const TEntry& entry, const QString& shown)
{
  switch (folders.Add(entry.Path, entry.IsFolder)) {
  case TArchiveFolders::TVerdict::Fits: return;
  case TArchiveFolders::TVerdict::TooDeep: refuse(shown, u"lies more than %1 folders deep"_s.arg(kMaxArchiveDepth));
  case TArchiveFolders::TVerdict::NameTooLong:
    refuse(shown, u"has a name longer than %1 bytes"_s.arg(kMaxArchiveNameBytes));
  case TArchiveFolders::TVerdict::PathTooLong:
    refuse(shown, u"has a path longer than %1 bytes"_s.arg(kMaxArchivePathBytes));
  case TArchiveFolders::TVerdict::TooManyFolders: overBudget(quint64(folders.Budget()), u"folders"_s);
  }
}

// The entry's components, checked: no absolute name, no "..", no link or special file, and
// within the bounds on the extraction's folders, which count it.
TEntry checkedEntry(zip_t* archive, zip_uint64_t index, TArchiveFolders& folders)
{
  zip_stat_t stat;
  if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
    damaged(u"The archive entry %1 cannot be read"_s.arg(index));
  QString name = QString::fromUtf8(stat.name);
  const QString shown = name;
  name.replace(u'\\', u'/'); // archives made on Windows may separate with backslashes
  if (name.startsWith(u'/') || (name.size() >= 2 && name[1] == u':'))
    refuse(shown, u"has an absolute name"_s);
  TEntry entry{index, {}, name.endsWith(u'/'), (stat.valid & ZIP_STAT_SIZE) ? quint64(stat.size) : 0};
  for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
    if (part == u".."_s)
      refuse(shown, u"leads out of the folder"_s);
    if (part != u"."_s)
      entry.Path.append(part);
  }
  if (entry.Path.isEmpty())
    refuse(shown, u"has no name"_s);
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
    const mode_t type = (attributes >> 16) & S_IFMT;
    if (type == S_IFDIR)
      entry.IsFolder = true;
    else if (type != 0 && type != S_IFREG)
      refuse(shown, u"is a link or a special file"_s);
  }
  countFolders(folders, entry, shown);
  return entry;
}

// Opens (creating) the folder of components below dirFd, refusing a link on the way.
TFd openFolderBelow(int dirFd, const QStringList& parts, const QString& shown)
{
  // Close-on-exec like every other descriptor here: a process another thread starts meanwhile
  // must not inherit a handle on a folder inside the target.
  TFd folder(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
  for (const QString& part : parts) {
    const QByteArray bytes = part.toUtf8();
    if (::mkdirat(folder.get(), bytes.constData(), 0755) != 0 && errno != EEXIST) {
      if (errno == ENAMETOOLONG)
        openFailed(errno, shown, QString());
      fileSystemFailed(u"The folder of \"%1\" cannot be made"_s.arg(shown));
    }
    const int next = ::openat(folder.get(), bytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    folder.reset(next);
    if (!folder)
      openFailed(error, shown, u"leads through a link or a file"_s);
  }
  return folder;
}

void extractFile(
    zip_t* archive, const TEntry& entry, int rootFd, quint64 budget, quint64& written, std::vector<char>& buffer)
{
  const QString shown = entry.Path.join(u'/');
  const TFd folder = openFolderBelow(rootFd, entry.Path.mid(0, entry.Path.size() - 1), shown);
  const QByteArray leaf = entry.Path.last().toUtf8();
  const TFd out(
      ::openat(folder.get(), leaf.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
  if (!out)
    openFailed(errno, shown, u"cannot be written as a file"_s);
  struct stat st;
  if (::fstat(out.get(), &st) != 0 || !S_ISREG(st.st_mode))
    refuse(shown, u"cannot be written as a file"_s);
  if (::ftruncate(out.get(), 0) != 0)
    fileSystemFailed(u"\"%1\" cannot be written"_s.arg(shown));
  const TZipFile in(zip_fopen_index(archive, entry.Index, 0));
  if (!in)
    damaged(u"The archive entry \"%1\" cannot be read"_s.arg(shown));
  for (;;) {
    const zip_int64_t got = zip_fread(in.get(), buffer.data(), buffer.size());
    if (got < 0)
      damaged(u"The archive entry \"%1\" is damaged"_s.arg(shown));
    if (got == 0)
      break;
    written += quint64(got);
    if (written > budget)
      overBudget(budget, u"bytes"_s);
    if (!writeFully(out.get(), QByteArrayView(buffer.data(), got)))
      fileSystemFailed(u"\"%1\" cannot be written"_s.arg(shown));
  }
}

// Whether zip_open failed for the file system rather than for what the file holds.
bool openFailedForFileSystem(int error)
{
  switch (error) {
  case ZIP_ER_NOENT:
  case ZIP_ER_OPEN:
  case ZIP_ER_READ:
  case ZIP_ER_SEEK:
  case ZIP_ER_MEMORY: return true;
  default: return false;
  }
}

void extractAll(const QString& zipFileName, const QString& folder, const TUnzipBudget& budget)
{
  int error = 0;
  const TZip archive(zip_open(zipFileName.toUtf8().constData(), ZIP_RDONLY, &error));
  if (!archive) {
    const QString message = u"The archive %1 cannot be opened"_s.arg(zipFileName);
    if (openFailedForFileSystem(error))
      fileSystemFailed(message);
    damaged(message);
  }
  // 1. Every entry checked before anything is written, the budgets against what the archive's
  // directory declares (the writing counts the bytes again: a declared size may lie).
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (quint64(std::max<zip_int64_t>(count, 0)) > budget.Entries)
    overBudget(budget.Entries, u"entries"_s);
  std::vector<TEntry> entries;
  entries.reserve(size_t(std::max<zip_int64_t>(count, 0)));
  quint64 declared = 0;
  TArchiveFolders folders(budget.Folders);
  for (zip_int64_t i = 0; i < count; ++i) {
    entries.push_back(checkedEntry(archive.get(), zip_uint64_t(i), folders));
    declared += entries.back().Size;
    if (declared > budget.Bytes)
      overBudget(budget.Bytes, u"bytes"_s);
  }
  // 2. Extracted below the folder, each path opened component by component.
  if (!QDir().mkpath(folder))
    fileSystemFailed(u"The folder %1 cannot be made"_s.arg(folder));
  const TFd root(::open(folder.toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root)
    fileSystemFailed(u"The folder %1 cannot be opened"_s.arg(folder));
  quint64 written = 0;
  std::vector<char> buffer(kCopyChunk);
  for (const TEntry& entry : entries) {
    if (entry.IsFolder)
      openFolderBelow(root.get(), entry.Path, entry.Path.join(u'/'));
    else
      extractFile(archive.get(), entry, root.get(), budget.Bytes, written, buffer);
  }
}

} // namespace

TUnzipResult unzipArchive(const QString& zipFileName, const QString& folder, const TUnzipBudget& budget)
{
  try {
    extractAll(zipFileName, folder, budget);
    return TUnzipResult::Extracted;
  } catch (const EUnzip& e) {
    writeLog(e.message() + u'\r' + folder);
    return e.result();
  } catch (const std::exception& e) {
    writeLog(QString::fromUtf8(e.what()) + u'\r' + folder);
  }
  return TUnzipResult::Refused;
}

bool unzipFile(const QString& zipFileName, const QString& folder, const TUnzipBudget& budget)
{
  return unzipArchive(zipFileName, folder, budget) == TUnzipResult::Extracted;
}
