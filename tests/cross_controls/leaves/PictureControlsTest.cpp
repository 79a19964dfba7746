// The paint box and the image on the headless backend: placement by the factory's bounds, the
// mouse wiring after each event writer and the menu, one native menu, the caption from the
// language, the background colour through the palette, painting through onPaint with the
// paint box's painter, and the picture program code shows.
#include "tests/cross_controls/base/LeafControlFixture.h"

#include "cross_controls/leaves/Image.h"
#include "cross_controls/leaves/PaintBox.h"
#include "media/BitMapImage.h"
#include "media/MediaScripts.h"
#include "platform/NativePaintBox.h"
#include "platform/headless/HeadlessPaintBox.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

using namespace leaf_fixture;

// The number the palette knows red by, the same 58 the paint script uses. NamedColorValue turns it
// into the native colour that a painted pixel holds.
constexpr TColor clrRed = 58;

class PictureControls : public ::testing::Test {
protected:
  // Makes the box through the panel's factory, with the arguments matched by position. The cast is
  // unchecked, so the kind's name and the type cast to must agree.
  TPaintBox& AddPaintBox(const QString& name, bool visible, int left, int top, int width, int height)
  {
    return *static_cast<TPaintBox*>(fBench.Root().AddKind(
        u"TPaintBox"_s,
        {TVariant(name), TVariant(visible), TVariant(left), TVariant(top), TVariant(width), TVariant(height)}));
  }
  TImage& AddImage(const QString& name)
  {
    return *static_cast<TImage*>(fBench.Root().AddKind(u"TImage"_s, {TVariant(name)}));
  }

  // Declared before the bench, which keeps a reference to it and is destroyed first.
  THeadlessGuiPlatform fPlatform;
  TLeafBench fBench{fPlatform};
};

TEST_F(PictureControls, APaintBoxWithAllFourBoundsIsPlacedOutsideTheFlow)
{
  TPaintBox& box = AddPaintBox(u"board"_s, true, 10, 20, 100, 50);
  EXPECT_EQ(box.PositionType(), TPositionType::Absolute);
  EXPECT_EQ(box.Obj()->bounds(), QRect(10, 20, 100, 50));
  EXPECT_TRUE(box.Obj()->isVisible());
  EXPECT_EQ(box.Obj()->componentName(), u"board"_s);
  // The same bounds except for a width of 0: that is enough for the box to stay in the flow, so
  // absolute placement takes all four.
  TPaintBox& flowing = AddPaintBox(u"other"_s, false, 10, 20, 0, 50);
  EXPECT_EQ(flowing.PositionType(), TPositionType::Relative);
  EXPECT_FALSE(flowing.Obj()->isVisible());
  EXPECT_EQ(AddImage(u"logo"_s).PositionType(), TPositionType::Relative);
}

// The mouse wiring: only a long-click or double-click handler or a menu binds the native
// mouse-down and mouse-up; onClick alone reaches the control through the native click.
struct TWiringRow {
  const char* Name;
  // Takes the common base class, so the same steps run on a paint box and on an image and must end
  // alike on both.
  std::function<void(TPictureControl&, TScriptFunc*)> Steps;
  bool Wired;
};
void PrintTo(const TWiringRow& row, std::ostream* out)
{
  *out << row.Name;
}
class PictureWiring : public PictureControls, public ::testing::WithParamInterface<TWiringRow> {};

TEST_P(PictureWiring, MouseDownAndUpFollowTheHandlersAndTheMenu)
{
  TScriptFunc* handler = fBench.Handler(u"Clicked"_s);
  TPaintBox& box = AddPaintBox(u"box"_s, true, -1, -1, -1, -1);
  TImage& image = AddImage(u"image"_s);
  GetParam().Steps(box, handler);
  GetParam().Steps(image, handler);
  EXPECT_EQ(box.MouseWired(), GetParam().Wired);
  EXPECT_EQ(image.MouseWired(), GetParam().Wired);
}
const TWiringRow kWiringRows[] = {
    {"Nothing", [](TPictureControl&, TScriptFunc*) {}, false},
    {"OnlyOnClick", [](TPictureControl& c, TScriptFunc* h) { c.SetonClick(h); }, false},
    {"OnDoubleClick", [](TPictureControl& c, TScriptFunc* h) { c.SetonDoubleClick(h); }, true},
    {"OnStartLongClick", [](TPictureControl& c, TScriptFunc* h) { c.SetonStartLongClick(h); }, true},
    {"OnDoubleClickCleared",
     [](TPictureControl& c, TScriptFunc* h) {
       c.SetonDoubleClick(h);
       // Clearing the handler has to undo the wiring as well; a control that merely wired itself
       // on the first handler would fail this row.
       c.SetonDoubleClick(nullptr);
     },
     false},
    {"OnDoubleClickClearedWithAMenu",
     [](TPictureControl& c, TScriptFunc* h) {
       c.SetonDoubleClick(h);
       // Asking for the menu is what creates it, so the result can be ignored. The menu still
       // needs the mouse after the handler is gone, and the wiring stays.
       c.Menu();
       c.SetonDoubleClick(nullptr);
     },
     true},
};
INSTANTIATE_TEST_SUITE_P(Table,
                         PictureWiring,
                         ::testing::ValuesIn(kWiringRows),
                         test_rows::TNameFrom<&TWiringRow::Name>());

