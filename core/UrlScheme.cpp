// The desktop entry of a URL scheme and its registration with xdg-mime.
#include "core/UrlScheme.h"

#include "core/Dirs.h"
#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/Log.h"
#include "core/Process.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A letter, then letters, digits, "+", "." and "-" (RFC 3986). Checked by hand: this runs at
// every start, and a regular expression there would load and compile its engine for it.
bool isUrlScheme(const QString& scheme)
{
  const auto isLetter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
  if (scheme.isEmpty() || !isLetter(scheme.front().unicode()))
    return false;
  return std::all_of(scheme.cbegin() + 1, scheme.cend(), [&isLetter](QChar c) {
    const char16_t u = c.unicode();
    return isLetter(u) || (u >= u'0' && u <= u'9') || u == u'+' || u == u'.' || u == u'-';
  });
}

// Whether path is a regular file (not a link) holding exactly these bytes: writing them again
// would leave everything as it is (a shared file keeps its mode), at the cost of a flush to
// disk on every start. Anything else, unreadable or in doubt, is written.
bool holdsAlready(const QString& path, const QByteArray& bytes)
{
  try {
    const std::optional<QByteArray> present = readCappedFileIfPresent(path, bytes.size());
    return present && *present == bytes;
  } catch (const EFileReadError&) {
    return false;
  }
}

} // namespace

QString quoteExecArgument(const QString& argument)
{
  QString quoted = u"\""_s;
  for (const QChar c : argument) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
      quoted.append(u'\\');
    quoted.append(c);
    if (c == u'%')
      quoted.append(u'%');
  }
  return quoted + u'"';
}

QString escapeDesktopValue(const QString& value)
{
  QString escaped;
  for (const QChar c : value) {
    switch (c.unicode()) {
    case u'\\': escaped += u"\\\\"_s; break;
    case u'\n': escaped += u"\\n"_s; break;
    case u'\t': escaped += u"\\t"_s; break;
    case u'\r': escaped += u"\\r"_s; break;
    default: escaped += c;
    }
  }
  return escaped;
}

pid_t startUrlProtocolRegistration(const QString& scheme,
                                   const QString& name,
                                   const QString& icon,
                                   const QString& program)
{
  if (!isUrlScheme(scheme))
    return -1;
  const QString folder = getHomePath() + u"/applications"_s;
  const QString entryName = scheme.toLower() + u"-url-handler.desktop"_s;
  QString entry = u"[Desktop Entry]\nType=Application\nName="_s + escapeDesktopValue(u"URL:"_s + name) + u'\n';
  if (!icon.isEmpty())
    entry += u"Icon="_s + escapeDesktopValue(icon) + u'\n';
  entry += u"Exec="_s + escapeDesktopValue(quoteExecArgument(program) + u" %u"_s) + u'\n';
  entry += u"MimeType=x-scheme-handler/"_s + scheme.toLower() + u";\nNoDisplay=true\nTerminal=false\n"_s;
  const QString path = folder + u'/' + entryName;
  const QByteArray bytes = entry.toUtf8();
  bool written = QDir().mkpath(folder);
  try {
    if (written && !holdsAlready(path, bytes))
      writeFileAtomically(path, bytes, TFileAccess::Shared);
  } catch (const EFileWriteError&) {
    written = false;
  }
  if (!written) {
    writeLog(u"The handler of %1 addresses could not be written to %2"_s.arg(scheme, folder));
    return -1;
  }
  // xdg-mime records the entry as the default handler in the user's mimeapps.list.
  const pid_t pid =
      startProcess(u"xdg-mime"_s, {u"default"_s, entryName, u"x-scheme-handler/"_s + scheme.toLower()}, true);
  return pid > 0 ? pid : -1;
}

bool registerUrlProtocol(const QString& scheme, const QString& name, const QString& icon, const QString& program)
{
  const pid_t pid = startUrlProtocolRegistration(scheme, name, icon, program);
  return pid > 0 && waitForProcess(pid) == 0;
}
