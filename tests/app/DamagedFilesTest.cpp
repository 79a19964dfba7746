// Damaged files at start: whatever state the settings, language and identity files are in, the
// program starts; what it cannot read is kept aside (or, for what an interrupted save left,
// removed) and the log names it.
#include "app/Program.h"
#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "config/SettingsFile.h"
#include "core/Dirs.h"
#include "core/Exception.h"
#include "core/FileWrite.h"
#include "core/Log.h"
#include "core/MainInterf.h"
#include "lang/SystemLanguage.h"
#include "platform/QuitSignals.h"
#include "platform/headless/HeadlessGuiPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The headless desktop, noting whether the core had started when the event loop was to run;
// the loop then ends at once.
class TStartProbe : public THeadlessGuiPlatform {
public:
  explicit TStartProbe(bool& started) : fStarted(started) {}
  int exec() override
  {
    fStarted = CoreStarted && MainInterf;
    return 0;
  }

private:
  bool& fStarted;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Kind and size of what stands at path; nothing when nothing does.
std::optional<std::pair<mode_t, off_t>> kindOf(const QString& path)
{
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
    return std::nullopt;
  return std::pair(st.st_mode & S_IFMT, S_ISREG(st.st_mode) ? st.st_size : 0);
}

// The language object's cap on a language file.
constexpr qint64 kLanguageFileCap = 8 * 1024 * 1024;

// --- The files ---

QString settingsFile()
{
  return TSettingsFile::defaultFolder() + u"/app.ini"_s;
}

QString deviceKeyFile()
{
  return Dirs.Auth + u"/device.key"_s;
}

QString languageOptionsFile()
{
  return TSettingsFile::defaultFolder() + u'/' + systemLanguageCode() + u".ini"_s;
}

// A development file of the start's language, with the settings that make the start read it
// (as a developer has them).
QString developmentLanguageFile(const QString& extension)
{
  writeFile(settingsFile(), "[init]\r\ntranslit_symbols=1\r\n\r\n[development]\r\nlang_overload=1\r\n");
  return Dirs.Lng + u'/' + systemLanguageCode() + extension;
}

// --- The damages; each gives the path back ---

QString pastCap(const QString& path, qint64 cap)
{
  writeFile(path, QByteArray(cap + 1, ';'));
  return path;
}

QString fifo(const QString& path)
{
  [&] {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
  }();
  return path;
}

QString folder(const QString& path)
{
  EXPECT_TRUE(QDir().mkpath(path));
  return path;
}

QString unreadable(const QString& path)
{
  writeFile(path, "[init]\r\n");
  EXPECT_TRUE(QFile::setPermissions(path, {}));
  return path;
}

// The settings' own writer, stopped where a kill would stop it: its temporary file is linked to
// a second name that outlives the clean-up of the failed save, then put back.
QString saveKilledBeforeItsRename()
{
  TConfigManager set(u"app"_s);
  set.get(u"init")->addLocalParam(u"lastauth"_s, TConfigParamType::cpStr, QString(), false)->SetValue(u"t"_s);
  QString temp;
  setBeforePublishHook([&](const QString& path) {
    temp = path;
    EXPECT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + u".kept"_s).constData()), 0);
    throw EWriteError(u"killed"_s);
  });
  EXPECT_THROW(TSettingsFile::Save(set), EWriteError);
  setBeforePublishHook(nullptr);
  EXPECT_EQ(::rename(QFile::encodeName(temp + u".kept"_s).constData(), QFile::encodeName(temp).constData()), 0);
  return temp;
}

QString userCopy(const QString& path)
{
  writeFile(path, "[init]\r\n");
  return path;
}

// What becomes of the damaged file.
enum class TOutcome {
  SetAside, // renamed to "<name>.damaged"; the log names it
  Removed,  // deleted; the log names it
  Kept,     // left as it is
};

struct TDamage {
  const char* name;
  // Damages one file of the data folder (Dirs is set) and gives its path.
  QString (*damage)();
  TOutcome outcome;
  bool needsUnprivilegedUser = false; // root reads every file
};

void PrintTo(const TDamage& row, std::ostream* out)
{
  *out << row.name;
}

