// TZipFile: see ScriptZipFile.h.
//
// Refused entries (extraction and reading stop with "Invalid zip entry name: %s" before
// anything of the call is written): an empty name, an absolute name, a name with a ".."
// component, a backslash or a NUL, and entries whose recorded kind is a symbolic link or a
// device, pipe or socket; extraction also refuses a path past the bounds on depth and names
// of ArchiveFolders.h, and entries that make more folders than its cap ("Zip entries make more
// than %d folders"). Each file written is checked against the gate once its folders
// exist, so a link inside the target folder cannot carry it elsewhere, and is opened without
// following a link in its own name.
#include "scripter/io/ScriptZipFile.h"

#include "core/ArchiveFolders.h"
#include "core/CHandle.h"
#include "core/Dirs.h"
#include "core/VariantConvert.h"
#include "scripter/ClassBuilder.h"
#include "scripter/FileAccess.h"
#include "scripter/PathGate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Bytes read from an entry per step.
constexpr qint64 kReadChunk = 64 * 1024;
// Mode of the files extracted: readable and writable by the user, as a new file would be.
constexpr mode_t kExtractedFileMode = 0644;

[[noreturn]] void zipError(const QString& text)
{
  throw EZipException(text);
}

[[noreturn]] void invalidName(const QString& name)
{
  zipError(u"Invalid zip entry name: %1"_s.arg(name));
}

// Whether a name may stand for a path inside a folder.
bool isSafeName(const QString& name)
{
  if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
    return false;
  for (const QString& part : name.split(u'/'))
    if (part == u".."_s)
      return false;
  return true;
}

bool isInsideRoot(const QString& path, const QString& root)
{
  return path == root || path.startsWith(root + u'/');
}

// The libzip error of an archive as text.
QString errorOf(zip_t* archive)
{
  return QString::fromUtf8(zip_strerror(archive));
}

// An open archive, discarded (nothing written) unless zip_close took it.
using TZipArchive = TCHandle<zip_t, zip_discard>;
// An entry opened for reading.
using TZipEntry = TCHandle<zip_file_t, zip_fclose>;
// A source of bytes not yet handed to an archive.
using TZipSource = TCHandle<zip_source_t, zip_source_free>;

// The archive of path opened with flags, or the reason it cannot be.
TZipArchive openArchive(const QString& path, int flags, QString& reason)
{
  int code = 0;
  TZipArchive archive(zip_open(QFile::encodeName(path).constData(), flags, &code));
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    reason = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
  }
  return archive;
}

// The components of an entry's name below the target folder, as mkpath makes them.
QStringList pathOf(const QString& name)
{
  QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
  parts.removeAll(u"."_s);
  return parts;
}

// Refuses an entry whose path passes the bounds on an extraction's folders (ArchiveFolders.h),
// counting its folders into folders.
void countFolders(TArchiveFolders& folders, const QString& name)
{
  switch (folders.Add(pathOf(name), name.endsWith(u'/'))) {
  case TArchiveFolders::TVerdict::Fits: return;
  case TArchiveFolders::TVerdict::TooManyFolders:
    zipError(u"Zip entries make more than %1 folders"_s.arg(folders.Budget()));
  default: invalidName(name);
  }
}

// The folder an extraction writes to: the development folder when none is given.
QString targetFolder(const QString& path)
{
  const QString real = admitScriptPath(path.isEmpty() ? scriptPathRoots().Dev : path);
  if (!QDir().mkpath(real))
    throw EInOutError(u"Unable to create directory: %1"_s.arg(path));
  return real;
}

} // namespace

TZipFile::~TZipFile()
{
  // An archive freed while open is written, as Close would; a failure then cannot be
  // reported, and the changes are dropped.
  if (fZip && zip_close(fZip.get()) == 0)
    (void)fZip.release(); // zip_close freed it
}

void TZipFile::Open(const QString& ZipFileName, qint32 OpenMode)
{
  static const int kFlags[] = {0, ZIP_RDONLY, ZIP_CREATE, ZIP_CREATE | ZIP_TRUNCATE}; // ORDER TZIPMODE
  if (OpenMode <= qint32(TZipMode::zmClosed) || OpenMode > qint32(TZipMode::zmWrite))
    zipError(u"Invalid zip file mode: %1"_s.arg(OpenMode));
  Close();
  const QString path = admitScriptPath(ZipFileName);
  QString reason;
  TZipArchive archive = openArchive(path, kFlags[OpenMode], reason);
  if (!archive)
    zipError(u"Cannot open zip file \"%1\". %2"_s.arg(ZipFileName, reason));
  if (zip_get_num_entries(archive.get(), 0) > kMaxEntries)
    zipError(u"Too many entries in zip file: %1"_s.arg(ZipFileName));
  fZip = std::move(archive);
  fMode = TZipMode(OpenMode);
  fFileName = ZipFileName;
}

