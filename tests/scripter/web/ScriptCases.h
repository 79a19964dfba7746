// Tables of script cases for the tests of the library classes: each script runs on a fresh
// engine, which setup prepares; a result case checks the variable r, an error case the
// start of the message.
#pragma once

#include "core/Exception.h"
#include "scripter/ScriptParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>

struct TResultCase {
  QString Script; // sets r
  TVariant Expected;
};

struct TErrorCase {
  QString Script;
  QString Error; // the start of the message
};

using TEngineSetup = std::function<void(THtScriptParser&)>;

inline void expectResults(std::span<const TResultCase> cases, const TEngineSetup& setup = {})
{
  for (const TResultCase& c : cases) {
    THtScriptParser engine(c.Script);
    if (setup)
      setup(engine);
    try {
      engine.Run();
    } catch (const Exception& e) {
      ADD_FAILURE() << c.Script.toStdString() << ": " << e.message().toStdString();
      continue;
    }
    EXPECT_EQ(engine.GetVar(QStringLiteral("r")), c.Expected) << c.Script.toStdString();
  }
}

inline void expectErrors(std::span<const TErrorCase> cases, const TEngineSetup& setup = {})
{
  for (const TErrorCase& c : cases) {
    THtScriptParser engine(c.Script);
    if (setup)
      setup(engine);
    try {
      engine.Run();
      ADD_FAILURE() << "no error: " << c.Script.toStdString();
    } catch (const Exception& e) {
      EXPECT_TRUE(e.message().startsWith(c.Error)) << c.Script.toStdString() << ": " << e.message().toStdString();
    }
  }
}
