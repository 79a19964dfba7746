// Two real starts of the program: the second hands over and ends, and two starts at the same
// moment give exactly one running instance.
#include "ProgramFixture.h"

namespace {

// Waits until the running instance listens (its socket appears), or the process ends.
bool waitUntilListening(TChildProcess& process, const QString& socket)
{
  for (int i = 0; i < 1000; ++i) {
    if (QFile::exists(socket))
      return true;
    if (process.finished(20))
      return false;
  }
  return false;
}

} // namespace

using TwoInstancesTest = ProgramFixture;

TEST_F(TwoInstancesTest, SecondStartHandsOverAndEnds)
{
  auto first = start();
  ASSERT_TRUE(waitUntilListening(*first, socketPath()));
  EXPECT_EQ(runToEnd({QStringLiteral("a"), QStringLiteral("b\"c")}), 0);
  EXPECT_EQ(runToEnd(), 0);
  EXPECT_TRUE(first->running());
}

TEST_F(TwoInstancesTest, StartsAtTheSameMomentGiveOneRunningInstance)
{
  for (int round = 0; round < 3; ++round) {
    auto a = start();
    auto b = start();
    ASSERT_TRUE(a->started() && b->started());
    // One of them hands over and ends; the other keeps running.
    TChildProcess* ended = nullptr;
    for (int i = 0; i < 1000 && !ended; ++i) {
      if (a->finished(10))
        ended = a.get();
      else if (b->finished(10))
        ended = b.get();
    }
    ASSERT_NE(ended, nullptr) << "round " << round;
    EXPECT_EQ(ended->exitCode(), 0);
    TChildProcess* running = ended == a.get() ? b.get() : a.get();
    EXPECT_TRUE(waitUntilListening(*running, socketPath())) << "round " << round;
    EXPECT_TRUE(running->running()) << "round " << round;
    running->stop();
  }
}

TEST_F(TwoInstancesTest, StartWhileTheRunningInstanceEndsBecomesTheNextOne)
{
  auto ending = std::make_unique<TSingleInstance>();
  ASSERT_EQ(ending->acquire(runtimeFolder(), fChannel), TSingleInstance::Role::Running);
  ending->stopListening(); // it no longer reads, but still holds the lock
  auto later = start();
  std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the later start keeps trying
  ending.reset();                                              // the lock is free now
  EXPECT_TRUE(waitUntilListening(*later, socketPath()));
  EXPECT_TRUE(later->running());
}

TEST_F(TwoInstancesTest, TerminationSignalEndsTheRunningInstanceInOrder)
{
  auto running = start();
  ASSERT_TRUE(waitUntilListening(*running, socketPath()));
  running->stop(); // SIGTERM
  EXPECT_EQ(running->exitCode(), 0);
  EXPECT_FALSE(QFile::exists(socketPath())) << "the ordered shut-down removes the socket";
}

TEST_F(TwoInstancesTest, StartThatFailsInTheCoreEndsInOrder)
{
  // A settings file over its size cap that cannot be set aside (a folder holding a file has
  // taken its ".damaged" name) makes loading the settings fail during the start.
  const QString folder = fTemp.path() + QStringLiteral("/data/") + serviceDomain() + QStringLiteral("/config");
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/app.ini.damaged")));
  QFile occupant(folder + QStringLiteral("/app.ini.damaged/kept"));
  ASSERT_TRUE(occupant.open(QIODevice::WriteOnly));
  occupant.close();
  QFile settings(folder + QStringLiteral("/app.ini"));
  ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
  ASSERT_TRUE(settings.resize(qint64(64) * 1024 * 1024));
  settings.close();
  EXPECT_EQ(runToEnd(), 0);
  EXPECT_FALSE(QFile::exists(socketPath())) << "the ordered shut-down removes the socket";
}
