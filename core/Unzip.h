// Extracting zip archives into a folder, never outside it.
#pragma once

#include <QString>

// Extracts every entry of the archive into folder (sub-folders created, existing files
// overwritten) and gives true. Before anything is written, every entry is checked: an
// absolute name, a ".." component, a symbolic link, a device or another special file, or a
// path through a link already in the folder refuses the whole archive. Every failure (no
// archive, a refused or damaged entry, a write error) writes its message, a CR and the folder
// to the log and gives false; what was extracted before a write error stays.
bool unzipFile(const QString& zipFileName, const QString& folder);
