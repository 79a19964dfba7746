// Pictures in memory and the canvas that draws on them or on a paint box: what the picture
// layer's store and painter stand on. platform/headless (its own raster, libpng for PNG) and
// platform/qt (QImage and QPainter) implement it.
//
// Canvas rules, the same in both backends (the painter's scripts were written for them):
// - rectangles exclude their right and bottom edge: QRect(l, t, w, h) covers the pixels l to
//   l + w - 1 and t to t + h - 1, outline included;
// - a line leaves out its end point;
// - a picture with a transparent colour (the blank pictures: black) leaves the target's pixels
//   under its black pixels alone when it is drawn.
//
// Main thread only.
#pragma once

#include "core/NamedColors.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class TNativePicture;

// Pen, brush and font of a canvas as a Windows device context starts them: a black pen one
// pixel wide, a solid white brush, black text in the desktop's default font size.
struct TNativeCanvasState {
  TNativeColor PenColor = 0x000000;
  int PenWidth = 1;
  TNativeColor BrushColor = 0xFFFFFF;
  bool BrushSolid = true;
  TNativeColor FontColor = 0x000000;
  int FontSize = 8;
  // The picture drawings copy each pixel inverted (every colour bit flipped, black pixels of a
  // picture with a transparent colour still left out) instead of as it is.
  bool InvertCopy = false;
};

class TNativePaintCanvas {
public:
  TNativePaintCanvas() = default;
  TNativePaintCanvas(const TNativePaintCanvas&) = delete;
  TNativePaintCanvas& operator=(const TNativePaintCanvas&) = delete;
  virtual ~TNativePaintCanvas() = default;

  // What the next drawing uses; callers change it freely between drawings.
  TNativeCanvasState& state() { return fState; }
  const TNativeCanvasState& state() const { return fState; }

  // Black over the rectangle, whatever pen and brush.
  virtual void fillBlack(const QRect& rect) = 0;
  // One line of text, its top left at (x, y), in the font colour, without background.
  virtual void drawText(QPoint topLeft, const QString& text) = 0;
  // The size the text takes in the font.
  virtual QSize textExtent(const QString& text) const = 0;
  // The picture at its own size, its top left at topLeft.
  virtual void drawPicture(const TNativePicture& picture, QPoint topLeft) = 0;
  // The part source of the picture (clipped to the picture) at its own size, its top left at
  // topLeft.
  virtual void drawPicturePart(const TNativePicture& picture, const QRect& source, QPoint topLeft) = 0;
  // The picture stretched into target (nearest pixel: pictures here are card faces and icons).
  virtual void stretchPicture(const TNativePicture& picture, const QRect& target) = 0;
  virtual void setPixel(QPoint at, TNativeColor color) = 0;
  // Outlined with the pen; filled with the brush when the brush is solid.
  virtual void rectangle(const QRect& rect) = 0;
  // The ellipse inscribed in rect, outlined and filled as rectangle.
  virtual void ellipse(const QRect& rect) = 0;
  virtual void line(QPoint from, QPoint to) = 0;

private:
  TNativeCanvasState fState;
};

class TNativePicture {
public:
  TNativePicture() = default;
  TNativePicture(const TNativePicture&) = delete;
  TNativePicture& operator=(const TNativePicture&) = delete;
  virtual ~TNativePicture() = default;

  virtual QSize size() const = 0;
  // Black pixels are left out when the picture is drawn, and a saved PNG names black as its
  // transparent colour.
  virtual bool transparentBlack() const = 0;
  virtual TNativeColor pixel(QPoint at) const = 0;
  // The canvas that draws on this picture; it lives as long as the picture.
  virtual TNativePaintCanvas& canvas() = 0;
  // The picture as a PNG file.
  virtual QByteArray savePng() const = 0;
};

// The two file formats the picture layer reads, told apart by content.
enum class TPictureFormat { Png, Bmp };

class TPictureLibrary {
public:
  TPictureLibrary() = default;
  TPictureLibrary(const TPictureLibrary&) = delete;
  TPictureLibrary& operator=(const TPictureLibrary&) = delete;
  virtual ~TPictureLibrary() = default;

  // The picture the bytes hold, or nullptr with the reason in error when they are damaged, not
  // of that format, or wider or higher than maxSide pixels (checked before the pixels are
  // decoded).
  virtual std::unique_ptr<TNativePicture>
  decode(const QByteArray& bytes, TPictureFormat format, int maxSide, QString& error) = 0;
  // A black picture of 16-bit RGB samples (no alpha) of that size.
  virtual std::unique_ptr<TNativePicture> blank(QSize size, bool transparentBlack) = 0;
};
