// The pictures for tests: see HeadlessPicture.h.
#include "platform/headless/HeadlessPicture.h"

#include "platform/PngWriter.h"
#include "platform/headless/HeadlessNativeControl.h"

#include <png.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Decodes bitmap and PNG bytes into an array of 32-bit pixels, draws on that array with simple
// loops and writes it out as PNG. A raw pixel has red in its low byte, then green, blue and alpha
// on top. The decoders store raw pixels directly, whereas the canvas goes through plot, which
// clips to the picture and makes the pixel opaque. Copying between pictures reads the raw value
// first, because alpha and the transparent-black flag decide which pixels are left out.
constexpr quint32 kOpaque = 0xFF000000;
constexpr quint32 kColorMask = 0x00FFFFFF;

// ---- Windows bitmaps: the file header, then a core (12-byte) or info (40 bytes or more)
// header, an optional palette and the rows, bottom up unless the height is negative.
constexpr qsizetype kFileHeaderSize = 14;
constexpr quint32 kCoreHeaderSize = 12;
constexpr quint32 kInfoHeaderSize = 40;
constexpr quint32 kCompressionNone = 0;

// Reads the lowest byte first, as bitmap headers store numbers: bytes 10 02 (hex) give 0x0210. The
// range is not checked, so callers compare with the file size beforehand.
quint32 readLe(const QByteArray& bytes, qsizetype at, int size)
{
  quint32 value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | quint8(bytes[at + i]);
  return value;
}

