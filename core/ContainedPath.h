// Names from outside (scripts, downloaded content) used as paths inside one folder.
#pragma once

#include <QString>

#include <optional>

// The existing regular file that name stands for inside folder, with links resolved; nullopt
// unless:
// - folder is not empty and name is relative, with segments ("/" and "\" both separate) none
//   of which is "", "." or "..";
// - the file exists and its resolved path, links followed, lies inside the resolved folder.
// So "../x", "/etc/x", "a/../../b", "..\x" and a link that leads outside never name a file.
std::optional<QString> containedFile(const QString& folder, const QString& name);
