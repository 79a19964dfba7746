// TScriptFileHandles, the table of files an engine's scripts opened with FileOpen: scripts
// hold small numbers from this table, never the system's descriptors, so a script can only
// close what it opened itself. The engine closes whatever is left when it goes.
#pragma once

#include "core/CHandle.h"

#include <QString>

#include <map>
#include <mutex>

class TScriptFileHandles {
public:
  // The most files one engine keeps open: far more than a script needs, few enough that a
  // script looping over FileOpen cannot use up the process's descriptors.
  static constexpr qint32 kMaxOpenFiles = 64;

  TScriptFileHandles() = default;
  TScriptFileHandles(const TScriptFileHandles&) = delete;
  TScriptFileHandles& operator=(const TScriptFileHandles&) = delete;
  ~TScriptFileHandles() = default;

  // Opens an admitted path by the run-time library's mode (low bits: 0 read, 1 write,
  // 2 read and write; the sharing bits have no meaning here and are ignored). Gives the new
  // handle (1 upward), or -1 when the file cannot be opened, the mode is unknown or the
  // table is full.
  qint32 Open(const QString& path, qint32 mode);
  // Closes a handle of this table; false for any other number.
  bool Close(qint32 handle);
  qint32 Count() const;

private:
  mutable std::mutex fLock;
  std::map<qint32, TFd> fFiles; // handle -> descriptor
  qint32 fNext = 1;
};
