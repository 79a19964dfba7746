// What a screen's content package (the zip archive of its sounds and pictures) must satisfy
// before and while it is unpacked. (The content hash file's bytes are a package text:
// PackageText.h.)
#pragma once

#include "core/Unzip.h"

#include <QString>

struct THSH;

// What a content archive may unpack to: the caps of the scripts' zip class. Screens' sounds
// and pictures are a few megabytes; more is a damaged archive or one built to fill the disk.
inline constexpr TUnzipBudget kContentBudget{.Bytes = quint64(256) * 1024 * 1024, .Entries = 65536};
// How often an extraction that the file system refused is tried in all, and how long apart:
// long enough for a virus scanner or an indexer that holds a file to let it go.
inline constexpr int kContentUnpackAttempts = 11;
inline constexpr qint64 kContentRetryMs = 1000;
// The content hash file in the content folder.
inline constexpr char16_t kContentHashFileName[] = u".hsh";

// Why the downloaded file is not the package hsh describes: its size, its CRC-32 (zlib's, as a
// signed 32-bit number) or its MD5 (hexadecimal, any case) differ, or it cannot be read (a
// link, a FIFO or another file that is not a regular one is refused at once). An empty text
// when it is that package.
QString contentFileMismatch(const QString& fileName, const THSH& hsh);
