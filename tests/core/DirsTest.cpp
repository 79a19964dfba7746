// Application folders, the shipped service constants and the file and folder helpers.
#include "core/Dirs.h"

#include "core/Exception.h"
#include "core/ServiceConfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mode is set by a separate chmod because the one given at creation is narrowed by the umask.
// It applies to the last folder of the path, even if that existed before; parents made on the way
// keep the default mode.
void makeDir(const QString& path, mode_t mode = 0755)
{
  ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
  ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// The parent folder must exist already, unlike with makeDir.
void writeFile(const QString& path, const QByteArray& content = "x")
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(content);
}

// symlink does not check its target, which is what lets the tests build dangling links.
void makeLink(const QString& target, const QString& link)
{
  ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
      << link.toStdString();
}

// Permission bits of a path (not followed); -1 when it does not exist.
int modeOf(const QString& path)
{
  struct stat st {};
  return lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Listings are compared after sorting, so the tests do not depend on the order in which entries
// are returned.
QStringList sorted(QStringList list)
{
  list.sort();
  return list;
}

// Sets (or, with nullopt, clears) an environment variable for one scope.
class TEnvGuard {
public:
  TEnvGuard(const char* name, const std::optional<QByteArray>& value) : fName(name)
  {
    // The old value is copied at once, since the text getenv points to may change when the
    // variable is set. An unset variable leaves fOld empty, so that the destructor unsets it again
    // rather than setting it to "".
    if (const char* old = std::getenv(name))
      fOld = QByteArray(old);
    set(value);
  }
  ~TEnvGuard() { set(fOld); }
  // A copy would restore the variable a second time, at the end of its own scope.
  TEnvGuard(const TEnvGuard&) = delete;
  TEnvGuard& operator=(const TEnvGuard&) = delete;

private:
  void set(const std::optional<QByteArray>& value)
  {
    if (value)
      setenv(fName, value->constData(), 1);
    else
      unsetenv(fName);
  }
  // The pointer is kept and not the text, so the name must outlive the guard; the tests pass
  // string literals.
  const char* fName;
  std::optional<QByteArray> fOld;
};

// ---- Service constants ----

TEST(ServiceConfig, IniValueLookup)
{
  // The first three bytes are a UTF-8 byte order mark. A hexadecimal escape takes in all
  // hexadecimal digits that follow it, and the ";" ends the last one; a letter from a to f in its
  // place would be swallowed. The same key stands in another section and in a comment line, where
  // a careless search would find it first.
  const QByteArray ini = "\xEF\xBB\xBF; comment\r\n"
                         "[other]\r\n"
                         "domain=wrong.example\r\n"
                         "[ Service ]\r\n"
                         "# domain=commented.example\r\n"
                         "  Domain =  right.example  \r\n"
                         "empty=\r\n"
                         "url=https://h/?a=b\r\n";
  struct TCase {
    const char* section;
    const char* key;
    const char* expected;
  };
  // An empty value, a missing key and a missing section all give an empty text, so a caller cannot
  // tell them apart.
  const TCase cases[] = {
      {"service", "domain", "right.example"}, // case-insensitive names, trimmed value, BOM and CR LF
      {"other", "domain", "wrong.example"},
      {"service", "url", "https://h/?a=b"}, // only the first "=" separates
      {"service", "empty", ""},
      {"service", "missing", ""},
      {"absent", "domain", ""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(serviceIniValue(ini, QString::fromLatin1(c.section), QString::fromLatin1(c.key)),
              QString::fromLatin1(c.expected))
        << c.section << "." << c.key;
}

TEST(ServiceConfig, DomainIsTheShippedOne)
{
  // The file in the source tree; serviceDomain reads the copy embedded in the program.
  QFile shipped(QStringLiteral(VYND_SOURCE_DIR "/content/service.ini"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QString expected = serviceIniValue(shipped.readAll(), u"service", u"domain");
  // Without this check, two empty results would compare equal below and the test would pass with
  // no domain at all.
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(serviceDomain(), expected);
}

// ---- initDirs ----

class DirsLayout : public ::testing::Test {
protected:
  void SetUp() override { useTree(QStringLiteral("main")); }

  // Points every input at a fresh tree below the test's folder (one per table row).
  void useTree(const QString& name)
  {
    // A fresh tree per row keeps folders created by one row from deciding the layout of the next.
    ASSERT_TRUE(fBase.isValid());
    fTree = fBase.path() + QLatin1Char('/') + name;
    fRoot = fTree + QStringLiteral("/install");
    fProgram = fRoot + QStringLiteral("/bin");
    fHome = fTree + QStringLiteral("/home/share");
    fCacheHome = fTree + QStringLiteral("/home/cache");
    fSystemTemp = fTree + QStringLiteral("/systmp");
    fDomain = serviceDomain();
    fPerUser = fHome + QLatin1Char('/') + fDomain;
    fUserTemp = fCacheHome + QLatin1Char('/') + fDomain + QStringLiteral("/tmp");
    // Just the program folder and the system's temporary folder are made. The home and cache
    // folders stay absent, so a test can see which of them initDirs creates and with what mode.
    makeDir(fProgram);
    makeDir(fSystemTemp);
  }

  TDirsInputs inputs(bool writable = true)
  {
    TDirsInputs in;
    in.programDir = fProgram;
    in.home = fHome;
    in.cacheHome = fCacheHome;
    in.systemTemp = fSystemTemp;
    // The answer is fixed by the test, because a real permission check gives other results for
    // root. Each question is recorded in fAsked. The function holds a pointer to the fixture, so
    // the inputs must not outlive it.
    in.isWritable = [this, writable](const QString& path) {
      fAsked.append(path);
      return writable;
    };
    return in;
  }

  QTemporaryDir fBase;
  QString fTree, fRoot, fProgram, fHome, fCacheHome, fSystemTemp, fDomain, fPerUser, fUserTemp;
  QStringList fAsked;
};

TEST_F(DirsLayout, EveryLayout)
{
  enum class TBeside { Nothing, Folder, File };
  struct TCase {
    const char* name;
    bool perUserExists;
    TBeside dataBeside;
    bool writable; // answer of the writability test
    bool portable;
  };
  // The layout is portable exactly when "data" beside the program is a folder and can be written
  // to. An existing per-user folder does not change that, as the fourth row shows.
  const TCase cases[] = {
      // A plain build run for the first time is never portable: the per-user folder is made.
      {"fresh", false, TBeside::Nothing, true, false},
      {"per-user only", true, TBeside::Nothing, true, false},
      {"data beside, no per-user folder", false, TBeside::Folder, true, true},
      {"data beside and per-user folder", true, TBeside::Folder, true, true},
      {"data beside but read-only", false, TBeside::Folder, false, false},
      {"data beside is a file", true, TBeside::File, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    useTree(QString::fromLatin1(c.name));
    fAsked.clear();
    // The folder is made with mode 0755, which differs from the 0700 that initDirs uses, so the
    // check below can tell an untouched folder from a new one.
    if (c.perUserExists)
      makeDir(fPerUser);
    if (c.dataBeside == TBeside::Folder)
      makeDir(fRoot + QStringLiteral("/data"));
    if (c.dataBeside == TBeside::File)
      writeFile(fRoot + QStringLiteral("/data"));

    // The results are the globals Dirs, IsPortable and DirsNotice, so each call replaces what the
    // previous row left.
    initDirs(inputs(c.writable));

    EXPECT_EQ(IsPortable, c.portable);
    const QString data = c.portable ? fRoot + QStringLiteral("/data") : fPerUser;
    EXPECT_EQ(Dirs.App, fProgram);
    EXPECT_EQ(Dirs.Data, data);
    // The portable Temp stands next to "data", not inside it.
    EXPECT_EQ(Dirs.Temp, c.portable ? fRoot + QStringLiteral("/temp") : fUserTemp);
    EXPECT_EQ(Dirs.Log, data + QStringLiteral("/logs"));
    EXPECT_EQ(Dirs.SND, fRoot + QStringLiteral("/sounds"));
    EXPECT_EQ(Dirs.Dev, data + QStringLiteral("/developer"));
    EXPECT_EQ(Dirs.Cache, data + QStringLiteral("/cache"));
    EXPECT_EQ(Dirs.Lng, data + QStringLiteral("/langs"));
    EXPECT_EQ(Dirs.Auth, fPerUser); // the per-user folder in both layouts
    EXPECT_EQ(DirsNotice, QString());
    // The writability test is asked about the data folder beside the program only when it exists.
    EXPECT_EQ(fAsked, c.dataBeside == TBeside::Folder ? QStringList{fRoot + QStringLiteral("/data")} : QStringList{});

    // Only the per-user folder and the per-user Temp are ever created, both private.
    if (c.portable) {
      // Dirs.Auth names the per-user folder in the portable layout too, but initDirs does not
      // create it there.
      EXPECT_EQ(dirExists(fPerUser), c.perUserExists);
      EXPECT_FALSE(dirExists(fCacheHome));
      EXPECT_FALSE(dirExists(Dirs.Temp));
    } else {
      // An existing per-user folder keeps its mode; a new one is closed to other users.
      EXPECT_EQ(modeOf(fPerUser), c.perUserExists ? 0755 : 0700);
      EXPECT_EQ(modeOf(fUserTemp), 0700);
      EXPECT_EQ(modeOf(fCacheHome), 0700);
    }
    // For these folders initDirs just fills in the paths, so code that writes to them cannot count
    // on their existing.
    for (const QString& unmade : {Dirs.Log, Dirs.Dev, Dirs.Cache, Dirs.Lng, Dirs.SND})
      EXPECT_FALSE(dirExists(unmade)) << unmade.toStdString();
  }
}

TEST_F(DirsLayout, PathsAreCleaned)
{
  TDirsInputs in = inputs();
  // "bin/../bin/" has to collapse to the plain program folder. The paths derived from it would
  // otherwise carry the detour along, such as the sounds folder, which is found from its parent.
  in.programDir = fProgram + QStringLiteral("/../bin/");
  in.home = fHome + QStringLiteral("/");
  initDirs(in);
  EXPECT_EQ(Dirs.App, fProgram);
  EXPECT_EQ(Dirs.Auth, fPerUser);
  EXPECT_EQ(Dirs.SND, fRoot + QStringLiteral("/sounds"));
}

TEST_F(DirsLayout, ProgramFolderIsWhereTheProgramFileIs)
{
  TDirsInputs in = inputs();
  // With no folder given, initDirs has to find the program's own.
  in.programDir.clear();
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(fTree)); // the current folder must not matter
  initDirs(in);
  // The old folder is restored before the checks, so later tests that read the current folder are
  // not affected, and the test's tree is not left as the current folder when it is deleted.
  QDir::setCurrent(before);
  // The canonical form resolves symbolic links, so a build folder reached through a link still
  // compares equal.
  EXPECT_EQ(Dirs.App, QFileInfo(QStringLiteral(VYND_BINARY_DIR "/tests/core")).canonicalFilePath());
}

TEST_F(DirsLayout, TempMustBePrivate)
{
  enum class TPrepare { Nothing, Private, WideMode, Link, OtherOwner };
  struct TCase {
    const char* name;
    TPrepare prepare;
    bool used; // the per-user Temp is used, rather than a fresh private folder
  };
  const TCase cases[] = {
      {"created", TPrepare::Nothing, true},
      {"already private", TPrepare::Private, true},
      {"mode 0755", TPrepare::WideMode, false},
      {"symbolic link to a private folder", TPrepare::Link, false},
      {"owned by another user", TPrepare::OtherOwner, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    useTree(QString::fromLatin1(c.name));
    const QString elsewhere = fTree + QStringLiteral("/elsewhere");
    switch (c.prepare) {
    case TPrepare::Nothing: break;
    case TPrepare::Private: makeDir(fUserTemp, 0700); break;
    case TPrepare::WideMode: makeDir(fUserTemp, 0755); break;
    case TPrepare::Link:
      // The link's target is itself private, so the link is the sole reason to refuse this folder.
      makeDir(elsewhere, 0700);
      // The parent is made by hand because symlink creates no folders on the way.
      makeDir(fCacheHome + QLatin1Char('/') + fDomain, 0700);
      makeLink(elsewhere, fUserTemp);
      break;
    case TPrepare::OtherOwner:
      // Here `continue` leaves the switch and moves on to the next row of the loop, so neither
      // initDirs nor the checks run for a row that could not be prepared.
      if (geteuid() != 0)
        continue; // only root can hand a folder to another user
      makeDir(fUserTemp, 0700);
      ASSERT_EQ(chown(QFile::encodeName(fUserTemp).constData(), 65534, 65534), 0);
      break;
    }

    initDirs(inputs());

    if (c.used) {
      EXPECT_EQ(Dirs.Temp, fUserTemp);
      EXPECT_EQ(DirsNotice, QString());
    } else {
      // The rest of the name is left open, so only its beginning can be compared: the system's
      // temporary folder, the domain and a "-".
      EXPECT_TRUE(Dirs.Temp.startsWith(fSystemTemp + QLatin1Char('/') + fDomain + QLatin1Char('-')))
          << Dirs.Temp.toStdString();
      EXPECT_EQ(modeOf(Dirs.Temp), 0700);
      // The notice has to name both the refused folder and the one used in its place.
      EXPECT_TRUE(DirsNotice.contains(fUserTemp)) << DirsNotice.toStdString();
      EXPECT_TRUE(DirsNotice.contains(Dirs.Temp)) << DirsNotice.toStdString();
    }
    if (c.prepare == TPrepare::WideMode) {
      EXPECT_EQ(modeOf(fUserTemp), 0755); // a folder of the user's is not changed behind their back
    }
  }
}

TEST(Dirs, DefaultWritabilityTest)
{
  QTemporaryDir base;
  const QString readOnly = base.path() + QStringLiteral("/ro");
  // Mode 0500 lets the owner list and enter the folder but not create anything in it.
  makeDir(readOnly, 0500);
  writeFile(base.path() + QStringLiteral("/file"));
  EXPECT_TRUE(isWritableDir(base.path()));
  EXPECT_FALSE(isWritableDir(base.path() + QStringLiteral("/missing")));
  EXPECT_FALSE(isWritableDir(base.path() + QStringLiteral("/file")));
  // Root may write anywhere, and so this folder is writable for it.
  EXPECT_EQ(isWritableDir(readOnly), geteuid() == 0);
  // Write permission is given back before the temporary folder removes its content at the end of
  // the scope.
  chmod(QFile::encodeName(readOnly).constData(), 0700);
}

// ---- Path helpers ----

TEST(Dirs, HomeAndTempFromEnvironment)
{
  struct TCase {
    std::optional<QByteArray> xdgDataHome;
    std::optional<QByteArray> tmpDir;
    const char* home;
    const char* temp;
  };
  // The two results differ in form: the home path has no "/" at its end, while the temporary path
  // has one even if the variable lacks it. A variable set to an empty text counts as unset.
  const TCase cases[] = {
      {std::nullopt, std::nullopt, "/h/.local/share", "/tmp/"},
      {QByteArray("/data/home/"), QByteArray("/var/tmp/"), "/data/home", "/var/tmp/"},
      {QByteArray("/data//home"), QByteArray("/scratch"), "/data/home", "/scratch/"},
      {QByteArray("relative/data"), QByteArray("relative"), "/h/.local/share", "/tmp/"}, // relative: ignored
      {QByteArray(""), QByteArray(""), "/h/.local/share", "/tmp/"},
  };
  // This guard spans the whole loop, while the two inside it restore their variables after each
  // row, so no row sees the values of another.
  const TEnvGuard home("HOME", QByteArray("/h/"));
  for (const TCase& c : cases) {
    const TEnvGuard data("XDG_DATA_HOME", c.xdgDataHome);
    const TEnvGuard tmp("TMPDIR", c.tmpDir);
    EXPECT_EQ(getHomePath(), QString::fromLatin1(c.home)) << c.xdgDataHome.value_or("(unset)").constData();
    EXPECT_EQ(getTempPath(), QString::fromLatin1(c.temp)) << c.tmpDir.value_or("(unset)").constData();
  }
}

TEST(Dirs, ParentDir)
{
  const QString cwd = QDir::currentPath();
  // The path is cleaned before its last part is removed: "/a/./b/../c//d" becomes "/a/c/d" and
  // then gives "/a/c". A ".." at the root stays at the root, so "/../a" is "/a", whose parent is
  // "/".
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("/a/b"), QStringLiteral("/a")},
      {QStringLiteral("/a/b/"), QStringLiteral("/a")}, // one trailing "/" removed first
      {QStringLiteral("/a"), QStringLiteral("/")},
      {QStringLiteral("/a/./b/../c//d"), QStringLiteral("/a/c")},
      {QStringLiteral("/../a"), QStringLiteral("/")},
      {QStringLiteral("x/y"), cwd + QStringLiteral("/x")}, // relative: made absolute first
      {QStringLiteral("x"), cwd},
  };
  for (const auto& [path, parent] : cases)
    EXPECT_EQ(getParentDir(path), parent) << path.toStdString();

  // The root has no parent in any of its spellings. The last text is built with an explicit length
  // of 4, because without it the conversion would stop at the zero character and leave "/a", a
  // valid path.
  for (const QString& bad :
       {QString(), QStringLiteral("/"), QStringLiteral("//"), QStringLiteral("/.."), QString::fromUtf16(u"/a\0b", 4)}) {
    try {
      getParentDir(bad);
      ADD_FAILURE() << "no error for '" << bad.toStdString() << "'";
    } catch (const EPathError& e) {
      // Just the start of the message is compared, so the rest of its wording may change.
      EXPECT_TRUE(e.message().startsWith(QStringLiteral("Invalid path"))) << e.what();
    }
  }
}

// ---- Listing, existence and deletion ----

class DirsTree : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(fBase.isValid());
    fDir = fBase.path() + QStringLiteral("/tree");
    fOutside = fBase.path() + QStringLiteral("/outside");
    makeDir(fDir + QStringLiteral("/sub/deeper"));
    makeDir(fDir + QStringLiteral("/.hiddenSub"));
    writeFile(fDir + QStringLiteral("/file"));
    writeFile(fDir + QStringLiteral("/.hidden"));
    writeFile(fDir + QStringLiteral("/sub/deeper/inner"));
    // The target of the links lies outside the tree, so a deletion that followed one of them would
    // be seen by the loss of "precious".
    makeDir(fOutside);
    writeFile(fOutside + QStringLiteral("/precious"));
    makeLink(fOutside, fDir + QStringLiteral("/linkToDir"));
    makeLink(fOutside + QStringLiteral("/precious"), fDir + QStringLiteral("/linkToFile"));
    // Nothing is created under the name "nowhere", so this link stays dangling.
    makeLink(fBase.path() + QStringLiteral("/nowhere"), fDir + QStringLiteral("/dangling"));
  }

  QString path(const char* relative) const { return fDir + QLatin1Char('/') + QLatin1String(relative); }

  QTemporaryDir fBase;
  QString fDir, fOutside;
};

TEST_F(DirsTree, ListsFoldersAndFilesWithLinksAsWhatTheyPointTo)
{
  // Hidden entries are listed, but "." and ".." are not. A link to a folder counts as a folder,
  // and a dangling link counts as a file.
  const QStringList folders{QStringLiteral(".hiddenSub"), QStringLiteral("linkToDir"), QStringLiteral("sub")};
  const QStringList files{
      QStringLiteral(".hidden"), QStringLiteral("dangling"), QStringLiteral("file"), QStringLiteral("linkToFile")};
  // A "/" at the end of the folder must not show up as a double one in the full paths below.
  for (const QString& folder : {fDir, QString(fDir + QLatin1Char('/'))}) {
    SCOPED_TRACE(folder.toStdString());
    EXPECT_EQ(sorted(getDirectories(folder, false)), folders);
    EXPECT_EQ(sorted(getFiles(folder, false)), files);
    EXPECT_EQ(sorted(getDirectories(folder, true)), QStringList({path(".hiddenSub"), path("linkToDir"), path("sub")}));
    // A dot sorts before letters, so the hidden file comes first.
    EXPECT_EQ(sorted(getFiles(folder, true)).first(), path(".hidden"));
  }
  // What is no folder gives an empty list and no error. An empty path must not be taken for the
  // current folder.
  for (const QString& notAFolder : {path("missing"), path("file"), QString()}) {
    EXPECT_EQ(getDirectories(notAFolder, true), QStringList()) << notAFolder.toStdString();
    EXPECT_EQ(getFiles(notAFolder, true), QStringList()) << notAFolder.toStdString();
  }
}

TEST_F(DirsTree, ExistenceFollowsLinks)
{
  struct TCase {
    const char* entry;
    bool dir;
    bool file;
  };
  // A dangling link exists neither as a folder nor as a file here, although getFiles lists it;
  // code that walks a listing has to allow for such entries.
  const TCase cases[] = {
      {"sub", true, false},
      {"file", false, true},
      {"linkToDir", true, false},
      {"linkToFile", false, true},
      {"dangling", false, false},
      {"missing", false, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(dirExists(path(c.entry)), c.dir) << c.entry;
    EXPECT_EQ(fileExists(path(c.entry)), c.file) << c.entry;
  }
  EXPECT_FALSE(dirExists(QString()));
  EXPECT_FALSE(fileExists(QString()));
}

TEST_F(DirsTree, DeleteFile)
{
  EXPECT_TRUE(deleteFile(path("linkToFile")));
  EXPECT_TRUE(fileExists(fOutside + QStringLiteral("/precious"))); // the link went, not its target
  EXPECT_TRUE(deleteFile(path("file")));
  EXPECT_FALSE(fileExists(path("file")));
  // True means that this call removed something, so a second call for the same file gives false.
  EXPECT_FALSE(deleteFile(path("file")));
  // A folder is refused, even though its path exists.
  EXPECT_FALSE(deleteFile(path("sub")));
  EXPECT_FALSE(deleteFile(QString()));
}

TEST_F(DirsTree, DeleteWholeTreeNeverFollowsLinks)
{
  makeDir(path("sub/readOnly")); // our own read-only folder still gives up its entries
  writeFile(path("sub/readOnly/x"));
  // Removing an entry needs write permission on the folder that holds it, so for an ordinary user
  // the deletion has to open this folder up first.
  chmod(QFile::encodeName(path("sub/readOnly")).constData(), 0500);

  EXPECT_TRUE(deleteDirectory(fDir + QLatin1Char('/')));
  // The mode is read without following links, so -1 means that not even a link is left at the
  // path.
  EXPECT_EQ(modeOf(fDir), -1);
  EXPECT_TRUE(fileExists(fOutside + QStringLiteral("/precious")));
  // Here true means that no such folder is there afterwards, unlike deleteFile, which gives false
  // for what is already gone.
  EXPECT_TRUE(deleteDirectory(fDir)); // already gone
}

TEST_F(DirsTree, DeleteKeepsTheNamedSubFolder)
{
  // The result is false because the folder itself remains, holding the kept one. For a caller that
  // asked to keep something, this is the expected answer and not a sign of failure.
  EXPECT_FALSE(deleteDirectory(fDir, QStringLiteral("sub")));
  EXPECT_EQ(getDirectories(fDir, false), QStringList{QStringLiteral("sub")});
  EXPECT_EQ(getFiles(fDir, false), QStringList());
  // The kept folder survives with everything below it, not just as an empty shell.
  EXPECT_TRUE(fileExists(path("sub/deeper/inner")));
  EXPECT_TRUE(fileExists(fOutside + QStringLiteral("/precious")));

  // The name is compared case-sensitively: "SUB" keeps nothing.
  EXPECT_TRUE(deleteDirectory(fDir, QStringLiteral("SUB")));
  EXPECT_FALSE(dirExists(fDir));
}

TEST_F(DirsTree, DeleteThroughALinkRemovesOnlyTheLink)
{
  const QString link = fBase.path() + QStringLiteral("/linkedTree");
  makeLink(fOutside, link);
  // The path itself is a link here, not an entry met on the way down; it is removed and the folder
  // behind it keeps its content.
  EXPECT_TRUE(deleteDirectory(link));
  EXPECT_EQ(modeOf(link), -1);
  EXPECT_TRUE(fileExists(fOutside + QStringLiteral("/precious")));
}

TEST_F(DirsTree, DeleteOfWhatIsNoFolder)
{
  EXPECT_TRUE(deleteDirectory(path("missing")));
  // A path that runs through a file cannot name a folder, so it is treated like a missing one.
  EXPECT_TRUE(deleteDirectory(path("file/below")));
  EXPECT_TRUE(deleteDirectory(path("file"))); // not a folder: no folder of that name exists
  // A true result from deleteDirectory therefore does not prove that the path is free: a file of
  // that name stays.
  EXPECT_TRUE(fileExists(path("file")));
  // An empty path is the exception to "nothing there gives true": it is refused with false.
  EXPECT_FALSE(deleteDirectory(QString()));
}

} // namespace
