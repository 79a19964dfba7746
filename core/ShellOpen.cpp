// openFile and openUrl: xdg-open started over posix_spawn; isProgramFile over the file's mode,
// its first bytes and the desktop's database of file kinds.
#include "core/ShellOpen.h"

#include "core/Dirs.h"
#include "core/FileRead.h"
#include "core/Process.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// How much of a file's head decides its kind: enough for every signature of the database of
// file kinds that a program or script carries near its start.
constexpr qint64 kHeadSize = 4096;

// The kinds of file the desktop starts rather than shows; a kind that inherits one counts as
// well (the scripts of the shells, Python, Perl, Ruby and Lua, and AppImage bundles inherit
// application/x-executable). Windows programs and installers run where Wine is installed.
constexpr QLatin1StringView kProgramKinds[] = {
    "application/x-executable"_L1,
    "application/x-sharedlib"_L1,
    "application/x-desktop"_L1,
    "application/x-ms-dos-executable"_L1,
    "application/x-msi"_L1,
    "application/x-ms-shortcut"_L1,
    "application/x-java-archive"_L1,
    "application/x-java-jnlp-file"_L1,
    "application/vnd.debian.binary-package"_L1,
    "application/x-rpm"_L1,
    "application/vnd.flatpak"_L1,
    "application/vnd.flatpak.ref"_L1,
    "application/vnd.flatpak.repo"_L1,
    "application/vnd.snap"_L1,
};

// The first bytes of a program image of this platform (ELF), of a Windows program and of a
// script.
constexpr QByteArrayView kProgramSignatures[] = {"\177ELF", "MZ", "#!"};

bool isProgramKind(const QMimeType& kind)
{
  for (const QLatin1StringView program : kProgramKinds)
    if (kind.inherits(program))
      return true;
  return false;
}

bool isOpenableAddress(const QString& text)
{
  for (const QString& scheme : {u"http://"_s, u"https://"_s, u"mailto:"_s})
    if (text.startsWith(scheme, Qt::CaseInsensitive))
      return true;
  return false;
}

// Starts xdg-open with target as its one argument, reaped in the background.
bool handToDesktop(const QString& target)
{
  const pid_t pid = startProcess(u"xdg-open"_s, {target}, true);
  if (pid <= 0)
    return false;
  reapInBackground(pid);
  return true;
}

} // namespace

bool isProgramFile(const QString& path)
{
  struct stat st {};
  if (stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  if ((st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0)
    return true;
  QByteArray head;
  try {
    head = readCappedFileHead(path, kHeadSize);
  } catch (const EFileReadError&) {
    return true;
  }
  for (const QByteArrayView signature : kProgramSignatures)
    if (head.startsWith(signature))
      return true;
  const QMimeDatabase kinds;
  return isProgramKind(kinds.mimeTypeForFile(path, QMimeDatabase::MatchExtension))
         || isProgramKind(kinds.mimeTypeForData(head));
}

bool openFile(const QString& name)
{
  const QFileInfo info(name);
  if (!info.isFile())
    return false;
  // The resolved path is what opens, so a link cannot lead the check elsewhere.
  const QString path = info.canonicalFilePath();
  if (path.isEmpty() || isProgramFile(path))
    return false;
  return handToDesktop(path);
}

bool openUrl(const QString& text)
{
  if (text.startsWith(u'-') || !(isOpenableAddress(text) || dirExists(text)))
    return false;
  return handToDesktop(text);
}
