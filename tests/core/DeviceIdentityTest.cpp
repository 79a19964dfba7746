// Machine identifier, device key and hardware identifier over fake system files.
#include "core/DeviceIdentity.h"

#include "core/Exception.h"
#include "core/Hashes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kFakeMachineId[] = "0123456789abcdef0123456789abcdef";
// The first 4 bytes, little-endian, of the SHA-256 of kFakeMachineId.
constexpr quint32 kFakeMachineIdValue = 1136505150u;

// An ASSERT here returns from this helper alone, so the calling test carries on after the recorded
// failure. The file is closed when the helper returns, which puts the content on disk before the
// code under test reads it.
void writeFile(const QString& path, const QByteArray& content)
{
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(content);
}

// A missing file and an empty one both come back as an empty array; tests that must tell them
// apart check the size, the mode or the existence instead.
QByteArray readFile(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int modeOf(const QString& path)
{
  // lstat looks at the entry itself, so a symbolic link is not followed, and -1 means that nothing
  // of that name exists.
  struct stat st {};
  return lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

class DeviceIdentity : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(fBase.isValid());
    // The folder is named but not made, and its parent is missing too, so loadDeviceIdentity has
    // to create both levels.
    fAuth = fBase.path() + QStringLiteral("/share/vynd");
    fMachineIdFile = fBase.path() + QStringLiteral("/machine-id");
  }

  QString authFile(const char* name) const { return fAuth + QLatin1Char('/') + QLatin1String(name); }

  QTemporaryDir fBase;
  QString fAuth, fMachineIdFile;
};

TEST_F(DeviceIdentity, FromTheSystemMachineId)
{
  // The expected number comes from the identifier without a line break, so a match shows that the
  // break is dropped before hashing.
  writeFile(fMachineIdFile, QByteArray(kFakeMachineId) + "\n");
  const TDeviceIdentity first = loadDeviceIdentity(fAuth, fMachineIdFile);
  EXPECT_EQ(first.machineId, kFakeMachineIdValue);
  EXPECT_EQ(first.deviceKey.size(), kDeviceKeySize);
  EXPECT_FALSE(QFile::exists(authFile("device.id"))); // not needed while the system has an id

  // Stable across starts; the Auth folder and the key file are private.
  const TDeviceIdentity second = loadDeviceIdentity(fAuth, fMachineIdFile);
  EXPECT_EQ(second.machineId, first.machineId);
  EXPECT_EQ(second.deviceKey, first.deviceKey);
  EXPECT_EQ(modeOf(fAuth), 0700);
  // The parent folder did not exist either, and whatever is created on the way must be as private
  // as the last level.
  EXPECT_EQ(modeOf(fBase.path() + QStringLiteral("/share")), 0700);
  EXPECT_EQ(modeOf(authFile("device.key")), 0600);
  EXPECT_EQ(readFile(authFile("device.key")).size(), kDeviceKeySize);
  // Hidden entries are listed as well, so that a left-over temporary file with a leading dot would
  // show up. The lock file is expected to stay.
  EXPECT_EQ(QDir(fAuth).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({QStringLiteral("device.key"), QStringLiteral("device.lock")}))
      << "no temporary file left behind";

  // Another user on the same computer: the same machine, another key.
  const TDeviceIdentity other = loadDeviceIdentity(fBase.path() + QStringLiteral("/other"), fMachineIdFile);
  EXPECT_EQ(other.machineId, first.machineId);
  EXPECT_NE(other.deviceKey, first.deviceKey);
}

TEST_F(DeviceIdentity, DeviceKeyDerivationIsFixed)
{
  // A change here makes every saved sign-in undecodable.
  writeFile(fMachineIdFile, kFakeMachineId);
  QByteArray key;
  // The key file holds the bytes 00 to 0F; with the machine identifier fixed as well, the result
  // can be compared with a constant.
  for (char i = 0; i < 16; ++i)
    key.append(i);
  writeFile(authFile("device.key"), key);
  const TDeviceIdentity identity = loadDeviceIdentity(fAuth, fMachineIdFile);
  // The key in memory is derived from the stored one and is not a copy of it: the file holds 00 01
  // 02 and so on, while the identity starts with 1B F3.
  EXPECT_EQ(identity.deviceKey.toHex().toUpper(), QByteArray("1BF339B641EA3B44AE940326B664978F"));
  EXPECT_EQ(readFile(authFile("device.key")), key); // the user's key is kept as it is
}

