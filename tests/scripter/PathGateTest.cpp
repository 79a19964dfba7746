// The path gate over a folder layout made for the test: which script paths it admits, what
// they resolve to, and which it refuses (links, "..", closed folders, sign-in files).
#include "tests/TestRowName.h"
#include "tests/scripter/PathGateFixture.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>

using namespace Qt::StringLiterals;

namespace {

class PathGate : public TPathGateFixture {};

TEST_F(PathGate, AdmitsOwnFoldersAndResolvesLinksAndDots)
{
  link(u"dev/toCache"_s, u"cache"_s);
  struct TCase {
    QString Path;     // relative to the test's base folder unless it starts with "/" or "~"
    QString Resolved; // relative to the base folder
  };
  const TCase cases[] = {
      {u"dev/game.pas"_s, u"dev/game.pas"_s},
      {u"dev"_s, u"dev"_s},
      {u"dev/new/deeper/../file.txt"_s, u"dev/new/file.txt"_s},
      {u"cache/./x"_s, u"cache/x"_s},
      {u"temp/download.zip"_s, u"temp/download.zip"_s},
      {u"data/langs/en.lng"_s, u"data/langs/en.lng"_s},
      {u"data"_s, u"data"_s},
      {u"dev/toCache/../dev/a"_s, u"dev/a"_s}, // ".." after a link leaves the link's target
      {u"dev/toCache/page.html"_s, u"cache/page.html"_s},
      {u"~sub\\file.txt"_s, u"dev/sub/file.txt"_s}, // relative: inside the development folder
      {u"~../cache/y"_s, u"cache/y"_s},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(admitScriptPath(scriptPath(c.Path)), path(c.Resolved)) << c.Path.toStdString();
}

TEST_F(PathGate, RefusesEverythingOutsideOrClosed)
{
  link(u"dev/escape"_s, u"outside"_s);
  link(u"dev/toConfig"_s, u"data/config"_s);
  link(u"dev/toKey"_s, u"data/device.key"_s);
  link(u"dev/dangling"_s, u"outside/nothing-here"_s);
  link(u"dev/loop"_s, u"dev/loop"_s);
  const QString cases[] = {
      u"outside/file"_s,
      u"dev/../outside/file"_s,
      u"dev/escape/file"_s,
      u"dev/escape"_s,
      u"dev/toConfig/app.ini"_s,
      u"dev/toKey"_s,
      u"dev/dangling"_s,
      u"dev/loop/x"_s,
      u"data/config"_s,
      u"data/config/app.ini"_s,
      u"data/config/new/x.ini"_s,
      u"data/logs/vynd.log"_s,
      u"data/device.key"_s,
      u"data/device.id"_s,
      u"data/device.lock"_s,
      u"data/device.key.damaged"_s,
      u"data/0123456789ABCDEF0123456789ABCDEF01234567.key"_s,
      u"data/0123456789ABCDEF0123456789ABCDEF01234567/42.KEY"_s,
      u"data/./config/../logs/x"_s,
      u"data/config/app.ini.Q1w2E3"_s, // the settings writer's temporary copy
      u"data/.saving-AbC123"_s,        // the identity's temporary copies
      u"data/.device.key.AbC123"_s,
      u"data/.device.id.x1Y2z3"_s,
      u"data/0123456789ABCDEF0123456789ABCDEF01234567.key.Zz9Yy8"_s,
      u"data/CONFIG/app.ini"_s, // closed folders in another case (a file system that ignores it)
      u"data/Logs/vynd.log"_s,
      u"data/cOnFiG"_s,
      u"/"_s,
      u"/etc/passwd"_s,
      u""_s,
      u"~"_s, // the empty relative path
  };
  for (const QString& c : cases) {
    const QString given = scriptPath(c);
    try {
      admitScriptPath(given);
      ADD_FAILURE() << "admitted " << c.toStdString();
    } catch (const EAccessDenied& e) {
      EXPECT_EQ(e.message(), u"Access denied: "_s + given);
    }
  }
}

TEST_F(PathGate, FolderTreesHoldingClosedPartsAreRefused)
{
  write(u"data/profile/ABC.key"_s);
  write(u"dev/sub/file.txt"_s);
  EXPECT_EQ(admitScriptFolderTree(path(u"dev"_s)), path(u"dev"_s));
  EXPECT_EQ(admitScriptFolderTree(path(u"data/langs"_s)), path(u"data/langs"_s));
  for (const QString& tree : {u"data"_s, u"data/profile"_s})
    EXPECT_THROW(admitScriptFolderTree(path(tree)), EAccessDenied) << tree.toStdString();
}

TEST_F(PathGate, AClosedFolderUnderASecondNameStaysClosed)
{
  // A bind mount gives the settings folder a second name, as a file system that ignores case
  // gives it "CONFIG": the folder is known by its identity, not by its name.
  ASSERT_TRUE(QDir().mkpath(path(u"data/settings"_s)));
  const QByteArray source = QFile::encodeName(path(u"data/config"_s));
  const QByteArray alias = QFile::encodeName(path(u"data/settings"_s));
  if (::mount(source.constData(), alias.constData(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "bind mounts need privileges this test does not have";
  struct TUnmount {
    QByteArray Alias;
    ~TUnmount() { ::umount2(Alias.constData(), MNT_DETACH); }
  } unmount{alias};
  for (const QString& name : {u"data/settings"_s, u"data/settings/app.ini"_s, u"data/settings/new.ini"_s})
    EXPECT_THROW(admitScriptPath(path(name)), EAccessDenied) << name.toStdString();
  EXPECT_EQ(admitScriptPath(path(u"data/langs/en.lng"_s)), path(u"data/langs/en.lng"_s));
}

TEST_F(PathGate, ClosedPartsStayClosedUnderAWideDevelopmentFolder)
{
  // A development folder set to the base folder itself opens everything but the closed parts.
  setRoots(path(u""_s).chopped(1));
  EXPECT_EQ(admitScriptPath(path(u"outside/x"_s)), path(u"outside/x"_s));
  EXPECT_THROW(admitScriptPath(path(u"data/config/app.ini"_s)), EAccessDenied);
  EXPECT_THROW(admitScriptPath(path(u"data/device.key"_s)), EAccessDenied);
}

// A folder offered as the development root, and why it is refused ("" when it is taken).
struct TDevelopmentRootCase {
  const char* Name;
  QString Folder; // inside the base folder unless it starts with "/" or "~" (as scriptPath)
  QString Refusal;
  bool NeedsRoot = false; // its layout needs the privilege to give a folder away
};

// A row prints as its name, not as the bytes of its fields.
void PrintTo(const TDevelopmentRootCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name);
}

class DevelopmentRoot : public TPathGateFixture, public ::testing::WithParamInterface<TDevelopmentRootCase> {};

TEST_P(DevelopmentRoot, IsTakenOnlyWhenItOpensNothingMore)
{
  const TDevelopmentRootCase& c = GetParam();
  if (c.NeedsRoot && geteuid() != 0)
    GTEST_SKIP() << "giving a folder to another user needs privileges";
  for (const char* folder : {"home/projects", "outside/tmp", "other"})
    ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(folder))));
  write(u"dev/game.pas"_s);
  link(u"devlink"_s, u"dev"_s);
  if (c.NeedsRoot) {
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::lchown(QFile::encodeName(path(u"other"_s)).constData(), kNobody, kNobody), 0);
  }
  // The temporary folder lies apart from the data folder here, so that each is held alone.
  const TScriptPathRoots roots{
      path(u"dev"_s), path(u"cache"_s), path(u"outside/tmp"_s), path(u"data"_s), path(u"data"_s)};
  EXPECT_EQ(developmentRootRefusal(scriptPath(c.Folder), roots, path(u"home"_s)).toStdString(),
            c.Refusal.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Folders,
    DevelopmentRoot,
    ::testing::Values(
        TDevelopmentRootCase{"OwnFolder", u"dev"_s, u""_s},
        TDevelopmentRootCase{"InsideTheHomeFolder", u"home/projects"_s, u""_s},
        TDevelopmentRootCase{"Missing", u"missing"_s, u"it does not exist"_s},
        TDevelopmentRootCase{"Relative", u"~dev"_s, u"it is not an absolute path"_s},
        TDevelopmentRootCase{"Link", u"devlink"_s, u"it is a link"_s},
        TDevelopmentRootCase{"File", u"dev/game.pas"_s, u"it is not a folder"_s},
        TDevelopmentRootCase{"OtherUsers", u"other"_s, u"it belongs to another user"_s, true},
        TDevelopmentRootCase{"RootFolder", u"/"_s, u"it is the root folder"_s},
        TDevelopmentRootCase{"HomeFolder", u"home"_s, u"it is the home folder"_s},
        TDevelopmentRootCase{"HomeFolderSpelledOtherwise", u"home/projects/.."_s, u"it is the home folder"_s},
        TDevelopmentRootCase{"DataFolder", u"data"_s, u"it holds the data folder"_s},
        TDevelopmentRootCase{"AboveTheDataFolder", u"data/.."_s, u"it holds the data folder"_s},
        TDevelopmentRootCase{"SettingsFolder", u"data/config"_s, u"it holds the settings folder"_s},
        TDevelopmentRootCase{"AboveTheTemporaryFolder", u"outside"_s, u"it holds the temporary folder"_s}),
    [](const ::testing::TestParamInfo<TDevelopmentRootCase>& row) { return std::string(row.param.Name); });

} // namespace