std::unique_ptr<THeadlessPicture> decodeBmp(const QByteArray& bytes, int maxSide, QString& error)
{
  // Set in advance for the early returns below; only a complete decode clears it.
  error = u"Bitmap image is not valid"_s;
  // These 26 bytes cover every field that is read from a core header.
  if (bytes.size() < kFileHeaderSize + qsizetype(kCoreHeaderSize) || !bytes.startsWith("BM"))
    return nullptr;
  const quint32 dataOffset = readLe(bytes, 10, 4);
  const quint32 headerSize = readLe(bytes, kFileHeaderSize, 4);
  const bool core = headerSize == kCoreHeaderSize;
  // An info header has to fit in the file whole, which keeps the later reads up to byte 50 inside
  // it.
  if (!core && (headerSize < kInfoHeaderSize || kFileHeaderSize + qsizetype(headerSize) > bytes.size()))
    return nullptr;
  const qint64 width = core ? readLe(bytes, 18, 2) : qint32(readLe(bytes, 18, 4));
  const qint64 rawHeight = core ? readLe(bytes, 20, 2) : qint32(readLe(bytes, 22, 4));
  const int bits = int(readLe(bytes, core ? 24 : 28, 2));
  const quint32 compression = core ? kCompressionNone : readLe(bytes, 30, 4);
  const qint64 height = rawHeight < 0 ? -rawHeight : rawHeight;
  if (width <= 0 || height <= 0 || compression != kCompressionNone)
    return nullptr;
  // Checked before the pixels are allocated. A side of exactly maxSide is accepted.
  if (width > maxSide || height > maxSide) {
    error = u"Image is too large"_s;
    return nullptr;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    return nullptr;
  // The palette: 3 bytes an entry in a core header, 4 in an info header.
  std::vector<quint32> palette;
  if (bits <= 8) {
    const qint64 used = core ? 0 : readLe(bytes, 46, 4);
    // A count of zero, or one too large for the depth, means a full palette: 16 entries at 4 bits.
    const qint64 entries = used > 0 && used < (1 << bits) ? used : (1 << bits);
    const int entrySize = core ? 3 : 4;
    const qsizetype start = kFileHeaderSize + qsizetype(headerSize);
    if (start + entries * entrySize > bytes.size())
      return nullptr;
    for (qint64 i = 0; i < entries; ++i) {
      const qsizetype at = start + qsizetype(i) * entrySize;
      // The file stores blue, green, red; the pixel wants red lowest.
      palette.push_back(quint8(bytes[at + 2]) | quint32(quint8(bytes[at + 1])) << 8 | quint32(quint8(bytes[at])) << 16);
    }
  }
  // Rows are padded to 4 bytes: 5 pixels of 24 bits need 15 bytes and take 16.
  const qint64 stride = ((width * bits + 31) / 32) * 4;
  // Added up in 64 bits, so a huge offset cannot wrap around. Passing this test keeps every pixel
  // read below inside the file.
  if (qint64(dataOffset) + stride * height > bytes.size())
    return nullptr;
  auto picture = std::make_unique<THeadlessPicture>(QSize(int(width), int(height)), false);
  for (qint64 row = 0; row < height; ++row) {
    const qsizetype line = qsizetype(dataOffset + stride * row);
    const int y = int(rawHeight < 0 ? row : height - 1 - row);
    for (qint64 x = 0; x < width; ++x) {
      quint32 color = 0;
      if (bits >= 24) {
        const qsizetype at = line + qsizetype(x * (bits / 8));
        // At 32 bits the fourth byte is ignored, and the pixel is stored opaque.
        color = quint8(bytes[at + 2]) | quint32(quint8(bytes[at + 1])) << 8 | quint32(quint8(bytes[at])) << 16;
      } else {
        const qint64 bit = x * bits;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0.
        const int value = (quint8(bytes[line + qsizetype(bit / 8)]) >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
        // An index beyond a shortened palette becomes black.
        color = size_t(value) < palette.size() ? palette[size_t(value)] : 0;
      }
      picture->setRawPixel(int(x), y, kOpaque | color);
    }
  }
  error.clear();
  return picture;
}

// ---- PNG through libpng's simplified interface, which keeps its own error jumps inside.
struct TPngImage {
  png_image Image{};
  // libpng expects the version to be set before the first read call.
  TPngImage() { Image.version = PNG_IMAGE_VERSION; }
  TPngImage(const TPngImage&) = delete;
  TPngImage& operator=(const TPngImage&) = delete;
  // Frees libpng's data on each way out of decodePng. Copying is deleted so that the same data is
  // not freed twice.
  ~TPngImage() { png_image_free(&Image); }
};

std::unique_ptr<THeadlessPicture> decodePng(const QByteArray& bytes, int maxSide, QString& error)
{
  TPngImage png;
  if (!png_image_begin_read_from_memory(&png.Image, bytes.constData(), size_t(bytes.size()))) {
    error = QString::fromUtf8(png.Image.message);
    return nullptr;
  }
  if (png.Image.width > quint32(maxSide) || png.Image.height > quint32(maxSide)) {
    error = u"Image is too large"_s;
    return nullptr;
  }
  // Has to precede PNG_IMAGE_SIZE, which works out the buffer from the format: 4 bytes a pixel
  // here.
  png.Image.format = PNG_FORMAT_RGBA;
  std::vector<quint8> buffer(PNG_IMAGE_SIZE(png.Image));
  // A row stride of 0 means tightly packed rows, which the index below relies on.
  if (!png_image_finish_read(&png.Image, nullptr, buffer.data(), 0, nullptr)) {
    error = QString::fromUtf8(png.Image.message);
    return nullptr;
  }
  const int width = int(png.Image.width);
  const int height = int(png.Image.height);
  auto picture = std::make_unique<THeadlessPicture>(QSize(width, height), false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const quint8* p = &buffer[(size_t(y) * size_t(width) + size_t(x)) * 4];
      // Alpha is kept as read, so skipped() can later leave out the fully transparent pixels.
      picture->setRawPixel(x, y, p[0] | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
    }
  return picture;
}

// Whether the pixel of a drawn picture is left out.
bool skipped(const THeadlessPicture& picture, quint32 raw)
{
  // Nothing is blended: a pixel with alpha 1 to 254 is copied at full strength, as plot makes it
  // opaque.
  return (raw >> 24) == 0 || (picture.transparentBlack() && (raw & kColorMask) == 0);
}

const THeadlessPicture& headless(const TNativePicture& picture)
{
  // Unchecked cast: pictures passed to the canvas have to be headless ones.
  return static_cast<const THeadlessPicture&>(picture);
}

} // namespace

// ---- canvas

void THeadlessPaintCanvas::plot(int x, int y, TNativeColor color)
{
  // Shapes may run over the edges because of this test; setRawPixel itself does not check its
  // position.
  if (x >= 0 && y >= 0 && x < fTarget.size().width() && y < fTarget.size().height())
    fTarget.setRawPixel(x, y, kOpaque | (color & kColorMask));
}

void THeadlessPaintCanvas::fillBlack(const QRect& rect)
{
  // QRect's right and bottom are the last pixels inside, hence <=. An empty rectangle runs no
  // round.
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      plot(x, y, 0);
}

void THeadlessPaintCanvas::drawText(QPoint topLeft, const QString& text)
{
  // Text leaves no pixels, only a log line: "Hi" at (3, 5) in colour 0xFF is logged as "3,5 Hi
  // #0000ff".
  fTexts << u"%1,%2 %3 #%4"_s.arg(topLeft.x()).arg(topLeft.y()).arg(text).arg(state().FontColor, 6, 16, QChar(u'0'));
}

QSize THeadlessPaintCanvas::textExtent(const QString& text) const
{
  // Line breaks count as ordinary characters here, unlike in a control's extentAt. "Hi" at size 10
  // measures 20 by 20.
  return {int(text.size()) * headlessCharWidth(state().FontSize), headlessLineHeight(state().FontSize)};
}

void THeadlessPaintCanvas::drawPicture(const TNativePicture& picture, QPoint topLeft)
{
  stretchPicture(picture, QRect(topLeft, picture.size()));
}

void THeadlessPaintCanvas::stretchPicture(const TNativePicture& picture, const QRect& target)
{
  const THeadlessPicture& source = headless(picture);
  const QSize from = source.size();
  if (target.width() <= 0 || target.height() <= 0)
    return;
  for (int ty = 0; ty < target.height(); ++ty)
    for (int tx = 0; tx < target.width(); ++tx) {
      // Takes the nearest source pixel, rounding down: 2 columns stretched to 5 are read as 0, 0,
      // 0, 1, 1. The 64-bit product avoids overflow.
      const int sx = int(qint64(tx) * from.width() / target.width());
      const int sy = int(qint64(ty) * from.height() / target.height());
      const quint32 raw = source.rawPixel(sx, sy);
      if (!skipped(source, raw))
        plotCopied(target.left() + tx, target.top() + ty, raw);
    }
}

void THeadlessPaintCanvas::drawPicturePart(const TNativePicture& picture, const QRect& source, QPoint topLeft)
{
  const THeadlessPicture& from = headless(picture);
  // Keeps rawPixel within the picture. A source starting at x = -2 is cut to start at 0, and the
  // shift of 2 then puts that column 2 pixels right of topLeft.
  const QRect part = source & QRect(QPoint(0, 0), from.size());
  // The part keeps its offset from the requested source: clipping its top left moves it on.
  const QPoint shift = part.topLeft() - source.topLeft();
  for (int sy = part.top(); sy <= part.bottom(); ++sy)
    for (int sx = part.left(); sx <= part.right(); ++sx) {
      const quint32 raw = from.rawPixel(sx, sy);
      if (!skipped(from, raw))
        plotCopied(topLeft.x() + shift.x() + sx - part.left(), topLeft.y() + shift.y() + sy - part.top(), raw);
    }
}

void THeadlessPaintCanvas::plotCopied(int x, int y, quint32 raw)
{
  // Inverts the colour bits only, so white becomes black. Callers have already dropped the skipped
  // pixels by their original colour.
  plot(x, y, state().InvertCopy ? ~raw & kColorMask : raw & kColorMask);
}

void THeadlessPaintCanvas::setPixel(QPoint at, TNativeColor color)
{
  plot(at.x(), at.y(), color);
}

void THeadlessPaintCanvas::rectangle(const QRect& rect)
{
  // A width of 0 still draws one pixel.
  const int pen = std::max(1, state().PenWidth);
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      // The frame lies inside the rectangle: 5 pixels across with pen 1 leave 3 for the brush.
      // Without a solid brush those keep what was there.
      const bool edge =
          x - rect.left() < pen || rect.right() - x < pen || y - rect.top() < pen || rect.bottom() - y < pen;
      if (edge)
        plot(x, y, state().PenColor);
      else if (state().BrushSolid)
        plot(x, y, state().BrushColor);
    }
}

void THeadlessPaintCanvas::ellipse(const QRect& rect)
{
  const int pen = std::max(1, state().PenWidth);
  const double cx = rect.left() + rect.width() / 2.0;
  const double cy = rect.top() + rect.height() / 2.0;
  auto inside = [cx, cy](int x, int y, double rx, double ry) {
    // Guards the division, and a negative radius too, which squaring would hide. A pen as wide as
    // the radius thus fills the whole ellipse.
    if (rx <= 0 || ry <= 0)
      return false;
    // Tests the pixel's centre. In a 4 by 4 rectangle, pixel (0, 0) gives 1.125 and falls outside,
    // while (1, 0) gives 0.625 and is inside.
    const double nx = (x + 0.5 - cx) / rx;
    const double ny = (y + 0.5 - cy) / ry;
    return nx * nx + ny * ny <= 1.0;
  };
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (!inside(x, y, rect.width() / 2.0, rect.height() / 2.0))
        continue;
      // Inside the outer ellipse but not the one smaller by the pen width: this ring is the
      // outline.
      if (!inside(x, y, rect.width() / 2.0 - pen, rect.height() / 2.0 - pen))
        plot(x, y, state().PenColor);
      else if (state().BrushSolid)
        plot(x, y, state().BrushColor);
    }
}

