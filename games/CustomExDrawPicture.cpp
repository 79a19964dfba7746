// Where an item shows its picture and how it is drawn: the placement by draw mode, the drawing
// on a canvas (plain or inverted), the caption pictures of parameter items and the paint hook
// of the item's window.
#include "games/CustomExDrawPicture.h"

#include "appcore/CoreGlobals.h"
#include "games/CustomExItem.h"
#include "games/CustomExPanel.h"
#include "media/BitMapImage.h"
#include "media/Painter.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeCanvas.h"
#include "platform/NativeHostWindow.h"
#include "platform/NativePicture.h"

#include <cmath>

namespace {

// The palette colours of the caption pictures.
constexpr TColor kClrBlack = 0;
constexpr TColor kClrWhite = 88;
constexpr TColor kClrGray = 131;

// One axis of the aligning modes: the picture of size aPicture in aRoom. aAlign: -1 start,
// 0 centre, 1 end when it fits; aCropEnd: a larger picture shows its end part.
void alignAxis(double aRoom, double aPicture, int aAlign, bool aCropEnd, double& aSource, double& aDest, double& aSize)
{
  if (aPicture > aRoom) {
    aSize = aRoom;
    if (aCropEnd)
      aSource = aPicture - aRoom;
    return;
  }
  aSize = aPicture;
  if (aAlign == 0)
    aDest = (aRoom - aPicture) / 2;
  else if (aAlign > 0)
    aDest = aRoom - aPicture;
}

// One axis of dimCenter (aFloat false: a larger picture shows its start part) and
// dimCenterFloat (its middle part).
void centreAxis(double aRoom, double aPicture, bool aFloat, double& aSource, double& aDest, double& aSize)
{
  if (aPicture > aRoom) {
    aSize = aRoom;
    if (aFloat)
      aSource = (aPicture - aRoom) / 2;
    return;
  }
  aSize = aPicture;
  aDest = (aRoom - aPicture) / 2;
}

} // namespace

TDrawImageMode DrawImageModeFrom(qint32 aValue)
{
  if (aValue < 0 || aValue > qint32(TDrawImageMode::dimStretchAdaptive))
    return TDrawImageMode::dimCenter;
  return TDrawImageMode(aValue);
}

TPicturePlacement PlacePicture(TDrawImageMode aMode, QSize aItem, QSize aPicture)
{
  const double W = aItem.width(), H = aItem.height();
  const double iw = aPicture.width(), ih = aPicture.height();
  TPicturePlacement p;
  p.DestWidth = iw;
  p.DestHeight = ih;
  switch (aMode) {
  case TDrawImageMode::dimStretchAdaptive: {
    if (aItem == aPicture || iw <= 0 || ih <= 0)
      break;
    // Fitted to the item with its proportions kept, anchored at the top left.
    const double kx = W / iw, ky = H / ih;
    if (ky > kx) {
      p.DestWidth = W;
      p.DestHeight = ih * kx;
    } else {
      p.DestWidth = iw * ky;
      p.DestHeight = H;
    }
    p.Scaled = true;
    break;
  }
  case TDrawImageMode::dimCenter:
  case TDrawImageMode::dimCenterFloat: {
    const bool floating = aMode == TDrawImageMode::dimCenterFloat;
    centreAxis(W, iw, floating, p.SourceX, p.DestX, p.DestWidth);
    centreAxis(H, ih, floating, p.SourceY, p.DestY, p.DestHeight);
    break;
  }
  case TDrawImageMode::dimStart:
  case TDrawImageMode::dimLeft:
  case TDrawImageMode::dimTop:
  case TDrawImageMode::dimRight:
  case TDrawImageMode::dimBottom: {
    // Horizontally: right aligns and crops at the end, top and bottom centre, the others align
    // left. Vertically: bottom aligns and crops at the end, left and right centre, the others
    // align to the top.
    const int alignX = aMode == TDrawImageMode::dimRight                                         ? 1
                       : (aMode == TDrawImageMode::dimTop || aMode == TDrawImageMode::dimBottom) ? 0
                                                                                                 : -1;
    const int alignY = aMode == TDrawImageMode::dimBottom                                        ? 1
                       : (aMode == TDrawImageMode::dimLeft || aMode == TDrawImageMode::dimRight) ? 0
                                                                                                 : -1;
    alignAxis(W, iw, alignX, aMode == TDrawImageMode::dimRight, p.SourceX, p.DestX, p.DestWidth);
    alignAxis(H, ih, alignY, aMode == TDrawImageMode::dimBottom, p.SourceY, p.DestY, p.DestHeight);
    break;
  }
  case TDrawImageMode::dimStretch:
    p.DestWidth = W;
    p.DestHeight = H;
    p.Scaled = true;
    break;
  }
  return p;
}

// --- The item's drawing ---

// The item's background colour (white when it has none of its own) over aSize from the corner.
void TCustomExItem::fillBackground(TNativePaintCanvas& aCanvas, const QSize& aSize) const
{
  TNativeCanvasState& state = aCanvas.state();
  const TNativeColor background = Obj()->backgroundColor();
  const TNativeColor fill = background == kDefaultControlColor ? NamedColorValue(kClrWhite) : background;
  state.PenColor = fill;
  state.BrushColor = fill;
  state.BrushSolid = true;
  aCanvas.rectangle(QRect(QPoint(0, 0), aSize));
}

