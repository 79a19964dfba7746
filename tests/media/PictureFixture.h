// Pictures on the headless backend: the platform (its virtual clock and raster pictures), an
// image folder in a temporary folder, a store pointed at it, and files to put there.
#pragma once

#include "media/BitMapImage.h"
#include "media/ImageManager.h"
#include "platform/PngWriter.h"
#include "platform/headless/HeadlessGuiPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class PictureFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    fImgDir = fDir.filePath(QStringLiteral("img"));
    QDir().mkpath(fImgDir);
    fStore.SetImgDir(fImgDir);
  }

  // A PNG of that size, every pixel colour (0x00BBGGRR).
  static QByteArray pngOf(QSize size, TNativeColor color)
  {
    return writeRgb16Png(
        size, [color](int, int) { return color; }, false);
  }
  // A 24-bit Windows bitmap of that size, every pixel colour.
  static QByteArray bmpOf(QSize size, TNativeColor color)
  {
    const int stride = (size.width() * 3 + 3) / 4 * 4;
    QByteArray bytes("BM");
    auto le = [&bytes](quint32 value, int count) {
      for (int i = 0; i < count; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    };
    le(quint32(54 + stride * size.height()), 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(quint32(size.width()), 4);
    le(quint32(size.height()), 4);
    le(1, 2);
    le(24, 2);
    bytes.append(QByteArray(24, '\0'));
    for (int y = 0; y < size.height(); ++y) {
      QByteArray row;
      for (int x = 0; x < size.width(); ++x)
        row.append(char((color >> 16) & 0xFF)).append(char((color >> 8) & 0xFF)).append(char(color & 0xFF));
      row.append(QByteArray(stride - row.size(), '\0'));
      bytes.append(row);
    }
    return bytes;
  }
  // Writes bytes at path, folders made.
  static void writeFile(const QString& path, const QByteArray& bytes)
  {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  void advance(qint64 ms) { fPlatform.mainLoop().advance(ms); }

  THeadlessGuiPlatform fPlatform;
  QTemporaryDir fDir;
  QString fImgDir;
  TImageManager fStore;
};
