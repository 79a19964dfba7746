// openFile and openUrl over posix_spawn.
#include "core/ShellOpen.h"

#include "core/Dirs.h"
#include "core/Process.h"

using namespace Qt::StringLiterals;

namespace {

bool isOpenableAddress(const QString& text)
{
  for (const QString& scheme : {u"http://"_s, u"https://"_s, u"mailto:"_s})
    if (text.startsWith(scheme, Qt::CaseInsensitive))
      return true;
  return false;
}

} // namespace

QStringList splitParameters(const QString& params)
{
  QStringList args;
  QString current;
  bool inWord = false;
  bool quoted = false;
  for (const QChar c : params) {
    if (c == u'"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == u' ' || c == u'\t')) {
      if (inWord)
        args.append(current);
      current.clear();
      inWord = false;
    } else {
      current.append(c);
      inWord = true;
    }
  }
  if (inWord)
    args.append(current);
  return args;
}

bool openFile(const QString& name, const QString& params)
{
  if (!fileExists(name))
    return false;
  if (const pid_t pid = startProcess(name, splitParameters(params), false); pid > 0)
    waitForProcess(pid);
  return true;
}

bool openUrl(const QString& text)
{
  if (text.startsWith(u'-') || !(isOpenableAddress(text) || dirExists(text)))
    return false;
  const pid_t pid = startProcess(u"xdg-open"_s, {text}, true);
  if (pid <= 0)
    return false;
  reapInBackground(pid);
  return true;
}