TEST_F(DeviceIdentity, WithoutSystemMachineIdAKeptIdentifierIsUsed)
{
  // A null array stands for "no file" and QByteArray("") for a file with no content. The two
  // compare equal, so isNull() below has to tell them apart.
  const std::pair<const char*, QByteArray> cases[] = {
      {"missing", QByteArray()},
      {"empty", QByteArray("")},
      {"blank", QByteArray(" \n\n")},
      {"oversized", QByteArray(5000, 'a')},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    // Each row has its own folder; otherwise the device.id made by the first row would serve the
    // later ones and their creation would go untested.
    const QString auth = fBase.path() + QLatin1Char('/') + QLatin1String(name);
    const QString idFile = auth + QStringLiteral("-machine-id");
    if (!content.isNull())
      writeFile(idFile, content);
    const TDeviceIdentity first = loadDeviceIdentity(auth, idFile);
    const QByteArray kept = readFile(auth + QStringLiteral("/device.id"));
    EXPECT_EQ(kept.size(), 32);
    // fromHex skips characters that are not hexadecimal digits, so any such character would make
    // the round trip shorter than the text.
    EXPECT_EQ(QByteArray::fromHex(kept).toHex(), kept.toLower()); // hexadecimal digits only
    EXPECT_EQ(modeOf(auth + QStringLiteral("/device.id")), 0600);
    // The kept identifier becomes a number by the same rule as the system's: the first four digest
    // bytes, lowest first. Bytes 01 02 03 04 would give 0x04030201. The cast to quint8 comes first
    // because a negative char would otherwise fill the upper bits with ones when widened.
    const QByteArray digest = sha256Digest(kept);
    EXPECT_EQ(first.machineId,
              quint32(quint8(digest[0])) | quint32(quint8(digest[1])) << 8 | quint32(quint8(digest[2])) << 16
                  | quint32(quint8(digest[3])) << 24);
    const TDeviceIdentity second = loadDeviceIdentity(auth, idFile);
    EXPECT_EQ(second.machineId, first.machineId);
    EXPECT_EQ(second.deviceKey, first.deviceKey);
  }
}

TEST_F(DeviceIdentity, DamagedKeptFilesAreKeptAsideAndReplaced)
{
  // This path is never created, so the kept device.id has to be used and damage to it is noticed.
  const QString noSystemId = fBase.path() + QStringLiteral("/none");
  struct TCase {
    const char* file;
    QByteArray content;
  };
  // Sizes 15 and 17 lie on either side of the required 16 bytes. The two identifier rows fail for
  // different reasons: the first has the right length but wrong characters, the second has valid
  // digits but half the length.
  const TCase cases[] = {
      {"device.key", QByteArray(15, 'k')},
      {"device.key", QByteArray(17, 'k')},
      {"device.key", QByteArray()},
      {"device.key", QByteArray(100000, 'k')}, // beyond the read cap
      {"device.id", QByteArray("not hexadecimal at all, 32 chars")},
      {"device.id", QByteArray("0123456789abcdef")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.content.size()) + " bytes");
    // This also clears the ".damaged" copy of the previous row, which could otherwise be mistaken
    // for this row's.
    QDir(fAuth).removeRecursively();
    writeFile(authFile(c.file), c.content);
    const TDeviceIdentity repaired = loadDeviceIdentity(fAuth, noSystemId);
    // Exactly one notice: the other kept file is merely absent in this row, and creating it is no
    // repair.
    ASSERT_EQ(repaired.notices.size(), 1);
    EXPECT_TRUE(repaired.notices.front().contains(QLatin1String(c.file)));
    // The damaged file must be set aside whole, including the row that is larger than what the
    // loader reads.
    EXPECT_EQ(readFile(authFile(c.file) + QStringLiteral(".damaged")), c.content);
    EXPECT_EQ(modeOf(authFile(c.file)), 0600);
    // The fresh file holds from now on.
    const TDeviceIdentity again = loadDeviceIdentity(fAuth, noSystemId);
    EXPECT_TRUE(again.notices.isEmpty());
    EXPECT_EQ(again.machineId, repaired.machineId);
    EXPECT_EQ(again.deviceKey, repaired.deviceKey);
  }
}

TEST_F(DeviceIdentity, AuthFolderThatCannotBeMadeIsAnError)
{
  writeFile(fAuth, "a file where the folder should be");
  EXPECT_THROW(loadDeviceIdentity(fAuth, fMachineIdFile), Exception);
  EXPECT_THROW(loadDeviceIdentity(QString(), fMachineIdFile), Exception);
}

