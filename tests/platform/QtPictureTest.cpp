// Pictures, the canvas and the paint box and image kinds over Qt under the offscreen platform:
// blanks in 16-bit RGB, decoding both formats with the side cap, the shared canvas rules
// (rectangles and stretching without their right and bottom edge, lines without their end
// point, black left out of a blank drawn elsewhere), saving with the transparent colour, the
// paint box's hook in a grab of its widget and the image's copy of a picture.
#include "platform/qt/QtPicture.h"
#include "platform/NativePaintBox.h"
#include "platform/PngWriter.h"
#include "platform/headless/HeadlessPicture.h"
#include "platform/headless/HeadlessSpeechOutput.h"
#include "platform/qt/QtNativeControl.h"

#include <QApplication>
#include <QBuffer>

#include <gtest/gtest.h>

namespace {

constexpr TNativeColor kRed = 0x0000FF; // 0x00BBGGRR
constexpr TNativeColor kWhite = 0xFFFFFF;
constexpr TNativeColor kBlack = 0x000000;

struct QtPicture : testing::Test {
  std::unique_ptr<TNativePicture> png(QSize size, TNativeColor color)
  {
    QString error;
    auto picture = library.decode(writeRgb16Png(
                                      size, [color](int, int) { return color; }, false),
                                  TPictureFormat::Png,
                                  100,
                                  error);
    EXPECT_TRUE(picture) << error.toStdString();
    return picture;
  }

