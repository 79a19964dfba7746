// The application folders (per-user or portable layout) and the small file and folder helpers.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

// The nine folders of the program. Paths are absolute, use "/" and have no trailing "/".
struct TDirs {
  QString App;   // the program's folder
  QString Data;  // settings, caches, logs, languages, development
  QString Temp;  // temporary files (downloads)
  QString Log;   // <Data>/logs
  QString SND;   // <root>/sounds, beside the program's folder
  QString Dev;   // <Data>/developer; replaced by a non-empty development.path setting
  QString Cache; // <Data>/cache
  QString Lng;   // <Data>/langs
  QString Auth;  // the per-user folder (saved sign-ins), in both layouts
};

// Filled once by initDirs at start-up, read everywhere afterwards.
extern TDirs Dirs;
// True in the portable layout (data, temp and sounds beside the program's folder).
extern bool IsPortable;
// What initDirs had to work around (the per-user temporary folder was not private and a fresh
// one was made instead), for the log to record once it is open; empty when nothing happened.
extern QString DirsNotice;

// What initDirs looks at. Production passes nothing; tests inject every input so that each
// layout can be built without touching the real home.
struct TDirsInputs {
  QString programDir; // empty: the folder of the program file (/proc/self/exe)
  QString home;       // empty: getHomePath()
  QString cacheHome;  // empty: $XDG_CACHE_HOME when absolute, else $HOME/.cache
  QString systemTemp; // empty: getTempPath(); where the fallback private Temp is made
  // Whether a folder may be written by this process; empty: isWritableDir. Injectable because
  // a test running as root is allowed to write everywhere.
  std::function<bool(const QString&)> isWritable;
};

// Computes Dirs and IsPortable.
// Portable layout when <root>/data (root = parent of the program's folder) is a folder that
// passes the writability test; otherwise the per-user layout, whose per-user folder
// <home>/<domain> is created (0700, with parents) when missing. In the per-user layout Temp is
// <cacheHome>/<domain>/tmp, created 0700 and used only while it is a real folder owned by this
// user with mode exactly 0700; otherwise a private folder is made under the system temporary
// folder (and DirsNotice says so). Nothing else is created. Raises Exception when the program's
// folder, the home folder or any private Temp folder cannot be had.
void initDirs(const TDirsInputs& inputs = {});

// $XDG_DATA_HOME when set and absolute, else $HOME/.local/share (no trailing "/").
QString getHomePath();
// The system's temporary folder ($TMPDIR when set and absolute, else /tmp), with a trailing "/".
QString getTempPath();
// The parent folder of a path: one trailing "/" is removed, a relative path is made absolute
// against the current folder and "." and ".." are resolved. Raises EPathError for an empty path,
// a path with a NUL character, or the root folder (which has no parent).
QString getParentDir(const QString& path);

// Whether a folder exists (links followed).
bool dirExists(const QString& path);
// Whether a file (anything but a folder) exists (links followed).
bool fileExists(const QString& path);
// Whether this process may create entries in an existing folder (effective ids).
bool isWritableDir(const QString& path);
// Whether a folder is private to this user: a real folder (not a link), owned by the
// effective user, mode exactly 0700.
bool isPrivateDir(const QString& path);
// Creates a folder and its missing parents, each new one with mode 0700 exactly (whatever the
// umask); existing ones are left as they are. True when the path is a folder afterwards.
bool makePrivateDirs(const QString& path);

// The entries directly inside a folder, in the order the file system lists them, hidden ones
// included; bare names unless fullPaths. One trailing "/" of the folder is ignored; a missing
// folder gives an empty list. Links count as what they point to (like dirExists and
// fileExists): a link to a folder is listed by getDirectories, every other entry (a dangling
// link included) by getFiles.
QStringList getDirectories(const QString& folder, bool fullPaths);
QStringList getFiles(const QString& folder, bool fullPaths);

// Deletes a folder tree, leaving the top-level sub-folder named keepName (case-sensitive) when
// keepName is not empty. Symbolic links are removed as files, never followed; a folder given as
// a link to a folder has just the link removed. True when the folder is gone or never existed;
// false when it could not be removed (a kept sub-folder, an entry that could not be deleted,
// the root folder, which is never deleted). Never raises.
bool deleteDirectory(const QString& folder, const QString& keepName = QString());
// Writes all of `data` to a descriptor, going on after short writes and signals; false when
// the descriptor refuses bytes.
bool writeFully(int fd, QByteArrayView data);
// Deletes one file (or symbolic link); false when that fails. Never raises.
bool deleteFile(const QString& path);
