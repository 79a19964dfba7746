// vynd_scriptrun: runs one script file on the headless backend, with the whole built-in
// library and the application core's script groups registered in the program's order, and
// prints what the script wrote and, after it, what a user would have perceived. For people
// trying a script and for tests, which compare its output with an expected text file.
//
//   vynd_scriptrun <script.pas>
//
// Output (UTF-8, one item a line, in the order they happened):
//   <text>                  a line the script printed: print(a, b, ...) joins its values by a
//                           blank
//   console.<level>: <text> a message of the script's console (log, info, warn, error)
//   error: <message> at line <n>
//                           a script error: the main block's (the run then ends) or one no
//                           caller receives (an asynchronous routine's, a completion's)
// then the line "--- perceived ---" and the transcript of the headless desktop, one section per
// kind of recorder, each line naming its kind:
//   message box (information|error): <text>
//   clipboard: <text>       the clipboard's text at the end, when the script set one
// Kinds of recorders join the transcript as the headless backend gains them.
//
// After the main block the virtual main loop runs until nothing is left: the completions of
// asynchronous routines, and the timers, with the virtual clock moved to each next due time.
// The main thread's budget for one script call (10 s, ScriptBudget.h) runs on real time, as in
// the program: a main block or a completion that never ends is halted with its error.
// Exit status: 0, or 1 after a script error, 2 when the file cannot be read.
#include "appcore/AppCoreScripts.h"
#include "core/Exception.h"
#include "core/FileRead.h"
#include "core/VariantConvert.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "scripter/AsyncIdle.h"
#include "scripter/HtAsync.h"
#include "scripter/ScriptArgs.h"
#include "scripter/ScriptBudget.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptWatchdog.h"
#include "scripter/all/ScriptLibrary.h"

#include <QStringList>

#include <chrono>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The budgets' clock: real time, while the loop's clock only moves to the timers' due times.
qint64 realTimeMs()
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The largest program file read: far beyond any script, and a bound on what a wrong file name
// costs.
constexpr qint64 kMaxProgramFile = 16 * 1024 * 1024;

void writeLine(const QString& line)
{
  std::fputs((line + u'\n').toUtf8().constData(), stdout);
  std::fflush(stdout);
}

// print(values): the values as text, joined by a blank.
void magicPrint(THtScriptParser*, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TScriptArgs args(params, top, count);
  QStringList parts;
  for (qint32 k = 0; k < args.Count(); ++k)
    parts.append(varToStr(args.Value(k)));
  writeLine(parts.join(u' '));
}

QString consoleLevelName(TConsoleLevel level)
{
  switch (level) {
  case TConsoleLevel::Log: return u"log"_s;
  case TConsoleLevel::Info: return u"info"_s;
  case TConsoleLevel::Warn: return u"warn"_s;
  case TConsoleLevel::Error: return u"error"_s;
  }
  return u"log"_s;
}

// An error report as one line: the message with its line, without the call-stack lines.
QString errorLine(const QString& message)
{
  QString line = message.section(u"\r\n"_s, 0, 0);
  while (line.endsWith(u' '))
    line.chop(1);
  return line;
}

void writeTranscript(const THeadlessDesktopDialogs& dialogs)
{
  writeLine(u"--- perceived ---"_s);
  for (const THeadlessDesktopDialogs::TMessage& message : dialogs.messages())
    writeLine(u"message box (%1): %2"_s.arg(message.Icon == TMessageIcon::Error      ? u"error"_s
                                            : message.Icon == TMessageIcon::Question ? u"question"_s
                                                                                     : u"information"_s,
                                            message.Text));
  if (!dialogs.clipboard().isEmpty())
    writeLine(u"clipboard: "_s + dialogs.clipboard());
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: vynd_scriptrun <script.pas>\n");
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  QString text;
  try {
    text = QString::fromUtf8(readCappedFile(path, kMaxProgramFile));
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
    return 2;
  }

  bool failed = false;
  // Everything on a thread whose stack is as large as a script thread's; it is the main loop's
  // main thread, as the program's first thread is the program's.
  runOnLargeStack([&] {
    // 1. The desktop, its main loop as the scripts' one, the budget on real time with the
    //    program's watchdog, and the program's built-ins.
    THeadlessGuiPlatform platform;
    SetScriptMainLoop(&platform.mainLoop());
    SetScriptBudgetClock(&realTimeMs);
    RegisterGlobalScriptLibrary();
    RegisterGlobalAppCoreScripts();
    {
      const TScriptWatchdog watchdog;
      // 2. The script, then the loop until idle.
      TScriptEngine engine(text);
      engine.SetName(path);
      engine.Engine().RegisterMagicFunc(u"print"_s, magicPrint, -1, u"procedure print(values)"_s);
      engine.SetConsoleSink([](TConsoleLevel level, const QString& message) {
        writeLine(u"console.%1: %2"_s.arg(consoleLevelName(level), message));
      });
      engine.SetErrorReport([&failed](const QString& report) {
        failed = true;
        writeLine(u"error: "_s + errorLine(report));
      });
      if (!engine.TryRun())
        failed = true;
      RunUntilScriptsIdle(platform.mainLoop());
      engine.Close();
      THtAsync::WaitForWorkers();
    }
    SetScriptBudgetClock(nullptr);
    SetScriptMainLoop(nullptr);

    // 3. What a user would have perceived.
    writeTranscript(platform.desktopDialogs());
  });
  return failed ? 1 : 0;
}
