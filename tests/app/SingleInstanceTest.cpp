// The single-instance guard within one process: names, the message form, roles, and the
// delivery of messages one per wake.
#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// How long a test waits for another thread to reach the state it needs; it only bounds a
// failure.
constexpr auto kStateDeadline = std::chrono::seconds(20);

// Waits until the thread `threadId` (0 while it has not started) sleeps in poll(): the kernel
// shows the system call of a thread that sleeps in one, and "running" otherwise. False when the
// deadline passes first.
bool waitUntilSleepsInPoll(const std::atomic<pid_t>& threadId)
{
  const auto deadline = std::chrono::steady_clock::now() + kStateDeadline;
  while (std::chrono::steady_clock::now() < deadline) {
    if (const pid_t id = threadId) {
      std::ifstream state("/proc/self/task/" + std::to_string(id) + "/syscall");
      long call = -1;
      if (state >> call && (call == SYS_poll || call == SYS_ppoll))
        return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class SingleInstanceTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(fTemp.isValid());
    fFolder = fTemp.path();
  }

  QTemporaryDir fTemp;
  QString fFolder;
  const QString fName = TSingleInstance::channelName(0x12345678);
};

} // namespace

TEST(SingleInstanceNames, ChannelNameIsTheSignedMachineId)
{
  const struct {
    quint32 id;
    const char* name;
  } cases[] = {
      {0, "DrazoNet_0"},
      {305419896, "DrazoNet_305419896"},
      {0x7FFFFFFF, "DrazoNet_2147483647"},
      {0x80000000, "DrazoNet_-2147483648"},
      {0xFFFFFFFF, "DrazoNet_-1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TSingleInstance::channelName(c.id), QLatin1String(c.name)) << c.id;
}

TEST(SingleInstanceNames, MessageQuotesEachParameterWithoutEscaping)
{
  EXPECT_EQ(TSingleInstance::buildMessage({}), QStringLiteral("s"));
  const QString message = TSingleInstance::buildMessage({QStringLiteral("a"), QStringLiteral("b\"c")});
  EXPECT_EQ(message, QStringLiteral("\"a\" \"b\"c\" "));
  EXPECT_EQ(message.size(), 10);
  EXPECT_EQ(TSingleInstance::buildMessage({QString()}), QStringLiteral("\"\" "));
}

TEST(SingleInstanceNames, MessageBytesAreUtf16LittleEndianAndCapped)
{
  const QString text = QString::fromUtf16(u"a\u00E9\U0001F600");
  const QByteArray bytes = TSingleInstance::encodeMessage(text);
  EXPECT_EQ(bytes, QByteArray("\x61\x00\xE9\x00\x3D\xD8\x00\xDE", 8));
  EXPECT_EQ(TSingleInstance::decodeMessage(bytes), text);
  EXPECT_EQ(TSingleInstance::decodeMessage(bytes + 'x'), text) << "an odd last byte is dropped";

  const QString huge(TSingleInstance::kMaxMessageBytes, u'x');
  EXPECT_EQ(TSingleInstance::encodeMessage(huge).size(), TSingleInstance::kMaxMessageBytes);
}

TEST_F(SingleInstanceTest, FirstTakesTheLockOthersAreLaterStartsUntilItReleases)
{
  TSingleInstance first;
  ASSERT_EQ(first.acquire(fFolder, fName), TSingleInstance::Role::Running);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(fFolder + '/' + fName).constData(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  TSingleInstance second;
  EXPECT_EQ(second.acquire(fFolder, fName), TSingleInstance::Role::LaterStart);

  first.release();
  EXPECT_FALSE(QFile::exists(fFolder + '/' + fName));
  EXPECT_EQ(second.acquire(fFolder, fName), TSingleInstance::Role::Running);
}

TEST_F(SingleInstanceTest, LeftoverSocketOfAnEndedInstanceIsReplaced)
{
  QFile leftover(fFolder + '/' + fName);
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.close();
  TSingleInstance instance;
  ASSERT_EQ(instance.acquire(fFolder, fName), TSingleInstance::Role::Running);
  ASSERT_TRUE(TSingleInstance::sendMessage(fFolder, fName, QStringLiteral("s")));
  EXPECT_EQ(instance.waitMessage(1000), QStringLiteral("s"));
}

TEST_F(SingleInstanceTest, UnusableFolderFailsWithAReason)
{
  TSingleInstance instance;
  QString error;
  EXPECT_EQ(instance.acquire(QString(), fName, &error), TSingleInstance::Role::Failed);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(instance.acquire(fFolder + QStringLiteral("/missing"), fName, &error), TSingleInstance::Role::Failed);
  const QString tooLong = fFolder + '/' + QString(TSingleInstance::kMaxSocketPath, u'd');
  EXPECT_EQ(instance.acquire(tooLong, fName, &error), TSingleInstance::Role::Failed);
}

TEST_F(SingleInstanceTest, EachConnectionIsOneMessageReadOnePerWait)
{
  TSingleInstance instance;
  ASSERT_EQ(instance.acquire(fFolder, fName), TSingleInstance::Role::Running);
  EXPECT_EQ(instance.waitMessage(10), std::nullopt) << "nobody asked";

  // Two later starts before the running instance looks: both messages stay, in order.
  ASSERT_TRUE(TSingleInstance::sendMessage(fFolder, fName, TSingleInstance::buildMessage({"a", "b\"c"})));
  ASSERT_TRUE(TSingleInstance::sendMessage(fFolder, fName, TSingleInstance::buildMessage({})));
  EXPECT_EQ(instance.waitMessage(1000), QStringLiteral("\"a\" \"b\"c\" "));
  EXPECT_EQ(instance.waitMessage(1000), QStringLiteral("s"));
  EXPECT_EQ(instance.waitMessage(10), std::nullopt);

  // An empty message still wakes the reader; the caller drops it.
  ASSERT_TRUE(TSingleInstance::sendMessage(fFolder, fName, QString()));
  EXPECT_EQ(instance.waitMessage(1000), QString());
}

TEST_F(SingleInstanceTest, LaterStartWaitsBrieflyForTheRunningInstanceToListen)
{
  // The running instance takes its lock before it binds; a later start arriving in between
  // keeps trying for a moment instead of losing its message. Here the running instance binds
  // right after the later start's first attempt found nobody listening.
  TSingleInstance instance;
  int refused = 0;
  EXPECT_TRUE(TSingleInstance::sendMessage(fFolder, fName, QStringLiteral("s"), [&] {
    if (++refused == 1) {
      EXPECT_EQ(instance.acquire(fFolder, fName), TSingleInstance::Role::Running);
    }
  }));
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(instance.waitMessage(3000), QStringLiteral("s"));
}

TEST_F(SingleInstanceTest, SilentOrOversizedPeersCannotHoldOrFloodTheReader)
{
  TSingleInstance instance;
  ASSERT_EQ(instance.acquire(fFolder, fName), TSingleInstance::Role::Running);
  const QByteArray path = QFile::encodeName(fFolder + '/' + fName);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  const auto connectRaw = [&] {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return fd;
  };

  // Connected and silent: the read gives up after its time-out with an empty message.
  const int silent = connectRaw();
  EXPECT_EQ(instance.waitMessage(1000), QString());
  ::close(silent);

  // More than the cap: the message is cut there.
  const int flood = connectRaw();
  std::thread writer([flood] {
    const QByteArray bytes(TSingleInstance::kMaxMessageBytes + 4096, 'a');
    ::send(flood, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    ::close(flood);
  });
  const std::optional<QString> message = instance.waitMessage(1000);
  writer.join();
  ASSERT_TRUE(message);
  EXPECT_EQ(message->size(), TSingleInstance::kMaxMessageBytes / 2);
}

TEST_F(SingleInstanceTest, StoppedListenerRefusesAtOnceAndWakesItsReader)
{
  TSingleInstance instance;
  ASSERT_EQ(instance.acquire(fFolder, fName), TSingleInstance::Role::Running);
  std::atomic<pid_t> readerId{0};
  std::thread reader([&] {
    readerId = ::gettid();
    EXPECT_EQ(instance.waitMessage(60000), std::nullopt);
  });
  EXPECT_TRUE(waitUntilSleepsInPoll(readerId)) << "the reader never waited";
  instance.stopListening();
  reader.join();

  const QByteArray path = QFile::encodeName(fFolder + '/' + fName);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  EXPECT_NE(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(errno, ECONNREFUSED);
  ::close(fd);
}

TEST(SingleInstanceFolder, RuntimeFolderIsUsedOnlyWhenPrivate)
{
  QTemporaryDir runtime;
  QTemporaryDir temp;
  ASSERT_TRUE(runtime.isValid() && temp.isValid());
  // Environment changes are undone however the test ends.
  struct TEnvironment {
    QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QByteArray temp = qgetenv("TMPDIR");
    ~TEnvironment()
    {
      qputenv("XDG_RUNTIME_DIR", runtime);
      qputenv("TMPDIR", temp);
    }
  } saved;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  qputenv("TMPDIR", QFile::encodeName(temp.path()));

  ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
  EXPECT_EQ(TSingleInstance::channelFolder(), runtime.path());

  ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0755), 0);
  const QString fallback = TSingleInstance::channelFolder();
  EXPECT_TRUE(fallback.startsWith(temp.path() + '/')) << fallback.toStdString();
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(fallback).constData(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
}
