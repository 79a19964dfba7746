// Names before paths: see ScreenFileNames.h.
#include "screens/gui/ScreenFileNames.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool hasControlCharacter(QStringView text)
{
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

QString screenFileName(const QString& id)
{
  if (id.isEmpty() || id.startsWith(u'.') || id.toUtf8().size() > kMaxScreenFileNameBytes)
    return {};
  const bool separator =
      std::any_of(id.begin(), id.end(), [](QChar c) { return c == u'/' || c == u'\\' || c == u':'; });
  if (separator || hasControlCharacter(id))
    return {};
  return id;
}

QString tempFileName(const QString& name)
{
  QString reduced = name;
  reduced.remove(u".."_s);
  reduced.remove(u'\\');
  reduced.remove(u'/');
  reduced.remove(u':');
  if (reduced.isEmpty() || hasControlCharacter(reduced))
    return {};
  return reduced;
}

QString urlFileName(const QString& url)
{
  // The path ends where the query or the fragment begins; its last component keeps what
  // follows it, the query included.
  qsizetype pathEnd = url.indexOf(u'?');
  const qsizetype fragment = url.indexOf(u'#');
  if (pathEnd < 0 || (fragment >= 0 && fragment < pathEnd))
    pathEnd = fragment;
  if (pathEnd < 0)
    pathEnd = url.size();
  const qsizetype slash = pathEnd > 0 ? url.lastIndexOf(u'/', pathEnd - 1) : -1;
  return tempFileName(url.mid(slash + 1));
}
