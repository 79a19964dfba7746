// Reading and writing whole files for the file built-ins of the engine and its libraries,
// behind the path gate's check (callers pass paths it admitted).
#pragma once

#include "core/Exception.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The largest file a script reads whole (ReadAllText, LoadFromFile, ...): far beyond a
// script's own data, small enough that a mistaken read cannot exhaust memory.
inline constexpr qint64 kMaxScriptFileRead = 64 * 1024 * 1024;

// A file that could not be opened, read or written ("Cannot open file \"%s\". %s").
class EFOpenError : public Exception {
public:
  using Exception::Exception;
};

// A file-system action that failed ("Cannot delete file: %s", "Directory not found: %s").
class EInOutError : public Exception {
public:
  using Exception::Exception;
};

// The bytes of the file at path, read by readCappedFile (regular files only, memory for the
// file and not for the limit); EFOpenError when it cannot be read, EReadError "File too
// large: %s" beyond limit bytes.
QByteArray readScriptFile(const QString& path, qint64 limit = kMaxScriptFileRead);
// Replaces the file with bytes (saveScriptFile), or appends them; EFOpenError when that fails.
void writeScriptFile(const QString& path, const QByteArray& bytes, bool append = false);
// Replaces the file at path with bytes through the program's atomic writer (a failed save
// leaves the old file; a new file gets the usual mode, a replaced one keeps its own). Nothing
// once saved, else the reason scripts are told: a file that exists and is not writable, or a
// folder, is refused first.
std::optional<QString> saveScriptFile(const QString& path, QByteArrayView bytes);
// UTF-8 text of bytes, a leading byte order mark dropped.
QString decodeScriptText(const QByteArray& bytes);
