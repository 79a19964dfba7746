// The bounds on the folders an extracted archive makes, shared by the program's extraction
// (Unzip.h) and the scripts' zip class: how deep one entry's path goes, how long its names
// are, and how many folders the entries make in all. Checked over the archive's directory
// before anything is written, so that an archive of a few kilobytes cannot make hundreds of
// thousands of folders (each one a block and an inode) or names no file system takes.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>

// Components of one entry's path below the target folder, its file included. Packages of
// screens, games and sounds are a few folders deep.
inline constexpr qsizetype kMaxArchiveDepth = 32;
// Bytes of one component in UTF-8: what Linux file systems take in one name (NAME_MAX).
inline constexpr qsizetype kMaxArchiveNameBytes = 255;
// Bytes of one entry's whole path in UTF-8, so that the target folder and the path together
// stay far below what the system takes as one path (PATH_MAX, 4,096).
inline constexpr qsizetype kMaxArchivePathBytes = 1024;
// Distinct folders one archive makes: far beyond what a package holds, and a few megabytes of
// file system at most.
inline constexpr qsizetype kMaxArchiveFolders = 4096;

// Counts the distinct folders the entries of one archive make, entry by entry.
class TArchiveFolders {
public:
  enum class TVerdict : quint8 {
    Fits,
    TooDeep,       // more than kMaxArchiveDepth components
    NameTooLong,   // a component longer than kMaxArchiveNameBytes
    PathTooLong,   // the whole path longer than kMaxArchivePathBytes
    TooManyFolders // the entries so far make more folders than the budget
  };

  explicit TArchiveFolders(qsizetype budget = kMaxArchiveFolders) : fBudget(budget) {}

  // One entry: path, its components below the target folder ("" and "." left out, no ".."),
  // isFolder whether the entry is a folder itself (then its last component is one too). Each
  // folder is counted once, however many entries lie in it.
  TVerdict Add(const QStringList& path, bool isFolder);
  qsizetype Count() const { return fFolders.size(); }
  qsizetype Budget() const { return fBudget; }

  // Whether one entry's path alone keeps the bounds on depth and names (an entry extracted
  // alone: no budget of folders counts).
  static TVerdict CheckPath(const QStringList& path);

private:
  qsizetype fBudget;
  // A folder by the number of its parent folder (0: the target) and its name; its own number.
  QHash<std::pair<qsizetype, QString>, qsizetype> fFolders;
};
