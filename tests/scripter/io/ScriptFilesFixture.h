// Running script text over the path gate's test layout: "$B" in a script stands for the
// base folder, and the variable r carries a result out.
#pragma once

#include "core/Exception.h"
#include "scripter/ScriptParser.h"
#include "tests/scripter/PathGateFixture.h"

#include <memory>

class TScriptFilesFixture : public TPathGateFixture {
protected:
  std::unique_ptr<THtScriptParser> run(const QString& script)
  {
    QString text = script;
    text.replace(QStringLiteral("$B"), fRoot);
    auto engine = std::make_unique<THtScriptParser>(text);
    engine->Run();
    return engine;
  }
  TVariant result(const QString& script) { return run(script)->GetVar(QStringLiteral("r")); }
  // The message of the error the script raises; empty when it raises none.
  QString errorOf(const QString& script)
  {
    try {
      run(script);
    } catch (const Exception& e) {
      return e.message();
    }
    return QString();
  }
};
