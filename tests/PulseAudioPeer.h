// A PulseAudio daemon for recording tests: started by the test in a private runtime folder
// with no system or user configuration (its own empty daemon.conf, a script instead of
// default.pa), a null sink as the default output and a pipe source (16000 Hz, mono, s16le)
// as the default recording device, fed from a FIFO the test writes. Clients reach it through
// serverAddress() (PULSE_SERVER), never by autospawn. Stopped by its process id.
//
// Used from the test's own thread, which outlives it (TChildProcess).
#pragma once

#include "tests/PeerProcesses.h"

#include <QTemporaryDir>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace testpeers {

class TPulseAudioPeer {
public:
  static constexpr int kSourceRate = 16000;

  TPulseAudioPeer()
  {
    const QString root = fDir.path();
    for (const char* sub : {"run", "config/pulse", "state", "home"})
      QDir().mkpath(root + u'/' + QLatin1String(sub));
    // The user configuration folder holds an empty daemon.conf, so the system's is not read,
    // and a client.conf that never starts a daemon of its own.
    writeText(root + QStringLiteral("/config/pulse/daemon.conf"), QByteArray());
    writeText(clientConfig(), "autospawn = no\n");
    writeText(root + QStringLiteral("/script.pa"),
              "load-module module-native-protocol-unix auth-anonymous=1 socket=" + QFile::encodeName(socketPath())
                  + "\nload-module module-null-sink sink_name=vynd_null"
                  + "\nload-module module-pipe-source source_name=vynd_mic format=s16le rate=16000 channels=1 file="
                  + QFile::encodeName(fifoPath()) + "\nset-default-sink vynd_null\nset-default-source vynd_mic\n");
    const QString pulse = program(QStringLiteral("pulseaudio"));
    if (pulse.isEmpty())
      return;
    const QStringList env{QStringLiteral("PATH=/usr/bin:/bin"),
                          QStringLiteral("HOME=") + root + QStringLiteral("/home"),
                          QStringLiteral("XDG_RUNTIME_DIR=") + root + QStringLiteral("/run"),
                          QStringLiteral("XDG_CONFIG_HOME=") + root + QStringLiteral("/config"),
                          QStringLiteral("PULSE_RUNTIME_PATH=") + root + QStringLiteral("/run"),
                          QStringLiteral("PULSE_STATE_PATH=") + root + QStringLiteral("/state"),
                          QStringLiteral("DBUS_SESSION_BUS_ADDRESS=disabled:")};
    fDaemon = std::make_unique<TChildProcess>(pulse,
                                              QStringList{QStringLiteral("-n"),
                                                          QStringLiteral("-F"),
                                                          root + QStringLiteral("/script.pa"),
                                                          QStringLiteral("--daemonize=no"),
                                                          QStringLiteral("--exit-idle-time=-1"),
                                                          QStringLiteral("--use-pid-file=no"),
                                                          QStringLiteral("--system=no"),
                                                          QStringLiteral("--log-target=stderr"),
                                                          QStringLiteral("--log-level=error")},
                                              env);
    // Listening once the socket and the FIFO are there.
    fListening =
        fDaemon->started()
        && waitFor([this] { return QFile::exists(socketPath()) && QFile::exists(fifoPath()); }, kStartTimeoutMs);
  }
  TPulseAudioPeer(const TPulseAudioPeer&) = delete;
  TPulseAudioPeer& operator=(const TPulseAudioPeer&) = delete;
  ~TPulseAudioPeer()
  {
    closeFifo();
    fDaemon.reset();
  }

  // Whether the daemon runs and listens ("pulseaudio" missing: false).
  bool listening() const { return fListening; }
  // The value of PULSE_SERVER for clients, and of PULSE_CLIENTCONFIG.
  QString serverAddress() const { return QStringLiteral("unix:") + socketPath(); }
  QString clientConfig() const { return fDir.path() + QStringLiteral("/config/pulse/client.conf"); }

  // Writes PCM (s16le, 16000 Hz, mono) into the pipe source; false when the FIFO takes less.
  bool feed(const QByteArray& pcm)
  {
    if (fFifo < 0)
      fFifo = ::open(QFile::encodeName(fifoPath()).constData(), O_WRONLY | O_CLOEXEC);
    qsizetype done = 0;
    while (fFifo >= 0 && done < pcm.size()) {
      const ssize_t n = ::write(fFifo, pcm.constData() + done, size_t(pcm.size() - done));
      if (n <= 0)
        return false;
      done += n;
    }
    return done == pcm.size();
  }
  // Writes what the pipe source's FIFO takes now, without waiting, and drops the rest (a
  // feeder that must never block, as when nothing records and the FIFO stays full); false when
  // the FIFO cannot be opened. A write of at most PIPE_BUF bytes goes whole or not at all, so
  // the samples stay aligned. A peer is fed either this way or by feed(), not both.
  bool offer(const QByteArray& pcm)
  {
    if (fFifo < 0)
      fFifo = ::open(QFile::encodeName(fifoPath()).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fFifo < 0)
      return false;
    const ssize_t n = ::write(fFifo, pcm.constData(), size_t(pcm.size()));
    return n >= 0 || errno == EAGAIN;
  }
  void closeFifo()
  {
    if (fFifo >= 0)
      ::close(fFifo);
    fFifo = -1;
  }

private:
  QString socketPath() const { return fDir.path() + QStringLiteral("/run/native"); }
  QString fifoPath() const { return fDir.path() + QStringLiteral("/mic.fifo"); }
  static void writeText(const QString& path, const QByteArray& text)
  {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write(text);
  }

  QTemporaryDir fDir;
  std::unique_ptr<TChildProcess> fDaemon;
  bool fListening = false;
  int fFifo = -1;
};

} // namespace testpeers
