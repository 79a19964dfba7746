// TSpeech as scripts see it: its declaration texts word for word, and a script's own queue
// that speaks, waits on the main loop's timers, and closes the speech connection when freed.
#include "media/MediaScripts.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptParser.h"
#include "tests/media/SpeechSettings.h"
#include "tests/scripter/DeclarationCheck.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SpeechScripts, EveryListedTextIsRegisteredWordForWord)
{
  RegisterMediaScripts(GetScriptGlobal());
  declaration_check::expectListedTextsRegistered(QStringLiteral(VYND_TEST_DATA "/declarations"));
}

TEST(SpeechScripts, AScriptsQueueSpeaksWaitsAndClosesTheConnectionWhenFreed)
{
  RegisterMediaScripts(GetScriptGlobal());
  // No script main loop is set (the run is on a thread of its own, which a synchronous call
  // to the main thread would wait on forever): the queue takes the installed platform's.
  THeadlessGuiPlatform platform;
  const TSpeechSettings settings(1, true);
  THeadlessSpeechOutput& output = platform.speechOutput();
  output.setScreenReaderRunning(true);

  auto engine = std::make_unique<THtScriptParser>(u"s := TSpeech.Create;\n"
                                                  "s.Init;\n"
                                                  "s.text('hello');\n"
                                                  "s.Integer(-5, true);\n"
                                                  "s.float(3.14159);\n"
                                                  "s.text('later', false, 300);\n"
                                                  "if s.isTimerEnabled then s.text('waiting');\n"_s);
  runOnLargeStack([&] { engine->Run(); });
  platform.mainLoop().advance(1000);
  // The first output after Init interrupts; 'waiting' joined 'later' with no delay of its own.
  EXPECT_EQ(output.spoken().join(u'|').toStdString(), "!hello|!-5|3.14|later waiting");
  EXPECT_TRUE(output.isOpen());

  auto free = std::make_unique<THtScriptParser>(u"s := TSpeech.Create; s.Free;"_s);
  runOnLargeStack([&] { free->Run(); });
  EXPECT_FALSE(output.isOpen()) << "a freed queue closes the connection; the next output opens it again";
}
