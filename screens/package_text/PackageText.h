// The text work of a screen's package, apart from any screen: the scan of a package reply into
// its script block, its content block and its data lines; the entries of a package text; the
// package cache's hash and its file bytes; the content hash file's bytes; and the removal of
// sign-in token lines from data texts. Stateless; any thread.
#pragma once

#include "net/DownloaderThread.h" // THSH

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// The marker lines of a package reply (recognised when the trimmed line equals one exactly).
inline constexpr QStringView kInterfBeginMarker = u"[INTERF_BEGIN]";
inline constexpr QStringView kInterfEndMarker = u"[INTERF_END]";
inline constexpr QStringView kContentBeginMarker = u"[CONVYND_BEGIN]";
inline constexpr QStringView kContentEndMarker = u"[CONVYND_END]";
// The data line that names the script a package starts.
inline constexpr QStringView kScriptNameLine = u"$sn$";
// The meta line that carries a sign-in token: it never reaches a cache.
inline constexpr QStringView kTokenLine = u"$sc$";
// The hash of no usable package cache.
inline constexpr QStringView kNoCacheHash = u"*";

// What a package reply holds once its blocks are taken out.
struct TPackageReply {
  // An "[INTERF_BEGIN]" line was seen: ScriptLines replaces the screen's package lines.
  bool NewPackage = false;
  // The script block's lines after the last "[INTERF_BEGIN]", unchanged.
  QStringList ScriptLines;
  // The lines outside every block, in their order.
  QStringList DataLines;
  // The content block's "u", "m", "s" and "c" (zero and empty where missing or no number).
  THSH Content;
  // The content block's "h", when it has one.
  std::optional<QString> ContentHash;
};

// The lines of a text split at CR LF, CR or LF; a final line break ends the last line.
QStringList splitTextLines(QStringView text);

// Scans a reply text line by line (see TPackageReply).
TPackageReply scanPackageReply(QStringView reply);

// A content package counts as announced when its size and CRC-32 are non-zero and its MD5 and
// address are not empty.
bool contentAnnounced(const THSH& content);

// One entry of a package text: the lines First .. First + Count - 1 form the text Name.
struct TPackageEntry {
  QString Name;
  qsizetype First = 0;
  qsizetype Count = 0;
};

// The entries of a package text, in order, up to the first header whose count is not a whole
// number; BadHeader is that header's line index (-1 when every header was read).
struct TPackageEntries {
  std::vector<TPackageEntry> Entries;
  qsizetype BadHeader = -1;
  bool complete() const { return BadHeader < 0; }
};

// Reads the entries of a package text: a header line "name=count" (both parts non-empty after
// trimming; other lines where a header may stand are skipped), then that many lines; a count
// larger than the lines left takes the lines left.
TPackageEntries readPackageEntries(const QStringList& lines);

// The lines joined with CR LF, trimmed: the text a package or data cache file holds.
QString joinPackageLines(const QStringList& lines);

// The hash a screen reports for its package cache: the SHA-1 (upper-case hexadecimal of the
// UTF-8 bytes) of the trimmed text with every CR and LF removed; "*" for an empty text.
QString packageCacheHash(const QString& text);

// The bytes of a content hash file: EF BB BF, the 32 lower-case hexadecimal digits of the MD5
// of "<size>/<crc32>/<md5>" (numbers in decimal), CR LF.
QByteArray contentHashFileText(quint32 size, qint32 crc32, const QString& md5);

// The bytes of a package or data cache file: the zlib data of the text's UTF-8 bytes.
QByteArray cacheFileBytes(const QString& text);
// The text of a cache file's bytes, trimmed. Raises EZDecompressionError for damaged data or
// data that inflates beyond the zlib cap (core/Zlib.h).
QString cacheFileText(QByteArrayView bytes);

// The text without its sign-in token lines (named "$sc$", in any case), trimmed.
QString withoutTokenLines(const QString& text);
// The value of the first line named "$sn$" (trimmed), with the line taken out of lines;
// std::nullopt when no line has that name.
std::optional<QString> takeScriptNameLine(QStringList& lines);
// The value of the first line named "$sn$" (trimmed); std::nullopt when none.
std::optional<QString> scriptNameLine(const QStringList& lines);
