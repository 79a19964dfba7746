// Extracting zip archives into a folder, never outside it.
#pragma once

#include "core/ArchiveFolders.h"

#include <QString>

#include <limits>

// What one archive may unpack to. The default is the program's general cap: the packages it
// unpacks (screens, games, rooms) are a few megabytes, so an archive that claims more than
// 4 GiB in all is damaged or built to fill the disk.
struct TUnzipBudget {
  static constexpr quint64 kDefaultBytes = quint64(4) * 1024 * 1024 * 1024;

  quint64 Bytes = kDefaultBytes;                         // unpacked bytes of all entries
  quint64 Entries = std::numeric_limits<quint64>::max(); // entries, folders included
  qsizetype Folders = kMaxArchiveFolders;                // distinct folders the entries make
};

// How an extraction ended.
enum class TUnzipResult : quint8 {
  Extracted,
  // The archive itself is at fault, and trying again cannot help: it is damaged, an entry is
  // refused (see unzipArchive), or it holds more than the budget.
  Refused,
  // The file system failed: the archive cannot be opened or read, or a folder or file cannot
  // be made or written (no space, no permission, a read-only folder). Trying again may help.
  FileSystem,
};

// Extracts every entry of the archive into folder (sub-folders created, existing files
// overwritten). Before anything is written, every entry is checked: an absolute name, a ".."
// component, a symbolic link, a device or another special file, a path past the bounds of
// ArchiveFolders.h (depth, names), more entries, folders or unpacked bytes (as the archive
// declares them) than the budget refuse the whole archive. While writing, a path through a
// link already in the folder, a name the file system finds too long, or more bytes than the
// budget after all, refuses the rest. Every failure writes its message, a CR and the folder
// to the log; what was extracted before a failure while writing stays.
TUnzipResult unzipArchive(const QString& zipFileName, const QString& folder, const TUnzipBudget& budget = {});

// unzipArchive, true when every entry was extracted.
bool unzipFile(const QString& zipFileName, const QString& folder, const TUnzipBudget& budget = {});
