// The picture store: keys, the embedded pictures, files of the image folder (and names that
// would leave it), decoding by content, the caps, blanks and their families, resizing, the
// idle sweep on the virtual clock, and saving with the transparent colour.
#include "platform/headless/HeadlessPicture.h"
#include "tests/TestRowName.h"
#include "tests/media/PictureFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Exercises the picture store through its lookups: a name is turned into a key, searched among the
// loaded pictures, then in the image folder, then among the embedded pictures. Blanks made by
// Memory share the same store under keys that begin with their size. Tests tell sources apart by
// size and pixel colour, and use Count to see that refused or replaced pictures leave no entry.
// Time moves only through the fixture's advance, so the idle sweep is exact.
constexpr TNativeColor kRed = 0x0000FF;
constexpr TNativeColor kWhite = 0xFFFFFF;
// Blue is the high byte and red the low one, the reverse of the usual web order.
constexpr TNativeColor kBlue = 0xFF0000;

class PictureStore : public PictureFixture {};

// The key ignores letter case and treats a backslash as a slash, so the second spelling returns
// the same pointer and the count stays 1.
TEST_F(PictureStore, ANameWithoutAFileLoadsTheEmbeddedPictureOnce)
{
  TBitMapImage* card = fStore.pGetItems(u"test/card_12x16.png"_s);
  EXPECT_EQ(card->Width(), 12);
  EXPECT_EQ(card->Height(), 16);
  EXPECT_EQ(card->Obj()->pixel(QPoint(0, 0)), kRed);
  EXPECT_EQ(card->Obj()->pixel(QPoint(11, 15)), kWhite);
  EXPECT_EQ(fStore.pGetItems(u"TEST\\CARD_12X16.PNG"_s), card);
  EXPECT_EQ(fStore.Count(), 1);
}

TEST_F(PictureStore, AFileOfTheImageFolderWinsOverTheEmbeddedPicture)
{
  // The file is 5 x 6 and blue, unlike the embedded 12 x 16 picture, so size and pixel both tell
  // which one was loaded.
  writeFile(fImgDir + u"/test/card_12x16.png"_s, pngOf(QSize(5, 6), kBlue));
  TBitMapImage* card = fStore.pGetItems(u"test/card_12x16.png"_s);
  EXPECT_EQ(card->Width(), 5);
  EXPECT_EQ(card->Obj()->pixel(QPoint(4, 5)), kBlue);
  EXPECT_EQ(card->FileName(), fImgDir + u"/test/card_12x16.png"_s);
}

// Decoding by content: the extension's letter case, or the extension itself, does not decide.
struct TContentRow {
  const char* Name;
  QString FileName;
  // What the file's bytes really are, whatever its extension says.
  bool Png;
};
void PrintTo(const TContentRow& row, std::ostream* out)
{
  *out << row.Name;
}
const TContentRow kContentRows[] = {
    {"PngInCapitals", u"X.PNG"_s, true},
    {"PngInLowerCase", u"x.png"_s, true},
    {"BitmapNamedPng", u"y.png"_s, false},
    {"BitmapInCapitals", u"Y.BMP"_s, false},
    {"PngNamedBitmap", u"z.bmp"_s, true},
};
class PictureContent : public PictureFixture, public ::testing::WithParamInterface<TContentRow> {};

TEST_P(PictureContent, TheDataDecideTheFormat)
{
  const TContentRow& row = GetParam();
  // Seven pixels of three bytes make 21, padded to 24 in a bitmap row, so this width also covers
  // rows with padding.
  writeFile(fImgDir + u'/' + row.FileName, row.Png ? pngOf(QSize(7, 3), kBlue) : bmpOf(QSize(7, 3), kBlue));
  TBitMapImage* picture = fStore.pGetItems(row.FileName);
  EXPECT_EQ(picture->Width(), 7);
  EXPECT_EQ(picture->Height(), 3);
  EXPECT_EQ(picture->Obj()->pixel(QPoint(6, 2)), kBlue);
}
INSTANTIATE_TEST_SUITE_P(Table,
                         PictureContent,
                         ::testing::ValuesIn(kContentRows),
                         test_rows::TNameFrom<&TContentRow::Name>());

