// The Qt-driven main loop: calls from other threads, delays and timers run on the thread of
// the Qt event loop, in the queue's order.
#include "platform/qt/QtMainLoop.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

class QtMainLoopTest : public ::testing::Test {
protected:
  // Runs the Qt event loop until `done` holds or the deadline passes.
  bool runUntil(const std::function<bool()>& done, int deadlineMs = 5000)
  {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < deadlineMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return done();
  }

  int argc = 1;
  char name[8] = "test";
  char* argv[2] = {name, nullptr};
  QCoreApplication app{argc, argv};
  TQtMainLoop loop;
};

} // namespace

TEST_F(QtMainLoopTest, WorkerPostsAndSyncCallsRunOnTheMainThread)
{
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> calls;
  std::vector<std::thread::id> threads;
  int owner = 0;
  std::thread worker([&] {
    loop.post(&owner, [&] {
      calls.push_back("posted");
      threads.push_back(std::this_thread::get_id());
    });
    loop.callSync([&] {
      calls.push_back("sync");
      threads.push_back(std::this_thread::get_id());
    });
  });
  ASSERT_TRUE(runUntil([&] { return calls.size() == 2; }));
  worker.join();
  // Both ran; which first depends on whether a pass ran between the two (a waiting
  // synchronous call goes before posted calls within one pass).
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"posted", "sync"}));
  EXPECT_EQ(threads, (std::vector<std::thread::id>{mainThread, mainThread}));
}

TEST_F(QtMainLoopTest, DelaysAndTimersFollowTheClock)
{
  std::vector<std::string> calls;
  int owner = 0;
  const qint64 start = loop.now();
  loop.postDelayed(&owner, 60, [&] { calls.push_back("60"); });
  loop.postDelayed(&owner, 20, [&] { calls.push_back("20"); });
  int ticks = 0;
  MainLoop::TimerId id = 0;
  id = loop.startTimer(5, true, [&] {
    if (++ticks == 3)
      loop.stopTimer(id);
  });
  ASSERT_TRUE(runUntil([&] { return calls.size() == 2 && ticks >= 3; }));
  EXPECT_EQ(calls, (std::vector<std::string>{"20", "60"}));
  EXPECT_GE(loop.now() - start, 60) << "a delayed call never runs early";
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(loop.timerActive(id));
}

TEST_F(QtMainLoopTest, RaisingCallDoesNotStopTheLoop)
{
  bool after = false;
  int owner = 0;
  loop.post(&owner, [] { throw std::runtime_error("boom"); });
  loop.post(&owner, [&] { after = true; });
  EXPECT_TRUE(runUntil([&] { return after; }));
}

TEST_F(QtMainLoopTest, WaitServingLetsAWorkerInsideASyncCallFinish)
{
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    loop.callSync([] {});
    finished = true;
    loop.wakeWaiters();
  });
  loop.waitServing([&] { return finished.load(); });
  worker.join();
  EXPECT_TRUE(finished);
}
