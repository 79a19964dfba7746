// The facade hosts reach engines through: each call reaches the engine it names, a failed
// run is reported instead of raised, and a closed engine takes no more calls.
#include "scripter/ScriptEngine.h"

#include "core/Object.h"
#include "core/ScriptException.h"
#include "scripter/ScriptParser.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kProgram = u"var n: Integer;\n"
                         u"function Twice(x: Integer): Integer; begin Result := x * 2; end;\n"
                         u"n := 1;\n"_s;

TEST(ScriptEngineTest, RunsCallsAndReadsAndWritesVariables)
{
  TScriptEngine engine(kProgram);
  engine.Run();
  EXPECT_EQ(engine.Get(u"n"_s), TVariant(qint32(1)));
  engine.Set(u"n"_s, TVariant(qint32(5)));
  EXPECT_EQ(engine.Get(u"n"_s), TVariant(qint32(5)));
  EXPECT_EQ(engine.Call(u"Twice"_s, {TVariant(qint32(21))}), TVariant(qint32(42)));
  EXPECT_TRUE(engine.CallIfExists(u"NoSuchRoutine"_s).isNull());
  EXPECT_THROW(engine.Call(u"NoSuchRoutine"_s), EHtScriptException);
  EXPECT_TRUE(engine.Get(u"nothing"_s).isNull());
}

TEST(ScriptEngineTest, APublishedObjectIsSeenAndCannotBeFreed)
{
  TObject object;
  TScriptEngine engine(u"seen := Assigned(o); o.Free;"_s);
  engine.Publish(u"o"_s, &object);
  EXPECT_THROW(engine.Run(), EHtScriptException);
  EXPECT_EQ(engine.Get(u"seen"_s), TVariant(true));
}

// A run-time error is reported with its line, as a script error's message has it; a raised
// exception object with its own message, as a handler's is.
TEST(ScriptEngineTest, TryRunReportsTheErrorAndAnswersFalse)
{
  const struct {
    QString Program;
    QString ReportStart;
  } cases[] = {
      {u"n := 0;\nn := Twice(n);\n"_s, u"Function Twice not found at line 2"_s},
      {u"n := 1;\nraise Exception.Create('broken');\n"_s, u"broken"_s},
  };
  for (const auto& c : cases) {
    TScriptEngine engine(c.Program);
    engine.SetName(u"facade-test"_s);
    QStringList reports;
    engine.SetErrorReport([&](const QString& message) { reports.append(message); });
    EXPECT_FALSE(engine.TryRun());
    ASSERT_EQ(reports.size(), 1) << c.Program.toStdString();
    EXPECT_TRUE(reports[0].startsWith(c.ReportStart)) << reports[0].toStdString();
    EXPECT_EQ(engine.Name(), u"facade-test"_s);
  }
}

TEST(ScriptEngineTest, CloseIsFinalAndMayBeRepeated)
{
  TScriptEngine engine(kProgram);
  engine.Halt();
  engine.Close();
  EXPECT_TRUE(engine.Closed());
  engine.Close();
  engine.Halt();
  EXPECT_TRUE(engine.Closed());
}

} // namespace
