// The program's speech: the core's Speech step makes the speech queue on the program's main
// loop, its start initialises speech output, and the shut-down's free closes the connection.
#include "app/ProgramSubsystems.h"
#include "appcore/OpenScreens.h"
#include "appcore/SharedObjects.h"
#include "media/Speech.h"
#include "platform/headless/HeadlessGuiPlatform.h"

#include <gtest/gtest.h>

TEST(ProgramSpeech, TheCoreSpeechIsTheQueueAndFreeingItClosesTheConnection)
{
  THeadlessGuiPlatform platform;
  THeadlessSpeechOutput& output = platform.speechOutput();
  output.setScreenReaderRunning(true);
  TProgramSubsystems subsystems(platform.mainLoop());
  std::unique_ptr<TCoreSpeech> speech = subsystems.createSpeech();
  ASSERT_NE(dynamic_cast<TSpeech*>(speech.get()), nullptr);

  speech->Init(); // without general settings: the default mode, speech through the service
  EXPECT_TRUE(output.isOpen());
  EXPECT_TRUE(isAccessibilityEnabled());
  static_cast<TSpeech*>(speech.get())->Text(QStringLiteral("ready"), false, 0);
  EXPECT_EQ(output.spoken(), QStringList{QStringLiteral("!ready")});

  speech.reset();
  EXPECT_FALSE(output.isOpen());
  SpeechOutputActive = false;
}
