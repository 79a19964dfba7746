// Fuzz target of the picture loader: the bytes of a picture file or embedded picture, decoded
// by content on the headless backend (libpng, and the bitmap reader of our own). The loader may
// raise EPictureError, nothing else; a decoded picture is drawn stretched onto a blank, and the
// blank saved as PNG must load again.
//
// Input: one selector byte (its low bit picks the name's extension, .png or .bmp, which counts
// only for data with neither signature), then the file's bytes.
#include "media/BitMapImage.h"
#include "platform/headless/HeadlessGuiPlatform.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Inputs whose header announces a larger side are skipped: the loader takes pictures up to
// kMaxPictureSide, whose pixels would make every run slow without reaching new code.
constexpr quint32 kFuzzMaxSide = 1024;
constexpr int kBlankSide = 16;

void require(bool condition)
{
  if (!condition)
    std::abort();
}

quint32 readBigEndian(const QByteArray& bytes, qsizetype at)
{
  return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 | quint32(quint8(bytes[at + 2])) << 8
         | quint8(bytes[at + 3]);
}

quint32 readLittleEndian(const QByteArray& bytes, qsizetype at)
{
  return quint32(quint8(bytes[at + 3])) << 24 | quint32(quint8(bytes[at + 2])) << 16
         | quint32(quint8(bytes[at + 1])) << 8 | quint8(bytes[at]);
}

// The sides the PNG header (IHDR first) or the bitmap's info header announce stay small.
bool announcesSmallSides(const QByteArray& bytes)
{
  if (bytes.size() >= 24 && bytes.startsWith("\x89PNG"))
    return readBigEndian(bytes, 16) <= kFuzzMaxSide && readBigEndian(bytes, 20) <= kFuzzMaxSide;
  if (bytes.size() >= 26 && bytes.startsWith("BM")) {
    const qint64 width = qint32(readLittleEndian(bytes, 18));
    const qint64 height = qint32(readLittleEndian(bytes, 22));
    return std::abs(width) <= kFuzzMaxSide && std::abs(height) <= kFuzzMaxSide;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static THeadlessGuiPlatform platform;
  if (size < 1)
    return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  if (!announcesSmallSides(bytes))
    return 0;
  std::unique_ptr<TNativePicture> picture;
  try {
    picture = DecodePicture(bytes, (data[0] & 1) ? QStringLiteral("x.bmp") : QStringLiteral("x.png"));
  } catch (const EPictureError&) {
    return 0;
  }
  require(picture && picture->size().width() > 0 && picture->size().height() > 0);
  TBitMapImage blank(kBlankSide, kBlankSide);
  blank.Obj()->canvas().stretchPicture(*picture, QRect(0, 0, kBlankSide, kBlankSide));
  blank.Obj()->canvas().drawPicture(*picture, QPoint(-3, -3));
  const std::unique_ptr<TNativePicture> saved = DecodePicture(blank.Obj()->savePng(), QStringLiteral("saved.png"));
  require(saved->size() == QSize(kBlankSide, kBlankSide));
  return 0;
}
