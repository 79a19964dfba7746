// The sound libraries' own messages in the program's log: see SoundLibraryLog.h.
#include "platform/qt/audio/SoundLibraryLog.h"

#include "core/CHandle.h"

#include <QByteArray>
#include <QDir>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

#include <dlfcn.h>
#include <sys/mman.h>

using namespace Qt::StringLiterals;

namespace {

// ALSA's error handler and its setter (alsa/error.h). The program does not link ALSA: it sets
// the handler on the copy that OpenAL Soft loads, which it opens before the system's devices
// are first asked for and keeps for the run.
using TAlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using TAlsaSetHandler = int (*)(TAlsaErrorHandler);
using TAlsaStrError = const char* (*)(int);
constexpr const char* kAlsaLibrary = "libasound.so.2";
// ALSA's messages are one line of a few dozen characters; a longer one is cut here.
constexpr int kMaxAlsaMessage = 1024;
// How much of OpenAL Soft's log one take reads at most; it writes a line per failure, and the
// rest waits for the next take.
constexpr qint64 kMaxOpenAlRead = 64 * 1024;
// OpenAL Soft's error lines: "AL lib: (EE) <function>: <message>".
constexpr QStringView kOpenAlError = u"(EE) ";

struct TRoute {
  std::mutex Lock;
  bool Routed = false;
  bool AlsaRouted = false;
  TAlsaStrError AlsaStrError = nullptr;
  QStringList AlsaLines;
  TFd OpenAlLog;          // the file in memory OpenAL Soft writes its log into
  qint64 OpenAlTaken = 0; // how far it has been read
};

TRoute& route()
{
  static TRoute theRoute;
  return theRoute;
}

// ALSA's handler: its default one prints "ALSA lib <file>:<line>:(<function>) <message>", with
// ": <error text>" when it has an error code.
void alsaMessage(const char* file, int line, const char* function, int err, const char* fmt, ...)
{
  char text[kMaxAlsaMessage];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  TRoute& r = route();
  const std::lock_guard lock(r.Lock);
  QString said = u"ALSA lib %1:%2:(%3) %4"_s.arg(QString::fromUtf8(file ? file : ""))
                     .arg(line)
                     .arg(QString::fromUtf8(function ? function : ""), QString::fromUtf8(text));
  if (err != 0 && r.AlsaStrError)
    said += u": "_s + QString::fromUtf8(r.AlsaStrError(err));
  r.AlsaLines << said;
}

} // namespace

void routeSoundLibraryMessages()
{
  TRoute& r = route();
  const std::lock_guard lock(r.Lock);
  if (std::exchange(r.Routed, true))
    return;
  // OpenAL Soft's log file, read at its first call: a file in memory, private to the process.
  // ALSA's handler waits for the system's devices (routeAlsaMessages), so that a start that
  // plays nothing never loads ALSA.
  if (qEnvironmentVariableIsSet("ALSOFT_LOGFILE"))
    return;
  TFd log(::memfd_create("openal-log", MFD_CLOEXEC));
  if (!log)
    return;
  qputenv("ALSOFT_LOGFILE", "/proc/self/fd/" + QByteArray::number(log.get()));
  r.OpenAlLog = std::move(log);
}

void routeAlsaMessages()
{
  TRoute& r = route();
  const std::lock_guard lock(r.Lock);
  if (!r.Routed || std::exchange(r.AlsaRouted, true))
    return;
  // On the copy of the library that stays loaded for the run.
  if (void* alsa = ::dlopen(kAlsaLibrary, RTLD_NOW | RTLD_LOCAL)) {
    const auto setHandler = reinterpret_cast<TAlsaSetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
    r.AlsaStrError = reinterpret_cast<TAlsaStrError>(::dlsym(alsa, "snd_strerror"));
    if (setHandler)
      setHandler(&alsaMessage);
  }
}

QStringList takeSoundLibraryMessages()
{
  // OpenAL Soft never flushes its log file: every output stream of the process is flushed.
  std::fflush(nullptr);
  TRoute& r = route();
  const std::lock_guard lock(r.Lock);
  QStringList lines = std::exchange(r.AlsaLines, {});
  if (!r.OpenAlLog)
    return lines;
  QByteArray read(kMaxOpenAlRead, Qt::Uninitialized);
  const ssize_t got = ::pread(r.OpenAlLog.get(), read.data(), size_t(read.size()), off_t(r.OpenAlTaken));
  if (got <= 0)
    return lines;
  read.truncate(qsizetype(got));
  // Whole lines only; a line still being written waits for the next take.
  const qsizetype end = read.lastIndexOf('\n') + 1;
  r.OpenAlTaken += end;
  for (const QByteArray& line : read.left(end).split('\n'))
    if (!line.trimmed().isEmpty())
      lines << QString::fromUtf8(line.trimmed());
  return lines;
}

QString lastSoundLibraryError(const QStringList& messages)
{
  for (auto line = messages.crbegin(); line != messages.crend(); ++line) {
    const qsizetype at = line->indexOf(kOpenAlError);
    if (at < 0)
      continue;
    const QString rest = line->mid(at + kOpenAlError.size());
    const qsizetype colon = rest.indexOf(u": "_s);
    return colon < 0 ? rest : rest.mid(colon + 2);
  }
  return {};
}

bool systemHasSoundCard()
{
  return !QDir(u"/proc/asound"_s).entryList({u"card*"_s}, QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}
