// The program's one atomic whole-file writer, and the removal of what an interrupted one left.
#pragma once

#include "core/Exception.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

// Who may read a file writeFileAtomically makes.
enum class TFileAccess {
  Private, // the owner only: mode 0600 exactly (settings, sign-ins, keys)
  Shared,  // the mode a new file gets (0666 less the umask), or the mode of the regular file
           // it replaces, as an editor keeps it (language files, desktop entries)
};

// What writeFileAtomically does when something is at the path already.
enum class TFilePublish {
  Replace,      // the new file takes the name; a file or symbolic link there is replaced,
                // never followed
  KeepExisting, // whatever is there stays and the new text is dropped: the first writer wins
};

// Why writeFileAtomically failed.
enum class TFileWriteFailure {
  Temporary, // no temporary file can be made in the folder
  Write,     // the system refused the bytes
  Flush,     // the bytes cannot be flushed to disk
  Publish,   // the temporary file cannot take the file's name
};

// The error of writeFileAtomically, one text for every failure: "Cannot write file <path>:
// <reason>". Callers that keep texts of their own find the path, the failure and the reason in it.
class EFileWriteError : public EWriteError {
public:
  EFileWriteError(const QString& path, TFileWriteFailure failure, const QString& reason);
  const QString& path() const noexcept { return fPath; }
  TFileWriteFailure failure() const noexcept { return fFailure; }
  const QString& reason() const noexcept { return fReason; }

private:
  QString fPath;
  TFileWriteFailure fFailure;
  QString fReason;
};

// Writes bytes as the whole file at path, so that path holds the old text or the new one,
// never a part, also after a crash. Raises EFileWriteError; path then keeps what it held and
// no temporary file is left. False only with TFilePublish::KeepExisting when something was
// at path already.
// 1. A temporary file is created in path's folder, under a hidden name of one length that
//    isSaveTemporaryName recognises, exclusively, without following a link, closed on exec,
//    with the mode access asks for.
// 2. The bytes are written and flushed to disk.
// 3. The temporary file takes path's name: renamed over it, or linked to it without
//    replacing (a file system without hard links renames without replacing).
// 4. The folder is flushed to disk, so that the new name outlives a crash (a file system
//    that cannot flush a folder only loses that guarantee: the file is written).
bool writeFileAtomically(const QString& path,
                         QByteArrayView bytes,
                         TFileAccess access,
                         TFilePublish publish = TFilePublish::Replace);

// Whether a file name is one writeFileAtomically gives its temporary files: ".saving-" and
// six letters or digits. Hidden, unlike any name a user gives a copy of a file, and of one
// length whatever the file's name, so that the longest file name still has a temporary one.
bool isSaveTemporaryName(const QString& name);
// Removes what interrupted saves left in folder (the program ended between writing a
// temporary file and renaming it): regular files with temporary names only, never a file a
// user put there. The paths removed. Only while nothing saves in that folder: the running
// instance calls it at start.
QStringList removeStaleSaveTemporaries(const QString& folder);

// Test hook: runs after the temporary file is written and flushed, before it takes path's
// name; it may raise to stand for a crash at that point (what it raises reaches the caller).
void setBeforePublishHook(std::function<void(const QString& tempPath)> hook);
