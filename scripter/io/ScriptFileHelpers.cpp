// TFile, TPath and TDirectory: see ScriptFileHelpers.h.
//
// Decisions where the run-time library's helpers leave room on this system:
// - Texts are read as UTF-8 (a byte order mark dropped) and written as UTF-8 without one.
// - A relative path is taken inside the development folder (the path gate's rule), and
//   TPath.GetFullPath answers the same way, so that what it shows is what the others open.
// - Missing files and folders: the queries give false, 0 or an empty list; actions raise.
#include "scripter/io/ScriptFileHelpers.h"

#include "core/Dirs.h"
#include "core/VariantConvert.h"
#include "scripter/ClassBuilder.h"
#include "scripter/FileAccess.h"
#include "scripter/PathGate.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

using TSearchOption = TDirectory::TSearchOption;

// The days since 1899-12-30 of a moment, the scripts' TDateTime, in local time.
TVariant dateTimeOf(const QDateTime& moment)
{
  // The epoch is held as a local date and midnight, so that it can be compared with a moment's
  // local calendar date below.
  static const QDateTime kEpoch(QDate(1899, 12, 30), QTime(0, 0));
  const QDateTime local = moment.toLocalTime();
  // Whole days are counted between calendar dates and the time of day is added, so a change of UTC
  // offset since 1899 or a clock change cannot shift the result. Noon on 1900-01-01 is 2 *
  // 86400000 + 43200000 ms, which gives 2.5.
  const double ms = double(kEpoch.date().daysTo(local.date())) * 86400000.0 + local.time().msecsSinceStartOfDay();
  return TVariant::date(ms / 86400000.0);
}

[[noreturn]] void failed(const QString& what, const QString& path)
{
  // Both texts go in with one arg call, so a "%1" inside a file name is left as it stands. Callers
  // mostly pass the path as the script wrote it, so the message shows what the script's author
  // knows.
  throw EInOutError(u"%1: %2"_s.arg(what, path));
}

// Every line gets its break, the last one too: "a" and "b" become "a\nb\n". That lets a later
// append start on a line of its own, and an empty list gives an empty text.
QString joinLines(const QList<QString>& lines)
{
  QString text;
  for (const QString& line : lines)
    text += line + u'\n';
  return text;
}

QList<QString> splitLines(const QString& text)
{
  QString unified = text;
  // The pair must be replaced before the lone "\r"; the other way round each "\r\n" would turn
  // into two breaks and add an empty line.
  unified.replace(u"\r\n"_s, u"\n"_s);
  unified.replace(u'\r', u'\n');
  QList<QString> lines = unified.split(u'\n');
  // A final break ends the last line and does not start another: "a\nb\n" splits into "a", "b" and
  // "", and the "" goes. Just one is dropped, so "a\n\n" still gives "a" and an empty line; an
  // empty text gives an empty list.
  if (!lines.isEmpty() && lines.constLast().isEmpty())
    lines.removeLast();
  return lines;
}

// --- TFile --------------------------------------------------------------------------------