void TZipFile::Close()
{
  if (!fZip)
    return;
  TZipArchive archive = std::move(fZip);
  fMode = TZipMode::zmClosed;
  if (zip_close(archive.get()) != 0)
    zipError(u"Cannot write zip file \"%1\". %2"_s.arg(fFileName, errorOf(archive.get())));
  (void)archive.release(); // zip_close freed it
}

zip_t* TZipFile::opened(TZipMode needed) const
{
  if (!fZip)
    zipError(u"Zip file is not open"_s);
  if (needed == TZipMode::zmWrite && fMode == TZipMode::zmRead)
    zipError(u"Zip file is open for reading only"_s);
  return fZip.get();
}

qint32 TZipFile::IndexOf(const QString& FileName) const
{
  return qint32(zip_name_locate(opened(), FileName.toUtf8().constData(), ZIP_FL_ENC_GUESS));
}

qint64 TZipFile::entryIndex(const TVariant& nameOrIndex) const
{
  if (nameOrIndex.isString()) {
    const qint64 index = IndexOf(varToStr(nameOrIndex));
    if (index < 0)
      zipError(u"File not found in zip: %1"_s.arg(varToStr(nameOrIndex)));
    return index;
  }
  const qint64 index = varToInt64(nameOrIndex);
  if (index < 0 || index >= zip_get_num_entries(opened(), 0))
    zipError(u"Index out of bounds (%1)"_s.arg(index));
  return index;
}

QString TZipFile::safeEntryName(qint64 index) const
{
  const char* raw = zip_get_name(opened(), zip_uint64_t(index), ZIP_FL_ENC_GUESS);
  const QString name = raw ? QString::fromUtf8(raw) : QString();
  if (!isSafeName(name))
    invalidName(name);
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(fZip.get(), zip_uint64_t(index), 0, &system, &attributes) == 0
      && system == ZIP_OPSYS_UNIX) {
    const mode_t mode = mode_t(attributes >> 16);
    if (S_ISLNK(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode))
      invalidName(name);
  }
  return name;
}

void TZipFile::readEntry(qint64 index, qint64& budget, qint64 cap, const TEntrySink& sink) const
{
  const TZipEntry file(zip_fopen_index(opened(), zip_uint64_t(index), 0));
  if (!file)
    zipError(u"Cannot read zip entry %1. %2"_s.arg(index).arg(errorOf(fZip.get())));
  QByteArray chunk(kReadChunk, Qt::Uninitialized);
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), chunk.data(), zip_uint64_t(chunk.size()));
    if (got < 0)
      zipError(u"Cannot read zip entry %1. %2"_s.arg(index).arg(QString::fromUtf8(zip_file_strerror(file.get()))));
    if (got == 0)
      break;
    // The sizes an archive records are not trusted: the bytes are counted as they come.
    budget -= got;
    if (budget < 0)
      zipError(u"Zip entries exceed %1 bytes"_s.arg(cap));
    sink(QByteArrayView(chunk.constData(), got));
  }
}

void TZipFile::Read(const TVariant& FileName, TVariant& Bytes)
{
  const qint64 index = entryIndex(FileName);
  safeEntryName(index);
  qint64 budget = kMaxReadBytes;
  QByteArray bytes;
  readEntry(index, budget, kMaxReadBytes, [&bytes](QByteArrayView chunk) { bytes.append(chunk); });
  QList<TVariant> items;
  items.reserve(bytes.size());
  for (char c : bytes)
    items.append(TVariant::byte(quint8(c)));
  Bytes = TVariant::array(varByte, std::move(items));
}

