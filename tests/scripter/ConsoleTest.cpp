// The console object's messages as a host sink receives them: levels, the timers' report,
// and that a failed assertion reports before it raises.
#include "core/ScriptException.h"
#include "scripter/HtConsole.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptParser.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TSeen {
  TConsoleLevel Level;
  QString Text;
};

std::vector<TSeen> runWithSink(const QString& script, bool expectError = false)
{
  std::vector<TSeen> seen;
  THtScriptParser engine(script);
  engine.Console()->Sink = [&seen](TConsoleLevel level, const QString& text) { seen.push_back({level, text}); };
  bool failed = false;
  runOnLargeStack([&] {
    try {
      engine.Run();
    } catch (const EHtScriptException&) {
      failed = true;
    }
  });
  EXPECT_EQ(failed, expectError) << script.toStdString();
  return seen;
}

TEST(ConsoleTest, MessagesReachTheSinkWithTheirLevels)
{
  const std::vector<TSeen> seen = runWithSink(u"console.log('a'); console.INFO('b'); console.warn(1, 'c');"
                                              "console.Error('d');"_s);
  ASSERT_EQ(seen.size(), 4u);
  const TConsoleLevel levels[] = {TConsoleLevel::Log, TConsoleLevel::Info, TConsoleLevel::Warn, TConsoleLevel::Error};
  const char16_t* texts[] = {u"a", u"b", u"c", u"d"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(seen[i].Level, levels[i]);
    EXPECT_EQ(seen[i].Text, QString::fromUtf16(texts[i])); // the last argument is the text
  }
}

TEST(ConsoleTest, ATimerReportsOnceUnderItsLabel)
{
  const std::vector<TSeen> seen =
      runWithSink(u"console.time('Load'); console.time('load'); console.timeEnd('x'); console.timeEnd('LOAD');"
                  "console.timeEnd('load');"_s);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Level, TConsoleLevel::Info);
  EXPECT_TRUE(seen[0].Text.startsWith(u"LOAD: "_s)) << seen[0].Text.toStdString();
  EXPECT_TRUE(seen[0].Text.endsWith(u"ms"_s));
}

TEST(ConsoleTest, AFailedAssertionReportsItsMessageBeforeRaising)
{
  const std::vector<TSeen> seen = runWithSink(u"console.assert(true, 'no'); console.assert(false, 'yes');"_s, true);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Level, TConsoleLevel::Error);
  EXPECT_EQ(seen[0].Text, u"yes"_s);
}

TEST(ConsoleTest, ScriptsFreeTheConsolesTheyMadeButNotTheirEngines)
{
  runWithSink(u"console.free;"_s, true);
  // A console a script made is its own: no sink, and the script may free it.
  EXPECT_TRUE(runWithSink(u"c := THtConsole.Create(); c.log('own'); c.free;"_s).empty());
}

} // namespace
