// The painter on the headless raster: the state an attach leaves, colours under each style,
// clearing, the shapes and the stretch rectangle, and a painter with no canvas.
#include "media/Painter.h"
#include "platform/NativePicture.h"
#include "tests/TestRowName.h"
#include "tests/media/PictureFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Drives the painter over a 32 x 32 headless picture and reads back pixels and the canvas state.
// The fixture makes the picture but leaves the painter unattached, so a test calls attach first
// unless it checks the unattached case or lets Modify supply a painter. Colours come in two forms:
// the painter takes named numbers such as 58, while pixels and canvas state hold native values,
// and NamedColorValue leads from the first to the second.
constexpr TColor clrWhite = 88;
constexpr TColor clrBlack = 0;
constexpr TColor clrRed = 58;
constexpr TNativeColor kBlack = 0x000000;
constexpr TNativeColor kWhite = 0xFFFFFF;

class Painter : public PictureFixture {
protected:
  // The base setup runs first, as it prepares the image folder and the store. The painter is
  // declared after the picture, so it is destroyed while the canvas it was attached to still
  // exists.
  void SetUp() override
  {
    PictureFixture::SetUp();
    fPicture = std::make_unique<TBitMapImage>(32, 32);
  }
  TNativePaintCanvas& canvas() { return fPicture->Obj()->canvas(); }
  TNativeColor at(int x, int y) const { return fPicture->Obj()->pixel(QPoint(x, y)); }
  void attach(bool clear = false) { fPainter.Attach(nullptr, &canvas(), 32, 32, clear); }

  std::unique_ptr<TBitMapImage> fPicture;
  TPainter fPainter;
};

TEST_F(Painter, AFirstAttachWhitensOnlyTheBrushAndClearsToBlack)
{
  canvas().fillBlack(QRect(0, 0, 32, 32));
  // An odd brush colour set beforehand makes the whitening visible: without it, a brush that was
  // white already would pass too.
  canvas().state().BrushColor = 0x123456;
  fPainter.drawPoint(3, 3); // not attached: nothing
  attach(true);
  EXPECT_EQ(canvas().state().BrushColor, kWhite); // TPainterQuirk::AttachWhiteFollowsThePreviousStyle
  EXPECT_EQ(canvas().state().PenColor, kBlack);
  EXPECT_EQ(canvas().state().FontColor, kBlack);
  EXPECT_EQ(fPainter.GetStyle(), TPaintStyle::psStroke);
  EXPECT_EQ(fPainter.GetStrokeWidth(), 1);
  EXPECT_EQ(fPainter.GetTextSize(), 20);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(at(x, y), kBlack) << x << "," << y;
  // A second attach writes white under psStroke: pen and font.
  attach();
  EXPECT_EQ(canvas().state().PenColor, kWhite);
  EXPECT_EQ(canvas().state().FontColor, kWhite);
}

// Colour writes and reads under each style.
struct TColorRow {
  const char* Name;
  TPaintStyle Style;
  // Stands for the font colour as well, since the test expects pen and font to change together.
  bool Pen;
  bool Brush;
};
void PrintTo(const TColorRow& row, std::ostream* out)
{
  *out << row.Name;
}
class PainterColor : public Painter, public ::testing::WithParamInterface<TColorRow> {};

// Both colours are first set to black under psFillAndStroke, then red is set under the row's
// style, so whatever the style does not reach is still black.
TEST_P(PainterColor, TheStyleChoosesPenBrushOrBoth)
{
  const TColorRow& row = GetParam();
  attach();
  fPainter.SetStyle(TPaintStyle::psFillAndStroke);
  fPainter.SetColor(clrBlack);
  fPainter.SetStyle(row.Style);
  fPainter.SetColor(clrRed);
  const TNativeColor red = NamedColorValue(clrRed);
  EXPECT_EQ(canvas().state().PenColor == red, row.Pen);
  EXPECT_EQ(canvas().state().FontColor == red, row.Pen);
  EXPECT_EQ(canvas().state().BrushColor == red, row.Brush);
  EXPECT_EQ(fPainter.GetColor(), clrRed);
  // Switches to a style that reads the other colour. For the Fill row this reads the pen, still
  // black; for Stroke it reads the brush, also black; for FillAndStroke the pen was set too, so it
  // gives red.
  fPainter.SetStyle(row.Brush ? TPaintStyle::psStroke : TPaintStyle::psFill);
  EXPECT_EQ(fPainter.GetColor(), row.Pen && row.Brush ? clrRed : clrBlack);
}
const TColorRow kColorRows[] = {
    {"Fill", TPaintStyle::psFill, false, true},
    {"FillAndStroke", TPaintStyle::psFillAndStroke, true, true},
    {"Stroke", TPaintStyle::psStroke, true, false},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         PainterColor,
                         ::testing::ValuesIn(kColorRows),
                         test_rows::TNameFrom<&TColorRow::Name>());