void THeadlessPaintCanvas::line(QPoint from, QPoint to)
{
  // Bresenham's walk, stopping before the end point. A wider pen lays a span of its width
  // across the line's main direction at every step, centred as Qt's flat-capped pen is: rows
  // (or columns) -pen/2 .. pen-1-pen/2 around the point, nothing before the start or past the
  // end.
  const int pen = std::max(1, state().PenWidth);
  // An exact diagonal counts as across, so a wide pen spreads vertically there.
  const bool mostlyAcross = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
  const int dx = std::abs(to.x() - from.x());
  const int dy = -std::abs(to.y() - from.y());
  const int sx = from.x() < to.x() ? 1 : -1;
  const int sy = from.y() < to.y() ? 1 : -1;
  int error = dx + dy;
  QPoint at = from;
  while (at != to) {
    // Pen 3 covers offsets -1 to 1, pen 2 covers -1 and 0.
    for (int offset = -(pen / 2); offset < pen - pen / 2; ++offset)
      plot(at.x() + (mostlyAcross ? 0 : offset), at.y() + (mostlyAcross ? offset : 0), state().PenColor);
    // Taken once for both tests, so one step can move in x and y together. From (0, 0) to (3, 1)
    // the walk plots (0, 0), (1, 0) and (2, 1).
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      at.rx() += sx;
    }
    if (twice <= dx) {
      error += dx;
      at.ry() += sy;
    }
  }
}