  int argc = 1;
  char program[5] = "test";
  char* argv[2] = {program, nullptr};
  QApplication app{argc, argv};
  THeadlessSpeechOutput speech;
  TQtPictureLibrary library;
};

TEST_F(QtPicture, ABlankIsBlack16BitRgb)
{
  auto blank = library.blank(QSize(5, 6), true);
  EXPECT_EQ(static_cast<TQtPicture&>(*blank).image().format(), QImage::Format_RGBX64);
  EXPECT_EQ(blank->size(), QSize(5, 6));
  EXPECT_EQ(blank->pixel(QPoint(4, 5)), kBlack);
}

TEST_F(QtPicture, DecodingRefusesSidesAboveTheCapAndDamagedData)
{
  EXPECT_EQ(png(QSize(100, 3), kRed)->pixel(QPoint(99, 2)), kRed);
  QString error;
  EXPECT_FALSE(library.decode(writeRgb16Png(
                                  QSize(101, 1), [](int, int) { return 0u; }, false),
                              TPictureFormat::Png,
                              100,
                              error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(library.decode("BM not a bitmap", TPictureFormat::Bmp, 100, error));
}

TEST_F(QtPicture, TheCanvasKeepsTheSharedRules)
{
  auto target = library.blank(QSize(32, 32), false);
  TNativePaintCanvas& canvas = target->canvas();
  canvas.stretchPicture(*png(QSize(4, 4), kWhite), QRect(0, 0, 9, 9));
  EXPECT_EQ(target->pixel(QPoint(8, 8)), kWhite);
  EXPECT_EQ(target->pixel(QPoint(9, 0)), kBlack);
  canvas.state().PenColor = kRed;
  canvas.state().BrushSolid = false;
  canvas.rectangle(QRect(10, 10, 5, 5));
  EXPECT_EQ(target->pixel(QPoint(14, 14)), kRed);
  EXPECT_EQ(target->pixel(QPoint(15, 15)), kBlack);
  EXPECT_EQ(target->pixel(QPoint(12, 12)), kBlack);
  canvas.line(QPoint(0, 20), QPoint(5, 20));
  EXPECT_EQ(target->pixel(QPoint(4, 20)), kRed);
  EXPECT_EQ(target->pixel(QPoint(5, 20)), kBlack);
}

// Thick pens on both backends: an ellipse keeps its outline band inside its rectangle, as the
// rectangle does, and a line's width lies across it, centred, without its end point.
TEST_F(QtPicture, ThickPensDrawTheSameShapesOnBothBackends)
{
  THeadlessPictureLibrary headless;
  const QRect box(4, 4, 20, 14);
  for (TPictureLibrary* backend : {static_cast<TPictureLibrary*>(&library), static_cast<TPictureLibrary*>(&headless)})
    for (int pen : {1, 2, 3, 5}) {
      SCOPED_TRACE(testing::Message() << (backend == &library ? "qt" : "headless") << ", pen " << pen);
      auto target = backend->blank(QSize(32, 32), false);
      TNativePaintCanvas& canvas = target->canvas();
      canvas.state().PenColor = kRed;
      canvas.state().PenWidth = pen;
      canvas.state().BrushSolid = true;
      canvas.state().BrushColor = kWhite;
      canvas.ellipse(box);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          if (!box.contains(x, y)) {
            ASSERT_EQ(target->pixel(QPoint(x, y)), kBlack) << x << "," << y;
          }
        }
      const int middle = box.top() + box.height() / 2;
      EXPECT_EQ(target->pixel(QPoint(box.left(), middle)), kRed);
      EXPECT_EQ(target->pixel(QPoint(box.right(), middle)), kRed);
      EXPECT_EQ(target->pixel(QPoint(box.left() + pen - 1, middle)), kRed);
      EXPECT_EQ(target->pixel(QPoint(box.left() + pen + 1, middle)), kWhite);
      EXPECT_EQ(target->pixel(box.center()), kWhite);

      canvas.line(QPoint(2, 28), QPoint(10, 28));
      const int first = 28 - pen / 2;
      const int last = first + pen - 1;
      for (int x : {2, 6, 9}) {
        EXPECT_EQ(target->pixel(QPoint(x, first)), kRed) << x;
        EXPECT_EQ(target->pixel(QPoint(x, last)), kRed) << x;
        EXPECT_EQ(target->pixel(QPoint(x, first - 1)), kBlack) << x;
        EXPECT_EQ(target->pixel(QPoint(x, last + 1)), kBlack) << x;
      }
      EXPECT_EQ(target->pixel(QPoint(10, 28)), kBlack);
    }
}

// A part copy and an inverted copy give the same pixels on both backends; the inverted copy
// still leaves a blank's black pixels out.
TEST_F(QtPicture, PartAndInvertedCopiesMatchTheHeadlessRaster)
{
  THeadlessPictureLibrary headless;
  for (TPictureLibrary* lib : {static_cast<TPictureLibrary*>(&library), static_cast<TPictureLibrary*>(&headless)}) {
    auto source = lib->blank(QSize(4, 4), true);
    source->canvas().setPixel(QPoint(2, 1), kRed);
    source->canvas().setPixel(QPoint(3, 3), kWhite);
    auto target = lib->blank(QSize(6, 6), false);
    target->canvas().setPixel(QPoint(1, 1), kWhite);
    target->canvas().drawPicturePart(*source, QRect(2, 1, 2, 3), QPoint(0, 0));
    EXPECT_EQ(target->pixel(QPoint(0, 0)), kRed) << "the part starts at the source offset";
    EXPECT_EQ(target->pixel(QPoint(1, 2)), kWhite);
    EXPECT_EQ(target->pixel(QPoint(1, 1)), kWhite) << "black is left out";
    target->canvas().state().InvertCopy = true;
    target->canvas().drawPicture(*source, QPoint(2, 2));
    EXPECT_EQ(target->pixel(QPoint(4, 3)), 0xFFFF00u) << "red inverted";
    EXPECT_EQ(target->pixel(QPoint(5, 5)), kBlack) << "white inverted";
    EXPECT_EQ(target->pixel(QPoint(2, 2)), kBlack) << "a transparent pixel stays out, inverted or not";
  }
}

// A PNG with a transparent ground (the chess pieces): the ground is left out when the picture,
// or a copy of it as a picture's copy is made (a blank with the picture drawn on it), is drawn
// on a coloured square; a covered black pixel still shows; a PNG without alpha stays opaque.
TEST_F(QtPicture, APngsTransparentGroundIsLeftOutEvenFromACopy)
{
  QImage piece(QSize(3, 1), QImage::Format_ARGB32);
  piece.setPixel(0, 0, qRgba(0, 0, 0, 0));   // the ground
  piece.setPixel(1, 0, qRgba(0, 0, 0, 255)); // an opaque black outline
  piece.setPixel(2, 0, qRgba(0, 0, 0, 110)); // a light shadow
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(piece.save(&buffer, "PNG"));
  QString error;
  auto decoded = library.decode(bytes, TPictureFormat::Png, 100, error);
  ASSERT_TRUE(decoded) << error.toStdString();
  auto copy = library.blank(decoded->size(), decoded->transparentBlack());
  copy->canvas().drawPicture(*decoded, QPoint(0, 0));
  constexpr TNativeColor kIvory = 0xF0FFFF;
  for (const TNativePicture* drawn :
       {static_cast<const TNativePicture*>(decoded.get()), static_cast<const TNativePicture*>(copy.get())}) {
    auto square = png(QSize(3, 1), kIvory);
    square->canvas().drawPicture(*drawn, QPoint(0, 0));
    EXPECT_EQ(square->pixel(QPoint(0, 0)), kIvory) << "the ground";
    EXPECT_NE(square->pixel(QPoint(1, 0)), kIvory) << "the outline";
    EXPECT_EQ(square->pixel(QPoint(2, 0)), kIvory) << "the light shadow";
  }
  EXPECT_FALSE(png(QSize(2, 2), kWhite)->transparentBlack()) << "no alpha, no transparency";
}

TEST_F(QtPicture, ABlanksBlackIsLeftOutAndSavedAsTheTransparentColour)
{
  auto blank = library.blank(QSize(4, 4), true);
  blank->canvas().setPixel(QPoint(1, 1), kRed);
  auto target = png(QSize(4, 4), kWhite);
  target->canvas().drawPicture(*blank, QPoint(0, 0));
  EXPECT_EQ(target->pixel(QPoint(1, 1)), kRed);
  EXPECT_EQ(target->pixel(QPoint(2, 2)), kWhite);
  // Read back by libpng, which gives the transparent colour as alpha 0.
  QString error;
  auto saved = THeadlessPictureLibrary().decode(blank->savePng(), TPictureFormat::Png, 100, error);
  ASSERT_TRUE(saved) << error.toStdString();
  EXPECT_EQ(static_cast<THeadlessPicture&>(*saved).rawPixel(0, 0) >> 24, 0u);
  EXPECT_EQ(static_cast<THeadlessPicture&>(*saved).rawPixel(1, 1), 0xFF000000 | kRed);
}

TEST_F(QtPicture, APaintBoxRunsItsHookAtEachPaint)
{
  std::unique_ptr<TNativeControl> box = createQtNativeControl(TNativeKind::PaintBox, speech);
  box->setBounds(QRect(0, 0, 20, 10));
  box->setBackgroundColor(kWhite);
  int paints = 0;
  paintBoxOf(box.get())->setPaintHandler([&paints](TNativePaintCanvas& canvas) {
    ++paints;
    canvas.setPixel(QPoint(3, 3), kRed);
  });
  const QImage shot = static_cast<TQtNativeControl*>(box.get())->widget()->grab().toImage();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(shot.pixel(3, 3), qRgb(255, 0, 0));
  EXPECT_EQ(shot.pixel(10, 5), qRgb(255, 255, 255));
  EXPECT_FALSE(box->tabStop());
}

TEST_F(QtPicture, AnImageShowsACopyOfThePicture)
{
  std::unique_ptr<TNativeControl> image = createQtNativeControl(TNativeKind::Image, speech);
  {
    auto picture = png(QSize(7, 9), kRed);
    imageOf(image.get())->setPicture(picture.get());
  }
  EXPECT_EQ(imageOf(image.get())->pictureSize(), QSize(7, 9));
  imageOf(image.get())->setPicture(nullptr);
  EXPECT_TRUE(imageOf(image.get())->pictureSize().isEmpty());
}

} // namespace
