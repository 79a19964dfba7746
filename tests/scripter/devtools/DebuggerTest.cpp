// The engine's debugger and editor support: breakpoints with pass counts and conditions,
// pauses that need a debugger, stepping, the variables a paused run shows, and the position
// queries of an editor.
#include "core/VariantConvert.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptUnit.h"
#include "scripter/devtools/EditorQueries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using TMode = THtScriptDebuggerMode;

// Records every pause: the line (0-based) and what the pause handler reads, then lets the
// run go on with the handler's command.
class TRecordingDebugger : public THtScriptDebugger {
public:
  std::vector<qint32> PausedLines;
  std::function<void(THtScriptParser&)> OnPaused = [](THtScriptParser& engine) { engine.Continue(); };
  qint32 Resumes = 0;

  void ProcessMessages(THtScriptParser* engine) override
  {
    PausedLines.push_back(engine->CurrentLine());
    OnPaused(*engine);
  }
  void OnResume(THtScriptParser*) override { ++Resumes; }
};

// Line 2 (0-based) is the loop body, run five times.
const QString kLoop = u"var i, s: integer;\nbegin\n  for i := 1 to 5 do\n    s := s + i;\n  s := s * 2;\nend"_s;
constexpr qint32 kBodyLine = 3;

TEST(DebuggerTest, BreakpointPassCountAndCondition)
{
  const struct {
    qint32 passCount;
    const char16_t* condition;
    std::vector<qint32> values; // i at each pause
  } kCases[] = {
      {0, u"", {1, 2, 3, 4, 5}},
      {3, u"", {3, 4, 5}},   // a hit from the third pass on
      {0, u"i = 2", {2}},    // only when the condition holds
      {2, u"i > 3", {4, 5}}, // both
  };
  for (const auto& c : kCases) {
    THtScriptParser engine(kLoop);
    engine.Parse();
    engine.Compile();
    TRecordingDebugger debugger;
    std::vector<qint32> values;
    debugger.OnPaused = [&](THtScriptParser& paused) {
      values.push_back(varToInteger(paused.GetDebugVariable(u"i"_s)->GetValue()));
      paused.Continue();
    };
    engine.InstanceDebugger = &debugger;
    ASSERT_NE(engine.AddBreakPoint(u"Program"_s, kBodyLine, c.passCount, QString::fromUtf16(c.condition)), nullptr);
    engine.Run();
    EXPECT_EQ(values, c.values) << c.passCount << " " << QString::fromUtf16(c.condition).toStdString();
    EXPECT_EQ(varToInteger(engine.GetVar(u"s"_s)), 30);
    EXPECT_EQ(engine.DebuggerMode(), TMode::sdmNone);
    engine.InstanceDebugger = nullptr;
  }
}

TEST(DebuggerTest, WithoutDebuggerTheRunNeverPauses)
{
  THtScriptParser engine(kLoop);
  engine.Parse();
  engine.Compile();
  THtBreakpoint* breakpoint = engine.AddBreakPoint(u"program"_s, kBodyLine, 0, QString());
  ASSERT_NE(breakpoint, nullptr);
  engine.TraceInto(); // a stepping request nobody can serve
  engine.Run();
  EXPECT_EQ(varToInteger(engine.GetVar(u"s"_s)), 30);
  EXPECT_EQ(engine.DebuggerMode(), TMode::sdmNone);
  EXPECT_EQ(breakpoint->Counter, 5); // passes are still counted
}

