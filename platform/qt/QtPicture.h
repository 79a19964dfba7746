// Pictures over QImage and the canvas over QPainter (NativePicture.h): blanks are
// Format_RGBX64 images; a paint box's canvas draws through the painter of its paint event.
#pragma once

#include "platform/NativePicture.h"

#include <QImage>

class QPainter;

class TQtPaintCanvas : public TNativePaintCanvas {
public:
  // Draws on the image, one painter per drawing.
  explicit TQtPaintCanvas(QImage& image) : fImage(&image) {}
  // Draws through a painter that is active while the canvas is used (a paint event).
  explicit TQtPaintCanvas(QPainter& painter) : fPainter(&painter) {}
  void fillBlack(const QRect& rect) override;
  void drawText(QPoint topLeft, const QString& text) override;
  QSize textExtent(const QString& text) const override;
  void drawPicture(const TNativePicture& picture, QPoint topLeft) override;
  void stretchPicture(const TNativePicture& picture, const QRect& target) override;
  void drawPicturePart(const TNativePicture& picture, const QRect& source, QPoint topLeft) override;
  void setPixel(QPoint at, TNativeColor color) override;
  void rectangle(const QRect& rect) override;
  void ellipse(const QRect& rect) override;
  void line(QPoint from, QPoint to) override;

private:
  template <typename F> void paint(F&& draw);
  // The picture as it is drawn here: its drawable image, colour bits flipped in the inverting
  // copy mode (its transparent pixels stay transparent).
  QImage drawn(const TNativePicture& picture) const;
  QImage* fImage = nullptr;
  QPainter* fPainter = nullptr;
};

class TQtPicture : public TNativePicture {
public:
  TQtPicture(QImage image, bool transparentBlack);
  QSize size() const override { return fImage.size(); }
  bool transparentBlack() const override { return fTransparentBlack; }
  TNativeColor pixel(QPoint at) const override;
  TQtPaintCanvas& canvas() override { return fCanvas; }
  QByteArray savePng() const override;
  const QImage& image() const { return fImage; }
  // The image as it is drawn elsewhere: black pixels made transparent when black is the
  // transparent colour.
  QImage drawable() const;

private:
  QImage fImage;
  bool fTransparentBlack;
  TQtPaintCanvas fCanvas{fImage};
};

class TQtPictureLibrary : public TPictureLibrary {
public:
  std::unique_ptr<TNativePicture>
  decode(const QByteArray& bytes, TPictureFormat format, int maxSide, QString& error) override;
  std::unique_ptr<TNativePicture> blank(QSize size, bool transparentBlack) override;
};