TEST_F(DeviceIdentity, SimultaneousFirstStartsAgree)
{
  // Several rounds widen the window in which the creators overlap.
  constexpr int kRounds = 20;
  constexpr int kThreads = 8;
  const QString noSystemId = fBase.path() + QStringLiteral("/none");
  for (int round = 0; round < kRounds; ++round) {
    const QString auth = fBase.path() + QStringLiteral("/round") + QString::number(round) + QStringLiteral("/vynd");
    // Both vectors get their full size before the threads start, and each thread writes only its
    // own element, so no lock is needed.
    std::vector<TDeviceIdentity> results(kThreads);
    std::vector<std::string> errors(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back([&, i] {
        // An exception that leaves a thread function ends the whole process, so its text is
        // carried out and checked after the join.
        try {
          results[i] = loadDeviceIdentity(auth, noSystemId);
        } catch (const std::exception& e) {
          errors[i] = e.what();
        }
      });
    // All threads are joined before the first ASSERT: returning from the test with a joinable
    // thread would terminate the program.
    for (std::thread& t : threads)
      t.join();
    for (int i = 0; i < kThreads; ++i) {
      ASSERT_EQ(errors[i], std::string()) << "round " << round << ", thread " << i;
      EXPECT_EQ(results[i].machineId, results[0].machineId) << "round " << round;
      EXPECT_EQ(results[i].deviceKey, results[0].deviceKey) << "round " << round;
    }
  }
}

TEST_F(DeviceIdentity, TheStartSetsTheMachineIdAtOnceAndTheKeyWhenItFinishes)
{
  writeFile(fMachineIdFile, kFakeMachineId);
  const QByteArray before("not set yet");
  // A recognisable old value shows when the global is written: it must still be there after the
  // constructor and be replaced by finish().
  deviceKey = before;
  machineId = 0;
  TDeviceIdentityStart start(fAuth, fMachineIdFile);
  EXPECT_EQ(machineId, kFakeMachineIdValue);
  EXPECT_EQ(deviceKey, before);
  EXPECT_TRUE(start.notices().isEmpty());
  EXPECT_TRUE(start.finish().isEmpty());
  const TDeviceIdentity expected = loadDeviceIdentity(fAuth, fMachineIdFile);
  EXPECT_EQ(machineId, expected.machineId);
  EXPECT_EQ(deviceKey, expected.deviceKey);
  EXPECT_EQ(readFile(authFile("device.key")).size(), kDeviceKeySize);
}

TEST_F(DeviceIdentity, TheStartGivesEachStepsRepairsAndErrorsWhereThatStepEnds)
{
  const QString noSystemId = fBase.path() + QStringLiteral("/none");
  // A damaged identifier is the first step's repair, a damaged key the second's.
  writeFile(authFile("device.id"), "not hexadecimal");
  writeFile(authFile("device.key"), "short");
  {
    TDeviceIdentityStart start(fAuth, noSystemId);
    // The constructor ends the identifier step, so its repair is known here, while the key's
    // repair is reported by finish() alone.
    ASSERT_EQ(start.notices().size(), 1);
    EXPECT_TRUE(start.notices()[0].contains(QStringLiteral("device.id"))) << start.notices()[0].toStdString();
    const QStringList keyNotices = start.finish();
    ASSERT_EQ(keyNotices.size(), 1);
    EXPECT_TRUE(keyNotices[0].contains(QStringLiteral("device.key"))) << keyNotices[0].toStdString();
  }
  // A key that can be neither read nor set aside (a folder where the key should be, its
  // aside name taken by a folder that is not empty): the start goes on, the finish raises.
  QFile::remove(authFile("device.key"));
  // The repair above left a fresh key and a ".damaged" file; mkpath cannot make folders under
  // names that files hold.
  QFile::remove(authFile("device.key.damaged"));
  ASSERT_TRUE(QDir().mkpath(authFile("device.key")));
  // A rename can replace an empty folder but not one with an entry in it, hence the extra level.
  ASSERT_TRUE(QDir().mkpath(authFile("device.key.damaged") + QStringLiteral("/kept")));
  TDeviceIdentityStart start(fAuth, noSystemId);
  // The failure happened in the worker; finish() is where it reaches the caller as an exception.
  EXPECT_THROW(start.finish(), Exception);
  // Dropped without finish(), the start waits for its worker.
  {
    // The key folder is still in the way, so this worker fails as well, and the destructor has to
    // end without raising that error.
    TDeviceIdentityStart unfinished(fAuth, noSystemId);
  }
}

// ---- Hardware identifier ----

class HardwareId : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(fSys.isValid()); }

  // The line break imitates sysfs, whose values end with one.
  void dmi(const char* name, const QByteArray& value)
  {
    writeFile(fSys.path() + QStringLiteral("/class/dmi/id/") + QLatin1String(name), value + "\n");
  }

  // An interface as sysfs shows it: a link into the device tree, with a `device` link when
  // real hardware backs it.
  void net(const char* name, const QByteArray& address, bool physical)
  {
    // The interface's own folder lies outside class/net and is reached through a link, so the
    // reader has to follow links to find the address.
    const QString real = fSys.path() + QStringLiteral("/devices/") + QLatin1String(name);
    writeFile(real + QStringLiteral("/address"), address + "\n");
    if (physical) {
      ASSERT_TRUE(QDir().mkpath(fSys.path() + QStringLiteral("/devices/pci/") + QLatin1String(name)));
      // QFile::link takes the existing target first and the name of the new link second; the same
      // order applies below.
      ASSERT_TRUE(QFile::link(fSys.path() + QStringLiteral("/devices/pci/") + QLatin1String(name),
                              real + QStringLiteral("/device")));
    }
    ASSERT_TRUE(QDir().mkpath(fSys.path() + QStringLiteral("/class/net")));
    ASSERT_TRUE(QFile::link(real, fSys.path() + QStringLiteral("/class/net/") + QLatin1String(name)));
  }

  QTemporaryDir fSys;
};

