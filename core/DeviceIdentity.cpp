// Machine identifier, device key and hardware identifier: see DeviceIdentity.h.
#include "core/DeviceIdentity.h"

#include "core/CHandle.h"
#include "core/Dirs.h"
#include "core/Exception.h"
#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/Hashes.h"
#include "core/StrUtils.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/crypto.h>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

quint32 machineId = 0;
QByteArray deviceKey;

namespace {

// /etc/machine-id is 33 bytes; the sysfs values read here are short single lines.
constexpr qsizetype kMaxSmallFileSize = 4096;
// The random identifier kept when the system has none: 16 bytes as 32 hexadecimal digits.
constexpr qsizetype kIdentifierBytes = 16;

const QString kIdentifierFileName = QStringLiteral("device.id");
const QString kKeyFileName = QStringLiteral("device.key");

// Separates the hashed hardware values, none of which is more than one line.
constexpr char kHardwareSeparator = '\n';
const QString kUnknownHardwareId = QString(32, QLatin1Char('F'));

// The contents of a small file the system keeps; nothing when it cannot be read or passes
// kMaxSmallFileSize.
std::optional<QByteArray> readSystemFile(const QString& path)
{
  try {
    return readCappedFileIfPresent(path, kMaxSmallFileSize);
  } catch (const EFileReadError&) {
    return std::nullopt;
  }
}

// Bytes from the kernel's random source, the one OpenSSL seeds itself from: asking it
// directly spares starting OpenSSL's random generator and its providers (several million
// instructions) on a first start, when nothing else needs OpenSSL yet.
QByteArray randomBytes(qsizetype count)
{
  QByteArray bytes(count, Qt::Uninitialized);
  for (qsizetype done = 0; done < count;) {
    const ssize_t got = ::getrandom(bytes.data() + done, size_t(count - done), 0);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      throw Exception(QStringLiteral("The system's random source failed"));
    done += got;
  }
  return bytes;
}

// Publishes a complete file under its final name unless one is there already, private to the
// user: no reader ever sees a half-written file and the first writer wins.
void createOnce(const QString& folder, const QString& name, const QByteArray& content)
{
  const QString path = folder + QLatin1Char('/') + name;
  try {
    writeFileAtomically(path, content, TFileAccess::Private, TFilePublish::KeepExisting);
  } catch (const EFileWriteError& e) {
    if (e.failure() == TFileWriteFailure::Temporary)
      throw Exception(QStringLiteral("Cannot create a file in the folder '%1'").arg(folder));
    throw Exception(QStringLiteral("Cannot create the file '%1'").arg(path));
  }
}

// The kept file's contents, creating it with makeContent() first when it is missing. A file
// that isValid() refuses, and anything at its name that is not a regular file, is damaged: it
// is kept aside as "<name>.damaged" (for inspection; it decodes nothing any more), a note is
// added to `notices`, and a fresh file takes its place.
template <typename TMake, typename TValid>
QByteArray keptFile(const QString& folder, const QString& name, TMake makeContent, TValid isValid, QStringList& notices)
{
  const QString path = folder + QLatin1Char('/') + name;
  for (int attempt = 0;; ++attempt) {
    if (!QFile::exists(path)) {
      QByteArray content = makeContent();
      try {
        createOnce(folder, name, content);
      } catch (...) {
        OPENSSL_cleanse(content.data(), size_t(content.size()));
        throw;
      }
      OPENSSL_cleanse(content.data(), size_t(content.size()));
    }
    QByteArray data;
    bool readable = true;
    try {
      data = readCappedFile(path, kMaxSmallFileSize);
    } catch (const EFileReadError& e) {
      // Larger than any kept file, or not a file at all (a folder, a FIFO, a link): damaged.
      // Anything else (no permission, a read error) is not ours to replace.
      if (e.failure() != TFileReadFailure::TooLarge && e.failure() != TFileReadFailure::NotRegular)
        throw;
      readable = false;
    }
    if (readable && isValid(data))
      return data;
    OPENSSL_cleanse(data.data(), size_t(data.size()));
    const QString aside = damagedFileName(path);
    if (attempt > 0 || !setAsideDamaged(path))
      throw EReadError(QStringLiteral("The file '%1' is damaged and cannot be replaced").arg(path));
    notices << QStringLiteral("The file '%1' was damaged; it is kept as '%2' and a new one was made").arg(path, aside);
  }
}

// Holds an exclusive lock on "<folder>/device.lock" while the identity files are checked and
// made, so that two starts repairing a damaged file at once cannot replace each other's.
class TIdentityLock {
public:
  explicit TIdentityLock(const QString& folder)
      : fFile(::open(QFile::encodeName(folder + QStringLiteral("/device.lock")).constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                     0600))
  {
    // Without the lock (a file system that refuses it) creation stays safe through
    // createOnce(); only the repair of a damaged file could race.
    while (fFile && ::flock(fFile.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
  }

private:
  TFd fFile; // closing it releases the lock
};

bool isHexText(const QByteArray& text)
{
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
      return false;
  return true;
}

// The text that names this computer: the system's machine id, else our own kept identifier.
QByteArray machineIdentifierText(const QString& authFolder, const QString& machineIdFile, QStringList& notices)
{
  // The system's file may be a link (to /var/lib/dbus/machine-id, or the other way round); it
  // is read where it leads.
  const QString resolved = QFileInfo(machineIdFile).canonicalFilePath();
  const std::optional<QByteArray> system = resolved.isEmpty() ? std::nullopt : readSystemFile(resolved);
  if (system) {
    const QByteArray trimmed = system->trimmed();
    if (!trimmed.isEmpty())
      return trimmed;
  }
  const auto makeIdentifier = [] { return randomBytes(kIdentifierBytes).toHex(); };
  const auto isIdentifier = [](const QByteArray& text) {
    const QByteArray trimmed = text.trimmed();
    return trimmed.size() == kIdentifierBytes * 2 && isHexText(trimmed);
  };
  return keptFile(authFolder, kIdentifierFileName, makeIdentifier, isIdentifier, notices).trimmed();
}

quint32 littleEndian32(const QByteArray& bytes)
{
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
  return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// A trimmed one-line value of sysfs; empty when missing or unreadable.
QByteArray sysValue(const QString& path)
{
  return readSystemFile(path).value_or(QByteArray()).trimmed();
}

bool isZeroAddress(const QByteArray& address)
{
  for (char c : address)
    if (c != '0' && c != ':')
      return false;
  return true;
}

// The address of the first physical network interface by name (one backed by a device).
QByteArray firstPhysicalAddress(const QString& sysfsRoot)
{
  const QString netDir = sysfsRoot + QStringLiteral("/class/net");
  // Interfaces appear as links to their device folders.
  QStringList names = getDirectories(netDir, false);
  names.sort();
  for (const QString& name : names) {
    const QString dir = netDir + QLatin1Char('/') + name;
    if (!dirExists(dir + QStringLiteral("/device")))
      continue;
    const QByteArray address = sysValue(dir + QStringLiteral("/address"));
    if (!address.isEmpty() && !isZeroAddress(address))
      return address;
  }
  return QByteArray();
}

// Step 1, the machine identifier; makes the Auth folder when it is missing. Each step holds
// the lock while it checks and makes its file (one file's repair never races another start's).
quint32 loadMachineId(const QString& authFolder, const QString& machineIdFile, QStringList& notices)
{
  if (authFolder.isEmpty() || !makePrivateDirs(authFolder))
    throw Exception(QStringLiteral("Cannot create the per-user folder '%1'").arg(authFolder));
  const TIdentityLock lock(authFolder);
  return littleEndian32(sha256Digest(machineIdentifierText(authFolder, machineIdFile, notices)));
}

// Step 2, the device key, from the kept random key and the machine identifier.
QByteArray loadDeviceKey(const QString& authFolder, quint32 machine, QStringList& notices)
{
  const TIdentityLock lock(authFolder);
  QByteArray stored = keptFile(
      authFolder,
      kKeyFileName,
      [] { return randomBytes(kDeviceKeySize); },
      [](const QByteArray& key) { return key.size() == kDeviceKeySize; },
      notices);
  for (int shift = 0; shift < 32; shift += 8)
    stored.append(char((machine >> shift) & 0xFF));
  QByteArray derived = sha256Digest(stored);
  QByteArray key = derived.left(kDeviceKeySize);
  OPENSSL_cleanse(stored.data(), size_t(stored.size()));
  OPENSSL_cleanse(derived.data(), size_t(derived.size()));
  return key;
}

} // namespace

TDeviceIdentity loadDeviceIdentity(const QString& authFolder, const QString& machineIdFile)
{
  TDeviceIdentity identity;
  identity.machineId = loadMachineId(authFolder, machineIdFile, identity.notices);
  identity.deviceKey = loadDeviceKey(authFolder, identity.machineId, identity.notices);
  return identity;
}

TDeviceIdentityStart::TDeviceIdentityStart(const QString& authFolder, const QString& machineIdFile)
{
  const quint32 machine = loadMachineId(authFolder, machineIdFile, fNotices);
  machineId = machine;
  fKey = std::async(std::launch::async, [authFolder, machine] {
    TKeyResult result;
    result.key = loadDeviceKey(authFolder, machine, result.notices);
    return result;
  });
}

QStringList TDeviceIdentityStart::finish()
{
  TKeyResult result = fKey.get(); // raises what the worker raised
  deviceKey = result.key;
  return result.notices;
}

QString getHardwareId(const QString& sysfsRoot)
{
  try {
    static const char* const kDmiValues[] = {"sys_vendor", "product_name", "board_vendor", "board_name"};
    QByteArrayList values;
    bool any = false;
    for (const char* name : kDmiValues) {
      values.append(sysValue(sysfsRoot + QStringLiteral("/class/dmi/id/") + QLatin1String(name)));
      any = any || !values.last().isEmpty();
    }
    values.append(firstPhysicalAddress(sysfsRoot));
    any = any || !values.last().isEmpty();
    if (!any)
      return kUnknownHardwareId;
    // Four 32-bit values, each written from its least significant byte: the first 16 digest
    // bytes in order.
    const QByteArray digest = sha256Digest(values.join(kHardwareSeparator));
    return bytesToHex(digest.constData(), 16);
  } catch (...) {
    return kUnknownHardwareId;
  }
}