void TZipFile::extractEntry(qint64 index, const QString& root, const QString& relative, qint64& budget)
{
  const QString wanted = root + u'/' + relative;
  if (relative.endsWith(u'/')) {
    if (!QDir().mkpath(admitScriptPath(wanted)) || !isInsideRoot(admitScriptPath(wanted), root))
      invalidName(relative);
    return;
  }
  const QString folder = wanted.left(wanted.lastIndexOf(u'/'));
  if (!QDir().mkpath(admitScriptPath(folder)))
    throw EInOutError(u"Unable to create directory: %1"_s.arg(folder));
  // The folders exist now: resolved, the file must still lie inside the target.
  const QString real = admitScriptPath(wanted);
  if (!isInsideRoot(real, root) || real == root)
    invalidName(relative);
  TFd fd(::open(
      QFile::encodeName(real).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kExtractedFileMode));
  if (!fd)
    throw EInOutError(u"Cannot create file: %1"_s.arg(relative));
  // Written as it is inflated, so a large entry never sits in memory whole; a file left
  // unfinished by an error is removed.
  try {
    readEntry(index, budget, kMaxExtractedBytes, [&fd, &relative](QByteArrayView chunk) {
      if (!writeFully(fd.get(), chunk))
        throw EInOutError(u"Cannot write file: %1"_s.arg(relative));
    });
  } catch (...) {
    fd.reset();
    deleteFile(real);
    throw;
  }
}

void TZipFile::Extract(const TVariant& FileName, const QString& Path, bool CreateSubdirs)
{
  const qint64 index = entryIndex(FileName);
  QString name = safeEntryName(index);
  if (!CreateSubdirs) {
    if (name.endsWith(u'/'))
      return;
    name = name.mid(name.lastIndexOf(u'/') + 1);
  }
  TArchiveFolders folders;
  countFolders(folders, name);
  qint64 budget = kMaxExtractedBytes;
  extractEntry(index, targetFolder(Path), name, budget);
}

void TZipFile::ExtractAll(const QString& Path)
{
  const qint64 count = zip_get_num_entries(opened(), 0);
  QStringList names;
  TArchiveFolders folders;
  for (qint64 i = 0; i < count; ++i) {
    names.append(safeEntryName(i));
    countFolders(folders, names.last());
  }
  const QString root = targetFolder(Path);
  qint64 budget = kMaxExtractedBytes;
  for (qint64 i = 0; i < count; ++i)
    extractEntry(i, root, names[i], budget);
}

