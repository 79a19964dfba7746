// The path gate: the one check every built-in that takes a file or folder path from a script
// passes that path through, so that scripts reach only the program's own folders and never
// its settings, logs or sign-in secrets.
#pragma once

#include "core/Exception.h"

#include <QString>
#include <QStringList>

#include <functional>

class THtScriptParser;

// "Access denied: %s": a script asked for a path outside the gate.
class EAccessDenied : public Exception {
public:
  using Exception::Exception;
};

// The folders the gate opens. Paths are absolute; empty entries are ignored.
struct TScriptPathRoots {
  // Everything inside these is admitted. Dev also anchors relative paths, Temp is where
  // temporary files are made.
  QString Dev, Cache, Temp;
  // Admitted except its folders "config" and "logs".
  QString Data;
  // The per-user folder holding the saved sign-ins and the device identity: its key files,
  // identity file and lock are never admitted, whichever root holds them.
  QString Auth;
};

// The roots the gate asks for at every check. The default reads the program's folders (Dirs:
// Dev, Cache, Temp, Data, Auth) at the moment of the check, so that a development folder set
// later counts at once. The program or a test may install its own; an empty provider goes
// back to the default. Thread-safe.
using TScriptPathRootsProvider = std::function<TScriptPathRoots()>;
void setScriptPathRootsProvider(TScriptPathRootsProvider provider);
TScriptPathRoots scriptPathRoots();

// The absolute, resolved path a script's path stands for, when the gate admits it; otherwise
// raises EAccessDenied "Access denied: %s" with the path as the script gave it.
// 1. "\" counts as "/" (scripts written for other systems separate folders with it); a
//    relative path is taken inside the development folder.
// 2. Each existing component is resolved with its symbolic links; "." and ".." are applied
//    to what is resolved so far, so "link/.." is the parent of the link's target. The part
//    that does not exist yet is appended as written. A dangling or looping link is refused
//    (writing through it would create its target wherever it points).
// 3. Refused: anything inside the data folder's "config" or "logs", and any key file (".key"),
//    the device identifier file, the identity lock and kept-aside damaged copies of these
//    anywhere inside the per-user folder.
// 4. Admitted: the development, cache, temp and data folders (each resolved as in 2), with all inside.
// The check runs on names: a path swapped for a link after the check is outside its reach.
QString admitScriptPath(const QString& path);
// The same for a script of engine; every engine passes the one gate.
inline QString admitScriptPath(THtScriptParser*, const QString& path)
{
  return admitScriptPath(path);
}

// admitScriptPath for an operation on a whole folder tree (deleting, moving or packing a
// folder): also refused when a refused part of 3 lies inside the folder.
QString admitScriptFolderTree(const QString& path);
