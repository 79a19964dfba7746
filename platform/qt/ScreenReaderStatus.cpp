// Screen-reader detection: see ScreenReaderStatus.h.
#include "platform/qt/ScreenReaderStatus.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kService = u"org.a11y.Bus"_s;
const QString kPath = u"/org/a11y/bus"_s;
const QString kInterface = u"org.a11y.Status"_s;
const QString kProperty = u"ScreenReaderEnabled"_s;
const QString kPropertiesInterface = u"org.freedesktop.DBus.Properties"_s;

// How long the main thread may wait for the accessibility bus's answer.
constexpr int kCallTimeoutMs = 2000;
// A process name (comm) is at most 15 bytes; a longer read is no match.
constexpr qint64 kMaxCommBytes = 64;

} // namespace

TScreenReaderStatus::TScreenReaderStatus(const QDBusConnection& sessionBus, std::function<bool()> processRunning)
    : fBus(sessionBus), fProcessRunning(std::move(processRunning))
{
  if (!fBus.isConnected())
    return;
  fBus.connect(kService,
               kPath,
               kPropertiesInterface,
               u"PropertiesChanged"_s,
               this,
               SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
  readProperty();
}

TScreenReaderStatus::~TScreenReaderStatus()
{
  if (fBus.isConnected())
    fBus.disconnect(kService,
                    kPath,
                    kPropertiesInterface,
                    u"PropertiesChanged"_s,
                    this,
                    SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

bool TScreenReaderStatus::running() const
{
  return fEnabledOnBus || (fProcessRunning && fProcessRunning());
}

void TScreenReaderStatus::propertiesChanged(const QString& interfaceName,
                                            const QVariantMap& changed,
                                            const QStringList& invalidated)
{
  if (interfaceName != kInterface)
    return;
  if (const auto value = changed.constFind(kProperty); value != changed.cend())
    fEnabledOnBus = value->toBool();
  else if (invalidated.contains(kProperty))
    readProperty();
}

void TScreenReaderStatus::readProperty()
{
  QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, kPropertiesInterface, u"Get"_s);
  get << kInterface << kProperty;
  get.setAutoStartService(false); // never start the accessibility bus just to ask
  const QDBusMessage reply = fBus.call(get, QDBus::Block, kCallTimeoutMs);
  fEnabledOnBus = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                  && qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}

bool userProcessRunning(const QString& name)
{
  const uid_t user = ::getuid();
  const QDir proc(u"/proc"_s);
  const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    bool isPid = false;
    entry.toUInt(&isPid);
    if (!isPid)
      continue;
    struct stat info {};
    if (::stat(QFile::encodeName(proc.filePath(entry)).constData(), &info) != 0 || info.st_uid != user)
      continue;
    QFile comm(proc.filePath(entry) + u"/comm"_s);
    if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.read(kMaxCommBytes)).trimmed() == name)
      return true;
  }
  return false;
}

std::function<bool()> screenReaderProcessProbe()
{
  struct TCache {
    QElapsedTimer sinceScan;
    bool running = false;
  };
  auto cache = std::make_shared<TCache>();
  return [cache] {
    if (!cache->sinceScan.isValid() || cache->sinceScan.elapsed() >= kScreenReaderProcessRecheckMs) {
      cache->running = userProcessRunning(QString::fromLatin1(kScreenReaderProcessName));
      cache->sinceScan.start();
    }
    return cache->running;
  };
}
