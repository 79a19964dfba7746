// Assignment through the last item of a target: variables, compound forms, array elements
// and string characters, with the errors of each.
#include "core/Exception.h"
#include "core/ScriptException.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptParser.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs program and gives the value of variable name afterwards.
TVariant runAndRead(const QString& program, const QString& name)
{
  // The engine lives only for this call. The variable is returned by value, so the result stays
  // usable after the engine is gone.
  THtScriptParser engine(program);
  engine.Run();
  return engine.GetVar(name);
}

struct TAssignCase {
  const char16_t* program;
  const char16_t* variable;
  TVariant expected;
};

// Carries no state; it exists to bind the table rows to the test body.
class Assignment : public testing::TestWithParam<TAssignCase> {};

TEST_P(Assignment, StoredValue)
{
  const TAssignCase& c = GetParam();
  EXPECT_EQ(runAndRead(QString::fromUtf16(c.program), QString::fromUtf16(c.variable)), c.expected)
      << QString::fromUtf16(c.program).toStdString();
}

// A declared variable converts what it is given: '12' is stored as 12, and 2 + 0.6 = 2.6 is
// rounded to 3. Arrays count from 0 and strings from 1, so a[2] and s[3] both name the third
// place. Writing an element leaves an earlier copy alone, as b and t show. A character takes only
// the first letter of the text assigned to it, so 'XYZ' stores X.
INSTANTIATE_TEST_SUITE_P(
    Table,
    Assignment,
    testing::Values(
        TAssignCase{u"x := 5;", u"x", TVariant(5)},
        TAssignCase{u"x := 5; x += 2;", u"x", TVariant(7)},
        TAssignCase{u"x := 5; x -= 7;", u"x", TVariant(-2)},
        TAssignCase{u"x := 5; x *= 3;", u"x", TVariant(15)},
        TAssignCase{u"s := 'ab'; s += 'c';", u"s", TVariant(u"abc"_s)},
        TAssignCase{
            u"function f: integer; var i: integer; begin i := '12'; result := i; end; x := f();", u"x", TVariant(12)},
        TAssignCase{u"function f: integer; var i: integer; begin i := 2; i += 0.6; result := i; end; x := f();",
                    u"x",
                    TVariant(3)},
        TAssignCase{
            u"a := [1, 2, 3]; a[2] := 7;", u"a", TVariant::array(varVariant, {TVariant(1), TVariant(2), TVariant(7)})},
        TAssignCase{u"a := [1, 2, 3]; b := a; a[0] := 9;",
                    u"b",
                    TVariant::array(varVariant, {TVariant(1), TVariant(2), TVariant(3)})},
        TAssignCase{u"a := [1, 2, 3]; a[1] += 10;",
                    u"a",
                    TVariant::array(varVariant, {TVariant(1), TVariant(12), TVariant(3)})},
        TAssignCase{u"s := 'abc'; s[1] := 'X';", u"s", TVariant(u"Xbc"_s)},
        TAssignCase{u"s := 'abc'; s[3] := 'XYZ';", u"s", TVariant(u"abX"_s)},
        TAssignCase{u"s := 'abc'; t := s; s[2] := 'Q';", u"t", TVariant(u"abc"_s)},
        TAssignCase{u"s := 'abc'; n := 0; s[1 + n] := 'z';", u"s", TVariant(u"zbc"_s)}));

struct TAssignError {
  const char16_t* program;
  // Only the start of the message, so that rows need not repeat any text that follows it.
  const char16_t* message;
};

class AssignmentErrors : public testing::TestWithParam<TAssignError> {};

TEST_P(AssignmentErrors, Message)
{
  const TAssignError& c = GetParam();
  try {
    // Built inside the try block so that an error is caught whether it comes from the constructor
    // or from Run.
    THtScriptParser engine(QString::fromUtf16(c.program));
    engine.Run();
    FAIL() << "no error for " << QString::fromUtf16(c.program).toStdString();
  } catch (const Exception& e) {
    EXPECT_TRUE(e.message().startsWith(QString::fromUtf16(c.message))) << e.message().toStdString();
  }
  // The run stack belongs to the evaluation context and not to the engine, so cells left behind by
  // a failed assignment would outlast the engine and still be there for the next script.
  EXPECT_EQ(evalContext().RunStackCount, 0);
}

// Two elements allow the indexes 0 and 1, two characters the indexes 1 and 2; one step outside
// either range raises. The row with a line break shows that the number reported is the line of the
// failing statement. A compound assignment checks its index too, and a target that ends in an
// operator is refused because it names nothing to store into.
INSTANTIATE_TEST_SUITE_P(
    Table,
    AssignmentErrors,
    testing::Values(TAssignError{u"a := [1, 2]; a[2] := 0;", u"Array index out of range at line 1"},
                    TAssignError{u"a := [1, 2]; a[-1] := 0;", u"Array index out of range at line 1"},
                    TAssignError{u"s := 'ab'; s[3] := 'x';", u"String index out of range at line 1"},
                    TAssignError{u"s := 'ab'; s[0] := 'x';", u"String index out of range at line 1"},
                    TAssignError{u"s := 'ab';\ns[1] := '';", u"String index out of range at line 2"},
                    TAssignError{u"s := 'ab'; s[9] += 'x';", u"String index out of range at line 1"},
                    TAssignError{u"x := 5; x[1] := 2;", u"Object instance expected"},
                    TAssignError{u"x := 5; x.foo := 2;", u"Object instance expected"},
                    TAssignError{u"x := 1; x + 1 := 2;", u"Variable or property expected at line 1"}));

} // namespace
