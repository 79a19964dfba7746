// The REAPER installations' test harness: a temporary tree with an injected system root, the
// set's folder, a home and application-data folder (HOME and XDG_DATA_HOME pointed at it), the
// program's folders (Dirs) inside it, a registry given as a map, a recording launcher, the
// headless desktop, whose message boxes answer as a test sets them, and scripts run over a
// manager.
#pragma once

#include "appcore/AppCoreScripts.h"
#include "core/Dirs.h"
#include "core/Exception.h"
#include "platform/LocalRegistry.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "screens/rea/ReaDistribution.h"
#include "screens/rea/ReaManager.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/QStringPrinter.h"
#include "tests/core/PeImageBuilder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace rea_test {

using namespace Qt::StringLiterals;

// A registry holding the values of a map: key "\n" name -> value.
class TMapRegistry final : public ILocalRegistry {
public:
  QString value(const QString& key, const QString& name) const override { return Values.value(key + u'\n' + name); }
  void set(bool wow, const QString& name, const QString& value)
  {
    Values.insert((wow ? TReaManager::kWowUninstallKey : TReaManager::kNativeUninstallKey) + u'\n' + name, value);
  }
  QMap<QString, QString> Values;
};

// One start of a program through the manager's launcher.
struct TLaunch {
  QString Program;
  QString Params;
  bool operator==(const TLaunch&) const = default;
};
inline void PrintTo(const TLaunch& l, std::ostream* os)
{
  *os << QString(l.Program + u' ' + l.Params).toStdString();
}

// Runs fn, which must raise the message.
template <class F> void expectRaises(F&& fn, const QString& message)
{
  try {
    fn();
    ADD_FAILURE() << "no error, expected " << message.toStdString();
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), message);
  }
}

// A file with the bytes (folders made as needed).
inline QString put(const QString& path, const QByteArray& bytes = "x")
{
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
  return path;
}
// A 64-bit (or 32-bit) reaper.exe of version 7.1.2.3 in the folder.
inline QString putReaper(const QString& folder, bool is64 = true, bool withVersion = true)
{
  TPeShape shape;
  shape.Machine = is64 ? 0x8664 : 0x014C;
  shape.Is64 = is64;
  shape.WithVersion = withVersion;
  return put(folder + u"/reaper.exe"_s, buildPe(shape));
}

// The classes scripts of the tests use, registered once per process.
inline void registerScripts()
{
  static const bool registered = [] {
    RegisterAppCoreScripts(GetScriptGlobal());
    RegisterReaScripts(GetScriptGlobal());
    return true;
  }();
  (void)registered;
}

// What a script of runScript left behind.
struct TScriptOutcome {
  bool Ran = false;
  QStringList Reports; // its error reports
  QString R;           // the text of its variable r
};

// Runs program (after a routine B(x) that gives 'T' or 'F') with the manager published as m
// and the texts of the map set as variables.
inline TScriptOutcome runScript(TReaManager& m, const QString& program, const QMap<QString, QString>& texts)
{
  registerScripts();
  TScriptEngine engine(u"function B(x: Boolean): string; begin if x then Result := 'T' else Result := 'F'; end;\n"_s
                       + program);
  engine.Publish(u"m"_s, &m);
  for (auto it = texts.begin(); it != texts.end(); ++it)
    engine.Set(it.key(), TVariant(it.value()));
  TScriptOutcome outcome;
  engine.SetErrorReport([&](const QString& message) { outcome.Reports.append(message); });
  outcome.Ran = engine.TryRun();
  outcome.R = varToStr(engine.Get(u"r"_s));
  return outcome;
}

class TReaFixture : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(fTmp.isValid());
    fRoot = fTmp.path() + u"/root"_s;
    fAuth = fTmp.path() + u"/auth"_s;
    fHome = fTmp.path() + u"/home"_s;
    fData = fHome + u"/.local/share"_s;
    for (const QString& folder : {fRoot, fAuth, fData})
      ASSERT_TRUE(QDir().mkpath(folder));
    fOldHome = qgetenv("HOME");
    fOldData = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", fHome.toUtf8());
    qputenv("XDG_DATA_HOME", fData.toUtf8());
    fOldDirs = Dirs;
    const QString program = fTmp.path() + u"/program"_s;
    Dirs = {program + u"/app"_s,
            program + u"/data"_s,
            program + u"/temp"_s,
            program + u"/data/logs"_s,
            program + u"/sounds"_s,
            program + u"/data/developer"_s,
            program + u"/data/cache"_s,
            program + u"/data/langs"_s,
            fAuth};
    for (const QString& folder : {Dirs.App, Dirs.Log, Dirs.Temp, Dirs.SND, Dirs.Dev, Dirs.Cache, Dirs.Lng})
      ASSERT_TRUE(QDir().mkpath(folder));
    fPlatform = std::make_unique<THeadlessGuiPlatform>();
  }
  void TearDown() override
  {
    fPlatform.reset();
    Dirs = fOldDirs;
    restore("HOME", fOldHome);
    restore("XDG_DATA_HOME", fOldData);
  }
  static void restore(const char* name, const QByteArray& value)
  {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }

  // The environment of a manager over the fixture's tree; launches are recorded and answered
  // by fLaunchAnswer (the manager's own launcher when unset).
  TReaEnvironment environment()
  {
    TReaEnvironment env;
    env.Registry = &fRegistry;
    env.SysDisk = fRoot + u'/';
    env.AuthFolder = fAuth;
    env.Launch = [this](const QString& program, const QString& params) {
      fLaunches.push_back({program, params});
      return fLaunchAnswer ? fLaunchAnswer(program, params) : TReaManager::launchNothing(program, params);
    };
    return env;
  }
  std::unique_ptr<TReaManager> manager() { return std::make_unique<TReaManager>(environment()); }

  // <root>/Program Files (x86): the root is a 64-bit system's.
  void make64BitSystem() { ASSERT_TRUE(QDir().mkpath(fRoot + u"/Program Files (x86)"_s)); }
  THeadlessDesktopDialogs& dialogs() { return fPlatform->desktopDialogs(); }

  QTemporaryDir fTmp;
  QString fRoot;
  QString fAuth;
  QString fHome;
  QString fData;
  TMapRegistry fRegistry;
  std::vector<TLaunch> fLaunches;
  std::function<bool(const QString&, const QString&)> fLaunchAnswer;
  std::unique_ptr<THeadlessGuiPlatform> fPlatform;

private:
  QByteArray fOldHome;
  QByteArray fOldData;
  TDirs fOldDirs;
};

} // namespace rea_test
