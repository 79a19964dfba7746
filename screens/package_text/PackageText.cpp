// The text work of a screen's package: see PackageText.h.
#include "screens/package_text/PackageText.h"

#include "core/Hashes.h"
#include "core/StrUtils.h"
#include "core/Zlib.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Calls take(line) for each line of text as splitTextLines cuts them.
template <typename F> void forEachLine(QStringView text, F&& take)
{
  const char16_t* const begin = text.utf16();
  const char16_t* const end = begin + text.size();
  const char16_t* p = begin;
  while (p < end) {
    // The search gives end when no break is left, and the rest of the text is then the last line.
    // A text that ends in a break stops at the loop test instead, so "a\n\nb\n" gives "a", "" and
    // "b" with no empty line after them.
    const char16_t* lineEnd = findLineBreak(p, end);
    take(QStringView(p, lineEnd));
    if (lineEnd == end)
      return;
    p = lineEnd + 1;
    // CR LF is one break: in "a\r\nb" the CR ends "a" and the LF is stepped over, else an empty
    // line would appear between the two. LF CR still counts as two breaks.
    if (*lineEnd == u'\r' && p < end && *p == u'\n')
      ++p;
  }
}

// Which block a reply line stands in.
enum class TBlock : quint8 { None, Script, Content };

// The trimmed line, when it is one of the four markers.
std::optional<QStringView> markerOf(QStringView line)
{
  // Markers are short: only a line that starts with "[" or a blank can be one.
  if (line.isEmpty() || (line.front() != u'[' && line.front() > u' '))
    return std::nullopt;
  const QStringView trimmed = trimmedView(line);
  for (const QStringView marker : {kInterfBeginMarker, kInterfEndMarker, kContentBeginMarker, kContentEndMarker})
    if (trimmed == marker)
      return marker;
  return std::nullopt;
}

// One line of the content block: "key=value", the key compared exactly.
void readContentLine(QStringView line, TPackageReply& reply)
{
  // The first "=" divides the line, so a value may hold more of them: "u=x?a=b" gives "x?a=b". The
  // key is not trimmed, so " u=x" sets nothing.
  const qsizetype eq = line.indexOf(u'=');
  if (eq < 0)
    return;
  const QStringView key = line.left(eq);
  const QString value = trimmedView(line.mid(eq + 1)).toString();
  if (key == u"h")
    reply.ContentHash = value;
  else if (key == u"u")
    reply.Content.url = value;
  else if (key == u"m")
    reply.Content.md5 = value;
  else if (key == u"s") {
    // Parsed as 64 bits so that the range is checked before narrowing: 4294967295 is kept, while
    // 4294967296, -1 and plain text become 0, which contentAnnounced takes as no package.
    const std::optional<qint64> size = tryStrToInt64(value);
    reply.Content.size =
        size && *size >= 0 && *size <= std::numeric_limits<quint32>::max() ? quint32(*size) : quint32(0);
  } else if (key == u"c") {
    reply.Content.crc32 = tryStrToInt(value).value_or(0);
  }
}

// The name of a "name=value" line, when it is `name` (without regard to case).
bool isNamedLine(QStringView line, QStringView name)
{
  const qsizetype eq = line.indexOf(u'=');
  return eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0;
}

// The index of the first "$sn$" line; -1 when none.
qsizetype scriptNameIndex(const QStringList& lines)
{
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (isNamedLine(lines[i], kScriptNameLine))
      return i;
  return -1;
}

} // namespace

QStringList splitTextLines(QStringView text)
{
  QStringList lines;
  forEachLine(text, [&](QStringView line) { lines.append(line.toString()); });
  return lines;
}

