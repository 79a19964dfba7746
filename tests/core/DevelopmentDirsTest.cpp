// The development folders of a group: separators and "_" removed, nothing outside Dirs.Dev.
#include "core/DevelopmentDirs.h"
#include "core/Dirs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

TEST(DevelopmentDirsTest, GroupNamesAreCleanedAndStayInsideTheFolder)
{
  QTemporaryDir dir;
  for (const QString& path : {u"dev/games/durak"_s, u"dev/games/Chess"_s, u"dev/games/bridge"_s, u"secret"_s})
    QDir().mkpath(dir.filePath(path));
  const TDirs saved = Dirs;
  Dirs.Dev = dir.filePath(u"dev"_s);
  // By name with letter case ignored, whatever order the file system lists them in.
  EXPECT_EQ(getDevelopmentDirectories(u"/ga_mes\\"_s), (QStringList{u"bridge"_s, u"Chess"_s, u"durak"_s}));
  EXPECT_TRUE(getDevelopmentDirectories(u"rooms"_s).isEmpty());
  EXPECT_TRUE(getDevelopmentDirectories(u"../"_s).isEmpty());
  EXPECT_TRUE(getDevelopmentDirectories(u"_.._"_s).isEmpty());
  Dirs = saved;
}
