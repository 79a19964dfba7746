// The script drawing object, its style enumeration and the picture layer's script surface:
// see Painter.h.
#include "media/Painter.h"

#include "appcore/CoreGlobals.h"
#include "media/BitMapImage.h"
#include "media/ImageManager.h"
#include "platform/NativePicture.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

// Keeps bare pointers to the owner and canvas and deletes neither, so both must outlive their use
// here. With a null canvas the size is still stored, but the style stays as it was. The painter
// itself is returned, so a caller can attach and go on in one expression.
TPainter* TPainter::Attach(TObject* owner, TNativePaintCanvas* canvas, qint32 width, qint32 height, bool clear)
{
  fOwner = owner;
  fCanvas = canvas;
  fWidth = width;
  fHeight = height;
  if (fCanvas) {
    SetColor(kAttachColor); // under the previous style: TPainterQuirk::AttachWhiteFollowsThePreviousStyle
    fStyle = TPaintStyle::psStroke;
    SetStrokeWidth(kAttachStrokeWidth);
    SetTextSize(kAttachTextSize);
    // Depends on fWidth and fHeight having been stored above: they are the area that gets filled.
    if (clear)
      Clear();
  }
  return this;
}

void TPainter::Clear()
{
  if (fCanvas)
    fCanvas->fillBlack(QRect(0, 0, fWidth, fHeight));
}

void TPainter::DrawText(const QString& text, qint32 x, qint32 y)
{
  if (!fCanvas || text.isEmpty())
    return;
  // The flag lives in the canvas state and stays off after the call. Rectangles and ovals are not
  // affected, because setBrushForShape sets it afresh before each of them.
  fCanvas->state().BrushSolid = false;
  fCanvas->drawText(QPoint(x, y), text);
}

qint32 TPainter::TextWidth(const QString& text) const
{
  return fCanvas ? fCanvas->textExtent(text).width() : -1;
}

qint32 TPainter::TextHeight(const QString& text) const
{
  return fCanvas ? fCanvas->textExtent(text).height() : -1;
}

void TPainter::DrawBitmap(TBitMapImage* bmp, qint32 left, qint32 top)
{
  // A picture object without a native picture behind it is skipped in the same way as a null one,
  // so the dereference of Obj() is always preceded by its test.
  if (fCanvas && bmp && bmp->Obj())
    fCanvas->drawPicture(*bmp->Obj(), QPoint(left, top));
}

// DrawStretchBitmap(bmp, 10, 20, 100, 50) passes QRect(10, 20, 99, 49), which covers columns 10 to
// 108 and rows 20 to 68. A width or height of 1 becomes 0 and gives an empty rectangle.
void TPainter::DrawStretchBitmap(TBitMapImage* bmp, qint32 left, qint32 top, qint32 width, qint32 height)
{
  // TPainterQuirk::StretchLeavesOutTheLastRowAndColumn: the rectangle's right and bottom are
  // left + width - 1 and top + height - 1, themselves left out.
  if (fCanvas && bmp && bmp->Obj())
    fCanvas->stretchPicture(*bmp->Obj(), QRect(left, top, width - 1, height - 1));
}

void TPainter::drawPoint(qint32 x, qint32 y)
{
  // The pen colour is used whatever the style. Under psFill, SetColor changes only the brush, so a
  // point drawn then still has the pen's earlier colour.
  if (fCanvas)
    fCanvas->setPixel(QPoint(x, y), fCanvas->state().PenColor);
}

// Needs a canvas: both callers return before this when there is none. It has to run before every
// shape, because SetStyle only stores the style without touching the canvas, and DrawText leaves
// the brush clear.
void TPainter::setBrushForShape()
{
  fCanvas->state().BrushSolid = fStyle != TPaintStyle::psStroke;
}

void TPainter::drawRectangle(qint32 left, qint32 top, qint32 width, qint32 height)
{
  if (!fCanvas)
    return;
  setBrushForShape();
  fCanvas->rectangle(QRect(left, top, width, height));
}

void TPainter::drawOval(qint32 left, qint32 top, qint32 width, qint32 height)
{
  if (!fCanvas)
    return;
  setBrushForShape();
  fCanvas->ellipse(QRect(left, top, width, height));
}

void TPainter::drawLine(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
  if (fCanvas)
    fCanvas->line(QPoint(x1, y1), QPoint(x2, y2));
}

quint16 TPainter::GetStrokeWidth() const
{
  return fCanvas ? quint16(fCanvas->state().PenWidth) : 0;
}

void TPainter::SetStrokeWidth(quint16 value)
{
  if (fCanvas)
    fCanvas->state().PenWidth = value;
}

quint16 TPainter::GetTextSize() const
{
  return fCanvas ? quint16(fCanvas->state().FontSize) : 0;
}

void TPainter::SetTextSize(quint16 value)
{
  if (fCanvas)
    fCanvas->state().FontSize = value;
}

// The painter stores no colour of its own, so the answer is worked out from the canvas state and
// then matched to the palette. It follows the current style: after a colour is written under
// psFill and the style becomes psStroke, this reports the pen, not the value just written.
TColor TPainter::GetColor() const
{
  if (!fCanvas)
    return clrDefault;
  const TNativeCanvasState& state = fCanvas->state();
  return NearestNamedColor(fStyle == TPaintStyle::psFill ? state.BrushColor : state.PenColor);
}

