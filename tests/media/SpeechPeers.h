// The peers of the speech tests, started and stopped by the tests: the fake speech-dispatcher
// (tools/testpeers/fake_ssip.py on a Unix socket in a private folder, SPEECHD_ADDRESS pointing
// at it while it lives) and the desktop's accessibility status (org.a11y.Status of
// org.a11y.Bus) on a private D-Bus session, answered by a fake on a thread of its own.
#pragma once

#include "tests/platform/DesktopServers.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace speechpeers {

// How long a test waits for a condition that an exchange between processes brings about.
constexpr int kExchangeTimeoutMs = 15000;

inline QString peersDir()
{
  return QDir::cleanPath(QStringLiteral(VYND_SOURCE_DIR "/tools/testpeers"));
}

// Debian's interpreter starts fastest; else the first on PATH.
inline QByteArray python()
{
  return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QByteArray("/usr/bin/python3") : QByteArray("python3");
}

// Runs the Qt event loop of this thread until `condition` holds; false on time-out.
inline bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs = kExchangeTimeoutMs)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// The fake speech-dispatcher; it prints its socket path once it listens.
class TFakeSsip : public TLocalServer {
public:
  explicit TFakeSsip(bool refuse)
  {
    const QByteArray socket = QFile::encodeName(fFolder.filePath(QStringLiteral("ssip.sock")));
    std::vector<QByteArray> args{python(),
                                 QFile::encodeName(peersDir() + QStringLiteral("/fake_ssip.py")),
                                 "--socket",
                                 socket,
                                 "--record",
                                 QFile::encodeName(recordPath()),
                                 "--transcript",
                                 QFile::encodeName(transcriptPath()),
                                 "--ready-fd",
                                 "3"};
    if (refuse)
      args.push_back("--refuse");
    start(std::move(args));
    fOldAddress = qgetenv("SPEECHD_ADDRESS");
    qputenv("SPEECHD_ADDRESS", "unix_socket:" + socket);
  }
  ~TFakeSsip() { qputenv("SPEECHD_ADDRESS", fOldAddress); }

  bool listening() const { return !address().isEmpty(); }
  // What it recorded so far, one command per entry; the client name's user part reads
  // "<user>".
  QStringList record() const
  {
    QFile file(recordPath());
    if (!file.open(QIODevice::ReadOnly))
      return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (QString& line : lines)
      if (line.startsWith(QStringLiteral("SET SELF CLIENT_NAME \"")))
        line = QStringLiteral("SET SELF CLIENT_NAME \"<user>") + line.mid(line.indexOf(u':'));
    return lines;
  }

  // What a listener heard so far, one utterance a line: "<speaker>: <text>".
  QStringList heard() const
  {
    QFile file(transcriptPath());
    if (!file.open(QIODevice::ReadOnly))
      return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

private:
  QString recordPath() const { return fFolder.filePath(QStringLiteral("record.txt")); }
  QString transcriptPath() const { return fFolder.filePath(QStringLiteral("heard.txt")); }

  QTemporaryDir fFolder;
  QByteArray fOldAddress;
};

// org.a11y.Bus with its status object: ScreenReaderEnabled as set, its PropertiesChanged
// signal when it changes. Runs on its own thread and connection, so the blocking calls of
// the code under test get their answers.
class TFakeAccessibilityBus : public QDBusVirtualObject {
public:
  TFakeAccessibilityBus(const QString& busAddress, bool screenReader) : fEnabled(screenReader)
  {
    moveToThread(&fThread);
    fThread.start();
    QMetaObject::invokeMethod(
        this,
        [this, busAddress] {
          QDBusConnection own = QDBusConnection::connectToBus(busAddress, kConnection);
          own.registerService(QStringLiteral("org.a11y.Bus"));
          own.registerVirtualObject(QStringLiteral("/org/a11y/bus"), this);
        },
        Qt::BlockingQueuedConnection);
  }
  ~TFakeAccessibilityBus() override
  {
    QMetaObject::invokeMethod(
        this, [] { QDBusConnection::disconnectFromBus(kConnection); }, Qt::BlockingQueuedConnection);
    fThread.quit();
    fThread.wait();
  }

  void setScreenReader(bool enabled)
  {
    QMetaObject::invokeMethod(
        this,
        [this, enabled] {
          fEnabled = enabled;
          QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/a11y/bus"),
                                                            QStringLiteral("org.freedesktop.DBus.Properties"),
                                                            QStringLiteral("PropertiesChanged"));
          changed << QStringLiteral("org.a11y.Status")
                  << QVariantMap{{QStringLiteral("ScreenReaderEnabled"), QVariant(enabled)}} << QStringList();
          QDBusConnection(kConnection).send(changed);
        },
        Qt::BlockingQueuedConnection);
  }

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
  {
    const QList<QVariant> args = message.arguments();
    if (message.interface() != QLatin1String("org.freedesktop.DBus.Properties") || message.member() != u"Get"_qs
        || args.size() != 2 || args[0].toString() != u"org.a11y.Status"_qs
        || args[1].toString() != u"ScreenReaderEnabled"_qs)
      return false;
    connection.send(message.createReply(QVariant::fromValue(QDBusVariant(fEnabled.load()))));
    return true;
  }

private:
  static inline const QString kConnection = QStringLiteral("fake-a11y");
  QThread fThread;
  std::atomic<bool> fEnabled;
};

} // namespace speechpeers
