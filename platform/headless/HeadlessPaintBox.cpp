// The paint box and image kinds for tests: see HeadlessPaintBox.h.
#include "platform/headless/HeadlessPaintBox.h"

// Paints a control on demand into a new raster picture that the caller then owns, and lets an
// image control hold its own copy of a picture.
THeadlessPaintBox::THeadlessPaintBox(THeadlessGuiPlatform& platform)
    : THeadlessNativeControl(platform, TNativeKind::PaintBox)
{
  setTabStop(false);
}

void THeadlessPaintBox::setPaintHandler(std::function<void(TNativePaintCanvas& canvas)> handler)
{
  fHandler = std::move(handler);
}

std::unique_ptr<THeadlessPicture> THeadlessPaintBox::paint()
{
  auto picture = std::make_unique<THeadlessPicture>(bounds().size(), false);
  TNativePaintCanvas& canvas = picture->canvas();
  canvas.state().BrushColor = backgroundColor() & 0xFFFFFF;
  // Pen and brush share the background colour, so the rectangle shows no frame.
  canvas.state().PenColor = canvas.state().BrushColor;
  canvas.rectangle(QRect(QPoint(0, 0), bounds().size()));
  // The hook starts from the default state, not the background's colours.
  canvas.state() = TNativeCanvasState();
  if (fHandler)
    fHandler(canvas);
  return picture;
}

THeadlessImage::THeadlessImage(THeadlessGuiPlatform& platform) : THeadlessNativeControl(platform, TNativeKind::Image)
{
  setTabStop(false);
}

void THeadlessImage::setPicture(const TNativePicture* picture)
{
  if (!picture) {
    fPicture.reset();
    return;
  }
  auto copy = std::make_unique<THeadlessPicture>(picture->size(), picture->transparentBlack());
  // Left-out pixels keep the new picture's opaque black.
  copy->canvas().drawPicture(*picture, QPoint(0, 0));
  fPicture = std::move(copy);
}
