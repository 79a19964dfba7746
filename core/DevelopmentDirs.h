// The development folders of a group (screens, rooms, games) that developers keep in Dirs.Dev.
#pragma once

#include <QStringList>

// The names of the sub-folders of Dirs.Dev/<group>, with every "/", "\" and "_" removed from
// the group first; an empty list when that folder does not exist or the group is "..".
QStringList getDevelopmentDirectories(const QString& group);
