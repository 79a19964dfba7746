// Screen-reader detection: see ScreenReaderStatus.h.
#include "platform/qt/ScreenReaderStatus.h"

#include "core/CHandle.h"

#include <QDBusMessage>
#include <QDBusVariant>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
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
constexpr size_t kMaxCommBytes = 64;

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

// The process table read with plain system calls (no sorted listing, no file objects): it is
// scanned on the program's start, which waits for it.
bool userProcessRunning(const QString& name)
{
  const uid_t user = ::getuid();
  const QByteArray wanted = name.toUtf8();
  const TCHandle<DIR, ::closedir> proc(::opendir("/proc"));
  if (!proc)
    return false;
  const int procFd = ::dirfd(proc.get());
  while (const dirent* entry = ::readdir(proc.get())) {
    const std::string_view pid(entry->d_name);
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    struct stat info {};
    if (::fstatat(procFd, entry->d_name, &info, 0) != 0 || info.st_uid != user)
      continue;
    const std::string commPath = std::string(pid) + "/comm";
    const TFd comm(::openat(procFd, commPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!comm)
      continue;
    char text[kMaxCommBytes];
    const ssize_t count = ::read(comm.get(), text, sizeof text);
    if (count > 0 && QByteArrayView(text, count).trimmed() == wanted)
      return true;
  }
  return false;
}

namespace {

TScreenReaderScan scanForScreenReader()
{
  TScreenReaderScan scan;
  scan.began = std::chrono::steady_clock::now();
  scan.running = userProcessRunning(QString::fromLatin1(kScreenReaderProcessName));
  return scan;
}

} // namespace

std::function<bool()> screenReaderProcessProbe(std::future<TScreenReaderScan> firstScan)
{
  struct TCache {
    std::optional<TScreenReaderScan> last;
    std::future<TScreenReaderScan> first;
  };
  auto cache = std::make_shared<TCache>();
  cache->first = std::move(firstScan);
  return [cache] {
    constexpr auto kRecheck = std::chrono::milliseconds(kScreenReaderProcessRecheckMs);
    const auto stale = [&] {
      return !cache->last || std::chrono::steady_clock::now() - cache->last->began >= kRecheck;
    };
    if (cache->first.valid())
      cache->last = cache->first.get();
    if (stale()) // no answer yet, or one too old to stand now (the first scan's included)
      cache->last = scanForScreenReader();
    return cache->last->running;
  };
}

std::future<TScreenReaderScan> startScreenReaderProcessScan()
{
  // libstdc++ falls back to the deferred call when no thread can be started.
  return std::async(std::launch::async | std::launch::deferred, scanForScreenReader);
}