void TZipFile::addBuffer(const QByteArray& bytes, const QString& archiveName)
{
  zip_t* archive = opened(TZipMode::zmWrite);
  if (!isSafeName(archiveName))
    invalidName(archiveName);
  if (zip_get_num_entries(archive, 0) >= kMaxEntries)
    zipError(u"Too many entries in zip file: %1"_s.arg(fFileName));
  // libzip keeps the buffer until the archive is written, and frees it then (freep 1).
  TCHandle<void, freeCMemory> copy(::malloc(size_t(std::max<qsizetype>(bytes.size(), 1))));
  if (!copy)
    throw std::bad_alloc();
  ::memcpy(copy.get(), bytes.constData(), size_t(bytes.size()));
  TZipSource source(zip_source_buffer(archive, copy.get(), zip_uint64_t(bytes.size()), 1));
  if (!source)
    zipError(errorOf(archive));
  (void)copy.release(); // the source frees it
  if (zip_file_add(archive, archiveName.toUtf8().constData(), source.get(), ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
    zipError(u"Cannot add %1 to zip file. %2"_s.arg(archiveName, errorOf(archive)));
  (void)source.release(); // the archive owns it now
}

void TZipFile::Add(const QString& FileName, const QString& ArchiveFileName)
{
  opened(TZipMode::zmWrite);
  const QByteArray bytes = readScriptFile(admitScriptPath(FileName));
  QString name = ArchiveFileName;
  if (name.isEmpty()) {
    QString slashed = FileName;
    slashed.replace(u'\\', u'/');
    name = slashed.mid(slashed.lastIndexOf(u'/') + 1);
  }
  addBuffer(bytes, name);
}

void TZipFile::AddBytes(const QList<quint8>& Data, const QString& ArchiveFileName)
{
  addBuffer(QByteArray(reinterpret_cast<const char*>(Data.constData()), Data.size()), ArchiveFileName);
}

qint32 TZipFile::FileCount() const
{
  return qint32(zip_get_num_entries(opened(), 0));
}

QList<QString> TZipFile::FileNames() const
{
  QList<QString> names;
  const qint64 count = zip_get_num_entries(opened(), 0);
  for (qint64 i = 0; i < count; ++i) {
    const char* raw = zip_get_name(fZip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    names.append(raw ? QString::fromUtf8(raw) : QString());
  }
  return names;
}

QString TZipFile::Comment() const
{
  const char* raw = zip_get_archive_comment(opened(), nullptr, ZIP_FL_ENC_GUESS);
  return raw ? QString::fromUtf8(raw) : QString();
}

void TZipFile::SetComment(const QString& comment)
{
  const QByteArray utf8 = comment.toUtf8();
  if (zip_set_archive_comment(opened(TZipMode::zmWrite), utf8.constData(), zip_uint16_t(utf8.size())) != 0)
    zipError(errorOf(fZip.get()));
}

bool TZipFile::IsValid(const QString& ZipFileName)
{
  QString reason;
  return openArchive(admitScriptPath(ZipFileName), ZIP_RDONLY | ZIP_CHECKCONS, reason) != nullptr;
}

void TZipFile::ExtractZipFile(const QString& ZipFileName, const QString& Path)
{
  if (!Path.isEmpty())
    admitScriptPath(Path); // a refused target is reported before the archive is looked at
  TZipFile zip;
  zip.Open(ZipFileName, qint32(TZipMode::zmRead));
  zip.ExtractAll(Path);
}

void TZipFile::ZipDirectoryContents(const QString& ZipFileName, const QString& Path)
{
  const QString root = admitScriptFolderTree(Path);
  if (!dirExists(root))
    throw EInOutError(u"Directory not found: %1"_s.arg(Path));
  TZipFile zip;
  zip.Open(ZipFileName, qint32(TZipMode::zmWrite));
  QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
  QStringList files;
  while (it.hasNext())
    files.append(it.next());
  files.sort();
  const QString archivePath = admitScriptPath(ZipFileName);
  for (const QString& file : files)
    if (file != archivePath) // the archive being written is not packed into itself
      zip.addBuffer(readScriptFile(file), file.mid(root.size() + 1));
  zip.Close();
}

bool TZipFile::IsClassFunction(const QString& name)
{
  static const QStringList kClassFunctions = {u"IsValid"_s, u"ExtractZipFile"_s, u"ZipDirectoryContents"_s};
  return kClassFunctions.contains(name, Qt::CaseInsensitive);
}

namespace {

bool isValidZip(TZipFile*, const QString& name)
{
  return TZipFile::IsValid(name);
}
void extractZipFile(TZipFile*, const QString& name, const QString& path)
{
  TZipFile::ExtractZipFile(name, path);
}
void zipDirectoryContents(TZipFile*, const QString& name, const QString& path)
{
  TZipFile::ZipDirectoryContents(name, path);
}

} // namespace

const TClassInfo& TZipFile::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TZipFile>(u"TZipFile"_s, u"Zip"_s, &TObjectClassInfo())
          .Constructor<>(u"Create()"_s)
          .Enum(u"TZipMode"_s, {u"zmClosed"_s, u"zmRead"_s, u"zmReadWrite"_s, u"zmWrite"_s})
          .Method<&TZipFile::Open>(u"Open(const ZipFileName: string; OpenMode: integer)"_s)
          .Method<&TZipFile::Close>(u"Close()"_s)
          .Method<&TZipFile::IndexOf>(u"IndexOf(const FileName: string): Integer"_s)
          .Method<&TZipFile::Read>(u"Read(FileName: variant; var Bytes: TBytes)"_s)
          .Method<&TZipFile::Extract>(
              u"Extract(FileName: variant; const Path: string = ''; CreateSubdirs: Boolean = True)"_s)
          .Method<&TZipFile::ExtractAll>(u"ExtractAll(const Path: string = '')"_s)
          // The bytes first: an array given for the file name's string would pass as a set.
          .Method<&TZipFile::AddBytes>(u"Add(const Data: TBytes; const ArchiveFileName: string)"_s)
          .Method<&TZipFile::Add>(u"Add(const FileName: string; const ArchiveFileName: string = '')"_s)
          .Method<&isValidZip>(u"IsValid(const ZipFileName: string): Boolean"_s)
          .Method<&extractZipFile>(u"ExtractZipFile(const ZipFileName: string; const Path: string)"_s)
          .Method<&zipDirectoryContents>(u"ZipDirectoryContents(const ZipFileName: string; const Path: string)"_s)
          .Property<&TZipFile::FileCount>(u"FileCount"_s, u"Integer"_s)
          .Property<&TZipFile::FileNames>(u"FileNames"_s, u"array of string"_s)
          .Property<&TZipFile::FileName>(u"FileName"_s, u"string"_s)
          .Property<&TZipFile::Mode>(u"Mode"_s, u"integer"_s)
          .Property<&TZipFile::Comment, &TZipFile::SetComment>(u"Comment"_s, u"string"_s)
          .Build());
  return filed.Info;
}