bool fileExistsAt(TFile*, const QString& path)
{
  return ::fileExists(admitScriptPath(path));
}
void fileDelete(TFile*, const QString& path)
{
  const QString real = admitScriptPath(path);
  // A file that is not there counts as deleted and raises nothing; the error is for a file that
  // exists and stays.
  if (::fileExists(real) && !deleteFile(real))
    failed(u"Cannot delete file"_s, path);
}
void fileCopy(TFile*, const QString& source, const QString& dest, bool overwrite)
{
  const QString from = admitScriptPath(source), to = admitScriptPath(dest);
  if (::fileExists(to)) {
    if (!overwrite)
      failed(u"File already exists"_s, dest);
    // Copying a file onto itself with Overwrite has nothing to do. Without Overwrite it has
    // already raised above, since the target exists.
    if (from == to)
      return;
  }
  // The source is read whole before the target is written, because the argument is evaluated
  // first. The contents pass through memory, and nothing else of the source, such as its times, is
  // carried over.
  writeScriptFile(to, readScriptFile(from));
}
void fileMove(TFile*, const QString& source, const QString& dest)
{
  const QString from = admitScriptPath(source), to = admitScriptPath(dest);
  // Checked apart from the rename so that a missing source gets its own message instead of the
  // general one.
  if (!::fileExists(from))
    failed(u"File not found"_s, source);
  // An existing target is not replaced, and there is no overwrite switch as in fileCopy.
  // QFile::rename refuses an existing target as well, which covers one that appears after the
  // check.
  if (::fileExists(to) || !QFile::rename(from, to))
    failed(u"Cannot move file"_s, source);
}
QString readAllText(TFile*, const QString& path)
{
  return decodeScriptText(readScriptFile(admitScriptPath(path)));
}
void writeAllText(TFile*, const QString& path, const QString& contents)
{
  writeScriptFile(admitScriptPath(path), contents.toUtf8());
}
void appendAllText(TFile*, const QString& path, const QString& contents)
{
  writeScriptFile(admitScriptPath(path), contents.toUtf8(), true);
}
QList<QString> readAllLines(TFile* self, const QString& path)
{
  // The path gate is passed inside readAllText, so the line helpers need no admission of their
  // own; they add just the splitting or joining.
  return splitLines(readAllText(self, path));
}
void writeAllLines(TFile* self, const QString& path, const QList<QString>& lines)
{
  writeAllText(self, path, joinLines(lines));
}
void appendAllLines(TFile* self, const QString& path, const QList<QString>& lines)
{
  // The new text starts right where the file ends. If the file's last line has no break, the first
  // appended line continues it.
  appendAllText(self, path, joinLines(lines));
}
QList<quint8> readAllBytes(TFile*, const QString& path)
{
  const QByteArray bytes = readScriptFile(admitScriptPath(path));
  // Each char is converted to an unsigned byte on the way, so a byte 0xFF reaches the script as
  // 255 and not as -1.
  return QList<quint8>(bytes.cbegin(), bytes.cend());
}
void writeAllBytes(TFile*, const QString& path, const QList<quint8>& bytes)
{
  // This QByteArray constructor copies the given number of bytes, so zero bytes inside the list
  // are kept and do not end the data.
  writeScriptFile(admitScriptPath(path), QByteArray(reinterpret_cast<const char*>(bytes.constData()), bytes.size()));
}
qint64 fileSize(TFile*, const QString& path)
{
  const QFileInfo info(admitScriptPath(path));
  // A folder is refused here too, because isFile is false for it; it gets the same message as a
  // missing file.
  if (!info.isFile())
    failed(u"File not found"_s, path);
  return info.size();
}
TVariant fileLastWriteTime(TFile*, const QString& path)
{
  const QFileInfo info(admitScriptPath(path));
  if (!info.exists())
    failed(u"File not found"_s, path);
  return dateTimeOf(info.lastModified());
}

// --- TPath --------------------------------------------------------------------------------

