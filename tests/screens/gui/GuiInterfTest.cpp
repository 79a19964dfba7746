// The script-built screen on the headless backend: creation and freeing, its stores and its
// place among the open screens.
#include "tests/screens/gui/GuiInterfFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace screen_test;

class GuiInterfTest : public TGuiInterfFixture {};

TEST_F(GuiInterfTest, AScreenJoinsTheOpenScreensUntilItIsFreed)
{
  TGuiInterf* s = guiScreen();
  EXPECT_TRUE(listed(s));
  EXPECT_EQ(s->GetuniqueID(), u"dlgs_test"_s);
  EXPECT_NE(s->Lang(), nullptr);
  s->Free();
  EXPECT_EQ(InterfaceList->Count(), 0);
}

} // namespace
