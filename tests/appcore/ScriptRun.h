// Runs script text on an engine that sees the application core's script groups.
#pragma once

#include "appcore/AppCoreScripts.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptParser.h"

#include <functional>
#include <memory>

// The engine after its main block ran; prepare publishes objects before the run.
inline std::unique_ptr<THtScriptParser> runAppCoreScript(const QString& text,
                                                         const std::function<void(THtScriptParser&)>& prepare = {})
{
  RegisterAppCoreScripts(GetScriptGlobal());
  auto engine = std::make_unique<THtScriptParser>(text);
  if (prepare)
    prepare(*engine);
  runOnLargeStack([&] { engine->Run(); });
  return engine;
}
