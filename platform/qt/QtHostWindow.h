// The host window over Qt Widgets (native kind Layout): a widget that paints its own colour,
// or nothing where its parent's background is to show through (Qt then composes the parent
// beneath it, as it does for every child widget that is not opaque), runs the paint hook with
// a canvas over QPainter, paints through a kept client-sized pixmap while KeepBuffer is on,
// and turns the inset into contents margins. It takes the focus only while its tab stop is on.
// Its colour kDefaultControlColor paints the desktop's window colour.
//
// Main thread only.
#pragma once

#include "platform/NativeHostWindow.h"
#include "platform/qt/QtContainerControl_p.h"

#include <QPixmap>

class QPaintEvent;

class TQtHostWindow : public TQtContainerControl<TNativeHostWindow> {
public:
  explicit TQtHostWindow(TSpeechOutput& speech);

  int inset() const override { return hostInset(); }
  quint32 backgroundColor() const override { return fColor; }
  void setBackgroundColor(quint32 color) override;
  bool hasKeptBuffer() const override { return !fKeptBuffer.isNull(); }
  void repaint() override { widget()->update(); }
  // The kept pixmap's size in device-independent pixels (empty while there is none).
  QSize keptBufferSize() const;

  // Frees the kept buffer on a size change, and on a move while the parent shows through.
  void setBounds(const QRect& bounds) override;
  // The widget's paint.
  void paint(QWidget& widget, const QPaintEvent& event);

protected:
  TNativeControl& nativeControl() override { return *this; }
  std::vector<TNativeControl*> nativeChildren() const override;
  void freeKeptBuffer() override { fKeptBuffer = QPixmap(); }
  void backgroundChanged() override;
  void insetChanged() override;

private:
  void paintContent(QPainter& painter, const QRect& client);

  quint32 fColor;
  QPixmap fKeptBuffer;
};
