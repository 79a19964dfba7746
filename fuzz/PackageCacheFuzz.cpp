// Fuzz target of a screen's package texts: the input's first byte picks what the rest is.
//  0: a package reply as it arrives (UTF-8 text): scanned into blocks, its script block read
//     as entries, its data lines freed of token lines and of the script name line.
//  1: a package or data cache file (zlib bytes): read back, then read as entries.
//  2: a reply in its wire form (Base64 of zlib, any line form): decoded, then as 0.
// Only the documented errors may be raised; entries must lie inside their lines, the cache
// hash must be "*" or 40 digits, and no token line may survive its removal.
#include "core/Codecs.h"
#include "core/Exception.h"
#include "core/StrUtils.h"
#include "screens/package_text/PackageText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A small cap keeps every run quick and bounds what a hostile input can make us allocate.
constexpr qsizetype kFuzzInflateCap = 1 << 20;

void require(bool condition)
{
  if (!condition)
    std::abort();
}

void checkEntries(const QStringList& lines)
{
  const TPackageEntries read = readPackageEntries(lines);
  qsizetype next = 0;
  for (const TPackageEntry& entry : read.Entries) {
    require(!entry.Name.isEmpty() && entry.First >= next && entry.Count >= 0);
    require(entry.First + entry.Count <= lines.size());
    next = entry.First + entry.Count;
  }
  require(read.complete() || (read.BadHeader >= next && read.BadHeader < lines.size()));
  const QString hash = packageCacheHash(joinPackageLines(lines));
  require(hash == kNoCacheHash || hash.size() == 40);
}

void checkReply(const QString& text)
{
  TPackageReply reply = scanPackageReply(text);
  require(reply.NewPackage || reply.ScriptLines.isEmpty());
  checkEntries(reply.ScriptLines);
  if (contentAnnounced(reply.Content))
    require(reply.Content.size != 0 && !reply.Content.url.isEmpty());
  const QString data = withoutTokenLines(joinPackageLines(reply.DataLines));
  for (const QString& line : splitTextLines(data))
    require(!line.contains(u'=') || trimText(line).section(u'=', 0, 0).compare(kTokenLine, Qt::CaseInsensitive) != 0);
  QStringList lines = reply.DataLines;
  const qsizetype before = lines.size();
  if (takeScriptNameLine(lines))
    require(lines.size() == before - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0)
    return 0;
  const QByteArrayView rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
  switch (data[0] % 3) {
  case 0: checkReply(QString::fromUtf8(rest)); break;
  case 1: try { checkEntries(splitTextLines(cacheFileText(rest)));
    } catch (const EZDecompressionError&) {
    }
    break;
  default: try { checkReply(decompressStr(QString::fromLatin1(rest), kFuzzInflateCap));
    } catch (const EZDecompressionError&) {
    }
    break;
  }
  return 0;
}
