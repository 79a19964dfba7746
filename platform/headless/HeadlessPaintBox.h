// The paint box and image kinds for tests (NativePaintBox.h): a paint runs the hook on a raster
// picture of the control's size, which the test reads; the image keeps its copy of the
// picture in memory.
#pragma once

#include "platform/NativePaintBox.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "platform/headless/HeadlessPicture.h"

#include <memory>

class THeadlessPaintBox : public THeadlessNativeControl, public INativePaintBox {
public:
  explicit THeadlessPaintBox(THeadlessGuiPlatform& platform);
  void setPaintHandler(std::function<void(TNativePaintCanvas& canvas)> handler) override;
  void invalidate() override { ++fInvalidations; }
  // What the desktop does when the control is shown or uncovered: the background, then the
  // hook, on a picture of the control's size.
  std::unique_ptr<THeadlessPicture> paint();
  int invalidations() const { return fInvalidations; }

private:
  std::function<void(TNativePaintCanvas&)> fHandler;
  int fInvalidations = 0;
};

class THeadlessImage : public THeadlessNativeControl, public INativeImage {
public:
  explicit THeadlessImage(THeadlessGuiPlatform& platform);
  void setPicture(const TNativePicture* picture) override;
  QSize pictureSize() const override { return fPicture ? fPicture->size() : QSize(); }
  // The copy shown; nullptr when none.
  const THeadlessPicture* picture() const { return fPicture.get(); }

private:
  std::unique_ptr<THeadlessPicture> fPicture;
};
