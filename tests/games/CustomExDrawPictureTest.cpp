// Picture placement by draw mode (pure geometry, by table) and the item's drawing on the
// headless raster: the stored place, a hidden picture, the inverted copy and the part copy.
#include "tests/games/CustomExFixture.h"

#include "games/CustomExDrawPicture.h"
#include "media/BitMapImage.h"
#include "platform/headless/HeadlessPicture.h"
#include "tests/TestRowName.h"

#include <cmath>

using namespace custom_ex_fixture;

namespace {

struct TPlaceRow {
  const char* Name;
  TDrawImageMode Mode;
  QSize Picture; // in an item of 100 x 80
  double SourceX, SourceY, DestX, DestY;
  int Width, Height; // truncated, as stored
  bool Scaled;
};
void PrintTo(const TPlaceRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name);
}

class PlacementTest : public testing::TestWithParam<TPlaceRow> {};

TEST_P(PlacementTest, PlacesThePictureByMode)
{
  const TPlaceRow& row = GetParam();
  const TPicturePlacement p = PlacePicture(row.Mode, QSize(100, 80), row.Picture);
  EXPECT_DOUBLE_EQ(p.SourceX, row.SourceX);
  EXPECT_DOUBLE_EQ(p.SourceY, row.SourceY);
  EXPECT_DOUBLE_EQ(p.DestX, row.DestX);
  EXPECT_DOUBLE_EQ(p.DestY, row.DestY);
  EXPECT_EQ(int(std::trunc(p.DestWidth)), row.Width);
  EXPECT_EQ(int(std::trunc(p.DestHeight)), row.Height);
  EXPECT_EQ(p.Scaled, row.Scaled);
}

using M = TDrawImageMode;
const QSize kLarger(140, 120), kSmaller(60, 40), kEqual(100, 80), kWideFlat(140, 40);
const TPlaceRow kPlaceRows[] = {
    {"StartLarger", M::dimStart, kLarger, 0, 0, 0, 0, 100, 80, false},
    {"StartSmaller", M::dimStart, kSmaller, 0, 0, 0, 0, 60, 40, false},
    {"StartEqual", M::dimStart, kEqual, 0, 0, 0, 0, 100, 80, false},
    {"LeftLarger", M::dimLeft, kLarger, 0, 0, 0, 0, 100, 80, false},
    {"LeftSmaller", M::dimLeft, kSmaller, 0, 0, 0, 20, 60, 40, false},
    {"LeftEqual", M::dimLeft, kEqual, 0, 0, 0, 0, 100, 80, false},
    {"TopLarger", M::dimTop, kLarger, 0, 0, 0, 0, 100, 80, false},
    {"TopSmaller", M::dimTop, kSmaller, 0, 0, 20, 0, 60, 40, false},
    {"TopEqual", M::dimTop, kEqual, 0, 0, 0, 0, 100, 80, false},
    {"RightLargerShowsTheRightPart", M::dimRight, kLarger, 40, 0, 0, 0, 100, 80, false},
    {"RightSmaller", M::dimRight, kSmaller, 0, 0, 40, 20, 60, 40, false},
    {"RightEqual", M::dimRight, kEqual, 0, 0, 0, 0, 100, 80, false},
    {"BottomLargerShowsTheBottomPart", M::dimBottom, kLarger, 0, 40, 0, 0, 100, 80, false},
    {"BottomSmaller", M::dimBottom, kSmaller, 0, 0, 20, 40, 60, 40, false},
    {"BottomEqual", M::dimBottom, kEqual, 0, 0, 0, 0, 100, 80, false},
    {"CenterLargerShowsTheLeftTopPart", M::dimCenter, kLarger, 0, 0, 0, 0, 100, 80, false},
    {"CenterSmaller", M::dimCenter, kSmaller, 0, 0, 20, 20, 60, 40, false},
    {"CenterEqual", M::dimCenter, kEqual, 0, 0, 0, 0, 100, 80, false},
    {"CenterFloatLargerShowsTheMiddle", M::dimCenterFloat, kLarger, 20, 20, 0, 0, 100, 80, false},
    {"CenterFloatSmaller", M::dimCenterFloat, kSmaller, 0, 0, 20, 20, 60, 40, false},
    {"CenterFloatEqual", M::dimCenterFloat, kEqual, 0, 0, 0, 0, 100, 80, false},
    {"CenterFloatWiderButFlatter", M::dimCenterFloat, kWideFlat, 20, 0, 0, 20, 100, 40, false},
    {"StretchLarger", M::dimStretch, kLarger, 0, 0, 0, 0, 100, 80, true},
    {"StretchSmaller", M::dimStretch, kSmaller, 0, 0, 0, 0, 100, 80, true},
    {"StretchEqual", M::dimStretch, kEqual, 0, 0, 0, 0, 100, 80, true},
    {"AdaptiveLargerFitsTheHeight", M::dimStretchAdaptive, kLarger, 0, 0, 0, 0, 93, 80, true},
    {"AdaptiveSmallerFitsTheWidth", M::dimStretchAdaptive, kSmaller, 0, 0, 0, 0, 100, 66, true},
    {"AdaptiveEqualIsUnscaled", M::dimStretchAdaptive, kEqual, 0, 0, 0, 0, 100, 80, false},
};
INSTANTIATE_TEST_SUITE_P(Mode, PlacementTest, testing::ValuesIn(kPlaceRows), test_rows::TNameFrom<&TPlaceRow::Name>());

