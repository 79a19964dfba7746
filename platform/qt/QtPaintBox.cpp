// The paint box and image kinds over Qt Widgets: see QtPaintBox.h.
#include "platform/qt/QtPaintBox.h"

#include "platform/qt/QtPicture.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

class TPaintWidget : public QWidget {
protected:
  // The widget stores no link to its control but looks it up at each paint event; without one it
  // draws nothing.
  void paintEvent(QPaintEvent*) override
  {
    // nullptr while the control is being freed.
    if (auto* box = dynamic_cast<TQtPaintBox*>(TQtNativeControl::of(this)))
      box->paint(*this);
  }
};

} // namespace

TQtPaintBox::TQtPaintBox(TSpeechOutput& speech)
    : TQtNativeControl(TNativeKind::PaintBox, std::make_unique<TQtControlWidget<TPaintWidget>>(), speech)
{
  setTabStop(false);
  widget()->setFocusPolicy(Qt::NoFocus);
}

void TQtPaintBox::setPaintHandler(std::function<void(TNativePaintCanvas& canvas)> handler)
{
  fHandler = std::move(handler);
  // Only queues a repaint, so the new handler first runs at a later paint event, not inside this
  // call.
  widget()->update();
}

void TQtPaintBox::invalidate()
{
  widget()->update();
}

void TQtPaintBox::paint(QWidget& widget)
{
  // Qt lets a painter open on a widget only during its paint event. The canvas borrows this local
  // painter, so a handler must not keep it.
  QPainter painter(&widget);
  painter.fillRect(widget.rect(), widget.palette().color(QPalette::Window));
  if (!fHandler)
    return;
  TQtPaintCanvas canvas(painter);
  fHandler(canvas);
}

TQtImage::TQtImage(TSpeechOutput& speech)
    : TQtNativeControl(TNativeKind::Image, std::make_unique<TQtControlWidget<QLabel>>(), speech)
{
  setTabStop(false);
  widget()->setFocusPolicy(Qt::NoFocus);
  label().setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QLabel& TQtImage::label() const
{
  return *static_cast<QLabel*>(widget());
}

void TQtImage::setPicture(const TNativePicture* picture)
{
  if (!picture) {
    label().clear();
    return;
  }
  // The label keeps its own pixmap, so later drawing on the picture shows only after another call.
  label().setPixmap(QPixmap::fromImage(static_cast<const TQtPicture*>(picture)->drawable()));
}

QSize TQtImage::pictureSize() const
{
  const QPixmap pixmap = label().pixmap();
  // With no picture this is QSize(), which is -1 by -1, not 0 by 0.
  return pixmap.isNull() ? QSize() : pixmap.size();
}
