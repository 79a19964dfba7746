// The program's one capped file reader (the whole file, its head, or the whole file in chunks),
// its counterpart for the files embedded in the program, and the setting aside of a file it
// cannot read.
#pragma once

#include "core/Exception.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// Why readCappedFile failed.
enum class TFileReadFailure {
  Missing,    // nothing of that name
  Open,       // it cannot be opened (no permission, a name too long, ...)
  NotRegular, // a folder, FIFO, socket, device or symbolic link
  TooLarge,   // more bytes than the cap
  Read,       // the system failed while reading
};

// The error of readCappedFile, one text for every failure: "Cannot read file <path>: <reason>".
// Callers that act on the failure (a start sets such a file aside; the scripts' file routines
// keep the texts scripts know) find the path, the failure and the reason in it.
class EFileReadError : public EReadError {
public:
  EFileReadError(const QString& path, TFileReadFailure failure, const QString& reason);
  const QString& path() const noexcept { return fPath; }
  TFileReadFailure failure() const noexcept { return fFailure; }
  const QString& reason() const noexcept { return fReason; }

private:
  QString fPath;
  TFileReadFailure fFailure;
  QString fReason;
};

// The whole contents of the file at path, at most maxSize bytes; raises EFileReadError.
// 1. The file is opened without following a final symbolic link, without blocking (a FIFO
//    without a writer would hold the caller for ever) and closed on exec.
// 2. Only a regular file is read, as the opened descriptor shows (no check-then-open race).
// 3. The size the file reports plus one byte is read, and more only while the file keeps
//    giving bytes (it grew, or it reports no size, as /proc does), so memory follows the file
//    and not the cap; past maxSize bytes the read stops and refuses: nothing is cut silently.
QByteArray readCappedFile(const QString& path, qint64 maxSize);
// readCappedFile for a file that may not be there: std::nullopt when nothing of that name is
// (raising no error: a first start misses many files), EFileReadError for every other failure.
std::optional<QByteArray> readCappedFileIfPresent(const QString& path, qint64 maxSize);
// The bytes of the file at path handed to sink in chunks as they are read, for files too large
// to hold whole: opened and checked as readCappedFile does, and past maxSize bytes (reported
// or read) the read stops and refuses (TooLarge); what sink raises stops it too.
void readCappedFileChunks(const QString& path, qint64 maxSize, const std::function<void(QByteArrayView)>& sink);
// The first bytes of the file at path, at most maxSize: opened and checked as readCappedFile
// does, but a longer file is not refused (a first line is wanted, not the whole file).
QByteArray readCappedFileHead(const QString& path, qint64 maxSize);
// The whole contents of a file embedded in the program (a Qt resource, ":/..."), at most
// maxSize bytes; raises EFileReadError as readCappedFile does (Missing when the program carries
// no file of that name, NotRegular for a folder of them).
QByteArray readCappedResource(const QString& path, qint64 maxSize);

// "<path>.damaged": where a file that cannot be read or holds nothing usable is kept.
QString damagedFileName(const QString& path);
// Renames the file (or whatever stands at path) to damagedFileName(path), replacing an older
// copy of the same kind there, so that it is kept for inspection while the program goes on
// without it. False when the rename fails.
bool setAsideDamaged(const QString& path);
