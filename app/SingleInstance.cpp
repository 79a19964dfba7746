// The single-instance guard over a Unix domain socket and a lock file: see SingleInstance.h.
#include "app/SingleInstance.h"

#include "core/Dirs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Longest channel name: "DrazoNet_" and a signed 32-bit number.
constexpr qsizetype kMaxNameLength = 20;
constexpr int kSendTimeoutMs = 2000;
constexpr int kConnectRetryStepMs = 20;

// Reads errno as it stands on entry, so call it before anything else that may change it. In
// acquire() it is evaluated as the argument of fail(), and so before the release() inside fail()
// closes descriptors.
QString systemError(const char* what)
{
  return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// Reckons with the longest possible name, so a folder accepted here suits every machine
// identifier: the folder's encoded bytes, one slash and 20 bytes of name must come to 107 at most,
// which leaves 86 for the folder.
bool fitsSocketPath(const QString& folder)
{
  return QFile::encodeName(folder).size() + 1 + kMaxNameLength <= TSingleInstance::kMaxSocketPath;
}

bool fillAddress(const QString& path, sockaddr_un& address)
{
  // The limit counts bytes of the encoded path, not characters. Clearing the whole address first
  // supplies the terminating NUL, as the copy fills at most 107 bytes of sun_path.
  const QByteArray encoded = QFile::encodeName(path);
  if (encoded.size() > TSingleInstance::kMaxSocketPath)
    return false;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
  return true;
}

} // namespace

TSingleInstance::~TSingleInstance()
{
  release();
}

QString TSingleInstance::channelName(quint32 machineId)
{
  // The cast makes the upper half of the range negative: 4294967295 gives "DrazoNet_-1".
  return QStringLiteral("DrazoNet_") + QString::number(static_cast<qint32>(machineId));
}

QString TSingleInstance::channelFolder()
{
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.startsWith(u'/') && fitsSocketPath(runtime) && isPrivateDir(runtime))
    return runtime;

  // The user id keeps the folders of different users apart in the shared temporary folder. Privacy
  // is checked after the creation step too, since a folder of that name may have been there
  // before.
  const QString own = getTempPath() + QStringLiteral("vynd-") + QString::number(geteuid());
  if (fitsSocketPath(own) && makePrivateDirs(own) && isPrivateDir(own))
    return own;
  return {};
}

QString TSingleInstance::buildMessage(const QStringList& parameters)
{
  // The bare s cannot be confused with a parameter s, which arrives in quotes. The parameters a
  // and b c become "a" "b c" with a blank at the end.
  if (parameters.isEmpty())
    return QStringLiteral("s");
  QString text;
  for (const QString& parameter : parameters)
    text += u'"' + parameter + u'"' + u' ';
  return text;
}

QByteArray TSingleInstance::encodeMessage(const QString& text)
{
  // Counts in 16-bit units, at most 32768 of them, so the cut never leaves half a unit.
  const qsizetype units = std::min<qsizetype>(text.size(), kMaxMessageBytes / 2);
  QByteArray bytes(units * 2, Qt::Uninitialized);
  qToLittleEndian<char16_t>(text.utf16(), units, bytes.data());
  return bytes;
}

QString TSingleInstance::decodeMessage(const QByteArray& bytes)
{
  QString text(bytes.size() / 2, Qt::Uninitialized);
  qFromLittleEndian<char16_t>(bytes.constData(), text.size(), text.data());
  return text;
}

