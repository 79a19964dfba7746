// The first-start step of ./run.sh (tools/seed-first-start.sh), run as ./run.sh runs it against
// a temporary build folder: it gives the folder a data folder whose general settings the
// program reads as offline play in the given development folder, and never touches them again.
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "config/GeneralSettings.h"
#include "config/SettingsFile.h"
#include "core/VariantConvert.h"
#include "tests/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const QString kSeed = QStringLiteral(VYND_SOURCE_DIR "/tools/seed-first-start.sh");

QByteArray readFile(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FirstStartSeed : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(fTemp.isValid());
    fRoot = QDir(fTemp.path()).canonicalPath() + u"/build"_s;
    fGames = QDir(fTemp.path()).canonicalPath() + u"/checkout/content/games"_s;
    ASSERT_TRUE(QDir().mkpath(fRoot) && QDir().mkpath(fGames));
  }

  TProgramRun seed(const QString& games) const { return runProgram(kSeed, {fRoot, games}); }
  QString data() const { return fRoot + u"/data"_s; }
  QString settingsFile() const { return data() + u"/config/app.ini"_s; }

  // The settings as the program reads them from the seeded data folder.
  void load(TConfigManager& conf) const
  {
    registerGeneralSettings({}, conf, {{u"en=English"_s}, u"en"_s}, nullptr);
    TSettingsFile::Load(conf, false, data() + u"/config"_s);
  }
  static QString value(TConfigManager& conf, const char16_t* section, const char16_t* name)
  {
    return varToStr(conf.get(QStringView(section))->Get(QStringView(name))->GetValue());
  }
  // Nothing but the expected entries in the build folder: no staging folder left over.
  QStringList rootEntries() const
  {
    return QDir(fRoot).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir fTemp;
  QString fRoot;
  QString fGames;
};

} // namespace

TEST_F(FirstStartSeed, FirstRunWritesOfflinePlayInTheAbsoluteGamesFolder)
{
  // A path with "." and ".." steps, as a caller's relative spelling becomes.
  const TProgramRun run = seed(fGames + u"/../games/./"_s);
  ASSERT_TRUE(run.Started);
  ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
  TConfigManager conf(u"app"_s);
  load(conf);
  EXPECT_EQ(value(conf, u"init", u"offline"), u"True"_s);
  EXPECT_EQ(value(conf, u"development", u"path"), fGames);
  EXPECT_EQ(rootEntries(), QStringList{u"data"_s});
}

TEST_F(FirstStartSeed, SecondRunKeepsWhatTheUserChanged)
{
  ASSERT_EQ(seed(fGames).ExitCode, 0);
  {
    // The user goes online; the program saves its settings as it does.
    TConfigManager conf(u"app"_s);
    load(conf);
    conf.get(u"init")->Get(u"offline")->SetValue(TVariant(false));
    TSettingsFile::Save(conf, data() + u"/config"_s);
  }
  const QByteArray saved = readFile(settingsFile());
  const TProgramRun again = seed(fGames);
  ASSERT_EQ(again.ExitCode, 0) << again.Errors.toStdString();
  EXPECT_EQ(readFile(settingsFile()), saved);
  TConfigManager conf(u"app"_s);
  load(conf);
  EXPECT_EQ(value(conf, u"init", u"offline"), u"False"_s);
  EXPECT_EQ(value(conf, u"development", u"path"), fGames);
}

TEST_F(FirstStartSeed, ExistingDataFolderIsLeftAlone)
{
  // A data folder the user made or emptied: the build already runs portable as they chose.
  ASSERT_TRUE(QDir().mkpath(data()));
  const TProgramRun run = seed(fGames);
  ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
  EXPECT_FALSE(QFile::exists(data() + u"/config"_s));
  EXPECT_EQ(rootEntries(), QStringList{u"data"_s});
}

TEST_F(FirstStartSeed, PathTheFileCannotHoldIsRefusedWithoutADataFolder)
{
  // Lines of the settings file are trimmed, so a trailing blank would be lost.
  const TProgramRun run = seed(fGames + u" "_s);
  ASSERT_TRUE(run.Started);
  EXPECT_NE(run.ExitCode, 0);
  EXPECT_TRUE(rootEntries().isEmpty()) << rootEntries().join(u' ').toStdString();
}