// The position of the extension's "." in the last component; -1 when it has none.
qsizetype extensionDot(const QString& path)
{
  // The search runs from the end and stops at the first "/", so a dot in a folder's name is not
  // taken for an extension: "/a.b/c" gives -1, while "/a/b.tar.gz" gives 8, the last dot.
  for (qsizetype i = path.size() - 1; i >= 0; --i) {
    if (path[i] == u'/')
      return -1;
    if (path[i] == u'.')
      return i;
  }
  return -1;
}
QString getFileName(TPath*, const QString& path)
{
  // Without a "/" lastIndexOf gives -1, and mid(0) is the whole path. A path ending in "/" has an
  // empty file name.
  return path.mid(path.lastIndexOf(u'/') + 1);
}
QString getExtension(TPath*, const QString& path)
{
  const qsizetype dot = extensionDot(path);
  // The dot belongs to the extension: "a.txt" gives ".txt". A dot at the very end, as in "a.",
  // counts as no extension, and hasExtension follows this.
  return dot < 0 || dot == path.size() - 1 ? QString() : path.mid(dot);
}
QString getFileNameWithoutExtension(TPath* self, const QString& path)
{
  // The folders are cut off first, so a plain search for the last dot is enough: "x.y/b.tar.gz"
  // gives "b.tar" and "x.y/b" gives "b".
  const QString name = getFileName(self, path);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot);
}
QString changeExtension(TPath*, const QString& path, const QString& extension)
{
  const qsizetype dot = extensionDot(path);
  const QString stem = dot < 0 ? path : path.left(dot);
  // An empty extension takes the dot away as well: "a/b.txt" becomes "a/b". Otherwise "log" and
  // ".log" have the same effect, "a/b.log".
  if (extension.isEmpty())
    return stem;
  return extension.startsWith(u'.') ? QString(stem + extension) : QString(stem + u'.' + extension);
}
QString getDirectoryName(TPath*, const QString& path)
{
  const qsizetype slash = path.lastIndexOf(u'/');
  // The root keeps its slash: "/etc" gives "/", not an empty text. "a/b" gives "a", and a bare
  // name gives an empty text.
  return slash < 0 ? QString() : slash == 0 ? u"/"_s : path.left(slash);
}
QString combine(TPath*, const QString& path1, const QString& path2)
{
  // A rooted second path stands by itself and the first is dropped: "a" with "/b" gives "/b".
  if (path1.isEmpty() || path2.startsWith(u'/'))
    return path2;
  if (path2.isEmpty())
    return path1;
  return path1.endsWith(u'/') ? QString(path1 + path2) : QString(path1 + u'/' + path2);
}
bool hasExtension(TPath* self, const QString& path)
{
  return !getExtension(self, path).isEmpty();
}
bool isPathRooted(TPath*, const QString& path)
{
  return path.startsWith(u'/');
}
QString getFullPath(TPath*, const QString& path)
{
  // cleanPath works on the text alone: it folds "." and ".." and doubled slashes without looking
  // at the disk, so the path need not exist. The gate is not asked here; it is asked when a helper
  // opens the result.
  if (path.startsWith(u'/'))
    return QDir::cleanPath(path);
  return QDir::cleanPath(scriptPathRoots().Dev + u'/' + path);
}
QString tempPathOf(TPath*)
{
  // The closing slash is part of the answer: getTempFileName puts the file's name directly behind
  // it.
  return scriptPathRoots().Temp + u'/';
}
QString getRandomFileName(TPath*)
{
  // Id128 gives 32 hexadecimal digits without braces or hyphens. The first eleven make the name,
  // split eight and three, so digits starting "0123456789a" give "01234567.89a".
  const QString hex = QUuid::createUuid().toString(QUuid::Id128);
  return hex.left(8) + u'.' + hex.mid(8, 3);
}
QString getTempFileName(TPath* self)
{
  const QString path = admitScriptPath(tempPathOf(self) + u"tmp"_s + getRandomFileName(self).remove(u'.'));
  QFile file(path);
  // NewOnly makes the open fail when the file exists, so the name is checked and taken in one step
  // and another file is not reused. The empty file stays on disk after the QFile closes it;
  // deleting it is up to the script.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    failed(u"Cannot create file"_s, path);
  return path;
}
QString directorySeparator(TPath*)
{
  return u"/"_s;
}

// --- TDirectory ---------------------------------------------------------------------------