TSingleInstance::Role TSingleInstance::acquire(const QString& folder, const QString& name, QString* error)
{
  release();
  // Every failure goes through here, so a failed acquire() keeps neither descriptor nor lock, and
  // removes the socket path once that has been recorded.
  auto fail = [&](const QString& why) {
    if (error)
      *error = why;
    release();
    return Role::Failed;
  };

  const QString socketPath = folder + u'/' + name;
  sockaddr_un address{};
  if (folder.isEmpty() || !fillAddress(socketPath, address))
    return fail(QStringLiteral("no usable folder for the single-instance socket"));

  const QByteArray lockPath = QFile::encodeName(socketPath + QStringLiteral(".lock"));
  // The lock belongs to the open file, and a program started from this one would share it through
  // an inherited descriptor; O_CLOEXEC prevents that, so the lock cannot outlive this process that
  // way.
  fLockFd.reset(::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fLockFd)
    return fail(systemError("cannot open the single-instance lock"));
  // The socket path is not recorded until the lock is held. A start that loses here therefore
  // never unlinks the socket of the running instance.
  if (::flock(fLockFd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      fLockFd.reset();
      return Role::LaterStart;
    }
    return fail(systemError("cannot lock the single-instance lock"));
  }

  // We hold the lock: whatever socket is there was left by an instance that has ended.
  fSocketPath = socketPath;
  ::unlink(address.sun_path);
  fListenFd.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fListenFd)
    return fail(systemError("cannot create the single-instance socket"));
  if (::bind(fListenFd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return fail(systemError("cannot bind the single-instance socket"));
  ::chmod(address.sun_path, 0600);
  // Clients are refused until this call, so the file mode is set before the first of them can
  // connect. A later start that meets this gap gets ECONNREFUSED and tries again.
  if (::listen(fListenFd.get(), SOMAXCONN) != 0)
    return fail(systemError("cannot listen on the single-instance socket"));
  return Role::Running;
}

std::optional<QString> TSingleInstance::waitMessage(int timeoutMs)
{
  if (!fListenFd)
    return std::nullopt;
  pollfd listening{fListenFd.get(), POLLIN, 0};
  if (::poll(&listening, 1, timeoutMs) <= 0 || !(listening.revents & POLLIN))
    return std::nullopt;
  const TFd connection(::accept4(fListenFd.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
  if (!connection) {
    // Out of descriptors or memory, the pending connection stays and poll() would report it
    // at once again: wait out the slice instead of spinning.
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
      std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return std::nullopt;
  }

  // The folder is private already; the peer check keeps another user's process (root aside)
  // from waking us through a folder set up by mistake.
  ucred peer{};
  socklen_t peerSize = sizeof peer;
  if (::getsockopt(connection.get(), SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 || peer.uid != geteuid())
    return QString();

  QByteArray bytes;
  char buffer[4096];
  QElapsedTimer clock;
  clock.start();
  while (bytes.size() < kMaxMessageBytes) {
    // One deadline covers the whole message: after 700 ms the next poll() waits 300 at most, so a
    // client that trickles bytes cannot extend it. Whatever has arrived by then is decoded.
    const qint64 left = kReadTimeoutMs - clock.elapsed();
    if (left <= 0)
      break;
    pollfd readable{connection.get(), POLLIN, 0};
    const int ready = ::poll(&readable, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0)
      break;
    // The connection is non-blocking, so a read that finds nothing after poll() returns EAGAIN and
    // goes back to the deadline check. Zero means the sender has finished writing.
    const ssize_t got = ::read(connection.get(), buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    if (got <= 0)
      break;
    // Clips the last piece to the limit: with 64000 bytes held and 4096 read, 1536 are appended.
    bytes.append(buffer, std::min<qsizetype>(got, kMaxMessageBytes - bytes.size()));
  }
  return decodeMessage(bytes);
}

bool TSingleInstance::sendMessage(const QString& folder,
                                  const QString& name,
                                  const QString& text,
                                  const std::function<void()>& onNobodyListening)
{
  sockaddr_un address{};
  if (folder.isEmpty() || !fillAddress(folder + u'/' + name, address))
    return false;
  TFd fd;
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    // Each attempt takes a new socket, because the state of one whose connect() failed is
    // unspecified.
    fd.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd)
      return false;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
      break;
    // Judged before the descriptor is closed, which could overwrite errno. ENOENT means there is
    // no socket file yet, ECONNREFUSED that nobody listens on it.
    const bool notYet = errno == ENOENT || errno == ECONNREFUSED || errno == EAGAIN;
    fd.reset();
    if (!notYet || clock.elapsed() >= kConnectRetryMs)
      return false;
    if (onNobodyListening)
      onNobodyListening();
    std::this_thread::sleep_for(std::chrono::milliseconds(kConnectRetryStepMs));
  }

  timeval timeout{kSendTimeoutMs / 1000, (kSendTimeoutMs % 1000) * 1000};
  ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  const QByteArray bytes = encodeMessage(text);
  qsizetype sent = 0;
  while (sent < bytes.size()) {
    // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a reader that has
    // gone into an error return instead of a SIGPIPE that would end the process.
    const ssize_t n =
        ::send(fd.get(), bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    sent += n;
  }
  ::shutdown(fd.get(), SHUT_WR);
  // True means the system took all the bytes, not that the running instance has read them.
  return sent == bytes.size();
}

void TSingleInstance::stopListening()
{
  // Shuts the socket down without closing it, so a thread inside waitMessage() wakes while its
  // descriptor number is still valid and cannot be reused for another file.
  if (fListenFd)
    ::shutdown(fListenFd.get(), SHUT_RDWR);
}

void TSingleInstance::release()
{
  fListenFd.reset();
  // The socket goes while the lock is still held; afterwards a new instance could have bound the
  // same path and would lose its socket. The lock file itself stays, since removing it would let
  // two starts lock different files of the same name.
  if (fLockFd && !fSocketPath.isEmpty())
    ::unlink(QFile::encodeName(fSocketPath).constData());
  fSocketPath.clear();
  fLockFd.reset();
}
