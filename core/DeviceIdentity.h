// The identity of this computer: machine identifier, device key and hardware identifier.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <future>

// Set once at start-up by TDeviceIdentityStart (machineId by its constructor, deviceKey by its
// finish()), before any thread that reads them starts; read-only after.
// machineId: stable for this computer (and user, when the system has no machine id).
extern quint32 machineId;
// deviceKey: 16 bytes, fixed for this computer and user; encodes the saved sign-in token.
extern QByteArray deviceKey;

struct TDeviceIdentity {
  quint32 machineId = 0;
  QByteArray deviceKey; // kDeviceKeySize bytes
  QStringList notices;  // what had to be repaired, for the log
};

inline constexpr qsizetype kDeviceKeySize = 16;
// The system's machine identifier, read by default.
inline constexpr char kSystemMachineIdFile[] = "/etc/machine-id";

// Computes the identity without touching the globals; safe to call from several threads or
// processes at once over the same folder, which then all see the same values.
// 1. machineId: the first 4 bytes (little-endian) of the SHA-256 of the trimmed contents of
//    machineIdFile; when that file is unreadable or empty, of a random identifier kept in
//    <authFolder>/device.id (32 hexadecimal digits, created once, mode 0600).
// 2. deviceKey: the first 16 bytes of SHA-256(stored key || machineId as 4 little-endian bytes),
//    where the stored key is 16 random bytes kept in <authFolder>/device.key (created once,
//    mode 0600).
// The Auth folder is created (0700, with parents) when missing; a lock file there serialises
// starts. A kept file of the wrong size or content (a key that decodes nothing), and anything
// but a regular file under its name (a folder, a FIFO, a link), is damaged: it is kept aside
// as "<name>.damaged", a fresh one is made, and `notices` says so. A kept file that cannot be
// read otherwise (no permission), or a folder or file that cannot be made, raises. Every file
// is read by readCappedFile, so none of them can block the start.
TDeviceIdentity loadDeviceIdentity(const QString& authFolder,
                                   const QString& machineIdFile = QLatin1String(kSystemMachineIdFile));

// Sets machineId and deviceKey from loadDeviceIdentity in two steps, for the program's start
// (the entry passes Dirs.Auth): the constructor sets machineId (the single-instance channel is
// named by it) and reads or makes the device key on a worker,
// since a first start flushes the new key file to disk, which the first window need not wait
// for; finish() waits for the worker and sets deviceKey. The values, the files and the errors
// are loadDeviceIdentity's: the constructor raises what the machine identifier's step raises,
// finish() what the device key's step raised. Main thread only; finish() before any thread
// that reads deviceKey starts, and at most once (the destructor waits for the worker when
// finish() was not called).
class TDeviceIdentityStart {
public:
  explicit TDeviceIdentityStart(const QString& authFolder,
                                const QString& machineIdFile = QLatin1String(kSystemMachineIdFile));
  TDeviceIdentityStart(const TDeviceIdentityStart&) = delete;
  TDeviceIdentityStart& operator=(const TDeviceIdentityStart&) = delete;

  // What had to be repaired for the machine identifier, for the log.
  const QStringList& notices() const { return fNotices; }
  // Sets deviceKey and gives what had to be repaired for it.
  QStringList finish();

private:
  struct TKeyResult {
    QByteArray key;
    QStringList notices;
  };
  QStringList fNotices;
  std::future<TKeyResult> fKey; // its destructor waits for the worker
};

// The hardware identifier sent with requests: 32 upper-case hexadecimal digits, the first 16
// bytes of the SHA-256 over the machine's vendor and product names (DMI) and the address of its
// first physical network interface, as read under sysfsRoot. "FFFF…" (32 "F") when none of them
// can be read. Never raises.
QString getHardwareId(const QString& sysfsRoot = QStringLiteral("/sys"));