const TDamage kDamages[] = {
    {"SettingsPastTheirCap", [] { return pastCap(settingsFile(), TSettingsFile::kMaxFileSize); }, TOutcome::SetAside},
    {"SettingsAsFifo", [] { return fifo(settingsFile()); }, TOutcome::SetAside},
    {"SettingsAsFolder", [] { return folder(settingsFile()); }, TOutcome::SetAside},
    {"SettingsUnreadable", [] { return unreadable(settingsFile()); }, TOutcome::SetAside, true},
    {"LanguagePastItsCap",
     [] { return pastCap(developmentLanguageFile(u".lng"_s), kLanguageFileCap); },
     TOutcome::SetAside},
    {"LanguageAsFifo", [] { return fifo(developmentLanguageFile(u".lng"_s)); }, TOutcome::SetAside},
    {"TransliterationPastItsCap",
     [] { return pastCap(developmentLanguageFile(u".lat"_s), kLanguageFileCap); },
     TOutcome::SetAside},
    {"LanguageOptionsPastTheirCap",
     [] { return pastCap(languageOptionsFile(), TSettingsFile::kMaxFileSize); },
     TOutcome::SetAside},
    {"DeviceKeyAsFifo", [] { return fifo(deviceKeyFile()); }, TOutcome::SetAside},
    {"DeviceKeyAsFolder", [] { return folder(deviceKeyFile()); }, TOutcome::SetAside},
    {"SaveKilledBeforeItsRename", saveKilledBeforeItsRename, TOutcome::Removed},
    {"UserCopyOfTheSettings", [] { return userCopy(settingsFile() + u".backup"_s); }, TOutcome::Kept},
};

// A private home for a start of the whole program in this process: the environment it reads
// its folders from, restored afterwards with every global the start sets.
class DamagedFilesAtStart : public ::testing::TestWithParam<TDamage> {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(fHome.isValid());
    fSavedDirs = Dirs;
    fSavedPortable = IsPortable;
    fSavedLogFolder = logFolder();
    for (const char* sub : {"home", "data", "cache", "run"})
      ASSERT_TRUE(QDir(fHome.path()).mkpath(QLatin1String(sub)));
    ASSERT_TRUE(QFile::setPermissions(fHome.filePath(u"run"_s),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    for (const auto& [name, sub] : kEnvironment) {
      fSavedEnvironment.emplace_back(name, qEnvironmentVariableIsSet(name), qgetenv(name));
      qputenv(name, QFile::encodeName(fHome.filePath(QLatin1String(sub))));
    }
    initDirs();
  }
  void TearDown() override
  {
    restoreQuitSignalHandlers();
    for (const auto& [name, set, value] : fSavedEnvironment) {
      if (set)
        qputenv(name, value);
      else
        qunsetenv(name);
    }
    Dirs = fSavedDirs;
    IsPortable = fSavedPortable;
    setLogFolder(fSavedLogFolder);
  }

  // The variables the program takes its folders from, and the folder each gets.
  static constexpr std::pair<const char*, const char*> kEnvironment[] = {
      {"HOME", "home"}, {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "run"}};

  QTemporaryDir fHome;
  TDirs fSavedDirs;
  bool fSavedPortable = false;
  QString fSavedLogFolder;
  std::vector<std::tuple<const char*, bool, QByteArray>> fSavedEnvironment;
};

TEST_P(DamagedFilesAtStart, ProgramStartsAndTheLogNamesTheFile)
{
  const TDamage& row = GetParam();
  if (row.needsUnprivilegedUser && ::geteuid() == 0)
    GTEST_SKIP() << "root reads every file";
  const QString path = row.damage();
  const auto before = kindOf(path);
  ASSERT_TRUE(before);

  bool started = false;
  EXPECT_EQ(runProgram({}, [&] { return std::make_unique<TStartProbe>(started); }), 0);
  EXPECT_TRUE(started) << readFile(Dirs.Log + u"/vynd.log"_s).toStdString();

  const QString log = QString::fromUtf8(readFile(Dirs.Log + u"/vynd.log"_s));
  switch (row.outcome) {
  case TOutcome::SetAside:
    EXPECT_EQ(kindOf(path + u".damaged"_s), before);
    EXPECT_NE(kindOf(path), before);
    EXPECT_TRUE(log.contains(path)) << log.toStdString();
    break;
  case TOutcome::Removed:
    EXPECT_FALSE(kindOf(path));
    EXPECT_TRUE(log.contains(path)) << log.toStdString();
    break;
  case TOutcome::Kept: EXPECT_EQ(kindOf(path), before); break;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         DamagedFilesAtStart,
                         ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<TDamage>& info) { return std::string(info.param.name); });

} // namespace
