// What the paint box and image kinds add to a native control: the paint box runs a paint hook
// with a canvas over its client area (in its own coordinates) whenever it paints; the image
// shows a copy of a picture at the picture's own size. Both backends implement the views
// beside their native controls.
//
// Main thread only.
#pragma once

#include "platform/NativeControl.h"
#include "platform/NativePicture.h"

#include <functional>

class INativePaintBox {
public:
  virtual ~INativePaintBox() = default;
  // An empty hook paints nothing but the background.
  virtual void setPaintHandler(std::function<void(TNativePaintCanvas& canvas)> handler) = 0;
  // Paints again soon (a script changed what it draws).
  virtual void invalidate() = 0;
};

class INativeImage {
public:
  virtual ~INativeImage() = default;
  // Shows a copy of picture (the holder may free its own at once); nullptr shows none.
  virtual void setPicture(const TNativePicture* picture) = 0;
  // The size of the picture shown; empty when none.
  virtual QSize pictureSize() const = 0;
};

// The view a native control is; nullptr for every other kind and for nullptr.
INativePaintBox* paintBoxOf(TNativeControl* control);
INativeImage* imageOf(TNativeControl* control);
