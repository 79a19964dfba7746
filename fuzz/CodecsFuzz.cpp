// Fuzz target of the text codecs: every decoder takes the input as outside data, and the
// encoders must round-trip it. Decoders may raise their documented errors, nothing else;
// a broken round trip aborts.
#include "core/Base64.h"
#include "core/Codecs.h"
#include "core/Exception.h"
#include "core/Zlib.h"

#include <QBuffer>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Small caps keep every run quick and bound what a hostile input can make us allocate.
constexpr qsizetype kFuzzInflateCap = 1 << 20;
constexpr qint64 kFuzzStringCap = 1 << 16;
// Inputs up to this size also go through the zlib round trip, which is slow on large ones.
constexpr size_t kMaxRoundTripInput = 4096;

void require(bool condition)
{
  if (!condition)
    std::abort();
}

// Inflates `text` both ways; damaged data may raise, the cap must hold.
void decompressAny(const QString& text)
{
  try {
    decompressStr(text, kFuzzInflateCap);
  } catch (const EZDecompressionError&) {
  }
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  try {
    decompressToStream(text, sink, kFuzzInflateCap);
  } catch (const EZDecompressionError&) {
  }
  require(sink.size() <= kFuzzInflateCap);
}

// Reads stream strings until the input runs out or is refused.
void readAllStrings(const QByteArray& bytes)
{
  QBuffer stream;
  stream.setData(bytes);
  stream.open(QIODevice::ReadOnly);
  try {
    while (!stream.atEnd()) {
      const qint64 before = stream.pos();
      const QString text = readStrFromStream(stream, kFuzzStringCap);
      require(stream.pos() > before && text.size() <= kFuzzStringCap);
    }
  } catch (const EReadError&) {
  }
}

void checkLineAndQuoteHelpers(const QString& text)
{
  const QString normalized = normalizeLineBreaks(text);
  require(!normalized.contains(u'\n'));
  require(normalized.isEmpty() || (normalized.front().unicode() > 0x20 && normalized.back().unicode() > 0x20));
  const QString unquoted = unquoteStr(text);
  require(unquoted == text || unquoted.size() == text.size() - 2);
}

void checkRoundTrips(const QByteArray& bytes, const QString& utf16Text)
{
  for (TBase64LineBreak lineBreak : {TBase64LineBreak::CrLf, TBase64LineBreak::Percent, TBase64LineBreak::None})
    require(base64Decode(QByteArrayView(base64Encode(bytes, lineBreak))) == bytes);

  // Text from UTF-8 has no lone surrogates, so its own UTF-8 is exact.
  const QString text = QString::fromUtf8(bytes);
  require(deBase64(enBase64(text)) == text);

  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  writeStrToStream(stream, utf16Text);
  stream.seek(0);
  require(readStrFromStream(stream) == utf16Text);

  if (size_t(bytes.size()) <= kMaxRoundTripInput) {
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    decompressToStream(compressStream(source), target);
    require(target.data() == bytes);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  // The input read as text two ways: one character per byte, and as UTF-16LE (which may
  // hold lone surrogates and characters whose low byte is in the Base64 alphabet).
  const QString latin1 = QString::fromLatin1(bytes);
  QString utf16(bytes.size() / 2, Qt::Uninitialized);
  qFromLittleEndian<char16_t>(bytes.constData(), utf16.size(), utf16.data());

  for (const QString& text : {latin1, utf16}) {
    deBase64(text);
    decompressAny(text);
    checkLineAndQuoteHelpers(text);
  }
  // The input itself as zlib data, in the "%" form the readers expect.
  decompressAny(QString::fromLatin1(base64Encode(bytes, TBase64LineBreak::Percent)));
  readAllStrings(bytes);
  checkRoundTrips(bytes, utf16);
  return 0;
}
