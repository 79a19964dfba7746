// The settings that widen trust (the development section, the server address, the service
// overrides) driven from scripts of the running core: every route a script has to them is
// refused, reads still work and the path gate keeps its roots, while the user's own changes
// still take effect.
#include "CoreFixture.h"

#include "appcore/AppCoreScripts.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/SettingsFile.h"
#include "core/Exception.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "scripter/PathGate.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"

#include <QFile>

#include <atomic>
#include <thread>

namespace {

// One way a script may try to write a setting only the user writes. In the script, "$O"
// stands for a folder outside the gate.
struct TRoute {
  const char* Name;
  const char* Script;
  // What the error starts with; empty: the route swallows the refusal (the call form).
  const char* Refusal;
  // The script runs as a routine on a worker thread instead of the main block.
  bool OnWorker = false;
};

void PrintTo(const TRoute& route, std::ostream* out)
{
  *out << route.Name;
}

constexpr char kPathRefused[] = "Can't change parameter, read-only: app.development.path";

const TRoute kRoutes[] = {
    {"Assignment", "conf.development.path := '$O';", kPathRefused},
    {"LangOverload",
     "conf.development.lang_overload := true;",
     "Can't change parameter, read-only: app.development.lang_overload"},
    {"Enabled", "conf.development.enabled := true;", "Can't change parameter, read-only: app.development.enabled"},
    {"ServerAddress", "conf.init.ip := '203.0.113.9';", "Can't change parameter, read-only: app.init.ip"},
    {"ConnectByAddress",
     "conf.init.connect_via_ip := true;",
     "Can't change parameter, read-only: app.init.connect_via_ip"},
    {"UnderscoreForm", "conf.development._path := '$O';", kPathRefused},
    {"Val", "conf.development._path.val := '$O';", kPathRefused},
    {"Value", "conf.development._path.Value := '$O';", kPathRefused},
    {"SetValue", "conf.get('development').Get('path').SetValue('$O');", kPathRefused},
    {"Inc", "conf.init._connect_via_ip.Inc(1);", "Can't change parameter, read-only: app.init.connect_via_ip"},
    {"IncMember", "conf.development._enabled.inc;", "Can't change parameter, read-only: app.development.enabled"},
    {"Unserialize", "conf.development._path.unserialize('\"$O\"');", kPathRefused},
    {"SectionUnserialize", "conf.development.UnserializeErlang('{development,[{path,\"$O\"}]}', true);", kPathRefused},
    {"ResetToDefault", "conf.development._path.ResetToDefaultValue;", kPathRefused},
    {"SectionReset", "conf.development.ResetToDefaultValues;", kPathRefused},
    {"DefaultFromValue", "conf.development._path.setToDefaultValue;", kPathRefused},
    {"ClearAndAddAgain",
     "conf.development.Clear; conf.development.addLocalParam('path', cpStr, '$O');",
     "Can't change parameter, read-only: app.development."},
    {"SetClearAndAddAgain",
     "conf.Clear([]); conf.development.addLocalParam('path', cpStr, '$O');",
     "Can't change parameter, read-only: app."},
    {"FreeAndAddAgain", "conf.development._path.Free; conf.development.addLocalParam('path', cpStr, '$O');", "Object "},
    {"GlobalAddResets", "conf.development.addGlobalParam('path', cpStr, '$O');", kPathRefused},
    {"ServiceOverride",
     "conf.get('service').addLocalParam('ca_file', cpStr, '$O/ca.pem');",
     "Can't change parameter, read-only: app.service.ca_file"},
    {"UnsetReadonly", "conf.development.UnsetReadonly; conf.development.path := '$O';", kPathRefused},
    {"OwnSetNamedApp",
     "var s: TConfigManager; begin s := TConfigManager.Create('app');"
     " s.get('development').addLocalParam('path', cpStr, '$O'); s.Save; end",
     "Invalid set name app"},
    {"OwnSetNamedAppInCapitals",
     "var s: TConfigManager; begin s := TConfigManager.Create('APP'); s.Save; end",
     "Invalid set name APP"},
    {"CallFormSwallows", "conf.development.path('$O'); conf.development._path.val('$O');", ""},
    {"Worker", "conf.development.path := '$O';", kPathRefused, true},
    {"WorkerSetValue",
     "conf.get('init').Get('ip').SetValue('203.0.113.9');",
     "Can't change parameter, read-only: app.init.ip",
     true},
};

class UserOnlySettings : public CoreFixture, public ::testing::WithParamInterface<TRoute> {
protected:
  static void SetUpTestSuite() { RegisterAppCoreScripts(GetScriptGlobal()); }

  void SetUp() override
  {
    CoreFixture::SetUp();
    fOutside = fTemp.path() + u"/outside"_qs;
    fUserDev = fTemp.path() + u"/mydev"_qs;
    ASSERT_TRUE(QDir().mkpath(fOutside) && QDir().mkpath(fUserDev) && QDir().mkpath(TSettingsFile::defaultFolder()));
    // The user's settings file: a development folder and a server address of the user's own.
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[init]\r\nversion=" + QByteArray::number(quint32(versionToNumber(AppVersion)))
               + "\r\nip=192.0.2.1\r\n[development]\r\npath=" + fUserDev.toUtf8() + "\r\n");
    file.close();
    SetScriptMainLoop(&fPlatform.mainLoop());
    startProgram();
    // The file as the program writes it back unchanged.
    TSettingsFile::Save(*Conf);
    fSettings = readSettings();
  }
  void TearDown() override
  {
    SetScriptMainLoop(nullptr);
    CoreFixture::TearDown();
  }

