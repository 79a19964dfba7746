// The magic routines where the host takes part: variables backed by the host hooks,
// single-byte texts the host hands in, and constants the host resets.
#include "core/ScriptException.h"
#include "scripter/ScriptParser.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Inc, Dec, Delete and SetLength of a host-backed variable: the read hook refreshes it first,
// the write hook sees the new value once (SetLength of a text changes it without the hook).
TEST(MagicTest, HostBackedVariablesAreRefreshedAndToldOfTheirNewValue)
{
  struct TCase {
    QString Script;
    TVariant HostValue;
    TVariant Expected;
    int Writes;
  };
  const TCase cases[] = {
      {u"Inc(h);"_s, TVariant(qint32(41)), TVariant(qint32(42)), 1},
      {u"Inc(h, 2147483647);"_s, TVariant(qint32(1)), TVariant(qint32(-2147483647 - 1)), 1},
      {u"Dec(h, 2);"_s, TVariant(2.5), TVariant(0.5), 1},
      {u"Delete(h, 1, 1);"_s, TVariant(u"xab"_s), TVariant(u"ab"_s), 1},
      {u"SetLength(h, 1);"_s, TVariant(u"ab"_s), TVariant(u"a"_s), 0},
  };
  for (const TCase& c : cases) {
    THtScriptParser engine(c.Script);
    engine.SetVar(u"h"_s, TVariant(u"stale"_s));
    int writes = 0;
    TVariant written;
    engine.Events.OnGetVar = [&](TExVariable& variable) {
      if (variable.Name == u"h" && written.isEmpty())
        variable.FValue = c.HostValue;
    };
    engine.Events.OnSetVar = [&](TExVariable& variable) {
      if (variable.Name == u"h") {
        ++writes;
        written = variable.FValue;
      }
    };
    engine.Run();
    engine.Events = {};
    EXPECT_EQ(engine.GetVar(u"h"_s), c.Expected) << c.Script.toStdString();
    EXPECT_EQ(writes, c.Writes) << c.Script.toStdString();
  }
}

TEST(MagicTest, LengthOfSingleByteAndWideTextsIsTheirLength)
{
  THtScriptParser engine(u"a := Length(b); h := High(b); w := Length(o);"_s);
  engine.SetVar(u"b"_s, TVariant::ansiString("\xd0\xb6z"));
  engine.SetVar(u"o"_s, TVariant::oleStr(u"abc"_s));
  engine.Run();
  EXPECT_EQ(engine.GetVar(u"a"_s), TVariant(qint32(3)));
  EXPECT_EQ(engine.GetVar(u"h"_s), TVariant(qint32(3)));
  EXPECT_EQ(engine.GetVar(u"w"_s), TVariant(qint32(3)));
}

TEST(MagicTest, SetConstChangesOnlyAKnownConstant)
{
  THtScriptParser engine;
  engine.RegisterConst(u"_Host"_s, TVariant(u"a.example"_s));
  engine.SetConst(u"_HOST"_s, TVariant(qint32(7)));
  TVariant value;
  ASSERT_TRUE(engine.FindConst(u"_host"_s, value));
  EXPECT_EQ(value, TVariant(qint32(7)));
  EXPECT_THROW(engine.SetConst(u"_missing"_s, TVariant(1)), EHtScriptException);
  EXPECT_FALSE(engine.FindConst(u"_missing"_s, value));
}

} // namespace
