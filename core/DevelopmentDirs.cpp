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
  return getDirectories(Dirs.Dev + u'/' + name, false);
}
