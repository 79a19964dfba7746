// Text codecs: see Codecs.h.
#include "core/Codecs.h"

#include "core/Base64.h"
#include "core/Exception.h"
#include "core/StrUtils.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

// decompressToStream reads the inflater with a buffer that doubles from kFirstInflateChunk,
// so small values cost little and large ones few calls; past kMaxInflateChunk doubling no
// longer pays and only holds memory.
constexpr qsizetype kFirstInflateChunk = 1024;
constexpr qsizetype kMaxInflateChunk = qsizetype(1) << 20;

// '' and "*" both stand for "no data".
bool isNoData(const QString& text)
{
  return text.isEmpty() || (text.size() == 1 && text.front() == u'*');
}

QString readError()
{
  return QStringLiteral("Stream read error");
}

void writeAll(QIODevice& stream, QByteArrayView bytes)
{
  if (bytes.isEmpty())
    return;
  if (stream.write(bytes.data(), bytes.size()) != bytes.size())
    throw EWriteError(QStringLiteral("Stream write error"));
}

QByteArray readExactly(QIODevice& stream, qint64 count)
{
  QByteArray bytes = stream.read(count);
  if (bytes.size() != count)
    throw EReadError(readError());
  return bytes;
}

// UTF-8 to text, keeping a leading U+FEFF as the character it is (QString::fromUtf8 would
// drop it, and texts starting with it would not survive a round trip). Invalid sequences
// become U+FFFD. Bytes that do not start with a BOM take QString::fromUtf8, the same
// conversion without the decoder's set-up, several times faster on long texts.
QString fromUtf8Exact(QByteArrayView bytes)
{
  if (!bytes.startsWith("\xEF\xBB\xBF"))
    return QString::fromUtf8(bytes);
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  return decoder.decode(bytes);
}

// The bytes of Base64 `text` in any line form; "*" stands for no bytes.
QByteArray decodedBytes(const QString& text)
{
  return isNoData(text) ? QByteArray() : base64Decode(QStringView(text));
}

// UTF-16 code units from `count` bytes in the given byte order; an odd last byte is dropped.
QString fromUtf16Bytes(const char* bytes, qsizetype count, bool bigEndian)
{
  QString text(count / 2, Qt::Uninitialized);
  if (bigEndian)
    qFromBigEndian<char16_t>(bytes, text.size(), text.data());
  else
    qFromLittleEndian<char16_t>(bytes, text.size(), text.data());
  return text;
}

// Whether every line of the text already ends with CR LF and nothing else breaks a line.
bool hasOnlyCrLfBreaks(QStringView text)
{
  const char16_t* const end = text.utf16() + text.size();
  for (const char16_t* p = findLineBreak(text.utf16(), end); p < end; p = findLineBreak(p + 2, end))
    if (*p == u'\n' || p + 1 == end || p[1] != u'\n')
      return false; // an LF without its CR, or a CR alone
  return true;
}

// Splits the text into lines at CR LF, CR or LF and joins them back, each followed by CR LF.
// A last line without a break gets one; an empty text has no lines. A text already in that
// form is returned without a copy (large replies are).
QString withCrLfLines(const QString& text)
{
  if (hasOnlyCrLfBreaks(text)) {
    if (text.isEmpty() || text.endsWith(u"\r\n"))
      return text;
    return text + u"\r\n";
  }
  QString result;
  result.reserve(text.size() + text.size() / 8 + 2);
  const QChar* p = text.constData();
  const QChar* const end = p + text.size();
  while (p < end) {
    const QChar* lineEnd = p;
    while (lineEnd < end && *lineEnd != u'\r' && *lineEnd != u'\n')
      ++lineEnd;
    result.append(p, lineEnd - p);
    result.append(u"\r\n");
    p = lineEnd;
    if (p < end && *p == u'\r') {
      ++p;
      if (p < end && *p == u'\n')
        ++p;
    } else if (p < end) {
      ++p; // LF
    }
  }
  return result;
}

} // namespace

QString decodeTextFile(const QByteArray& bytes)
{
  if (bytes.startsWith("\xEF\xBB\xBF"))
    return fromUtf8Exact(QByteArrayView(bytes).sliced(3));
  if (bytes.startsWith("\xFF\xFE"))
    return fromUtf16Bytes(bytes.constData() + 2, bytes.size() - 2, false);
  if (bytes.startsWith("\xFE\xFF"))
    return fromUtf16Bytes(bytes.constData() + 2, bytes.size() - 2, true);
  return fromUtf8Exact(bytes);
}

QString base64Utf8(const QString& text)
{
  return QString::fromLatin1(base64Encode(text.toUtf8(), TBase64LineBreak::CrLf));
}

QString enBase64(const QString& text)
{
  // Trimming the CR LF form and turning each CR LF into "%" gives exactly what the encoder
  // writes with "%" as its separator: Base64 has no blanks at either end to trim.
  return QString::fromLatin1(base64Encode(text.toUtf8(), TBase64LineBreak::Percent));
}