bool directoryExists(TDirectory*, const QString& path)
{
  return dirExists(admitScriptPath(path));
}
void createDirectory(TDirectory*, const QString& path)
{
  // mkpath makes missing parent folders too and succeeds when the folder is already there, so
  // calling this twice is no error.
  if (!QDir().mkpath(admitScriptPath(path)))
    failed(u"Cannot create directory"_s, path);
}
void deleteDirectoryAt(TDirectory*, const QString& path, bool recursive)
{
  const QString real = admitScriptFolderRemoval(path);
  if (!dirExists(real))
    failed(u"Directory not found"_s, path);
  // Without Recursive, rmdir removes just an empty folder, so a folder that still holds something
  // raises instead of losing its contents.
  const bool done = recursive ? ::deleteDirectory(real) : QDir().rmdir(real);
  if (!done)
    failed(u"Cannot delete directory"_s, path);
}
bool isEmptyDirectory(TDirectory*, const QString& path)
{
  const QString real = admitScriptPath(path);
  if (!dirExists(real))
    failed(u"Directory not found"_s, path);
  // Hidden and System count as contents: a folder that holds nothing but a dot file or a broken
  // link is not empty.
  return QDir(real).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
QString getParent(TDirectory*, const QString& path)
{
  // Cleaning first drops a closing slash, so "a/b/" gives "a" and not "a/b". The TPath argument
  // may be null because getDirectoryName does not use it.
  return getDirectoryName(nullptr, QDir::cleanPath(path));
}
void moveDirectory(TDirectory*, const QString& source, const QString& dest)
{
  // The source leaves its place, so it is admitted by the rule for removing a folder, as in
  // deleteDirectoryAt; the target is admitted as an ordinary path.
  const QString from = admitScriptFolderRemoval(source), to = admitScriptPath(dest);
  if (!dirExists(from))
    failed(u"Directory not found"_s, source);
  // Each entry must be admitted where it lands: a key file moved into the per-user folder
  // would be one written there.
  QDirIterator it(
      from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  // Called for its refusal alone; the admitted path is not used. With a move from "/d/a" to
  // "/d/b", the entry "/d/a/x/k" is checked as "/d/b/x/k". The whole walk comes before the rename,
  // so a refused entry leaves the folder where it was.
  while (it.hasNext())
    admitScriptPath(to + it.next().mid(from.size()));
  // An existing target is refused, even an empty folder; a move does not merge two folders.
  if (QFileInfo::exists(to) || !QDir().rename(from, to))
    failed(u"Cannot move directory"_s, source);
}
void copyDirectory(TDirectory*, const QString& source, const QString& dest)
{
  const QString from = admitScriptFolderTree(source), to = admitScriptPath(dest);
  if (!dirExists(from))
    failed(u"Directory not found"_s, source);
  // The slash is added before comparing so that "/d/ab" is not taken for a folder inside "/d/a".
  // Copying into the source's own tree would let the walk meet the copies it is making.
  if (to == from || to.startsWith(from + u'/'))
    failed(u"Cannot copy a directory into itself"_s, dest);
  QDirIterator it(
      from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  // An existing target folder is accepted: the copy is merged into it, and files with other names
  // stay there. An error further on leaves what was copied until then.
  if (!QDir().mkpath(to))
    failed(u"Cannot create directory"_s, dest);
  while (it.hasNext()) {
    const QString entry = it.next();
    // fileInfo describes the entry that next() has just returned, so it must come after that call.
    const QFileInfo info = it.fileInfo();
    if (info.isSymLink())
      continue; // links are not copied: their targets may lie outside the gate
    // Each copy passes the gate too: the target may hold closed places (its config folder,
    // key files) that the source's names would overwrite.
    const QString target = admitScriptPath(to + entry.mid(from.size()));
    // A folder is met before its contents, so its copy exists when its files arrive, and empty
    // folders are copied too. Anything that is neither a folder nor a regular file, such as a pipe
    // or socket, is skipped; reading one could block.
    if (info.isDir()) {
      if (!QDir().mkpath(target))
        failed(u"Cannot create directory"_s, target);
    } else if (info.isFile()) {
      writeScriptFile(target, readScriptFile(entry));
    }
  }
}

// The entries of a folder that match a pattern ("*" and "?"), files, folders or both; what
// the gate refuses (closed folders and files, links leading out) is left out.
QList<QString> entries(const QString& path, const QString& pattern, qint32 option, QDir::Filters kinds)
{
  const QString real = admitScriptPath(path);
  if (!dirExists(real))
    failed(u"Directory not found"_s, path);
  // An empty pattern means everything. The pattern limits what is listed, not where the search
  // goes: "*.txt" with soAllDirectories also finds matches in a subfolder named "x". Any option
  // other than soAllDirectories looks at the top folder alone.
  QDirIterator it(real,
                  QStringList{pattern.isEmpty() ? u"*"_s : pattern},
                  kinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  option == qint32(TSearchOption::soAllDirectories) ? QDirIterator::Subdirectories
                                                                    : QDirIterator::NoIteratorFlags);
  QStringList found;
  while (it.hasNext())
    found.append(it.next());
  found = admittedScriptPaths(found);
  // QDirIterator promises no order, so sorting makes the lists repeatable. The comparison goes by
  // character code: "B" comes before "a".
  std::sort(found.begin(), found.end());
  return found;
}
QList<QString> filesIn(TDirectory*, const QString& path, const QString& pattern, qint32 option)
{
  // The three listings share entries and differ just in the kinds they ask for, so gate, pattern
  // and order are the same for them.
  return entries(path, pattern, option, QDir::Files);
}
QList<QString> foldersIn(TDirectory*, const QString& path, const QString& pattern, qint32 option)
{
  return entries(path, pattern, option, QDir::Dirs);
}
QList<QString> entriesIn(TDirectory*, const QString& path, const QString& pattern, qint32 option)
{
  return entries(path, pattern, option, QDir::Files | QDir::Dirs);
}
TVariant directoryLastWriteTime(TDirectory*, const QString& path)
{
  const QFileInfo info(admitScriptPath(path));
  if (!info.isDir())
    failed(u"Directory not found"_s, path);
  return dateTimeOf(info.lastModified());
}

} // namespace

const TClassInfo& TFile::ScriptClassInfo()
{
  // Built on the first call and kept for the life of the program, as in the other two classes.
  // Each declaration text must match its function's parameters in order and type, without the
  // leading object pointer. Defaults such as Overwrite = False stand in the text alone.
  static const TFiledClass filed(
      TClassBuilder<TFile>(u"TFile"_s, u"IOUtils"_s, &TObjectClassInfo())
          .NotFreeable()
          .Method<&fileExistsAt>(u"Exists(const Path: string): Boolean"_s)
          .Method<&fileDelete>(u"Delete(const Path: string)"_s)
          .Method<&fileCopy>(u"Copy(const SourceFileName, DestFileName: string; Overwrite: Boolean = False)"_s)
          .Method<&fileMove>(u"Move(const SourceFileName, DestFileName: string)"_s)
          .Method<&readAllText>(u"ReadAllText(const Path: string): string"_s)
          .Method<&writeAllText>(u"WriteAllText(const Path, Contents: string)"_s)
          .Method<&appendAllText>(u"AppendAllText(const Path, Contents: string)"_s)
          .Method<&readAllLines>(u"ReadAllLines(const Path: string): array of string"_s)
          .Method<&writeAllLines>(u"WriteAllLines(const Path: string; const Contents: array of string)"_s)
          .Method<&appendAllLines>(u"AppendAllLines(const Path: string; const Contents: array of string)"_s)
          .Method<&readAllBytes>(u"ReadAllBytes(const Path: string): TBytes"_s)
          .Method<&writeAllBytes>(u"WriteAllBytes(const Path: string; const Bytes: TBytes)"_s)
          .Method<&fileSize>(u"GetSize(const Path: string): Int64"_s)
          .Method<&fileLastWriteTime>(u"GetLastWriteTime(const Path: string): TDateTime"_s)
          .Build());
  return filed.Info;
}

const TClassInfo& TPath::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TPath>(u"TPath"_s, u"IOUtils"_s, &TObjectClassInfo())
          .NotFreeable()
          .Method<&getFileName>(u"GetFileName(const FileName: string): string"_s)
          .Method<&getFileNameWithoutExtension>(u"GetFileNameWithoutExtension(const FileName: string): string"_s)
          .Method<&getExtension>(u"GetExtension(const FileName: string): string"_s)
          .Method<&changeExtension>(u"ChangeExtension(const Path, Extension: string): string"_s)
          .Method<&getDirectoryName>(u"GetDirectoryName(const FileName: string): string"_s)
          .Method<&combine>(u"Combine(const Path1, Path2: string): string"_s)
          .Method<&hasExtension>(u"HasExtension(const Path: string): Boolean"_s)
          .Method<&isPathRooted>(u"IsPathRooted(const Path: string): Boolean"_s)
          .Method<&getFullPath>(u"GetFullPath(const Path: string): string"_s)
          .Method<&tempPathOf>(u"GetTempPath(): string"_s)
          .Method<&getTempFileName>(u"GetTempFileName(): string"_s)
          .Method<&getRandomFileName>(u"GetRandomFileName(): string"_s)
          .Method<&directorySeparator>(u"DirectorySeparatorChar(): string"_s)
          .Build());
  return filed.Info;
}

