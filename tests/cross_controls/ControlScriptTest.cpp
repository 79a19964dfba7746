// Scripts that use the controls: every data/scripts/<case>.pas runs as one test on the headless
// backend, with the program's built-ins registered in the program's order. A case states what
// it expects in comment lines:
//   // expect: <text>        the next line the script prints (print(...) joins its arguments'
//                             texts with blanks)
//   // expect error: <text>  the script error's first line, trailing blanks dropped
// Asynchronous routines run on workers; the virtual main loop serves their calls and runs their
// completions until nothing is left.
#include "appcore/AppCoreScripts.h"
#include "core/VariantConvert.h"
#include "cross_controls/ControlScripts.h"
#include "media/MediaScripts.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "scripter/AsyncIdle.h"
#include "scripter/HtAsync.h"
#include "scripter/ScriptArgs.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string_view>

using namespace Qt::StringLiterals;

namespace {

QString scriptsDir()
{
  return QStringLiteral(VYND_TEST_DATA "/scripts");
}

QStringList gOutput;

void magicPrint(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TScriptArgs args(params, top, count);
  QStringList parts;
  for (qint32 k = 0; k < args.Count(); ++k)
    parts.append(varToStr(args.Value(k)));
  gOutput.append(parts.join(u' '));
}

// What a case expects, read from its comment lines.
struct TExpected {
  QStringList Output;
  QString Error; // empty: the case runs through
};

TExpected expectedOf(const QString& text)
{
  TExpected expected;
  for (const QString& line : text.split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u"// expect: "_s) || trimmed == u"// expect:"_s)
      expected.Output.append(trimmed.mid(11));
    else if (trimmed.startsWith(u"// expect error: "_s))
      expected.Error = trimmed.mid(17);
  }
  return expected;
}

// The first error reported (its first line), empty when none.
QString runScript(const QString& text)
{
  QString error;
  gOutput.clear();
  runOnLargeStack([&] {
    // The desktop lives on the script's thread, which is the main thread of its loop.
    THeadlessGuiPlatform platform;
    SetScriptMainLoop(&platform.mainLoop());
    THtScriptParser* global = GetScriptGlobal();
    RegisterAppCoreScripts(global);
    RegisterMediaScripts(global);
    RegisterControlScripts(global);
    {
      TScriptEngine engine(text);
      engine.Engine().RegisterMagicFunc(u"print"_s, magicPrint, -1, u"procedure print(values)"_s);
      engine.SetErrorReport([&error](const QString& report) {
        if (error.isEmpty())
          error = report.section(u"\r\n"_s, 0, 0).trimmed();
      });
      engine.TryRun();
      RunUntilScriptsIdle(platform.mainLoop());
      engine.Close();
      THtAsync::WaitForWorkers();
      platform.mainLoop().drain();
    }
    SetScriptMainLoop(nullptr);
  });
  return error;
}

class ControlScriptTest : public testing::TestWithParam<std::string> {};

TEST_P(ControlScriptTest, RunsAsExpected)
{
  QFile file(scriptsDir() + u'/' + QString::fromStdString(GetParam()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam();
  const QString text = QString::fromUtf8(file.readAll()).remove(u'\r');
  const TExpected expected = expectedOf(text);
  const QString error = runScript(text);
  EXPECT_EQ(gOutput.join(u'\n').toStdString(), expected.Output.join(u'\n').toStdString()) << "output";
  EXPECT_EQ(error.section(u" at line"_s, 0, 0).toStdString(), expected.Error.toStdString()) << "error";
}

std::vector<std::string> scriptCases()
{
  std::vector<std::string> cases;
  for (const QString& name : QDir(scriptsDir()).entryList({u"*.pas"_s}, QDir::Files, QDir::Name))
    cases.push_back(name.toStdString());
  return cases;
}

std::string caseName(const testing::TestParamInfo<std::string>& info)
{
  std::string_view name = info.param;
  name.remove_suffix(4); // ".pas"
  return test_rows::rowName(name);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ControlScriptTest, testing::ValuesIn(scriptCases()), caseName);

} // namespace
