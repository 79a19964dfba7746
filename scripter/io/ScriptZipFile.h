// TZipFile, the zip archive scripts read, extract and write (over libzip). Archives, the
// files added and the folders extracted to all pass the path gate; extraction writes only
// inside its target folder and refuses entries that would leave it or are not plain files.
#pragma once

#include "core/CHandle.h"
#include "core/Exception.h"
#include "core/Object.h"
#include "scripter/ScriptClassInfo.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include <zip.h>

// An archive that cannot be opened, read or written, or an entry refused
// ("Invalid zip entry name: %s").
class EZipException : public Exception {
public:
  using Exception::Exception;
};

class TZipFile : public TObject {
public:
  // ORDER TZIPMODE
  enum class TZipMode : qint32 { zmClosed, zmRead, zmReadWrite, zmWrite };
  // Everything extracted or read by one call, uncompressed: archives of a script's own
  // content stay far below; a small archive inflating beyond it is a zip bomb.
  static constexpr qint64 kMaxExtractedBytes = 256 * 1024 * 1024;
  // The bytes Read gives at most, as many as a whole-file read: each byte becomes a value of
  // a script array, many times its size in memory.
  static constexpr qint64 kMaxReadBytes = 64 * 1024 * 1024;
  // Entries one archive may hold: each becomes a file when extracted.
  static constexpr qint64 kMaxEntries = 65536;

  TZipFile() = default;
  TZipFile(const TZipFile&) = delete;
  TZipFile& operator=(const TZipFile&) = delete;
  ~TZipFile() override;

  // zmRead: an existing archive; zmWrite: a new, empty one (replacing a file there);
  // zmReadWrite: an existing archive to add to, or a new one. Closes an open one first.
  void Open(const QString& ZipFileName, qint32 OpenMode);
  // Writes what was added (zmWrite, zmReadWrite) and closes. Freeing an open archive writes
  // it as well.
  void Close();

  // Entry by name or index; "File not found in zip: %s" / "Index out of bounds".
  qint32 IndexOf(const QString& FileName) const;
  // The bytes of one entry, into Bytes.
  void Read(const TVariant& FileName, TVariant& Bytes);
  // One entry into Path (the development folder when empty), under its folders when
  // CreateSubdirs, else by its bare name.
  void Extract(const TVariant& FileName, const QString& Path, bool CreateSubdirs);
  // Every entry into Path; every name is checked before anything is written.
  void ExtractAll(const QString& Path);
  // A file, under ArchiveFileName (its bare name when empty), or bytes under a name.
  void Add(const QString& FileName, const QString& ArchiveFileName);
  void AddBytes(const QList<quint8>& Data, const QString& ArchiveFileName);

  qint32 FileCount() const;
  QList<QString> FileNames() const;
  const QString& FileName() const noexcept { return fFileName; }
  qint32 Mode() const noexcept { return qint32(fMode); }
  QString Comment() const;
  void SetComment(const QString& comment);

  // Whether the file is a zip archive that can be read.
  static bool IsValid(const QString& ZipFileName);
  static void ExtractZipFile(const QString& ZipFileName, const QString& Path);
  // A new archive of every file below Path (links skipped), named relative to Path.
  static void ZipDirectoryContents(const QString& ZipFileName, const QString& Path);

  static const TClassInfo& ScriptClassInfo();
  // Whether the member of that name is one of the class functions above (IsValid,
  // ExtractZipFile, ZipDirectoryContents), called on the class name.
  static bool IsClassFunction(const QString& name);

private:
  zip_t* opened(TZipMode needed = TZipMode::zmRead) const;
  qint64 entryIndex(const TVariant& nameOrIndex) const;
  // Checks entry index and gives its name; refuses unsafe names and kinds.
  QString safeEntryName(qint64 index) const;
  // Writes entry index to target folder root (already admitted) as relative name; adds the
  // bytes written to budget.
  void extractEntry(qint64 index, const QString& root, const QString& relative, qint64& budget);
  // Hands the bytes of entry index to sink chunk by chunk, taking them from budget, which
  // started at cap.
  using TEntrySink = std::function<void(QByteArrayView)>;
  void readEntry(qint64 index, qint64& budget, qint64 cap, const TEntrySink& sink) const;
  void addBuffer(const QByteArray& bytes, const QString& archiveName);

  // Discarded when dropped: a write is kept only by a zip_close that succeeds.
  TCHandle<zip_t, zip_discard> fZip;
  TZipMode fMode = TZipMode::zmClosed;
  QString fFileName;
};
