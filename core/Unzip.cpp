// unzipFile over libzip: every entry is checked first, then extracted through descriptors that
// never follow a link.
#include "core/Unzip.h"

#include "core/CHandle.h"
#include "core/Exception.h"
#include "core/Log.h"

#include <QDir>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The packages the program unpacks (screens, games, rooms) are a few megabytes; an archive
// that claims more than this in all is damaged or built to fill the disk.
constexpr quint64 kMaxUnzippedBytes = quint64(4) * 1024 * 1024 * 1024;
constexpr size_t kCopyChunk = 64 * 1024;

using TZip = TCHandle<zip_t, zip_discard>;
using TZipFile = TCHandle<zip_file_t, zip_fclose>;

struct TEntry {
  zip_uint64_t Index;
  QStringList Path; // components below the folder
  bool IsFolder;
};

[[noreturn]] void refuse(const QString& name, const QString& why)
{
  throw Exception(u"The archive entry \"%1\" %2"_s.arg(name, why));
}

// The entry's components, checked: no absolute name, no "..", no link or special file.
TEntry checkedEntry(zip_t* archive, zip_uint64_t index)
{
  zip_stat_t stat;
  if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
    throw Exception(u"The archive entry %1 cannot be read"_s.arg(index));
  QString name = QString::fromUtf8(stat.name);
  const QString shown = name;
  name.replace(u'\\', u'/'); // archives made on Windows may separate with backslashes
  if (name.startsWith(u'/') || (name.size() >= 2 && name[1] == u':'))
    refuse(shown, u"has an absolute name"_s);
  TEntry entry{index, {}, name.endsWith(u'/')};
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
    if (::mkdirat(folder.get(), bytes.constData(), 0755) != 0 && errno != EEXIST)
      throw Exception(u"The folder of \"%1\" cannot be made"_s.arg(shown));
    folder.reset(::openat(folder.get(), bytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder)
      refuse(shown, u"leads through a link or a file"_s);
  }
  return folder;
}

void extractFile(zip_t* archive, const TEntry& entry, int rootFd, quint64& written)
{
  const QString shown = entry.Path.join(u'/');
  const TFd folder = openFolderBelow(rootFd, entry.Path.mid(0, entry.Path.size() - 1), shown);
  const QByteArray leaf = entry.Path.last().toUtf8();
  const TFd out(
      ::openat(folder.get(), leaf.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
  struct stat st;
  if (!out || ::fstat(out.get(), &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(out.get(), 0) != 0)
    refuse(shown, u"cannot be written as a file"_s);
  const TZipFile in(zip_fopen_index(archive, entry.Index, 0));
  if (!in)
    throw Exception(u"The archive entry \"%1\" cannot be read"_s.arg(shown));
  std::vector<char> buffer(kCopyChunk);
  for (;;) {
    const zip_int64_t got = zip_fread(in.get(), buffer.data(), buffer.size());
    if (got < 0)
      throw Exception(u"The archive entry \"%1\" is damaged"_s.arg(shown));
    if (got == 0)
      break;
    written += quint64(got);
    if (written > kMaxUnzippedBytes)
      throw Exception(u"The archive holds more than its limit of %1 bytes"_s.arg(kMaxUnzippedBytes));
    for (zip_int64_t done = 0; done < got;) {
      const ssize_t n = ::write(out.get(), buffer.data() + done, size_t(got - done));
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        throw Exception(u"\"%1\" cannot be written"_s.arg(shown));
      done += n;
    }
  }
}

void extractAll(const QString& zipFileName, const QString& folder)
{
  int error = 0;
  const TZip archive(zip_open(zipFileName.toUtf8().constData(), ZIP_RDONLY, &error));
  if (!archive)
    throw Exception(u"The archive %1 cannot be opened"_s.arg(zipFileName));
  // 1. Every entry checked before anything is written.
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  std::vector<TEntry> entries;
  for (zip_int64_t i = 0; i < count; ++i)
    entries.push_back(checkedEntry(archive.get(), zip_uint64_t(i)));
  // 2. Extracted below the folder, each path opened component by component.
  if (!QDir().mkpath(folder))
    throw Exception(u"The folder %1 cannot be made"_s.arg(folder));
  const TFd root(::open(folder.toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root)
    throw Exception(u"The folder %1 cannot be opened"_s.arg(folder));
  quint64 written = 0;
  for (const TEntry& entry : entries) {
    if (entry.IsFolder)
      openFolderBelow(root.get(), entry.Path, entry.Path.join(u'/'));
    else
      extractFile(archive.get(), entry, root.get(), written);
  }
}

} // namespace

bool unzipFile(const QString& zipFileName, const QString& folder)
{
  try {
    extractAll(zipFileName, folder);
    return true;
  } catch (const Exception& e) {
    writeLog(e.message() + u'\r' + folder);
  } catch (const std::exception& e) {
    writeLog(QString::fromUtf8(e.what()) + u'\r' + folder);
  }
  return false;
}