TEST_F(Painter, AStretchedPictureCoversWidthLessOnePixels)
{
  TBitMapImage white(4, 4);
  // Brush and pen are both white so that the outline and the inside of the 4 x 4 source match, and
  // each target pixel it covers must be white.
  white.Obj()->canvas().state().BrushColor = kWhite;
  white.Obj()->canvas().state().PenColor = kWhite;
  white.Obj()->canvas().rectangle(QRect(0, 0, 4, 4));
  attach(true);
  fPainter.DrawStretchBitmap(&white, 0, 0, 10, 10); // TPainterQuirk::StretchLeavesOutTheLastRowAndColumn
  for (int i = 0; i <= 8; ++i) {
    EXPECT_EQ(at(i, 0), kWhite) << i;
    EXPECT_EQ(at(0, i), kWhite) << i;
  }
  // A width of 10 from x = 0 covers 0 to 8; column 9 and row 9 keep the black of the clearing
  // attach.
  EXPECT_EQ(at(9, 0), kBlack);
  EXPECT_EQ(at(0, 9), kBlack);
  EXPECT_EQ(at(8, 8), kWhite);
}

TEST_F(Painter, ShapesFollowTheStyleAndLinesLeaveOutTheirEnd)
{
  attach(true);
  fPainter.SetStyle(TPaintStyle::psStroke);
  fPainter.SetColor(clrWhite);
  // Unlike the stretched picture, a 10 x 10 rectangle reaches its full size: 0 to 9 are covered
  // and 10 is the first pixel outside.
  fPainter.drawRectangle(0, 0, 10, 10);
  EXPECT_EQ(at(0, 0), kWhite);
  EXPECT_EQ(at(9, 9), kWhite);
  EXPECT_EQ(at(10, 10), kBlack);
  EXPECT_EQ(at(5, 5), kBlack); // clear brush
  fPainter.SetStyle(TPaintStyle::psFill);
  fPainter.SetColor(clrRed);
  fPainter.drawOval(10, 10, 10, 10);
  EXPECT_EQ(at(15, 15), NamedColorValue(clrRed));
  EXPECT_EQ(at(10, 10), kBlack); // outside the ellipse
  // The line comes out white although red was set last: under psFill that reached just the brush,
  // and lines and points use the pen.
  fPainter.drawLine(0, 20, 5, 20);
  EXPECT_EQ(at(0, 20), kWhite);
  EXPECT_EQ(at(4, 20), kWhite);
  EXPECT_EQ(at(5, 20), kBlack);
  fPainter.drawPoint(30, 30);
  EXPECT_EQ(at(30, 30), kWhite);
}

TEST_F(Painter, ClearPaintsTheAreaBlack)
{
  attach();
  fPainter.SetStyle(TPaintStyle::psFill);
  fPainter.SetColor(clrWhite);
  fPainter.drawRectangle(0, 0, 32, 32);
  ASSERT_EQ(at(16, 16), kWhite);
  fPainter.Clear();
  EXPECT_EQ(at(16, 16), kBlack);
  EXPECT_EQ(at(31, 31), kBlack);
}

TEST_F(Painter, TextIsMeasuredInTheTextSize)
{
  attach();
  fPainter.SetTextSize(10);
  EXPECT_EQ(fPainter.TextWidth(u"abc"_s), 30);
  EXPECT_EQ(fPainter.TextHeight(u"abc"_s), 20);
  // Set by hand to see which call changes it: empty text returns without touching the canvas
  // state, while drawn text turns the solid brush off.
  canvas().state().BrushSolid = true;
  fPainter.DrawText(QString(), 1, 1);
  EXPECT_TRUE(canvas().state().BrushSolid);
  fPainter.DrawText(u"hi"_s, 1, 2);
  EXPECT_FALSE(canvas().state().BrushSolid);
}

TEST_F(Painter, WithoutACanvasNothingIsDrawnAndReadsGiveTheirEmptyValues)
{
  EXPECT_EQ(fPainter.TextWidth(u"abc"_s), -1);
  EXPECT_EQ(fPainter.TextHeight(u"abc"_s), -1);
  EXPECT_EQ(fPainter.GetColor(), clrDefault);
  EXPECT_EQ(fPainter.GetStrokeWidth(), 0);
  EXPECT_EQ(fPainter.GetTextSize(), 0);
  // Setters without a canvas are dropped, not remembered: the width still reads 0 at the end.
  fPainter.SetStrokeWidth(5);
  fPainter.drawRectangle(0, 0, 5, 5);
  fPainter.Clear();
  EXPECT_EQ(fPainter.GetStrokeWidth(), 0);
}

// The counter shows that the second Modify with the same arguments skips the callback, so a
// callback must paint everything in its one run. The call returns the picture itself, which lets
// calls be chained.
TEST_F(Painter, ModifyRunsOnceWithAPainterOnThePicture)
{
  int calls = 0;
  auto paintWhite = [&calls](TPainter& painter) {
    ++calls;
    painter.SetStyle(TPaintStyle::psFill);
    painter.SetColor(clrWhite);
    painter.drawRectangle(0, 0, painter.Width(), painter.Height());
  };
  EXPECT_EQ(fPicture->Modify(paintWhite, true, nullptr), fPicture.get());
  fPicture->Modify(paintWhite, true, nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(at(16, 16), kWhite);
}

} // namespace
