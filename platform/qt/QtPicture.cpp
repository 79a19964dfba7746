// Pictures over QImage and the canvas over QPainter: see QtPicture.h.
#include "platform/qt/QtPicture.h"

#include "platform/PngWriter.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

QColor qtColor(TNativeColor color)
{
  return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QFont fontOf(const TNativeCanvasState& state)
{
  QFont font;
  if (state.FontSize > 0)
    font.setPointSize(state.FontSize);
  return font;
}

} // namespace

// ---- canvas

template <typename F> void TQtPaintCanvas::paint(F&& draw)
{
  if (fPainter) {
    fPainter->save();
    draw(*fPainter);
    fPainter->restore();
    return;
  }
  QPainter painter(fImage);
  draw(painter);
}

void TQtPaintCanvas::fillBlack(const QRect& rect)
{
  paint([&](QPainter& p) { p.fillRect(rect, Qt::black); });
}

void TQtPaintCanvas::drawText(QPoint topLeft, const QString& text)
{
  paint([&](QPainter& p) {
    p.setFont(fontOf(state()));
    p.setPen(qtColor(state().FontColor));
    p.drawText(QRect(topLeft, textExtent(text)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  });
}

QSize TQtPaintCanvas::textExtent(const QString& text) const
{
  return QFontMetrics(fontOf(state())).size(Qt::TextSingleLine, text);
}

QImage TQtPaintCanvas::drawn(const TNativePicture& picture) const
{
  QImage image = static_cast<const TQtPicture&>(picture).drawable();
  // The inverting copy (a Windows NOTSRCCOPY) flips the source's colour bits and draws them as
  // a plain copy would: a raster operation on the target would also invert the transparent
  // pixels and is not available on the 64-bit pictures.
  if (state().InvertCopy)
    image.invertPixels(QImage::InvertRgb);
  return image;
}

void TQtPaintCanvas::drawPicture(const TNativePicture& picture, QPoint topLeft)
{
  const QImage image = drawn(picture);
  paint([&](QPainter& p) { p.drawImage(topLeft, image); });
}

void TQtPaintCanvas::stretchPicture(const TNativePicture& picture, const QRect& target)
{
  const QImage image = drawn(picture);
  paint([&](QPainter& p) { p.drawImage(target, image); }); // nearest pixel: no smooth transform
}

void TQtPaintCanvas::drawPicturePart(const TNativePicture& picture, const QRect& source, QPoint topLeft)
{
  const QImage image = drawn(picture);
  const QRect part = source & image.rect();
  if (part.isEmpty())
    return;
  const QPoint at = topLeft + (part.topLeft() - source.topLeft());
  paint([&](QPainter& p) { p.drawImage(at, image, part); });
}

void TQtPaintCanvas::setPixel(QPoint at, TNativeColor color)
{
  if (fImage) {
    if (fImage->rect().contains(at))
      fImage->setPixelColor(at, qtColor(color));
    return;
  }
  paint([&](QPainter& p) { p.fillRect(QRect(at, QSize(1, 1)), qtColor(color)); });
}

void TQtPaintCanvas::rectangle(const QRect& rect)
{
  // The outline is a band of the pen's width inside the rectangle, as on the headless raster.
  if (rect.width() <= 0 || rect.height() <= 0)
    return;
  const int pen = std::max(1, state().PenWidth);
  const QColor penColor = qtColor(state().PenColor);
  paint([&](QPainter& p) {
    if (state().BrushSolid)
      p.fillRect(rect, qtColor(state().BrushColor));
    p.fillRect(QRect(rect.left(), rect.top(), rect.width(), pen), penColor);
    p.fillRect(QRect(rect.left(), rect.bottom() - pen + 1, rect.width(), pen), penColor);
    p.fillRect(QRect(rect.left(), rect.top(), pen, rect.height()), penColor);
    p.fillRect(QRect(rect.right() - pen + 1, rect.top(), pen, rect.height()), penColor);
  });
}

void TQtPaintCanvas::ellipse(const QRect& rect)
{
  // The outline is a band of the pen's width inside the rectangle, as on the headless raster
  // and as rectangles draw it: the area between the ellipse of the rectangle and the one inset
  // by the pen's width, filled without smoothing (pixels whose centres lie inside).
  if (rect.width() <= 0 || rect.height() <= 0)
    return;
  const int pen = std::max(1, state().PenWidth);
  const QRectF outer(rect);
  const QRectF inner = outer.adjusted(pen, pen, -pen, -pen);
  const bool hasInside = inner.width() > 0 && inner.height() > 0;
  QPainterPath band;
  band.setFillRule(Qt::OddEvenFill);
  band.addEllipse(outer);
  QPainterPath inside;
  if (hasInside) {
    band.addEllipse(inner);
    inside.addEllipse(inner);
  }
  paint([&](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(band, qtColor(state().PenColor));
    if (hasInside && state().BrushSolid)
      p.fillPath(inside, qtColor(state().BrushColor));
  });
}

void TQtPaintCanvas::line(QPoint from, QPoint to)
{
  if (from == to)
    return;
  paint([&](QPainter& p) {
    // A flat cap leaves the end point out.
    p.setPen(QPen(qtColor(state().PenColor), std::max(1, state().PenWidth), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, to);
  });
}

// ---- picture

TQtPicture::TQtPicture(QImage image, bool transparentBlack)
    : fImage(std::move(image)), fTransparentBlack(transparentBlack)
{}

TNativeColor TQtPicture::pixel(QPoint at) const
{
  return SwapRedBlue(fImage.pixel(at));
}

QByteArray TQtPicture::savePng() const
{
  return writeRgb16Png(
      fImage.size(), [this](int x, int y) { return pixel(QPoint(x, y)); }, fTransparentBlack);
}

QImage TQtPicture::drawable() const
{
  if (!fTransparentBlack)
    return fImage;
  QImage masked = fImage.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < masked.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < masked.width(); ++x)
      if ((line[x] & 0x00FFFFFF) == 0)
        line[x] = 0;
  }
  return masked;
}

// ---- library

namespace {

// A picture with an alpha channel (a chess piece on a transparent ground) in the pictures' own
// transparency: the pixels at least half covered, laid over black, and black for the others,
// marked transparent. A black pixel that is shown becomes the darkest blue, so it is drawn. A
// copy (a blank, black and opaque, with the picture drawn on it) then keeps the ground
// transparent instead of turning it black.
QImage transparentBlackOf(const QImage& aImage)
{
  QImage out = aImage.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int alpha = qAlpha(line[x]);
      if (alpha < 128) {
        line[x] = qRgb(0, 0, 0);
        continue;
      }
      const QRgb shown = qRgb(qRed(line[x]) * alpha / 255, qGreen(line[x]) * alpha / 255, qBlue(line[x]) * alpha / 255);
      line[x] = (shown & 0x00FFFFFF) == 0 ? qRgb(0, 0, 1) : shown;
    }
  }
  return out.convertToFormat(QImage::Format_RGBX64);
}

} // namespace

std::unique_ptr<TNativePicture>
TQtPictureLibrary::decode(const QByteArray& bytes, TPictureFormat format, int maxSide, QString& error)
{
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format == TPictureFormat::Png ? "png" : "bmp");
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (size.width() > maxSide || size.height() > maxSide) {
    error = u"Image is too large"_s;
    return nullptr;
  }
  QImage image = reader.read();
  if (image.isNull()) {
    error = reader.errorString();
    return nullptr;
  }
  if (image.hasAlphaChannel())
    return std::make_unique<TQtPicture>(transparentBlackOf(image), true);
  return std::make_unique<TQtPicture>(std::move(image), false);
}

std::unique_ptr<TNativePicture> TQtPictureLibrary::blank(QSize size, bool transparentBlack)
{
  QImage image(size, QImage::Format_RGBX64);
  image.fill(Qt::black);
  return std::make_unique<TQtPicture>(std::move(image), transparentBlack);
}
