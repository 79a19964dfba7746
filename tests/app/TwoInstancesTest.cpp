// Two real starts of the program: the second hands over and ends, and two starts at the same
// moment give exactly one running instance.
#include "ProgramFixture.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// How long a test waits for a start to reach the state it needs; it only bounds a failure.
constexpr int kStateDeadlineMs = 20000;

// Sees a process close `path` after opening it for writing: a start opens the lock file beside
// the socket to try the lock, and closes it again at once when another instance holds it.
class TLockTriedWatch {
public:
  explicit TLockTriedWatch(const QString& path) : fFd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
  {
    if (fFd >= 0 && ::inotify_add_watch(fFd, QFile::encodeName(path).constData(), IN_CLOSE_WRITE) < 0) {
      ::close(fFd);
      fFd = -1;
    }
  }
  TLockTriedWatch(const TLockTriedWatch&) = delete;
  TLockTriedWatch& operator=(const TLockTriedWatch&) = delete;
  ~TLockTriedWatch()
  {
    if (fFd >= 0)
      ::close(fFd);
  }

  // True once a close was seen; false when the deadline passed first.
  bool wait()
  {
    pollfd watch{fFd, POLLIN, 0};
    return fFd >= 0 && ::poll(&watch, 1, kStateDeadlineMs) == 1;
  }

private:
  int fFd;
};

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
  TLockTriedWatch lockTried(socketPath() + QStringLiteral(".lock"));
  auto later = start();
  // The later start found the lock held and keeps trying to hand over; only then does the
  // running instance end, within the kConnectRetryMs the later start tries before it takes
  // the lock itself.
  ASSERT_TRUE(lockTried.wait()) << "the later start never tried the lock";
  ending.reset(); // the lock is free now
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
