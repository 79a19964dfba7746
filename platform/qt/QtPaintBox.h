// The paint box and image kinds over Qt Widgets (NativePaintBox.h): a QWidget whose paint
// event fills its background colour and runs the hook with a canvas over the event's painter,
// and a QLabel that shows a copy of the picture (its black left out when black is the
// picture's transparent colour). Neither takes the focus by Tab at first.
//
// Main thread only.
#pragma once

#include "platform/NativePaintBox.h"
#include "platform/qt/QtNativeControl.h"

class QLabel;

class TQtPaintBox : public TQtNativeControl, public INativePaintBox {
public:
  explicit TQtPaintBox(TSpeechOutput& speech);
  void setPaintHandler(std::function<void(TNativePaintCanvas& canvas)> handler) override;
  void invalidate() override;
  // The paint event's work.
  void paint(QWidget& widget);

private:
  std::function<void(TNativePaintCanvas&)> fHandler;
};

class TQtImage : public TQtNativeControl, public INativeImage {
public:
  explicit TQtImage(TSpeechOutput& speech);
  void setPicture(const TNativePicture* picture) override;
  QSize pictureSize() const override;

private:
  QLabel& label() const;
};
