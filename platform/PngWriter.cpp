// Writing 16-bit RGB pictures as PNG files: see PngWriter.h.
#include "platform/PngWriter.h"

#include "core/Zlib.h"

#include <zlib.h>

namespace {

// Builds a PNG in memory: the signature, an IHDR, a tRNS when black is to be transparent, one IDAT
// with the rows and an empty IEND. appendChunk frames each part after the signature, and numbers
// go out high byte first. The tRNS must stay ahead of the IDAT, as PNG requires.
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr char kColorTypeRgb = 2;
constexpr char kBitDepth16 = 16;
constexpr char kFilterNone = 0;

void appendBigEndian32(QByteArray& out, quint32 value)
{
  for (int shift = 24; shift >= 0; shift -= 8)
    out.append(char((value >> shift) & 0xFF));
}

void appendBigEndian16(QByteArray& out, quint16 value)
{
  out.append(char(value >> 8));
  out.append(char(value & 0xFF));
}

void appendChunk(QByteArray& out, const char type[4], const QByteArray& data)
{
  appendBigEndian32(out, quint32(data.size()));
  // The checksum covers type and data, but the length written before it counts the data alone.
  const QByteArray typed = QByteArray(type, 4) + data;
  out.append(typed);
  appendBigEndian32(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

} // namespace

QByteArray writeRgb16Png(QSize size, const std::function<TNativeColor(int x, int y)>& pixel, bool transparentBlack)
{
  QByteArray out(kPngSignature, 8);
  QByteArray header;
  appendBigEndian32(header, quint32(size.width()));
  appendBigEndian32(header, quint32(size.height()));
  header.append(kBitDepth16).append(kColorTypeRgb).append(char(0)).append(char(0)).append(char(0));
  appendChunk(out, "IHDR", header);
  if (transparentBlack)
    appendChunk(out, "tRNS", QByteArray(6, '\0')); // the 16-bit samples of black
  QByteArray rows;
  // A row takes one filter byte and six bytes a pixel, so 61 bytes for a width of 10.
  rows.reserve(qsizetype(size.height()) * (1 + qsizetype(size.width()) * 6));
  for (int y = 0; y < size.height(); ++y) {
    rows.append(kFilterNone);
    for (int x = 0; x < size.width(); ++x) {
      const TNativeColor color = pixel(x, y);
      // Shifts 0, 8 and 16 give red, green and blue, PNG's sample order. Times 257 repeats the
      // byte: 0x80 becomes 0x8080, and 0 stays 0, matching the tRNS samples.
      for (int shift = 0; shift <= 16; shift += 8)
        appendBigEndian16(rows, quint16(((color >> shift) & 0xFF) * 257));
    }
  }
  appendChunk(out, "IDAT", zlibCompress(rows));
  appendChunk(out, "IEND", QByteArray());
  return out;
}
