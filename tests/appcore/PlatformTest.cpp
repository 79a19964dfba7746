// The platform facts as scripts read them: any letter case, writes ignored, the market
// published and empty.
#include "appcore/Platform.h"
#include "tests/appcore/ScriptRun.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Publishes one platform object to a script, lets the script read and write its facts, and checks
// the variables the script leaves behind.
TEST(PlatformTest, ScriptsReadTheFactsInAnyLetterCase)
{
  // Declared before the engine, so it is destroyed after the engine that refers to it.
  TPlatform platform;
  const auto engine = runAppCoreScript(
      u"var own: TPlatform; begin own := TPlatform.Create;"
      u" d := platform.IsDesktop and platform.ISDESKTOP and own.isdesktop;"
      u" m := platform.isMultiWin; w := platform.IsWindows; mob := platform.isMOBILE or platform.isAndroid"
      u" or platform.isIOs or platform.IsMacOs or platform.isPaymentsProhibited;"
      u" platform.isDeskTop := false; after := platform.isDeskTop;"
      u" market := platform.Market; gp := platform.market = MARKET_GOOGLE_PLAY;"
      u" consts := MARKET_GOOGLE_PLAY + ',' + MARKET_RUSTORE; own.Free; end"_s,
      [&](THtScriptParser& target) { target.SetObj(u"platform"_s, &platform); });
  // Three spellings are joined by and, one of them on an object the script created itself, so a
  // single false read fails this.
  EXPECT_EQ(engine->GetVar(u"d"_s), TVariant(true));
  EXPECT_EQ(engine->GetVar(u"m"_s), TVariant(true));
  EXPECT_EQ(engine->GetVar(u"w"_s), TVariant(false));
  // The or chain is false only if all five facts are false.
  EXPECT_EQ(engine->GetVar(u"mob"_s), TVariant(false));
  // The script assigned false just before this read.
  EXPECT_EQ(engine->GetVar(u"after"_s), TVariant(true));
  EXPECT_EQ(engine->GetVar(u"market"_s), TVariant(QString()));
  EXPECT_EQ(engine->GetVar(u"gp"_s), TVariant(false));
  EXPECT_EQ(engine->GetVar(u"consts"_s), TVariant(u"googleplay,rustore"_s));
}