const TClassInfo& TDirectory::ScriptClassInfo()
{
  // The names given to Enum must keep the order of TSearchOption, since scripts pass the value as
  // an integer: 0 is soTopDirectoryOnly, the default in the texts below, and 1 is
  // soAllDirectories.
  static const TFiledClass filed(
      TClassBuilder<TDirectory>(u"TDirectory"_s, u"IOUtils"_s, &TObjectClassInfo())
          .NotFreeable()
          .Enum(u"TSearchOption"_s, {u"soTopDirectoryOnly"_s, u"soAllDirectories"_s})
          .Method<&directoryExists>(u"Exists(const Path: string): Boolean"_s)
          .Method<&createDirectory>(u"CreateDirectory(const Path: string)"_s)
          .Method<&deleteDirectoryAt>(u"Delete(const Path: string; const Recursive: Boolean = False)"_s)
          .Method<&isEmptyDirectory>(u"IsEmpty(const Path: string): Boolean"_s)
          .Method<&getParent>(u"GetParent(const Path: string): string"_s)
          .Method<&moveDirectory>(u"Move(const SourceDirName, DestDirName: string)"_s)
          .Method<&copyDirectory>(u"Copy(const SourceDirName, DestDirName: string)"_s)
          .Method<&filesIn>(
              u"GetFiles(const Path: string; const SearchPattern: string = '*'; const SearchOption: integer = 0): array of string"_s)
          .Method<&foldersIn>(
              u"GetDirectories(const Path: string; const SearchPattern: string = '*'; const SearchOption: integer = 0): array of string"_s)
          .Method<&entriesIn>(
              u"GetFileSystemEntries(const Path: string; const SearchPattern: string = '*'; const SearchOption: integer = 0): array of string"_s)
          .Method<&directoryLastWriteTime>(u"GetLastWriteTime(const Path: string): TDateTime"_s)
          .Build());
  return filed.Info;
}