// The two tests exclude one style each, so psFillAndStroke passes both and sets pen, font and
// brush together. Under psFill the font colour is left alone, and later text keeps the colour it
// had.
void TPainter::SetColor(TColor value)
{
  if (!fCanvas)
    return;
  TNativeCanvasState& state = fCanvas->state();
  const TNativeColor native = NamedColorValue(value);
  if (fStyle != TPaintStyle::psFill) {
    state.PenColor = native;
    state.FontColor = native;
  }
  if (fStyle != TPaintStyle::psStroke)
    state.BrushColor = native;
}

// ---- script class

namespace {

// Every name goes to the registered members.
bool painterHandler(TMemberCall&)
{
  return false;
}

TVariant styleGet(TObject* self)
{
  return TVariant(qint32(static_cast<TPainter*>(self)->GetStyle()));
}
void styleSet(TObject* self, const TVariant& value)
{
  const qint32 style = varToInteger(value);
  // Only 0 to 2 are taken; a script writing 3 or -1 leaves the style unchanged. Without the test
  // the cast would store a value that is no TPaintStyle, which the comparisons in SetColor and
  // setBrushForShape would then treat as some mixture of styles.
  if (style >= qint32(TPaintStyle::psFill) && style <= qint32(TPaintStyle::psStroke))
    static_cast<TPainter*>(self)->SetStyle(TPaintStyle(style));
}
TVariant colorGet(TObject* self)
{
  return TVariant(qint32(static_cast<TPainter*>(self)->GetColor()));
}
void colorSet(TObject* self, const TVariant& value)
{
  static_cast<TPainter*>(self)->SetColor(TColor(varToInteger(value)));
}
TVariant strokeWidthGet(TObject* self)
{
  // The 16-bit width is widened to qint32 before it goes into the variant, as the text size is
  // below.
  return TVariant(qint32(static_cast<TPainter*>(self)->GetStrokeWidth()));
}
void strokeWidthSet(TObject* self, const TVariant& value)
{
  static_cast<TPainter*>(self)->SetStrokeWidth(quint16(varToInteger(value)));
}
TVariant textSizeGet(TObject* self)
{
  return TVariant(qint32(static_cast<TPainter*>(self)->GetTextSize()));
}
void textSizeSet(TObject* self, const TVariant& value)
{
  static_cast<TPainter*>(self)->SetTextSize(quint16(varToInteger(value)));
}

// The core's shared painter stays with the core.
bool mayFreePainter(const TObject* object)
{
  return object != GlobalPainter;
}

} // namespace

// The description is built on the first call and kept in a function-local static, so later calls
// return a reference to the same object. StrokeWidth, TextSize, Style and Color go through the
// free functions above, which convert between variants and the painter's own types.
const TClassInfo& TPainter::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TPainter>(u"TPainter"_s, u"images"_s, &TObjectClassInfo())
          .Constructor<>(u"Create()"_s)
          .Method<&TPainter::Owner>(u"Owner(): TObject"_s)
          .Method<&TPainter::Clear>(u"Clear()"_s)
          .Method<&TPainter::DrawText>(u"DrawText             (Text : String; x,y : Integer)"_s)
          .Method<&TPainter::TextWidth>(u"TextWidth(aText : String) : Integer"_s)
          .Method<&TPainter::TextHeight>(u"TextHeight(aText : String) : Integer"_s)
          .Method<&TPainter::DrawBitmap>(u"DrawBitmap(bmp : TBitmapImage; aLeft, aTop : Integer)"_s)
          .Method<&TPainter::DrawStretchBitmap>(
              u"DrawStretchBitmap(bmp : TBitmapImage; aLeft, aTop, aWidth, aHeight : Integer)"_s)
          .Method<&TPainter::drawPoint>(u"drawPoint(aX, aY : Integer)"_s)
          .Method<&TPainter::drawRectangle>(u"drawRectangle(aLeft, aTop, aWidth, aHeight : Integer)"_s)
          .Method<&TPainter::drawOval>(u"drawOval(aLeft, aTop, aWidth, aHeight : Integer)"_s)
          .Method<&TPainter::drawLine>(u"drawLine(aX1, aY1, aX2, aY2 : Integer)"_s)
          .Property<&TPainter::Width>(u"Width"_s, u"Integer"_s)
          .Property<&TPainter::Height>(u"Height"_s, u"Integer"_s)
          .Property(u"StrokeWidth"_s, u"Word"_s, &strokeWidthGet, &strokeWidthSet)
          .Property(u"TextSize"_s, u"Word"_s, &textSizeGet, &textSizeSet)
          .Property(u"Style"_s, u"Integer"_s, &styleGet, &styleSet)
          .Property(u"Color"_s, u"Integer"_s, &colorGet, &colorSet)
          .Handler(&painterHandler)
          .MayFree(&mayFreePainter)
          .Build());
  return filed.Info;
}

void RegisterPictureScripts(THtScriptParser* global)
{
  // grep tag: ORDER PAINT STYLE. The values of TPaintStyle, in its order.
  global->RegisterEnum({u"TPaintStyle"_s, {u"psFill"_s, u"psFillAndStroke"_s, u"psStroke"_s}});
  // TPainter is registered first, although its DrawBitmap signatures name the picture class that
  // follows.
  global->RegisterClass(TPainter::ScriptClassInfo());
  global->RegisterClass(TBitMapImage::ScriptClassInfo());
  global->RegisterClass(TImageManager::ScriptClassInfo());
}
