// Names used as paths inside one folder: see ContainedPath.h.
#include "core/ContainedPath.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

std::optional<QString> containedFile(const QString& folder, const QString& name)
{
  if (folder.isEmpty())
    return std::nullopt;
  static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
  const QStringList segments = name.split(separators);
  // The split keeps empty parts, so "/etc/x" gives "", "etc", "x" and fails on its first segment;
  // an empty name fails likewise.
  for (const QString& segment : segments)
    if (segment.isEmpty() || segment == u"." || segment == u"..")
      return std::nullopt;
  const QString root = QDir(folder).canonicalPath();
  // canonicalPath is empty for a folder that does not exist.
  if (root.isEmpty())
    return std::nullopt;
  const QFileInfo file(root + u'/' + segments.join(u'/'));
  const QString resolved = file.canonicalFilePath();
  // The slash after root keeps a sibling out: with root "/a/b", "/a/bc/x" does not match.
  if (resolved.isEmpty() || !QFileInfo(resolved).isFile() || !resolved.startsWith(root + u'/'))
    return std::nullopt;
  return resolved;
}
