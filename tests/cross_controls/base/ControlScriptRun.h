// Runs a script case of the controls (tests/ScriptCase.h) on the headless backend, with the
// program's built-ins registered in the program's order and print(...), which joins its
// arguments' texts with blanks into one line of output. A suite may prepare a world for the
// script first (objects it publishes, routines it adds); the world lives until the engine is
// closed and the main loop drained. Asynchronous routines run on workers; the virtual main loop
// serves their calls and runs their completions and every queued call until nothing is left.
#pragma once

#include "appcore/AppCoreScripts.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/ControlScripts.h"
#include "media/MediaScripts.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "scripter/AsyncIdle.h"
#include "scripter/HtAsync.h"
#include "scripter/ScriptArgs.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "tests/ScriptCase.h"

#include <QFile>

#include <functional>
#include <memory>

namespace control_script {

// Prepares the world of one case; what it returns is kept until the case is over.
using TPrepare = std::function<std::shared_ptr<void>(THeadlessGuiPlatform& platform, TScriptEngine& engine)>;

inline QStringList*& output()
{
  static QStringList* lines = nullptr;
  return lines;
}

// One line of the case's output (for the routines a world adds).
inline void printLine(const QString& line)
{
  output()->append(line);
}

inline void magicPrint(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TScriptArgs args(params, top, count);
  QStringList parts;
  for (qint32 k = 0; k < args.Count(); ++k)
    parts.append(varToStr(args.Value(k)));
  printLine(parts.join(u' '));
}

struct TRun {
  QStringList Output;
  QString Error; // the first error reported (its first line), empty when none
};

inline TRun run(const QString& text, const TPrepare& prepare)
{
  using namespace Qt::StringLiterals;
  TRun result;
  output() = &result.Output;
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
      std::shared_ptr<void> world = prepare ? prepare(platform, engine) : nullptr;
      engine.SetErrorReport([&result](const QString& report) {
        if (result.Error.isEmpty())
          result.Error = report.section(u"\r\n"_s, 0, 0).trimmed();
      });
      engine.TryRun();
      RunUntilScriptsIdle(platform.mainLoop());
      engine.Close();
      THtAsync::WaitForWorkers();
      platform.mainLoop().drain();
    }
    SetScriptMainLoop(nullptr);
  });
  output() = nullptr;
  return result;
}

// Runs the case file of the folder and checks its output and error against its expect lines.
inline void expectCase(const QString& folder, const std::string& fileName, const TPrepare& prepare = {})
{
  using namespace Qt::StringLiterals;
  QFile file(folder + u'/' + QString::fromStdString(fileName));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << fileName;
  const QString text = QString::fromUtf8(file.readAll()).remove(u'\r');
  const script_case::TExpected expected = script_case::expectedOf(text);
  const TRun result = run(text, prepare);
  EXPECT_EQ(result.Output.join(u'\n').toStdString(), expected.Output.join(u'\n').toStdString()) << "output";
  EXPECT_EQ(result.Error.section(u" at line"_s, 0, 0).toStdString(), expected.Error.toStdString()) << "error";
}

} // namespace control_script
