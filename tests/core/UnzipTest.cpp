// Extracting archives made here with libzip: a normal package, the archives that try to
// write outside the folder (absolute names, "..", links, devices, a link already there), and
// those past the bounds on its folders (depth, names, the folder budget).
#include "core/Unzip.h"
#include "core/ArchiveFolders.h"
#include "core/Log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Builds small archives with libzip in a temporary folder, extracts them with unzipFile or
// unzipArchive, and checks both the result and what is on disk afterwards. Lists of TZipEntry go
// through makeZip, whose returned path is handed to the extractor, and readBytes fetches contents
// to compare. The refusal tables put a harmless entry first where they can, so a file left behind
// shows that writing began before the whole archive had been judged. The log folder is
// process-wide state, so the test that moves it also puts it back.
struct TZipEntry {
  QByteArray Name;
  QByteArray Data;
  mode_t Mode = 0; // Unix type and permissions; 0: none stored
};

// Returns `path` so that a call can stand directly as an argument of the extractor. An existing
// archive at that path is emptied first, which lets table rows reuse one name. The checks are
// EXPECT, as ASSERT cannot be used in a function that returns a value.
QString makeZip(const QString& path, const std::vector<TZipEntry>& entries)
{
  int error = 0;
  zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_TRUE(archive);
  for (const TZipEntry& e : entries) {
    zip_int64_t index = 0;
    if (e.Name.endsWith('/')) {
      index = zip_dir_add(archive, e.Name.constData(), ZIP_FL_ENC_UTF_8);
    } else {
      // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees it
      // and reads it in zip_close. `entries` must therefore stay alive and unchanged until then.
      zip_source_t* source = zip_source_buffer(archive, e.Data.constData(), zip_uint64_t(e.Data.size()), 0);
      index = zip_file_add(archive, e.Name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    }
    EXPECT_GE(index, 0) << e.Name.constData();
    // The Unix mode belongs in the upper 16 bits of the external attributes: S_IFLNK | 0777 is
    // 0xA1FF and is stored as 0xA1FF0000. With Mode 0 the entry keeps what libzip sets by itself.
    if (e.Mode)
      zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(e.Mode) << 16);
  }
  // The archive reaches the disk here, so a source that cannot be read shows up at this check and
  // not when it was added.
  EXPECT_EQ(zip_close(archive), 0);
  return path;
}

QByteArray readBytes(const QString& path)
{
  QFile file(path);
  // The marker keeps a file that cannot be opened apart from an empty one, which gives an empty
  // array.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(UnzipTest, EntriesAndFoldersAreExtractedOverExistingFiles)
{
  QTemporaryDir dir;
  const QString target = dir.filePath(u"out"_s);
  QDir().mkpath(target);
  // The old text has 24 characters and the new one 5, so overwriting without truncating would
  // leave a tail and fail the comparison.
  QFile old(target + u"/a.txt"_s);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("an older and longer text");
  old.close();
  // Two names need rewriting on the way: the backslash in "win\c.txt" counts as a folder
  // separator, and the leading "./" disappears.
  const QString zip = makeZip(dir.filePath(u"p.zip"_s),
                              {{"a.txt", "alpha", S_IFREG | 0644},
                               {"sub/deeper/b.txt", "beta"},
                               {"empty/", {}},
                               {"win\\c.txt", "gamma"},
                               {"./d.txt", "delta"}});
  ASSERT_TRUE(unzipFile(zip, target));
  EXPECT_EQ(readBytes(target + u"/a.txt"_s), "alpha");
  EXPECT_EQ(readBytes(target + u"/sub/deeper/b.txt"_s), "beta");
  EXPECT_EQ(readBytes(target + u"/win/c.txt"_s), "gamma");
  EXPECT_EQ(readBytes(target + u"/d.txt"_s), "delta");
  EXPECT_TRUE(QFileInfo(target + u"/empty"_s).isDir());
}

TEST(UnzipTest, ArchivesReachingOutsideTheFolderAreRefusedBeforeAnythingIsWritten)
{
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath(u"outside"_s));
  struct TCase {
    const char* Label;
    TZipEntry Bad;
  };
  // "sub/../../escaped.txt" enters sub, returns to the target and then leaves it, so a check of
  // the first part alone would miss it. The depth row has kMaxArchiveDepth folders plus the file's
  // own name, and the long name is one byte past its bound.
  const TCase cases[] = {
      {"parent", {"../escaped.txt", "x"}},
      {"deep parent", {"sub/../../escaped.txt", "x"}},
      {"backslash parent", {"sub\\..\\..\\escaped.txt", "x"}},
      {"absolute", {"/tmp/escaped.txt", "x"}},
      {"drive", {"C:/escaped.txt", "x"}},
      {"symbolic link", {"link", "../outside", S_IFLNK | 0777}},
      {"device", {"dev", "", S_IFCHR | 0600}},
      {"fifo", {"pipe", "", S_IFIFO | 0600}},
      {"deeper than the bound", {QByteArray("d/").repeated(kMaxArchiveDepth) + "x.txt", "x"}},
      {"a name too long for the file system", {"sub/" + QByteArray(kMaxArchiveNameBytes + 1, 'n'), "x"}},
  };
  for (const TCase& c : cases) {
    // A folder of its own for each row, so that nothing from an earlier row can be mistaken for
    // output of this one.
    const QString target = dir.filePath(u"out-"_s + QString::fromLatin1(c.Label));
    const QString zip = makeZip(dir.filePath(u"bad.zip"_s), {{"first.txt", "1"}, c.Bad});
    EXPECT_FALSE(unzipFile(zip, target)) << c.Label;
    EXPECT_FALSE(QFile::exists(target + u"/first.txt"_s)) << c.Label;
  }
  EXPECT_TRUE(QDir(dir.filePath(u"outside"_s)).isEmpty());
  // The targets lie directly in `dir`, so this is where the relative "escaped.txt" rows would
  // land.
  EXPECT_FALSE(QFile::exists(dir.filePath(u"escaped.txt"_s)));
}

