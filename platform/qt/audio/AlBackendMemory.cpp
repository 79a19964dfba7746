// The remembered OpenAL Soft back-end: see AlBackendMemory.h.
#include "platform/qt/audio/AlBackendMemory.h"

#include "core/Dirs.h"
#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The remembered back-end is one short name; a configuration file a few kilobytes.
constexpr qint64 kMaxMemoryFile = 64;
constexpr qint64 kMaxConfigFile = 1024 * 1024;

// The name each back-end gives its default device, the first of its list. Only back-ends that
// play through the system: "null" and "wave" are chosen when nothing else starts, and a later
// start must look for a real one again.
struct TBackendDefault {
  QStringView DeviceName;
  QStringView Backend;
};
constexpr TBackendDefault kBackendDefaults[] = {
    {u"ALSA Default", u"alsa"},
    {u"OSS Default", u"oss"},
    {u"SndIO Default", u"sndio"},
    {u"PortAudio Default", u"port"},
    {u"JACK Default", u"jack"},
};

// OpenAL Soft's configuration files, in the order it reads them.
QStringList alConfigFiles()
{
  QStringList files;
  const QString configDirs = qEnvironmentVariable("XDG_CONFIG_DIRS", u"/etc/xdg"_s);
  files << u"/etc/openal/alsoft.conf"_s;
  for (const QString& dir : configDirs.split(u':', Qt::SkipEmptyParts))
    files << dir + u"/alsoft.conf"_s;
  files << QDir::homePath() + u"/.alsoftrc"_s;
  const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + u"/.config"_s);
  files << configHome + u"/alsoft.conf"_s;
  if (qEnvironmentVariableIsSet("ALSOFT_CONF"))
    files << qEnvironmentVariable("ALSOFT_CONF");
  return files;
}

QString readSmallFile(const QString& path, qint64 maxSize)
{
  try {
    return QString::fromUtf8(readCappedFileIfPresent(path, maxSize).value_or(QByteArray()));
  } catch (const EFileReadError&) {
    return {};
  }
}

} // namespace

QString alBackendOfDeviceList(const QStringList& playbackNames)
{
  if (playbackNames.isEmpty())
    return {};
  for (const TBackendDefault& known : kBackendDefaults)
    if (playbackNames.front() == known.DeviceName)
      return known.Backend.toString();
  return {};
}

bool alConfigSetsDrivers(const QString& text)
{
  bool general = true; // keys before any section belong to the general one
  for (const QString& raw : text.split(u'\n')) {
    const QString line = raw.section(u'#', 0, 0).trimmed();
    if (line.startsWith(u'[')) {
      general = line.compare(u"[general]"_s, Qt::CaseInsensitive) == 0;
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (general && equals > 0 && line.left(equals).trimmed() == u"drivers"_s)
      return true;
  }
  return false;
}

std::optional<QByteArray>
alDriversToPrefer(const QString& remembered, bool userEnvironment, const QStringList& configTexts)
{
  if (remembered.isEmpty() || userEnvironment)
    return std::nullopt;
  for (const QString& text : configTexts)
    if (alConfigSetsDrivers(text))
      return std::nullopt;
  return remembered.toUtf8() + ',';
}

QString alBackendToRemember(const QStringList& playbackNames, bool deviceOpened, bool preferred)
{
  return preferred && !deviceOpened ? QString() : alBackendOfDeviceList(playbackNames);
}

TAlBackendMemory::TAlBackendMemory(QString file) : fFile(std::move(file))
{
  if (fFile.isEmpty())
    return;
  fRemembered = readSmallFile(fFile, kMaxMemoryFile).trimmed();
  // Only a name this program remembers is passed on; anything else in the file is ignored.
  const bool known = std::any_of(std::begin(kBackendDefaults), std::end(kBackendDefaults), [this](const auto& each) {
    return fRemembered == each.Backend;
  });
  if (!known)
    return;
  QStringList configTexts;
  for (const QString& path : alConfigFiles())
    if (QFile::exists(path))
      configTexts << readSmallFile(path, kMaxConfigFile);
  const std::optional<QByteArray> drivers =
      alDriversToPrefer(fRemembered, qEnvironmentVariableIsSet("ALSOFT_DRIVERS"), configTexts);
  if (!drivers)
    return;
  qputenv("ALSOFT_DRIVERS", *drivers);
  fPreferred = true;
}

void TAlBackendMemory::Opened(const QStringList& playbackNames, bool deviceOpened)
{
  if (fFile.isEmpty())
    return;
  const QString backend = alBackendToRemember(playbackNames, deviceOpened, fPreferred);
  if (backend == fRemembered)
    return;
  try {
    if (backend.isEmpty())
      QFile::remove(fFile);
    else if (makePrivateDirs(QFileInfo(fFile).path()))
      writeFileAtomically(fFile, backend.toUtf8(), TFileAccess::Private);
    fRemembered = backend;
  } catch (const EWriteError& e) {
    writeLog(u"The audio back-end cannot be remembered: %1"_s.arg(e.message()));
  }
}