TEST_F(HardwareId, FromVendorNamesAndTheFirstPhysicalAddress)
{
  dmi("sys_vendor", "Acme");
  dmi("product_name", "Model 7");
  dmi("board_vendor", "Acme Boards");
  dmi("board_name", "B-1");
  // Each interface before enp3s0 is ruled out for one reason: lo and br0 have no device link, and
  // enp0s1 has an all-zero address. wlp2s0 would qualify but comes later by name.
  net("lo", "00:00:00:00:00:00", false);
  net("br0", "aa:aa:aa:aa:aa:aa", false);   // virtual, though first by name
  net("enp0s1", "00:00:00:00:00:00", true); // physical without an address
  net("enp3s0", "aa:bb:cc:dd:ee:01", true); // the one that counts
  net("wlp2s0", "aa:bb:cc:dd:ee:02", true);
  // SHA-256 of "Acme\nModel 7\nAcme Boards\nB-1\naa:bb:cc:dd:ee:01", first 16 bytes.
  EXPECT_EQ(getHardwareId(fSys.path()), QStringLiteral("362EC9545F0559AEEA8ACC191BC9189A"));
}

TEST_F(HardwareId, PartialValues)
{
  struct TCase {
    const char* name;
    bool vendor;
    bool address;
    const char* expected;
  };
  // Either half alone is enough for a real identifier; the row of F digits appears when neither
  // vendor names nor an address can be read.
  const TCase cases[] = {
      {"address only", false, true, "47F7F74AF7B7CFC98B2D12229F0321D6"},
      {"vendor only", true, false, "8F455E5C3F62256C9E94B72F8237613B"},
      {"nothing readable", false, false, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The removal takes the temporary folder itself along, so it is made again before the row is
    // filled.
    QDir(fSys.path()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(fSys.path()));
    if (c.vendor)
      dmi("sys_vendor", "Acme");
    if (c.address)
      net("eth0", "aa:bb:cc:dd:ee:01", true);
    EXPECT_EQ(getHardwareId(fSys.path()), QLatin1String(c.expected));
  }
  EXPECT_EQ(getHardwareId(fSys.path() + QStringLiteral("/missing")), QString(32, QLatin1Char('F')));
}

// The value differs between computers, so just its form is checked. The row of F digits for a
// computer with nothing readable passes too.
TEST(HardwareIdOfThisMachine, IsThirtyTwoHexDigits)
{
  const QString id = getHardwareId();
  EXPECT_EQ(id.size(), 32);
  // Characters that are not hexadecimal digits would vanish in the round trip, and lower-case
  // digits would come back in upper case; either makes the comparison fail.
  EXPECT_EQ(QByteArray::fromHex(id.toLatin1()).toHex().toUpper(), id.toLatin1());
}

} // namespace