// The counterpart of the OnlyOnClick row: with the mouse events unbound, a click by the user still
// reaches the handler, and once.
TEST_F(PictureControls, APlainClickRunsOnClickThroughTheNativeClick)
{
  TPaintBox& box = AddPaintBox(u"box"_s, true, 0, 0, 20, 20);
  box.SetonClick(fBench.Handler(u"Clicked"_s));
  static_cast<THeadlessNativeControl*>(box.Obj())->clickByUser();
  EXPECT_EQ(fBench.Events(), u"0 click"_s);
}

TEST_F(PictureControls, MenuTwiceGivesOneNativeMenu)
{
  TImage& image = AddImage(u"image"_s);
  // Taken after the image is made, so the difference is what the two Menu calls add. The first
  // creates the menu and the second hands back the same object.
  const size_t before = fPlatform.menus().size();
  TObject* first = image.Menu();
  EXPECT_EQ(image.Menu(), first);
  EXPECT_EQ(fPlatform.menus().size(), before + 1);
}

TEST_F(PictureControls, AnImagesCaptionComesFromTheLanguage)
{
  fBench.Screen().Texts = {{u"logo"_s, u"The logo"_s}};
  EXPECT_EQ(AddImage(u"logo"_s).Caption(), u"The logo"_s);
  // An image without a name has an empty caption.
  EXPECT_EQ(AddImage(QString()).Caption(), QString());
}

TEST_F(PictureControls, TheBackgroundColourGoesThroughThePalette)
{
  TPaintBox& box = AddPaintBox(u"box"_s, true, 0, 0, 20, 20);
  box.SetbackgroundColor(clrRed);
  EXPECT_EQ(box.GetbackgroundColor(), clrRed);
  // Written to the native control behind the paint box's back. The getter then returns the nearest
  // palette colour to it, which shows that it reads the native colour and not a copy of the last
  // value set.
  box.Obj()->setBackgroundColor(0x0000FE); // a native colour outside the palette
  EXPECT_EQ(box.GetbackgroundColor(), NearestNamedColor(0x0000FE));
}

TEST_F(PictureControls, AForeignOwnerIsRefused)
{
  // A live object of the wrong kind, not a null pointer, so the constructors have to look at the
  // owner's type.
  TObject owner;
  try {
    TPaintBox box(&owner, u"p"_s);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"Invalid aOwner parameter for PaintBox constructor!"_s);
  }
  // A block of its own, since the first exception leaves its block and would skip a second
  // constructor placed there.
  try {
    TImage image(&owner, u"i"_s);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"Invalid aOwner parameter for TImage constructor!"_s);
  }
}

// onPaint runs at each paint with the paint box as sender and its painter on the canvas.
TEST_F(PictureControls, OnPaintDrawsWithTheCanvas)
{
  // Done before the engine gets its script, which works on the canvas.
  RegisterMediaScripts(GetScriptGlobal());
  // The rectangle starts at (2, 2) and, in a box 20 wide, gets 20 - 4 = 16 as its third argument.
  // Pixel (10, 4) therefore lies inside it, while (1, 1) lies before its corner and must keep
  // another colour.
  auto engine =
      std::make_unique<THtScriptParser>(u"procedure Painted(Sender: TObject);\n"
                                        u"begin Sender.Canvas.Style := psFill; Sender.Canvas.Color := 58 {red}; "
                                        u"Sender.Canvas.drawRectangle(2, 2, Sender.Canvas.Width - 4, 5); end;\n"
                                        u"begin end"_s);
  // The main block is empty; Painted runs later, when the box paints.
  engine->Run();
  TPaintBox& box = AddPaintBox(u"box"_s, true, 0, 0, 20, 10);
  box.onPaint.Bind(engine->FindFunction(u"Painted"_s));
  auto* native = static_cast<THeadlessPaintBox*>(box.Obj());
  const std::unique_ptr<THeadlessPicture> painted = native->paint();
  EXPECT_EQ(painted->pixel(QPoint(10, 4)), NamedColorValue(clrRed));
  EXPECT_NE(painted->pixel(QPoint(1, 1)), NamedColorValue(clrRed));
  EXPECT_EQ(box.Canvas()->Canvas(), nullptr); // detached after the paint
  box.Invalidate();
  // One request for one Invalidate, so the paint before it has asked for no repaint of its own.
  EXPECT_EQ(native->invalidations(), 1);
}

TEST_F(PictureControls, AnImageShowsTheProgramsPicture)
{
  TImage& image = AddImage(u"card"_s);
  TBitMapImage picture(30, 40);
  image.SetPicture(&picture);
  // The size is read from the native image, which shows that the picture got past the control.
  EXPECT_EQ(imageOf(image.Obj())->pictureSize(), QSize(30, 40));
  // Null takes the picture away, after which the native side reports an empty size.
  image.SetPicture(nullptr);
  EXPECT_TRUE(imageOf(image.Obj())->pictureSize().isEmpty());
}

} // namespace
