// Later starts of the real program reach a running instance in this process: the exact
// message, and the main window brought to the front once per non-empty message.
#include "ProgramFixture.h"

#include "app/EventWaitThread.h"
#include "app/Program.h"
#include "appcore/CoreGlobals.h"
#include "core/Dirs.h"
#include "platform/headless/HeadlessGuiPlatform.h"

#include <thread>

using LaterStartTest = ProgramFixture;

TEST_F(LaterStartTest, MessageArrivesAsTheExactCommandLine)
{
  TSingleInstance instance;
  ASSERT_EQ(instance.acquire(runtimeFolder(), fChannel), TSingleInstance::Role::Running);

  const struct {
    QStringList parameters;
    QString message;
  } cases[] = {
      {{QStringLiteral("a"), QStringLiteral("b\"c")}, QStringLiteral("\"a\" \"b\"c\" ")},
      {{}, QStringLiteral("s")},
      {{QString::fromUtf16(u"\u00E9t\u00E9 \U0001F600")}, QString::fromUtf16(u"\"\u00E9t\u00E9 \U0001F600\" ")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runToEnd(c.parameters), 0);
    EXPECT_EQ(instance.waitMessage(5000), c.message) << c.parameters.join(u',').toStdString();
  }
}

TEST_F(LaterStartTest, EventWaitThreadShowsOncePerNonEmptyMessageOnTheMainThread)
{
  TVirtualMainLoop loop;
  TSingleInstance instance;
  ASSERT_EQ(instance.acquire(runtimeFolder(), fChannel), TSingleInstance::Role::Running);

  // Sent before the thread exists: it waits in the channel and is read once the thread runs.
  ASSERT_TRUE(TSingleInstance::sendMessage(runtimeFolder(), fChannel, QString()));
  int shows = 0;
  std::thread::id shownOn;
  TEventWaitThread waiter(loop, instance, [&] {
    ++shows;
    shownOn = std::this_thread::get_id();
  });
  ASSERT_EQ(runToEnd(), 0);
  // The empty message and the program's "s", in that order.
  loop.waitServing([&] { return waiter.messagesRead() >= 2; });
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(shownOn, std::this_thread::get_id());

  waiter.Terminate();
  waiter.WaitFor();
}

TEST_F(LaterStartTest, RunningInstanceComesToTheFront)
{
  // The core keeps its settings in the private home, not in this process's real one.
  const TDirs savedDirs = Dirs;
  Dirs.Data = fTemp.path() + QStringLiteral("/data/vynd");
  Dirs.Temp = fTemp.path() + QStringLiteral("/run");
  Dirs.Cache = Dirs.Data + QStringLiteral("/cache");
  Dirs.Lng = Dirs.Data + QStringLiteral("/langs");
  THeadlessGuiPlatform platform;
  TSingleInstance instance;
  ASSERT_EQ(instance.acquire(runtimeFolder(), fChannel), TSingleInstance::Role::Running);

  // The later start ends before the event-wait thread exists: its message waits in the
  // channel and brings the window forward once the thread runs.
  const int laterExit = runToEnd({QStringLiteral("ignored")});
  int broughtToFront = 0;
  std::thread watcher([&] {
    // The main screen shows its window once its script is ready, and the program ships none
    // yet: only the later start brings the window forward.
    for (int tries = 0; tries < 500 && broughtToFront < 1; ++tries) {
      platform.mainLoop().callSync(
          [&] { broughtToFront = platform.mainWindow() ? platform.mainWindow()->broughtToFront() : 0; });
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    platform.quit();
  });
  EXPECT_EQ(runRunningInstance(instance, platform), 0);
  watcher.join();
  EXPECT_EQ(laterExit, 0);
  EXPECT_EQ(broughtToFront, 1);
  EXPECT_EQ(MainInterf, nullptr);
  Dirs = savedDirs;
}