TEST(UnzipTest, ALinkAlreadyInTheFolderIsNotFollowedAndFailuresAreLogged)
{
  QTemporaryDir dir;
  const QString target = dir.filePath(u"out"_s);
  QDir().mkpath(target);
  QDir().mkpath(dir.filePath(u"outside"_s));
  ASSERT_TRUE(QFile::link(dir.filePath(u"outside"_s), target + u"/link"_s));
  // This link dangles, as outside/file.txt does not exist. Writing through it would create that
  // file, which the emptiness check on "outside" below would notice.
  ASSERT_TRUE(QFile::link(dir.filePath(u"outside/file.txt"_s), target + u"/file.txt"_s));
  const QString savedLog = logFolder();
  setLogFolder(dir.filePath(u"logs"_s));
  EXPECT_FALSE(unzipFile(makeZip(dir.filePath(u"a.zip"_s), {{"link/x.txt", "x"}}), target));
  EXPECT_FALSE(unzipFile(makeZip(dir.filePath(u"b.zip"_s), {{"file.txt", "x"}}), target));
  EXPECT_FALSE(unzipFile(dir.filePath(u"missing.zip"_s), target));
  setLogFolder(savedLog);
  EXPECT_TRUE(QDir(dir.filePath(u"outside"_s)).isEmpty());
  const QString log = QString::fromUtf8(readBytes(dir.filePath(u"logs/vynd.log"_s)));
  EXPECT_TRUE(log.contains(u"\r"_s + target)) << log.toStdString();
  // Three failed calls, three mentions of the target: each failure is logged once, with the folder
  // after a carriage return.
  EXPECT_EQ(log.count(u"\r"_s + target), 3);
}

TEST(UnzipTest, BudgetsAndFailuresTellWhetherTryingAgainCanHelp)
{
  QTemporaryDir dir;
  // A plain file where a parent folder is needed: "a-file/out" cannot be created, whatever the
  // permissions of the user running the test.
  QFile blocker(dir.filePath(u"a-file"_s));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QFile garbage(dir.filePath(u"garbage.zip"_s));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  // Starts with the signature of a zip entry but has no central directory, so the file can be read
  // and still cannot be opened as an archive.
  garbage.write("PK\x03\x04 this is no archive");
  garbage.close();
  // Both limits are inclusive: ten bytes and two entries, of which "b/" is one, still pass, while
  // an eleventh byte or a third entry is refused.
  const TUnzipBudget small{.Bytes = 10, .Entries = 2};
  // Folders implied by file names count too, each once. b, b/c and b/d make 3 and pass; b, b/c,
  // b/c/d and e make 4 and are refused.
  const TUnzipBudget folders{.Folders = 3};
  struct TCase {
    const char* Label;
    std::vector<TZipEntry> Entries; // empty: the archive is the named file itself
    QString Archive;                // with no entries: an archive path below the folder
    TUnzipBudget Budget;
    QString Target; // below the folder; empty: "out-<label>"
    TUnzipResult Expected;
  };
  const TCase cases[] = {
      {"within the budget", {{"a.txt", "0123456789"}, {"b/", {}}}, {}, small, {}, TUnzipResult::Extracted},
      {"one entry too many", {{"a.txt", "1"}, {"b.txt", "2"}, {"c.txt", "3"}}, {}, small, {}, TUnzipResult::Refused},
      {"one byte too many", {{"a.txt", "0123456789x"}}, {}, small, {}, TUnzipResult::Refused},
      {"a file where the archive wants a folder", {{"a", "file"}, {"a/b.txt", "x"}}, {}, {}, {}, TUnzipResult::Refused},
      {"no archive", {}, u"garbage.zip"_s, {}, {}, TUnzipResult::Refused},
      {"a missing archive", {}, u"missing.zip"_s, {}, {}, TUnzipResult::FileSystem},
      {"a folder that cannot be made", {{"a.txt", "1"}}, {}, {}, u"a-file/out"_s, TUnzipResult::FileSystem},
      {"within the folder budget",
       {{"a.txt", "1"}, {"b/c/", {}}, {"b/d/e.txt", "2"}},
       {},
       folders,
       {},
       TUnzipResult::Extracted},
      {"one folder too many",
       {{"a.txt", "1"}, {"b/c/d/", {}}, {"e/f.txt", "2"}},
       {},
       folders,
       {},
       TUnzipResult::Refused},
  };
  for (const TCase& c : cases) {
    const QString label = QString::fromLatin1(c.Label);
    const QString zip =
        c.Entries.empty() ? dir.filePath(c.Archive) : makeZip(dir.filePath(label + u".zip"_s), c.Entries);
    const QString target = dir.filePath(c.Target.isEmpty() ? u"out-"_s + label : c.Target);
    EXPECT_EQ(unzipArchive(zip, target, c.Budget), c.Expected) << c.Label;
    // A refusal over a budget must come before the first file is written. The row starting with
    // "a" is left out because its archive holds no a.txt to look for.
    if (c.Expected == TUnzipResult::Refused && !c.Entries.empty() && c.Entries.front().Name != "a") {
      EXPECT_FALSE(QFile::exists(target + u"/a.txt"_s)) << c.Label;
    }
  }
}
