// The single-instance guard: which start of the program becomes the running instance, and
// the channel through which a later start asks it to come to the front.
//
// A Unix domain socket named "DrazoNet_" + the machine identifier (signed decimal) serves as
// the channel, in $XDG_RUNTIME_DIR or, when that is unusable, in a 0700 folder of the user's
// own under the system's temporary folder. An exclusive flock on "<name>.lock" beside it
// decides the running instance, so two starts at the same moment can never both bind, and a
// socket left behind by a crashed instance is removed only under that lock. A later start
// connects, writes its message (UTF-16LE, at most kMaxMessageBytes) and closes; each
// connection is one message, and accepting it is the wake-up signal.
#pragma once

#include "core/CHandle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TSingleInstance {
public:
  // A message longer than this is cut (a command line never comes near it).
  static constexpr qsizetype kMaxMessageBytes = 64 * 1024;
  // A socket path must fit sockaddr_un.sun_path with its terminating NUL.
  static constexpr qsizetype kMaxSocketPath = 107;
  // How long the running instance waits for the bytes of one accepted connection, so that a
  // client that connects and stays silent cannot hold the event-wait thread.
  static constexpr int kReadTimeoutMs = 1000;
  // How long a later start keeps trying to connect while the running instance, which holds
  // the lock already, has not bound its socket yet (or is ending).
  static constexpr int kConnectRetryMs = 2000;

  enum class Role {
    Running,    // this process holds the lock and listens
    LaterStart, // another process is the running instance
    Failed,     // neither: the folder or the socket could not be set up
  };

  TSingleInstance() = default;
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;
  ~TSingleInstance();

  // "DrazoNet_" followed by the machine identifier as a signed 32-bit decimal number.
  static QString channelName(quint32 machineId);
  // The folder that holds the socket and its lock: $XDG_RUNTIME_DIR when it is an absolute
  // folder of ours with mode 0700 and short enough, otherwise "vynd-<uid>" (created 0700) in
  // the system's temporary folder; empty when neither is usable.
  static QString channelFolder();
  // The message of a later start: each parameter in double quotes followed by a blank,
  // nothing escaped; "s" when there are none.
  static QString buildMessage(const QStringList& parameters);
  // UTF-16LE bytes of the text, cut to kMaxMessageBytes.
  static QByteArray encodeMessage(const QString& text);
  // Text of UTF-16LE bytes; an odd last byte is dropped.
  static QString decodeMessage(const QByteArray& bytes);

  // Takes the lock in `folder` and, when it is free, listens on the socket `name` there.
  // `error` receives the reason of Role::Failed.
  Role acquire(const QString& folder, const QString& name, QString* error = nullptr);

  // Running instance: waits up to `timeoutMs` for a later start; gives its message (empty
  // when it sent none, or when the peer is another user), or nothing when no start came.
  // One call reads at most one message.
  std::optional<QString> waitMessage(int timeoutMs);

  // Later start: hands `text` to the running instance. False when it could not be delivered.
  // `onNobodyListening`, when given, runs after each attempt that found nobody listening,
  // before the next one (tests let the running instance bind at that moment).
  static bool sendMessage(const QString& folder,
                          const QString& name,
                          const QString& text,
                          const std::function<void()>& onNobodyListening = {});

  // Running instance: refuses further connections at once (a waitMessage() in progress
  // returns); the socket and the lock stay until release().
  void stopListening();
  // Running instance: stops listening and removes the socket, then releases the lock.
  void release();

private:
  TFd fLockFd;
  TFd fListenFd;
  QString fSocketPath;
};
