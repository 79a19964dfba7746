// The hold-to-talk combinations on a real X server: keys held with xdotool on an Xvfb server
// the test starts, read back through the Qt backend's modifier sides (the server's key map).
#include "platform/qt/QtModifierKeys.h"
#include "rooms/VoiceKeys.h"
#include "tests/platform/DesktopServers.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

using voice_keys::combinationDown;
using voice_keys::sidesDown;

// The right Alt key's keycode (<RALT>) in the evdev keycodes Xvfb's keyboard uses; the US layout
// gives it Alt_R and the German one ISO_Level3_Shift.
constexpr const char* kRightAltKeycode = "108";

class VoiceKeysOnX : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    fX = std::make_unique<TXvfb>();
    ASSERT_FALSE(fX->display().isEmpty()) << "Xvfb did not start";
    qputenv("DISPLAY", fX->display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    static int argc = 0;
    fApp = std::make_unique<QGuiApplication>(argc, nullptr);
  }
  static void TearDownTestSuite()
  {
    fApp.reset();
    fX.reset();
  }
  void SetUp() override
  {
    ASSERT_TRUE(fApp);
    fKeys = createQtModifierKeys(fTracker);
  }
  void TearDown() override
  {
    // Every key goes up again, in the layout the test left.
    for (const char* key : {"Alt_L", "Alt_R", "ISO_Level3_Shift", kRightAltKeycode})
      xdotool({"keyup", key});
    ASSERT_TRUE(tool({"setxkbmap", "-layout", "us"}));
  }

  static bool tool(std::vector<QByteArray> args)
  {
    return runTool(std::move(args), {"DISPLAY=" + fX->display().toLocal8Bit()}).has_value();
  }
  static bool xdotool(std::vector<QByteArray> args)
  {
    args.insert(args.begin(), "xdotool");
    return tool(std::move(args));
  }
  voice_keys::TSidesDown down() const { return sidesDown(*fKeys); }

  static inline std::unique_ptr<TXvfb> fX;
  static inline std::unique_ptr<QGuiApplication> fApp;
  TModifierKeyTracker fTracker;
  std::unique_ptr<TModifierKeys> fKeys;
};

// Right Alt alone is pressed by its keycode: given the keysym Alt_R, xdotool also presses the
// modifier that Alt_R is bound to (Mod1) through that modifier's first keycode, which is left
// Alt's, so the server's key map would show both Alts down. A keycode number is pressed alone.
TEST_F(VoiceKeysOnX, RightAltMakesValueOneAndNotValueTwo)
{
  EXPECT_FALSE(combinationDown(1, down()));
  ASSERT_TRUE(xdotool({"keydown", kRightAltKeycode}));
  EXPECT_TRUE(fKeys->isKeyDown(TModifierSide::RightAlt));
  EXPECT_FALSE(fKeys->isKeyDown(TModifierSide::LeftAlt));
  EXPECT_TRUE(combinationDown(1, down()));
  EXPECT_FALSE(combinationDown(2, down()));
  EXPECT_TRUE(combinationDown(5, down())) << "Alt on either side";
  ASSERT_TRUE(xdotool({"keyup", kRightAltKeycode}));
  EXPECT_FALSE(combinationDown(1, down()));
  EXPECT_FALSE(fKeys->isKeyDown(TModifierSide::RightAlt));
}

TEST_F(VoiceKeysOnX, BothAltsMakeValueSeven)
{
  ASSERT_TRUE(xdotool({"keydown", "Alt_L"}));
  EXPECT_TRUE(combinationDown(2, down()));
  EXPECT_FALSE(combinationDown(7, down()));
  ASSERT_TRUE(xdotool({"keydown", kRightAltKeycode}));
  EXPECT_TRUE(combinationDown(7, down()));
  EXPECT_FALSE(combinationDown(1, down()));
  EXPECT_FALSE(combinationDown(2, down()));
}

TEST_F(VoiceKeysOnX, AltGrOfALayoutThatHasItCountsAsRightAlt)
{
  // The German layout puts ISO_Level3_Shift (AltGr) where the US one has Alt_R.
  ASSERT_TRUE(tool({"setxkbmap", "-layout", "de"}));
  ASSERT_TRUE(xdotool({"keydown", "ISO_Level3_Shift"}));
  EXPECT_TRUE(fKeys->isKeyDown(TModifierSide::RightAlt));
  EXPECT_TRUE(combinationDown(1, down()));
  EXPECT_FALSE(combinationDown(2, down()));
}

} // namespace