// ---- picture

THeadlessPicture::THeadlessPicture(QSize size, bool transparentBlack)
    : fSize(size), fTransparentBlack(transparentBlack),
      fPixels(size_t(std::max(0, size.width())) * size_t(std::max(0, size.height())), kOpaque)
{}

TNativeColor THeadlessPicture::pixel(QPoint at) const
{
  return rawPixel(at.x(), at.y()) & kColorMask;
}

void THeadlessPicture::setRawPixel(int x, int y, quint32 value)
{
  // Rows lie one after another from the top. The caller has to keep x and y inside the picture.
  fPixels[size_t(y) * size_t(fSize.width()) + size_t(x)] = value;
}

QByteArray THeadlessPicture::savePng() const
{
  // Pixels are passed without their alpha; transparency reaches the writer only through the
  // transparent-black flag.
  return writeRgb16Png(
      fSize, [this](int x, int y) { return pixel(QPoint(x, y)); }, fTransparentBlack);
}

// ---- library

std::unique_ptr<TNativePicture>
THeadlessPictureLibrary::decode(const QByteArray& bytes, TPictureFormat format, int maxSide, QString& error)
{
  if (format == TPictureFormat::Png)
    return decodePng(bytes, maxSide, error);
  // Any format other than PNG is read as a bitmap.
  return decodeBmp(bytes, maxSide, error);
}

std::unique_ptr<TNativePicture> THeadlessPictureLibrary::blank(QSize size, bool transparentBlack)
{
  // Starts out opaque black, so with transparentBlack set, copying it draws nothing until
  // something is painted on it.
  return std::make_unique<THeadlessPicture>(size, transparentBlack);
}