// Names that would leave the image folder never read the file they point at: they go to the
// embedded pictures, which have none of them.
struct TEscapeRow {
  const char* Name;
  QString Picture;
};
void PrintTo(const TEscapeRow& row, std::ostream* out)
{
  *out << row.Name;
}
class PictureEscape : public PictureFixture, public ::testing::WithParamInterface<TEscapeRow> {};

TEST_P(PictureEscape, ANameOutsideTheImageFolderIsRefused)
{
  // The target really exists and is a good picture, so a store that followed the name would load
  // it and the expected error would not come.
  writeFile(fDir.filePath(u"secret.png"_s), pngOf(QSize(4, 4), kBlue));
  // The temporary folder is known only at run time, so the absolute row carries a placeholder; the
  // other rows pass through unchanged.
  const QString name = QString(GetParam().Picture).replace(u"<dir>"_s, fDir.path());
  EXPECT_THROW(fStore.pGetItems(name), EPictureError);
  EXPECT_EQ(fStore.Count(), 0);
}
const TEscapeRow kEscapeRows[] = {
    {"ParentFolder", u"../secret.png"_s},
    {"BackslashParent", u"..\\secret.png"_s},
    {"ParentInTheMiddle", u"a/../../secret.png"_s},
    {"AbsolutePath", u"<dir>/secret.png"_s},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         PictureEscape,
                         ::testing::ValuesIn(kEscapeRows),
                         test_rows::TNameFrom<&TEscapeRow::Name>());

// The name is harmless and the link itself lies inside the folder, so checking the text of the
// path is not enough: where the link leads has to count.
TEST_F(PictureStore, ALinkLeadingOutOfTheImageFolderIsRefused)
{
  writeFile(fDir.filePath(u"secret.png"_s), pngOf(QSize(4, 4), kBlue));
  ASSERT_TRUE(QFile::link(fDir.filePath(u"secret.png"_s), fImgDir + u"/link.png"_s));
  EXPECT_THROW(fStore.pGetItems(u"link.png"_s), EPictureError);
}

TEST_F(PictureStore, AMissingPictureRaisesTheLoadersErrorAndLeavesTheStore)
{
  fStore.pGetItems(u"test/card_12x16.png"_s);
  try {
    fStore.pGetItems(u"cards/none.png"_s);
    FAIL() << "no error";
  } catch (const EPictureError& e) {
    // The resource name in the message is the key in capitals with slash and dot as underscores:
    // cards/none.png becomes CARDS_NONE_PNG.
    EXPECT_EQ(e.message(), u"Resource CARDS_NONE_PNG not found"_s);
  }
  // Only the card loaded before remains; the failed lookup leaves no empty entry behind.
  EXPECT_EQ(fStore.Count(), 1);
}

// The caps on outside data and on sizes scripts choose.
TEST_F(PictureStore, PicturesBeyondTheCapsAreRefused)
{
  writeFile(fImgDir + u"/huge.png"_s, QByteArray(kMaxPictureBytes + 1, 'x'));
  EXPECT_THROW(fStore.pGetItems(u"huge.png"_s), EPictureError);
  // A header that announces one pixel more than the cap: refused before the pixels.
  writeFile(fImgDir + u"/wide.png"_s,
            writeRgb16Png(
                QSize(kMaxPictureSide + 1, 1), [](int, int) { return 0u; }, false));
  EXPECT_THROW(fStore.pGetItems(u"wide.png"_s), EPictureError);
  // One pixel wide and one row too tall: this covers the height, and the bitmap decoder, where the
  // PNG above covers the width.
  writeFile(fImgDir + u"/tall.bmp"_s, bmpOf(QSize(1, kMaxPictureSide + 1), kBlue));
  EXPECT_THROW(fStore.pGetItems(u"tall.bmp"_s), EPictureError);
  // Blanks have a side limit of their own, and a negative side is refused as well, not raised to
  // the smallest size.
  EXPECT_THROW(fStore.Memory(kMaxMemorySide + 1, 10, u"big"_s), EPictureError);
  EXPECT_THROW(fStore.Memory(-5, 10, u"negative"_s), EPictureError);
  TBitMapImage* blank = fStore.Memory(10, 10, u"ok"_s);
  EXPECT_THROW(blank->Resize(10, kMaxMemorySide + 1), EPictureError);
  // Just the blank "ok" is counted: the refused pictures left nothing, and the failed Resize did
  // not remove the blank it was called on.
  EXPECT_EQ(fStore.Count(), 1);
}

