// The generated screen script the screen benchmarks run, and their anchor: the same script
// compiled and run on a bare engine.
#pragma once

#include "scripter/ScriptEngine.h"

#include <benchmark/benchmark.h>

#include <QString>

// The script's length in lines: a large screen script of the service is of this size.
inline constexpr int kGeneratedScriptLines = 2000;

// kGeneratedScriptLines lines of assignments, arithmetic, comparisons and a routine call every
// tenth line, as a screen's building code is.
inline const QString& generatedScreenScript()
{
  static const QString text = [] {
    QString s = QStringLiteral("function step(x: integer): integer;\nbegin\n  result := x + 1;\nend;\nn := 0;\n");
    for (int line = 5; line < kGeneratedScriptLines; ++line)
      s += line % 10 == 0 ? QStringLiteral("n := step(n);\n")
                          : QStringLiteral("if n >= 0 then n := n + %1 - %1;\n").arg(line);
    return s;
  }();
  return text;
}

inline void bareEngineRunsGeneratedScript(benchmark::State& state)
{
  for (auto _ : state) {
    TScriptEngine engine(generatedScreenScript());
    engine.Compile();
    engine.Run();
  }
}
