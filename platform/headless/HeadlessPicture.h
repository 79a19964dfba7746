// Pictures for tests (NativePicture.h): a raster of 0xAABBGGRR pixels in memory, drawn on by a
// canvas that sets pixels by the shared canvas rules and records the texts it writes. PNG is
// read by libpng, Windows bitmaps (uncompressed, 1 to 32 bits a pixel) by the reader here.
#pragma once

#include "platform/NativePicture.h"

#include <QStringList>

#include <vector>

class THeadlessPicture;

class THeadlessPaintCanvas : public TNativePaintCanvas {
public:
  explicit THeadlessPaintCanvas(THeadlessPicture& target) : fTarget(target) {}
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
  // "x,y text #color" for each text written, in order.
  const QStringList& texts() const { return fTexts; }

private:
  void plot(int x, int y, TNativeColor color);
  // A pixel of a drawn picture, inverted when the copy mode says so.
  void plotCopied(int x, int y, quint32 raw);
  THeadlessPicture& fTarget;
  QStringList fTexts;
};

class THeadlessPicture : public TNativePicture {
public:
  // Opaque black pixels.
  THeadlessPicture(QSize size, bool transparentBlack);
  QSize size() const override { return fSize; }
  bool transparentBlack() const override { return fTransparentBlack; }
  TNativeColor pixel(QPoint at) const override;
  THeadlessPaintCanvas& canvas() override { return fCanvas; }
  QByteArray savePng() const override;
  // 0xAABBGGRR; alpha 0 is a pixel that is not drawn.
  quint32 rawPixel(int x, int y) const { return fPixels[size_t(y) * size_t(fSize.width()) + size_t(x)]; }
  void setRawPixel(int x, int y, quint32 value);

private:
  QSize fSize;
  bool fTransparentBlack;
  std::vector<quint32> fPixels;
  THeadlessPaintCanvas fCanvas{*this};
};

class THeadlessPictureLibrary : public TPictureLibrary {
public:
  std::unique_ptr<TNativePicture>
  decode(const QByteArray& bytes, TPictureFormat format, int maxSide, QString& error) override;
  std::unique_ptr<TNativePicture> blank(QSize size, bool transparentBlack) override;
};