QString deBase64(const QString& text)
{
  // "%" would become a line break first; the decoder skips both alike.
  return deBase64Core(text);
}

QString deBase64Core(const QString& text)
{
  return fromUtf8Exact(decodedBytes(text));
}

void base64ToStream(const QString& text, QIODevice& stream)
{
  writeAll(stream, decodedBytes(text));
}

QString compressStr(const QString& text)
{
  return QString::fromLatin1(base64Encode(zlibCompress(text.toUtf8()), TBase64LineBreak::CrLf));
}

QString decompressStr(const QString& text, qsizetype maxSize)
{
  // No bytes (from '', "*" or a text without Base64 characters) are no data, not
  // truncated data: they give the empty text.
  const QByteArray compressed = decodedBytes(text);
  if (compressed.isEmpty())
    return {};
  return withCrLfLines(decodeTextFile(zlibInflate(compressed, maxSize)));
}

QString compressStream(QIODevice& stream)
{
  if (stream.isSequential() || !stream.seek(0))
    throw EReadError(readError());
  const qint64 size = stream.size();
  if (size > kMaxInflatedSize)
    throw EReadError(
        QStringLiteral("Stream of %1 bytes exceeds the limit of %2 bytes").arg(size).arg(kMaxInflatedSize));
  const QByteArray bytes = readExactly(stream, size);
  // The CR LF lines passed through normalizeLineBreaks (CR LF to CR, nothing to trim) with
  // each CR turned into "%" are the encoder's "%" form.
  return QString::fromLatin1(base64Encode(zlibCompress(bytes), TBase64LineBreak::Percent));
}

void decompressToStream(const QString& text, QIODevice& stream, qsizetype maxSize)
{
  const QByteArray compressed = decodedBytes(text);
  if (compressed.isEmpty())
    return;
  TZlibInflater inflater(compressed, maxSize);
  QByteArray chunk;
  qsizetype chunkSize = kFirstInflateChunk;
  for (;;) {
    chunk.resize(chunkSize);
    const qsizetype got = inflater.read(chunk.data(), chunkSize);
    writeAll(stream, QByteArrayView(chunk.constData(), got));
    if (got < chunkSize)
      break;
    chunkSize = std::min(chunkSize * 2, kMaxInflateChunk);
  }
}

QString normalizeLineBreaks(const QString& text)
{
  // Both replacements in one pass: LF reads as CR, and a CR (or LF) followed by another
  // gives a single CR and consumes both.
  QString result(text.size(), Qt::Uninitialized);
  QChar* out = result.data();
  const QChar* p = text.constData();
  const QChar* const end = p + text.size();
  auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
  while (p < end) {
    if (isBreak(*p)) {
      *out++ = u'\r';
      p += (p + 1 < end && isBreak(p[1])) ? 2 : 1;
    } else {
      *out++ = *p++;
    }
  }
  result.truncate(out - result.constData());
  return trimText(result);
}

QString unquoteStr(const QString& text)
{
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
    return text.mid(1, text.size() - 2);
  return text;
}

QString saslPlainAuth(const QString& user, const QString& password)
{
  const QByteArray message = '\0' + user.toUtf8() + '\0' + password.toUtf8();
  return QString::fromLatin1(base64Encode(message, TBase64LineBreak::None));
}

void writeStrToStream(QIODevice& stream, const QString& text)
{
  if (text.size() > std::numeric_limits<qint32>::max() / 2)
    throw EWriteError(QStringLiteral("Stream write error"));
  const auto length = static_cast<qint32>(text.size() * 2);
  QByteArray record(4 + (length > 0 ? 1 + length : 0), Qt::Uninitialized);
  qToLittleEndian<qint32>(length, record.data());
  if (length > 0) {
    record[4] = 1; // UTF-16LE follows
    qToLittleEndian<char16_t>(text.utf16(), text.size(), record.data() + 5);
  }
  writeAll(stream, record);
}

QString readStrFromStream(QIODevice& stream, qint64 maxBytes)
{
  const QByteArray header = readExactly(stream, 4);
  const qint32 length = qFromLittleEndian<qint32>(header.constData());
  if (length == 0)
    return {};
  if (length < 0 || length > maxBytes)
    throw EReadError(readError());
  // A random-access device must hold the flag byte and the whole body before any of it is
  // allocated; a sequential one simply ends short.
  if (!stream.isSequential() && stream.size() - stream.pos() < 1 + qint64(length))
    throw EReadError(readError());
  const bool utf16 = readExactly(stream, 1).at(0) != 0;
  return streamStringBody(readExactly(stream, length), utf16);
}

QString streamStringBody(QByteArrayView body, bool utf16)
{
  return utf16 ? fromUtf16Bytes(body.data(), body.size(), false) : fromUtf8Exact(body);
}
