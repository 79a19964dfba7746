// getDevelopmentDirectories over getDirectories.
#include "core/DevelopmentDirs.h"

#include "core/Dirs.h"

using namespace Qt::StringLiterals;

QStringList getDevelopmentDirectories(const QString& group)
{
  QString name = group;
  name.remove(u'/').remove(u'\\').remove(u'_');
  // With the separators gone, ".." is the only group that would leave the folder.
  if (name == u".."_s)
    return {};
  // Sorted by name, letter case ignored: the file system's order differs from one machine to the
  // next, and a user finds a game in the offline screen's list by its place.
  QStringList folders = getDirectories(Dirs.Dev + u'/' + name, false);
  folders.sort(Qt::CaseInsensitive);
  return folders;
}
