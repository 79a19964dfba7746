// The host constant "_host": a value the main window's connect-via-IP handler published before
// the screens registered stays; the screens register it only when nobody has. Its own program,
// since the registration runs once per process.
#include "appcore/AppCoreScripts.h"
#include "core/VariantConvert.h"
#include "screens/base/ScreenScripts.h"
#include "scripter/ScriptParser.h"

#include <gtest/gtest.h>

TEST(GuiInterfHost, AHostPublishedBeforeTheScreensRegisteredIsKept)
{
  PublishHostConstant(QStringLiteral("10.1.2.3"));
  RegisterScreenScripts(GetScriptGlobal());
  TVariant host;
  ASSERT_TRUE(GetScriptGlobal()->FindConst(QStringLiteral("_host"), host));
  EXPECT_EQ(varToStr(host), QStringLiteral("10.1.2.3"));
}
