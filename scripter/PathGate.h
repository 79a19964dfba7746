// The path gate: the one check every built-in that takes a file or folder path from a script
// passes that path through, so that scripts reach only the program's own folders and never
// its settings, logs or sign-in secrets.
#pragma once

#include "core/Exception.h"

#include <QDir>
#include <QString>
#include <QStringList>

class THtScriptParser;
struct TDirs;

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

// The roots every check uses, fixed by the program when it starts and again when the user
// changes the development folder, and never read through an object scripts can change
// during a check. Until the first call no path is admitted. Thread-safe.
void setScriptPathRoots(const TScriptPathRoots& roots);
TScriptPathRoots scriptPathRoots();
// The roots of the program's folders: Dev, Cache, Temp, Data and Auth of dirs.
TScriptPathRoots scriptPathRootsOf(const TDirs& dirs);

// Why folder may not become the development root beside the other roots; empty when it may.
// It must exist, be a real folder (not a link) owned by this user, and be neither "/", the
// home folder, nor hold (be or lie above) the data, settings ("<Data>/config") or temporary
// folder: such a folder would open what the other roots keep closed (the user's start-up
// files, other programs' data) to every script.
QString
developmentRootRefusal(const QString& folder, const TScriptPathRoots& roots, const QString& home = QDir::homePath());

// The absolute, resolved path a script's path stands for, when the gate admits it; otherwise
// raises EAccessDenied "Access denied: %s" with the path as the script gave it.
// 1. "\" counts as "/" (scripts written for other systems separate folders with it); a
//    relative path is taken inside the development folder.
// 2. Each existing component is resolved with its symbolic links; "." and ".." are applied
//    to what is resolved so far, so "link/.." is the parent of the link's target. The part
//    that does not exist yet is appended as written. A dangling or looping link is refused
//    (writing through it would create its target wherever it points).
// 3. Refused: anything inside the data folder's "config" or "logs" (named in any letter case,
//    or reached under another name of the same folder: a file system may ignore case), and
//    any key file (".key"), the device identifier file, the identity lock, kept-aside damaged
//    copies of these and the temporary copies their writers make ("[.]<name>.XXXXXX")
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
// admitScriptFolderTree for taking a folder away (deleting or moving it): also refused when
// it is one of the roots of 4 or holds one. The program made its folders with their modes
// (the temporary folder private to the user); a script never removes one, nor gets to make
// it again as it likes.
QString admitScriptFolderRemoval(const QString& path);

// Of paths (each as a script would give it), those admitScriptPath admits, in their order:
// listings leave out what the gate refuses.
QStringList admittedScriptPaths(const QStringList& paths);