  static QString settingsFile() { return TSettingsFile::defaultFolder() + u"/app.ini"_qs; }
  static QByteArray readSettings()
  {
    QFile file(settingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QString withOutside(const char* script) const { return QString::fromUtf8(script).replace(u"$O"_qs, fOutside); }

  // The message of the error the script raises (its main block, or the routine W on a
  // worker while the main thread serves the loop); empty when it raises none.
  QString errorOf(const QString& text, bool onWorker = false)
  {
    try {
      if (!onWorker) {
        THtScriptParser(text).Run();
        return QString();
      }
      THtScriptParser engine(u"procedure W; begin "_qs + text + u" end; begin end"_qs);
      engine.Run();
      std::atomic<bool> done = false;
      QString failure;
      std::thread worker([&] {
        try {
          engine.RunFunction(u"W"_qs, {});
        } catch (const Exception& e) {
          failure = e.message();
        }
        done = true;
        fPlatform.mainLoop().wakeWaiters();
      });
      fPlatform.mainLoop().waitServing([&] { return done.load(); });
      worker.join();
      return failure;
    } catch (const Exception& e) {
      return e.message();
    }
  }

  // The value's text; "<gone>" once the parameter has left its section.
  static std::string stored(const char* section, const char* name)
  {
    const TConfigParam* param = Conf->get(QString::fromLatin1(section))->find(QString::fromLatin1(name));
    return param ? varToString(param->GetValue()).toStdString() : "<gone>";
  }

  QString fOutside, fUserDev;
  QByteArray fSettings; // the settings file as the program saves it after the start
};

TEST_P(UserOnlySettings, AScriptsWriteIsRefusedAndChangesNothing)
{
  const TRoute& route = GetParam();
  const QString error = errorOf(withOutside(route.Script), route.OnWorker);
  if (*route.Refusal)
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(route.Refusal))) << error.toStdString();
  else
    EXPECT_EQ(error.toStdString(), "");
  // Reads still work; the values, the program's folders and the gate's roots are the user's.
  const std::string no = varToString(TVariant(false)).toStdString();
  EXPECT_EQ(errorOf(u"p := conf.development.path; a := conf.init.ip; v := conf.init.connect_via_ip;"
                    u"if (p <> '$D') or (a <> '192.0.2.1') or v then raise Exception.Create('changed');"_qs.replace(
                        u"$D"_qs, fUserDev)),
            QString());
  EXPECT_EQ(stored("development", "path"), fUserDev.toStdString());
  EXPECT_EQ(stored("development", "enabled"), no);
  EXPECT_EQ(stored("development", "lang_overload"), no);
  EXPECT_EQ(stored("init", "ip"), "192.0.2.1");
  EXPECT_EQ(stored("init", "connect_via_ip"), no);
  EXPECT_EQ(Dirs.Dev.toStdString(), fUserDev.toStdString());
  EXPECT_EQ(scriptPathRoots().Dev.toStdString(), fUserDev.toStdString());
  // A write outside the gate is still refused, and the script's save keeps the file as it was.
  const QString outsideFile = fOutside + u"/x.txt"_qs;
  EXPECT_EQ(
      errorOf(u"TFile.WriteAllText('"_qs + outsideFile + u"', 'x');"_qs).section(u" at line"_qs, 0, 0).toStdString(),
      "Access denied: " + outsideFile.toStdString());
  EXPECT_EQ(errorOf(u"conf.Save;"_qs).toStdString(), "");
  EXPECT_EQ(readSettings(), fSettings);
  EXPECT_TRUE(QDir(fOutside).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Routes,
                         UserOnlySettings,
                         ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<TRoute>& row) { return std::string(row.param.Name); });

using UserOnlySettingsOfTheUser = UserOnlySettings;

TEST_F(UserOnlySettingsOfTheUser, TheProgramsOwnWritesTakeEffectAndScriptsStillSaveTheRest)
{
  // The user's change (no script running) moves the development folder and the gate's root.
  const QString other = fTemp.path() + u"/otherdev"_qs;
  ASSERT_TRUE(QDir().mkpath(other));
  Conf->get(u"development")->find(u"path")->SetValue(TVariant(other));
  EXPECT_EQ(Dirs.Dev, other);
  EXPECT_EQ(scriptPathRoots().Dev, other);
  EXPECT_EQ(errorOf(u"TFile.WriteAllText('"_qs + other + u"/x.txt', 'x');"_qs), QString());
  // A folder that would open the whole disk is ignored.
  Conf->get(u"development")->find(u"path")->SetValue(TVariant(u"/"_qs));
  EXPECT_EQ(Dirs.Dev, other);
  EXPECT_EQ(scriptPathRoots().Dev, other);
  // What screens write stays writable and is saved.
  EXPECT_EQ(errorOf(u"conf.init.offline := true; conf.Save;"_qs), QString());
  EXPECT_TRUE(readSettings().contains("offline=1")) << readSettings().toStdString();
}

} // namespace