TEST_F(PictureStore, DamagedDataRaise)
{
  // A PNG signature and header chunk take 33 bytes, so 60 keep the size readable and cut into what
  // follows.
  writeFile(fImgDir + u"/cut.png"_s, pngOf(QSize(20, 20), kBlue).left(60));
  EXPECT_THROW(fStore.pGetItems(u"cut.png"_s), EPictureError);
  // The headers take 54 bytes, so 26 of the 1200 pixel bytes remain (20 rows of 60).
  writeFile(fImgDir + u"/cut.bmp"_s, bmpOf(QSize(20, 20), kBlue).left(80));
  EXPECT_THROW(fStore.pGetItems(u"cut.bmp"_s), EPictureError);
  writeFile(fImgDir + u"/text.png"_s, "not a picture");
  EXPECT_THROW(fStore.pGetItems(u"text.png"_s), EPictureError);
}

// The part of the name before # and the size together make the family. card#2 at 50 x 70 pushes
// out card#1 of that size, so a caller must not keep the older pointer; at 60 x 70 it belongs to
// another family and both stay.
TEST_F(PictureStore, AVariantOfAFamilyReplacesThePreviousOneOfThatSize)
{
  TBitMapImage* first = fStore.Memory(50, 70, u"card#1"_s);
  TBitMapImage* second = fStore.Memory(50, 70, u"card#2"_s);
  EXPECT_NE(first, second);
  EXPECT_EQ(fStore.Count(), 1);
  EXPECT_TRUE(fStore.Exists(u"50x70:card#2"_s));
  EXPECT_FALSE(fStore.Exists(u"50x70:card#1"_s));
  TBitMapImage* other = fStore.Memory(60, 70, u"card#2"_s);
  EXPECT_NE(other, second);
  EXPECT_EQ(fStore.Count(), 2);
  EXPECT_EQ(fStore.Memory(50, 70, u"card#2"_s), second);
}

TEST_F(PictureStore, ASmallBlankIsFourByFourUnderItsSizeKey)
{
  // The key keeps the size asked for, 2x2, while the picture is raised to 4 x 4. Code that builds
  // a key from the picture's real width would miss it.
  TBitMapImage* blank = fStore.Memory(2, 2, QString());
  EXPECT_EQ(blank->Width(), 4);
  EXPECT_EQ(blank->Height(), 4);
  EXPECT_TRUE(fStore.Exists(u" 2X2: "_s));
  EXPECT_TRUE(blank->FileName().isEmpty());
}

TEST_F(PictureStore, ExistsFindsALoadedNameByItsKeyForm)
{
  // Asking does not load: the name is unknown until a lookup has brought the picture in.
  EXPECT_FALSE(fStore.Exists(u"test/card_12x16.png"_s));
  fStore.pGetItems(u"test/card_12x16.png"_s);
  EXPECT_TRUE(fStore.Exists(u" Test/Card_12X16.png"_s));
}