TEST(DebuggerTest, SteppingPausesWhereAsked)
{
  const QString script = u"var n: integer;\nprocedure P;\nbegin\n  Inc(n);\n  Inc(n);\nend;\nbegin\n  n := 0;\n"
                         u"  P();\n  n := n + 10;\nend"_s;
  // Run to the first line, then step over the call of P: the pauses never enter P's lines.
  THtScriptParser engine(script);
  TRecordingDebugger debugger;
  engine.InstanceDebugger = &debugger;
  debugger.OnPaused = [](THtScriptParser& paused) {
    if (paused.CurrentLine() < 9)
      paused.StepOver();
    else
      paused.Continue();
  };
  engine.RuntoFirstLine();
  engine.Run();
  EXPECT_EQ(debugger.PausedLines, (std::vector<qint32>{7, 8, 9}));
  EXPECT_EQ(varToInteger(engine.GetVar(u"n"_s)), 12);

  // Tracing into the call pauses on P's lines; running to a cursor pauses once, there.
  debugger.PausedLines.clear();
  debugger.OnPaused = [](THtScriptParser& paused) {
    if (paused.CurrentLine() < 9)
      paused.TraceInto();
    else
      paused.Continue();
  };
  engine.RuntoFirstLine();
  engine.Run();
  EXPECT_EQ(debugger.PausedLines, (std::vector<qint32>{7, 8, 3, 4, 9}));

  debugger.PausedLines.clear();
  debugger.OnPaused = [](THtScriptParser& paused) { paused.Continue(); };
  engine.RuntoCursor(u"Program"_s, 3);
  engine.Run();
  EXPECT_EQ(debugger.PausedLines, (std::vector<qint32>{3}));
  engine.InstanceDebugger = nullptr;
}

TEST(DebuggerTest, PausedRunShowsLocalsAndEvaluates)
{
  const QString script =
      u"function Twice(x: integer): integer;\nvar y: integer;\nbegin\n  y := x * 2;\n  result := y;\nend;\n"
      u"var x: integer;\nbegin\n  x := 100;\n  x := Twice(7);\nend"_s;
  THtScriptParser engine(script);
  engine.Parse();
  engine.Compile();
  TRecordingDebugger debugger;
  engine.InstanceDebugger = &debugger;
  qint32 local = 0, global = 0;
  TVariant evaluated;
  debugger.OnPaused = [&](THtScriptParser& paused) {
    local = varToInteger(paused.GetDebugVariable(u"X"_s)->GetValue()); // the parameter shadows the global
    global = varToInteger(paused.GetVar(u"x"_s));
    evaluated = paused.Evaluate(u"y + x"_s);
    paused.Continue();
  };
  ASSERT_NE(engine.AddBreakPoint(u"Program"_s, 4, 0, QString()), nullptr);
  engine.Run();
  EXPECT_EQ(local, 7);
  EXPECT_EQ(global, 100);
  EXPECT_EQ(varToInteger(evaluated), 21);
  EXPECT_EQ(debugger.PausedLines, (std::vector<qint32>{4})); // Evaluate itself never pauses
  EXPECT_EQ(debugger.Resumes, 1);
  engine.InstanceDebugger = nullptr;
}

// A run paused on another thread than the engine's own sleeps (the debugger's
// ProcessMessages is not its to call) until the mode changes.
TEST(DebuggerTest, PauseOnAWorkerWaitsForTheMode)
{
  THtScriptParser engine(u"function Sum: integer;\nvar i: integer;\nbegin\n  result := 0;\n  for i := 1 to 3 do\n"
                         u"    result := result + i;\nend;\nbegin\nend"_s);
  engine.Parse();
  engine.Compile();
  struct TCountingDebugger : TRecordingDebugger {
    std::atomic<qint32> Pauses{0};
    void OnPause(THtScriptParser*) override { ++Pauses; }
  } debugger;
  engine.InstanceDebugger = &debugger;
  ASSERT_NE(engine.AddBreakPoint(u"Program"_s, 5, 0, QString()), nullptr);
  TVariant result;
  std::thread worker([&] { result = engine.RunFunction(u"Sum"_s, {}); });
  for (qint32 pause = 1; pause <= 3; ++pause) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(engine.Paused() && debugger.Pauses == pause) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(engine.Paused()) << pause;
    engine.Continue(); // also ends the wait when the pause never came
  }
  worker.join();
  EXPECT_EQ(varToInteger(result), 6);
  EXPECT_TRUE(debugger.PausedLines.empty());
  engine.InstanceDebugger = nullptr;
}

TEST(DebuggerTest, BreakpointsByUnitName)
{
  THtScriptParser engine(kLoop);
  engine.Parse();
  // A unit the engine never saw is made, empty: no code, so no breakpoint.
  EXPECT_FALSE(engine.HasCodeAt(u"Elsewhere"_s, 3));
  ASSERT_NE(engine.UnitbyName(u"Elsewhere"_s), nullptr);
  EXPECT_EQ(engine.AddBreakPoint(u"Elsewhere"_s, 3, 0, QString()), nullptr);
  // Toggling adds, then removes.
  EXPECT_TRUE(engine.HasCodeAt(u"Program"_s, kBodyLine));
  EXPECT_NE(engine.ToggleBreakpoint(u"Program"_s, kBodyLine), nullptr);
  EXPECT_EQ(engine.MainUnit->BreakpointCount(), 1);
  EXPECT_EQ(engine.ToggleBreakpoint(u"Program"_s, kBodyLine), nullptr);
  EXPECT_EQ(engine.MainUnit->BreakpointCount(), 0);
}

