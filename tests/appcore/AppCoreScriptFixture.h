// Script engines for the application core's tests: the global engine carries the
// interpreter's built-ins and the core's registrations, as in the program.
#pragma once

#include "appcore/AppCoreScripts.h"
#include "core/Exception.h"
#include "platform/headless/VirtualMainLoop.h"
#include "scripter/ScriptParser.h"
#include "tests/QStringPrinter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <thread>

namespace appcore_test {

inline std::unique_ptr<THtScriptParser> engine(const QString& text)
{
  RegisterAppCoreScripts(GetScriptGlobal());
  return std::make_unique<THtScriptParser>(text);
}

// The script error's message up to " at line"; "<no error>" when the engine ran through.
inline std::string errorOf(THtScriptParser& script)
{
  try {
    script.Run();
  } catch (const Exception& e) {
    return e.message().section(QStringLiteral(" at line"), 0, 0).toStdString();
  }
  return "<no error>";
}

// Runs the routine on a worker thread while the main thread serves the loop; the message of
// the error it raised, empty when none.
inline QString runOnWorker(TVirtualMainLoop& loop, THtScriptParser& engine, const QString& routine)
{
  std::atomic<bool> done = false;
  QString failure;
  std::thread worker([&] {
    try {
      engine.RunFunction(routine, {});
    } catch (const Exception& error) {
      failure = error.message();
    }
    done = true;
    loop.wakeWaiters();
  });
  loop.waitServing([&] { return done.load(); });
  worker.join();
  return failure;
}

} // namespace appcore_test