TEST_F(PictureStore, OnlyTheFirstResizeCounts)
{
  TBitMapImage* card = fStore.pGetItems(u"test/card_12x16.png"_s);
  EXPECT_EQ(card->Resize(100, 100), card);
  // Ignored without an error, and the picture stays at 100 x 100.
  card->Resize(200, 200);
  EXPECT_EQ(card->Width(), 100);
  EXPECT_EQ(card->Height(), 100);
  // The old picture stretched in: red over white.
  EXPECT_EQ(card->Obj()->pixel(QPoint(50, 10)), kRed);
  // Row 90 of 100 falls at 90 * 16 / 100 = 14.4 in the old 16 rows, near the white bottom; row 10
  // falls at 1.6, near the red top.
  EXPECT_EQ(card->Obj()->pixel(QPoint(50, 90)), kWhite);
  EXPECT_FALSE(card->Obj()->transparentBlack());
}

// The sweep runs at lookups only and frees what was not asked for in more than a minute; the
// picture just asked for stays.
TEST_F(PictureStore, TheSweepFreesPicturesIdleForMoreThanAMinute)
{
  fStore.Memory(10, 10, u"old"_s);
  advance(30'000);
  fStore.Memory(10, 10, u"young"_s);
  // The clock now stands at 61 s: "old" has been idle for 61 s and goes at the next lookup,
  // "young" for 31 s and stays.
  advance(31'000);
  fStore.Memory(10, 10, u"young"_s);
  EXPECT_EQ(fStore.Count(), 1);
  EXPECT_TRUE(fStore.Exists(u"10x10:young"_s));
  advance(61'000);
  // Time alone frees nothing, and Count is no lookup, so the overdue picture is still there.
  EXPECT_EQ(fStore.Count(), 1);
  fStore.pGetItems(u"test/card_12x16.png"_s);
  // Still 1, but another picture: the lookup swept "young" and loaded the card.
  EXPECT_EQ(fStore.Count(), 1);
  EXPECT_TRUE(fStore.Exists(u"test/card_12x16.png"_s));
}

TEST_F(PictureStore, ABlankLeavesItsBlackOutWhenDrawnAndSavesBlackAsTransparent)
{
  TBitMapImage* blank = fStore.Memory(4, 4, u"blank"_s);
  blank->Obj()->canvas().setPixel(QPoint(1, 1), kRed);
  TBitMapImage* target = fStore.Memory(4, 4, u"target"_s);
  // Only the brush colour is set, so the checks read inner pixels, away from the outline drawn
  // with the pen.
  target->Obj()->canvas().state().BrushColor = kWhite;
  target->Obj()->canvas().rectangle(QRect(0, 0, 4, 4));
  target->Obj()->canvas().drawPicture(*blank->Obj(), QPoint(0, 0));
  EXPECT_EQ(target->Obj()->pixel(QPoint(1, 1)), kRed);
  // The blank is black here, and the white beneath shows through; at (1, 1) its red pixel was
  // copied.
  EXPECT_EQ(target->Obj()->pixel(QPoint(2, 2)), kWhite);

  QString error;
  auto saved = fPlatform.pictures().decode(blank->Obj()->savePng(), TPictureFormat::Png, kMaxPictureSide, error);
  ASSERT_TRUE(saved) << error.toStdString();
  // The cast holds because the headless platform decoded the picture; the raw pixel carries the
  // alpha in its top byte.
  const auto& raster = static_cast<const THeadlessPicture&>(*saved);
  EXPECT_EQ(raster.rawPixel(0, 0) >> 24, 0u); // black: transparent
  // Full alpha over red gives 0xFF0000FF.
  EXPECT_EQ(raster.rawPixel(1, 1), 0xFF000000 | kRed);
}

TEST_F(PictureStore, ClearFreesEveryPicture)
{
  // One blank and one loaded picture, so that both kinds are seen to go.
  fStore.Memory(10, 10, u"a"_s);
  fStore.pGetItems(u"test/card_12x16.png"_s);
  fStore.Clear();
  EXPECT_EQ(fStore.Count(), 0);
}

TEST_F(PictureStore, AnImageFolderThatDoesNotExistKeepsThePreviousOne)
{
  fStore.SetImgDir(fDir.filePath(u"none"_s));
  EXPECT_EQ(fStore.ImgDir(), fImgDir);
}

} // namespace