// 1. A canvas is cleared to the item's background. 2. No picture: done. 3. The placement by the
// panel's draw mode. 4. The place is stored when KeepPlace. 5. A hidden picture or no canvas:
// done. 6. The copy mode. 7. The whole picture at the place, or stretched into it, or the part
// from the source offset as large as the place.
void TCustomExItem::drawPicture(const TBitMapImage* aPicture, TNativePaintCanvas* aCanvas, bool aInvert)
{
  const QRect bounds = Obj()->bounds();
  // 1.
  if (aCanvas)
    fillBackground(*aCanvas, bounds.size());
  // 2.
  if (!aPicture || !aPicture->Obj())
    return;
  // 3.
  const TCustomExPanel* panel = OwnerPanel();
  const TDrawImageMode mode = panel ? panel->DrawImageMode() : TDrawImageMode::dimCenter;
  const QSize pictureSize(aPicture->Width(), aPicture->Height());
  const TPicturePlacement p = PlacePicture(mode, bounds.size(), pictureSize);
  // 4.
  if (fKeepPlace) {
    fPlaceLeft = qint32(std::trunc(p.DestX));
    fPlaceTop = qint32(std::trunc(p.DestY));
    fPlaceWidth = qint32(std::trunc(p.DestWidth));
    fPlaceHeight = qint32(std::trunc(p.DestHeight));
  }
  // 5.
  if (fHidden || !aCanvas)
    return;
  // 6.
  aCanvas->state().InvertCopy = aInvert;
  // 7.
  const QRect place(fPlaceLeft, fPlaceTop, fPlaceWidth, fPlaceHeight);
  const TNativePicture& picture = *aPicture->Obj();
  const bool whole = std::trunc(p.DestWidth) == pictureSize.width() && std::trunc(p.DestHeight) == pictureSize.height()
                     && p.SourceX == 0 && p.SourceY == 0;
  if (whole)
    aCanvas->drawPicture(picture, place.topLeft());
  else if (mode == TDrawImageMode::dimStretch || mode == TDrawImageMode::dimStretchAdaptive)
    aCanvas->stretchPicture(picture, place);
  else
    aCanvas->drawPicturePart(
        picture,
        QRect(int(std::trunc(p.SourceX)), int(std::trunc(p.SourceY)), place.width(), place.height()),
        place.topLeft());
  aCanvas->state().InvertCopy = false;
}

QPoint TCustomExItem::PictureOffset() const
{
  if (fPlaceLeft == kNotPlaced || fPlaceTop == kNotPlaced)
    return {0, 0};
  return {fPlaceLeft, fPlaceTop};
}

QSize TCustomExItem::PictureSize() const
{
  if (fPlaceWidth == kNotPlaced || fPlaceHeight == kNotPlaced)
    return Obj() ? Obj()->bounds().size() : QSize();
  return {fPlaceWidth, fPlaceHeight};
}

void TCustomExItem::paintImage(TNativePaintCanvas* aCanvas)
{
  if (fPicture)
    drawPicture(fPicture.get(), aCanvas, false);
}

void TCustomExItem::placeImage(const TBitMapImage& aImage)
{
  drawPicture(&aImage, nullptr, false);
}

// The paint hook draws into a buffer of the item's size (the picture canvas has the part and
// inverted copies the window canvas lacks) and shows it on the window. The buffer starts as the
// window would: filled with the item's background, so an item that draws no picture (an empty
// board square) shows its colour, not the buffer's black.
void TCustomExItem::paintWindow(TNativeCanvas& aCanvas, const QRect& aClientRect)
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  if (!platform || aClientRect.width() <= 0 || aClientRect.height() <= 0)
    return;
  std::unique_ptr<TNativePicture> buffer = platform->pictures().blank(aClientRect.size(), false);
  fillBackground(buffer->canvas(), aClientRect.size());
  buffer->canvas().state() = TNativeCanvasState();
  paintImage(&buffer->canvas());
  aCanvas.stretchPicture(*buffer, aClientRect);
}

// Nothing for an empty caption. A label ("name:") is written white on the item's background at
// the top left; any other caption black, centred in a white box with a grey frame.
void TCustomExItem::paintCaptionPicture()
{
  if (fCaption.isEmpty() || !fPicture || !fPicture->Obj())
    return;
  TPainter own;
  auto* shared = dynamic_cast<TPainter*>(GlobalPainter);
  TPainter& painter = shared ? *shared : own;
  const qint32 w = fPicture->Width(), h = fPicture->Height();
  painter.Attach(this, &fPicture->Obj()->canvas(), w, h, true);
  painter.SetTextSize(kTextPictureFontSize);
  const qint32 textWidth = painter.TextWidth(fCaption);
  const qint32 textHeight = painter.TextHeight(fCaption);
  painter.SetStyle(TPaintStyle::psFill);
  if (fCaption.endsWith(u':')) {
    const TColor background = GetbackgroundColor();
    painter.SetColor(background == clrDefault ? kClrBlack : background);
    painter.drawRectangle(0, 0, w, h);
    painter.SetStyle(TPaintStyle::psStroke);
    painter.SetColor(kClrWhite);
    painter.DrawText(fCaption, 0, 0);
  } else {
    painter.SetColor(kClrWhite);
    painter.drawRectangle(0, 0, w, h);
    painter.SetStyle(TPaintStyle::psStroke);
    painter.SetColor(kClrGray);
    painter.drawRectangle(0, 0, w, h);
    painter.SetColor(kClrBlack);
    painter.DrawText(fCaption, (w - textWidth) / 2, (h - textHeight) / 2);
  }
  // The shared painter lets go of the picture's canvas.
  painter.Attach(nullptr, nullptr, 0, 0, false);
}