TPackageReply scanPackageReply(QStringView reply)
{
  TPackageReply result;
  TBlock block = TBlock::None;
  auto take = [&](QStringView line) {
    // Markers are tested before the current block is looked at, so either end marker closes
    // whichever block is open, and no marker line reaches the results.
    if (const std::optional<QStringView> marker = markerOf(line)) {
      if (*marker == kInterfBeginMarker) {
        result.NewPackage = true;
        // A later script block replaces an earlier one. The content is not reset in this way: a
        // second content block overwrites only the keys it repeats.
        result.ScriptLines.clear();
        block = TBlock::Script;
      } else if (*marker == kContentBeginMarker) {
        block = TBlock::Content;
      } else {
        block = TBlock::None;
      }
      return;
    }
    switch (block) {
    case TBlock::Script: result.ScriptLines.append(line.toString()); break;
    case TBlock::Content: readContentLine(line, result); break;
    case TBlock::None: result.DataLines.append(line.toString()); break;
    }
  };
  forEachLine(reply, take);
  return result;
}

bool contentAnnounced(const THSH& content)
{
  return content.size != 0 && content.crc32 != 0 && !content.md5.isEmpty() && !content.url.isEmpty();
}

TPackageEntries readPackageEntries(const QStringList& lines)
{
  TPackageEntries result;
  const qsizetype total = lines.size();
  qsizetype i = 0;
  while (i < total) {
    const QString& header = lines[i];
    const qsizetype eq = header.indexOf(u'=');
    const QString name = eq > 0 ? trimText(header.left(eq)) : QString();
    const QStringView value = eq > 0 ? trimmedView(QStringView(header).mid(eq + 1)) : QStringView();
    if (name.isEmpty() || value.isEmpty()) {
      ++i;
      continue;
    }
    const std::optional<qint64> count = tryStrToInt64(value);
    // Zero is a valid count and gives an empty entry. A bad count ends the read, since the place
    // of the next header depends on it; the entries before it stay in the result.
    if (!count || *count < 0) {
      result.BadHeader = i;
      return result;
    }
    const qsizetype first = i + 1;
    // Cutting the count to the lines left keeps i from passing total. With 5 lines and "a=10" at
    // index 0, first is 1, taken is 4 and i becomes 5, which ends the loop.
    const qsizetype taken = std::min<qint64>(*count, total - first);
    result.Entries.push_back({name, first, taken});
    i = first + taken;
  }
  return result;
}

QString joinPackageLines(const QStringList& lines)
{
  return trimText(lines.join(u"\r\n"));
}

QString packageCacheHash(const QString& text)
{
  QString bare = trimText(text);
  // Line breaks do not affect the hash: "a\r\nb" and "ab" give the same one.
  bare.remove(u'\r');
  bare.remove(u'\n');
  return bare.isEmpty() ? kNoCacheHash.toString() : sha1(bare);
}

QByteArray contentHashFileText(quint32 size, qint32 crc32, const QString& md5Text)
{
  // The CRC is written as a signed number, so FFFFFFFF stands as -1. A parameter named md5 would
  // hide the function called here.
  const QString digest = md5(QString::number(size) + u'/' + QString::number(crc32) + u'/' + md5Text).toLower();
  return QByteArray("\xEF\xBB\xBF") + digest.toLatin1() + QByteArray("\r\n");
}

QByteArray cacheFileBytes(const QString& text)
{
  return zlibCompress(text.toUtf8());
}

QString cacheFileText(QByteArrayView bytes)
{
  return trimText(QString::fromUtf8(zlibInflate(bytes, kMaxInflatedSize)));
}

QString withoutTokenLines(const QString& text)
{
  QStringList lines = splitTextLines(text);
  // isNamedLine compares the name as it stands, so the line is trimmed first; an indented token
  // line is then removed too.
  lines.removeIf([](const QString& line) { return isNamedLine(trimmedView(line), kTokenLine); });
  return joinPackageLines(lines);
}

std::optional<QString> takeScriptNameLine(QStringList& lines)
{
  const qsizetype at = scriptNameIndex(lines);
  if (at < 0)
    return std::nullopt;
  // Read before the removal, which would put another line at this index. A line "$sn$=" gives an
  // empty string, not std::nullopt.
  QString value = trimText(lines[at].mid(lines[at].indexOf(u'=') + 1));
  lines.removeAt(at);
  return value;
}

std::optional<QString> scriptNameLine(const QStringList& lines)
{
  const qsizetype at = scriptNameIndex(lines);
  if (at < 0)
    return std::nullopt;
  return trimText(lines[at].mid(lines[at].indexOf(u'=') + 1));
}