// An item of 100 x 80 with a picture of the given size filled with one colour.
class ItemDrawingTest : public CustomExFixture {
protected:
  ItemDrawingTest()
  {
    fill(1);
    items[0]->SetAbsoluteBounds(0, 0, 100, 80);
  }
  std::unique_ptr<TBitMapImage> picture(QSize aSize, TNativeColor aColor)
  {
    auto made = std::make_unique<TBitMapImage>(aSize.width(), aSize.height());
    for (int y = 0; y < aSize.height(); ++y)
      for (int x = 0; x < aSize.width(); ++x)
        made->Obj()->canvas().setPixel(QPoint(x, y), aColor);
    return made;
  }
  std::unique_ptr<TNativePicture> target = platform.pictures().blank(QSize(100, 80), false);
};

// A hidden item stores the place and draws nothing but its background.
TEST_F(ItemDrawingTest, AHiddenItemStoresThePlaceAndDrawsNothing)
{
  auto red = picture(QSize(60, 40), 0x0000FF);
  items[0]->setHidden(true);
  items[0]->drawPicture(red.get(), &target->canvas(), false);
  EXPECT_EQ(items[0]->Place(), QRect(20, 20, 60, 40));
  EXPECT_NE(target->pixel(QPoint(50, 40)), 0x0000FFu);
}

// The inverted flag reaches the canvas: the picture's colour bits are flipped where it lands.
TEST_F(ItemDrawingTest, TheInvertedFlagReachesTheCanvas)
{
  auto red = picture(QSize(60, 40), 0x0000FF);
  items[0]->drawPicture(red.get(), &target->canvas(), true);
  EXPECT_EQ(target->pixel(QPoint(50, 40)), 0xFFFF00u);
  EXPECT_FALSE(target->canvas().state().InvertCopy) << "the copy mode goes back to plain";
  items[0]->drawPicture(red.get(), &target->canvas(), false);
  EXPECT_EQ(target->pixel(QPoint(50, 40)), 0x0000FFu);
}

// A larger picture with dimRight shows its right part: the part copy starts at the source
// offset.
TEST_F(ItemDrawingTest, APartOfTheRightEndIsCopied)
{
  panel->SetDrawImageMode(qint32(TDrawImageMode::dimRight));
  auto wide = picture(QSize(140, 80), 0x00FF00);
  wide->Obj()->canvas().setPixel(QPoint(40, 0), 0x0000FF); // the first column shown
  wide->Obj()->canvas().setPixel(QPoint(39, 0), 0xFF0000); // the last one cut off
  items[0]->drawPicture(wide.get(), &target->canvas(), false);
  EXPECT_EQ(target->pixel(QPoint(0, 0)), 0x0000FFu);
  EXPECT_EQ(target->pixel(QPoint(99, 0)), 0x00FF00u);
}

// dimStretchAdaptive at the item's exact size draws the picture unscaled at the top left.
TEST_F(ItemDrawingTest, AdaptiveAtTheExactSizeDrawsUnscaled)
{
  panel->SetDrawImageMode(qint32(TDrawImageMode::dimStretchAdaptive));
  auto exact = picture(QSize(100, 80), 0x00FF00);
  exact->Obj()->canvas().setPixel(QPoint(99, 79), 0x0000FF);
  items[0]->drawPicture(exact.get(), &target->canvas(), false);
  EXPECT_EQ(items[0]->Place(), QRect(0, 0, 100, 80));
  EXPECT_EQ(target->pixel(QPoint(99, 79)), 0x0000FFu);
}

// The headless canvas's part copy clips to the picture and keeps the requested offset.
TEST(HeadlessPartCopy, ClipsToThePictureAndKeepsTheOffset)
{
  THeadlessPictureLibrary library;
  auto source = library.blank(QSize(4, 4), false);
  source->canvas().setPixel(QPoint(0, 0), 0x0000FF);
  source->canvas().setPixel(QPoint(3, 3), 0x00FF00);
  auto target = library.blank(QSize(10, 10), false);
  target->canvas().drawPicturePart(*source, QRect(-1, -1, 6, 6), QPoint(2, 2));
  EXPECT_EQ(target->pixel(QPoint(3, 3)), 0x0000FFu) << "the source's (0, 0) lands one further in";
  EXPECT_EQ(target->pixel(QPoint(6, 6)), 0x00FF00u);
  EXPECT_EQ(target->pixel(QPoint(2, 2)), 0u) << "outside the picture nothing is drawn";
}

} // namespace
