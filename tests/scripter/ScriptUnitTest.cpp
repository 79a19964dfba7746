// Script units: line texts, the code-line map, warnings and breakpoints.
#include "scripter/ScriptUnit.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each row builds its own unit, so no state carries over between cases. Line indices start at 0.
// An index below 0 or past the last line yields an empty string, the same result as a blank line,
// so GetLine alone cannot tell the two apart.
TEST(ScriptUnitTest, GetLine)
{
  struct TCase {
    QString text;
    qint32 line;
    QString expected;
  };
  const TCase cases[] = {
      {u"a\r\nb\rc\nd"_s, 0, u"a"_s},
      {u"a\r\nb\rc\nd"_s, 1, u"b"_s},
      {u"a\r\nb\rc\nd"_s, 2, u"c"_s},
      {u"a\r\nb\rc\nd"_s, 3, u"d"_s},
      {u"a\r\nb\rc\nd"_s, 4, u""_s},
      {u"a\r\nb\rc\nd"_s, -1, u""_s},
      {u"a\n\nb"_s, 1, u""_s},
      {u"a\n\nb"_s, 2, u"b"_s},
      {u"a\n"_s, 1, u""_s},
      {u""_s, 0, u""_s},
      {u"x"_s, 0, u"x"_s},
      {u"\n\r\n"_s, 1, u""_s},
      // LF CR is one line break, as CR LF is (generated room and game programs).
      {u"a\n\rb\n\rc"_s, 1, u"b"_s},
      {u"a\n\rb\n\rc"_s, 2, u"c"_s},
      {u"a\n\r\n\rb"_s, 1, u""_s},
      {u"a\n\r\n\rb"_s, 2, u"b"_s},
  };
  for (const TCase& c : cases) {
    const THtScriptUnit unit(u"Program"_s, c.text);
    EXPECT_EQ(unit.GetLine(c.line), c.expected) << c.text.toStdString() << " line " << c.line;
  }
}

TEST(ScriptUnitTest, NameKeepsItsFoldedForm)
{
  THtScriptUnit unit(u"Util"_s);
  EXPECT_EQ(unit.ScriptUnitName(), u"Util"_s);
  EXPECT_EQ(unit.UnitNameLower(), u"util"_s);
  // Renaming must refresh the lower-case form too, and the folding has to reach beyond ASCII:
  // capital A with diaeresis becomes its small letter.
  unit.SetScriptUnitName(u"\u00c4B"_s);
  EXPECT_EQ(unit.UnitNameLower(), u"\u00e4b"_s);
  EXPECT_FALSE(unit.Processed);
}

TEST(ScriptUnitTest, CodeLineMap)
{
  THtScriptUnit unit;
  EXPECT_EQ(unit.CodeLineCount(), 0);
  EXPECT_FALSE(unit.HasCodeAt(0));
  unit.MarkCodeLine(5, 1);
  EXPECT_EQ(unit.CodeLineCount(), 5 + THtScriptUnit::kCodeLineSlack);
  unit.MarkCodeLine(3, 8); // within the map: no growth
  EXPECT_EQ(unit.CodeLineCount(), 105);
  // Index 105 equals the count, so it is the first that does not fit. The map grows again, to 105
  // + 100 = 205.
  unit.MarkCodeLine(105, 1); // one past the end
  EXPECT_EQ(unit.CodeLineCount(), 205);
  unit.MarkCodeLine(-1, 1);
  EXPECT_EQ(unit.CodeLineCount(), 205);
  EXPECT_TRUE(unit.HasCodeAt(5));
  EXPECT_FALSE(unit.HasCodeAt(3)); // a flow mark is not an expression line
  EXPECT_EQ(unit.CodeLineAt(3), 8);
  EXPECT_FALSE(unit.HasCodeAt(4));
  EXPECT_FALSE(unit.HasCodeAt(-1));
  EXPECT_FALSE(unit.HasCodeAt(1000));
  unit.MarkCodeLine(5, 16); // the last write wins
  EXPECT_FALSE(unit.HasCodeAt(5));
}

TEST(ScriptUnitTest, Warnings)
{
  THtScriptUnit unit;
  EXPECT_EQ(unit.Warnings().Count(), 0);
  unit.AddWarning(u"Text after final end - ignored"_s, 3, 40, 40, THtWarningType::swtWarning);
  unit.AddWarning(u"Unexpected symbol ? at line 1"_s, 0, 2, 2, THtWarningType::swtError);
  // A fatal assertion, because Item(0) and Item(1) below would throw on a shorter list and hide
  // the real failure.
  ASSERT_EQ(unit.Warnings().Count(), 2);
  const THtScriptWarning& first = unit.Warnings().Item(0);
  EXPECT_EQ(first.Message, u"Text after final end - ignored"_s);
  EXPECT_EQ(first.SourceLine, 3);
  EXPECT_EQ(first.SourcePos, 40);
  EXPECT_EQ(first.Type, THtWarningType::swtWarning);
  EXPECT_EQ(unit.Warnings().Item(1).Type, THtWarningType::swtError);
  // With two warnings, index 2 is the first invalid one; both ends of the range raise ERangeError.
  EXPECT_THROW(unit.Warnings().Item(2), ERangeError);
  EXPECT_THROW(unit.Warnings().Item(-1), ERangeError);
}

TEST(ScriptUnitTest, BreakpointsAsData)
{
  THtScriptUnit unit(u"util"_s);
  unit.MarkCodeLine(2, 1);
  unit.MarkCodeLine(7, 1);
  unit.MarkCodeLine(4, 8);
  EXPECT_EQ(unit.AddBreakPoint(3, 0, {}), nullptr); // no code
  EXPECT_EQ(unit.AddBreakPoint(4, 0, {}), nullptr); // a flow mark only
  THtBreakpoint* seven = unit.AddBreakPoint(7, 2, u"i > 3"_s);
  // Stops the test here on null, since the following checks dereference the pointer.
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->ScriptUnitName, u"util"_s);
  EXPECT_EQ(seven->Line, 7);
  EXPECT_EQ(seven->PassCount, 2);
  EXPECT_EQ(seven->Condition, u"i > 3"_s);
  EXPECT_EQ(seven->Counter, 0);
  EXPECT_TRUE(seven->LogMessage.isEmpty());
  EXPECT_TRUE(seven->ScriptID.isEmpty());
  // A duplicate is refused with null; the existing breakpoint is not handed back.
  EXPECT_EQ(unit.AddBreakPoint(7, 0, {}), nullptr); // one per line

  THtBreakpoint* two = unit.ToggleBreakpoint(2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->PassCount, 0);
  EXPECT_EQ(unit.BreakpointCount(), 2);
  EXPECT_EQ(unit.GetBreakpoint(0), two); // line order
  EXPECT_EQ(unit.GetBreakpoint(1), seven);
  EXPECT_EQ(unit.GetBreakpoint(2), nullptr);
  EXPECT_EQ(unit.GetBreakpointAt(7), seven);
  EXPECT_TRUE(unit.HasBreakpointAt(2));

  // Toggle returns null both when it removes a breakpoint and when it refuses a line without code.
  // HasBreakpointAt tells the resulting state.
  EXPECT_EQ(unit.ToggleBreakpoint(2), nullptr);
  EXPECT_FALSE(unit.HasBreakpointAt(2));
  EXPECT_EQ(unit.ToggleBreakpoint(3), nullptr); // no code: nothing added
  unit.RemoveBreakpoint(7);
  // Removing a breakpoint that is already gone does nothing.
  unit.RemoveBreakpoint(7);
  EXPECT_EQ(unit.BreakpointCount(), 0);
}

} // namespace