// The 1-based position of the n-th occurrence of needle in text, plus offset.
qint32 positionOf(const QString& text, const QString& needle, qint32 offset = 0)
{
  return qint32(text.indexOf(needle)) + 1 + offset;
}

TEST(EditorSupportTest, PositionQueries)
{
  const QString script = u"function Pick(a, b: integer): integer;\nvar best: integer;\nbegin\n"
                         u"  best := Max(a, b);\n  result := best;\nend;\nvar total: integer;\n"
                         u"begin\n  total := Pick(1, 2);\nend"_s;
  THtScriptParser engine(script);
  engine.Parse();
  engine.Compile();
  THtScriptUnit* unit = engine.MainUnit;

  TScriptFunc* func = nullptr;
  EXPECT_TRUE(GetFunctionAt(engine, unit, positionOf(script, u"Max"_s), func));
  EXPECT_EQ(func, engine.FindFunction(u"Pick"_s));
  EXPECT_FALSE(GetFunctionAt(engine, unit, positionOf(script, u"total :="_s), func));
  EXPECT_EQ(func, nullptr);

  // Inside the arguments of a call, and on the called name: the callee's declaration.
  const QString maxHint = engine.FindProc(u"Max"_s)->Declaration;
  ASSERT_FALSE(maxHint.isEmpty());
  EXPECT_EQ(GetFunctionHintAt(engine, unit, positionOf(script, u"a, b)"_s)), maxHint);
  EXPECT_EQ(GetFunctionHintAt(engine, unit, positionOf(script, u"b);"_s)), maxHint);
  EXPECT_EQ(GetFunctionHintAt(engine, unit, positionOf(script, u"Pick(1"_s, 5)),
            engine.FindFunction(u"Pick"_s)->Declaration);
  EXPECT_EQ(GetFunctionHintAt(engine, unit, positionOf(script, u"result :="_s)), QString());

  TScriptExpression* ex = nullptr;
  qint32 item = -1;
  ASSERT_TRUE(GetExpressionAt(engine, unit, positionOf(script, u"total :="_s), ex, item));
  EXPECT_EQ(ex->GetItem(item).Variable->Name, u"total"_s);

  // Completion in the routine: its locals, the globals, then routines and classes by filter.
  QStringList lines;
  GetCompletionAt(engine, unit, positionOf(script, u"result :="_s), lines, u"PI"_s);
  EXPECT_TRUE(lines.contains(u"var best: Integer"_s)) << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines.contains(u"var total: Integer"_s));
  EXPECT_TRUE(lines.contains(engine.FindFunction(u"Pick"_s)->Declaration));
  for (const QString& line : lines)
    EXPECT_TRUE(line.startsWith(u"var "_s) || line.contains(u"pi"_s, Qt::CaseInsensitive)) << line.toStdString();
}

} // namespace

TEST(DebuggerTest, LineAttributesMarkBreakpointsOnTheCodeLineMap)
{
  THtScriptParser engine(kLoop);
  engine.Parse();
  engine.Compile();
  THtScriptUnit* unit = engine.FindOrCreateUnit(u"Program"_s);
  const std::vector<quint8> plain = unit->GetLinesAttributes();
  ASSERT_GT(plain.size(), size_t(kBodyLine));
  EXPECT_EQ(plain[kBodyLine], 1);
  ASSERT_NE(engine.AddBreakPoint(u"Program"_s, kBodyLine, 0, QString()), nullptr);
  std::vector<quint8> expected = plain;
  expected[kBodyLine] = 1 | THtScriptUnit::kBreakpointMark;
  EXPECT_EQ(unit->GetLinesAttributes(), expected);
  EXPECT_EQ(unit->CodeLineAt(kBodyLine), 1) << "the map itself stays as parsed";
}
