// The host window over Qt Widgets: see QtHostWindow.h.
#include "platform/qt/QtHostWindow.h"

#include "core/NamedColors.h"
#include "platform/qt/QtPicture.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

QColor qtColorOf(quint32 native)
{
  return QColor(int(native & 0xFF), int((native >> 8) & 0xFF), int((native >> 16) & 0xFF));
}

// The paint hook's canvas: the painter of the paint running now.
class TQtCanvas : public TNativeCanvas {
public:
  explicit TQtCanvas(QPainter& painter) : fPainter(painter) {}
  void fillRect(const QRect& rect, quint32 color) override { fPainter.fillRect(rect, qtColorOf(color)); }
  void drawText(const QRect& rect, const QString& text, quint32 color) override
  {
    fPainter.setPen(qtColorOf(color));
    fPainter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, text);
  }
  void stretchPicture(const TNativePicture& picture, const QRect& target) override
  {
    TQtPaintCanvas(fPainter).stretchPicture(picture, target);
  }

private:
  QPainter& fPainter;
};

class THostWidget : public QWidget {
protected:
  void paintEvent(QPaintEvent* event) override
  {
    if (TQtHostWindow* window = hostWindow())
      window->paint(*this, *event);
  }

private:
  // nullptr while the window is being freed.
  TQtHostWindow* hostWindow() { return static_cast<TQtHostWindow*>(TQtNativeControl::of(this)); }
};

} // namespace

TQtHostWindow::TQtHostWindow(TSpeechOutput& speech)
    : TQtContainerControl(TNativeKind::Layout, std::make_unique<TQtControlWidget<THostWidget>>(), speech),
      fColor(kDefaultControlColor)
{
  widget()->setAutoFillBackground(false);
}

void TQtHostWindow::setBackgroundColor(quint32 color)
{
  fColor = color;
  widget()->update();
}

QSize TQtHostWindow::keptBufferSize() const
{
  return fKeptBuffer.isNull() ? QSize() : fKeptBuffer.deviceIndependentSize().toSize();
}

void TQtHostWindow::setBounds(const QRect& bounds)
{
  const QRect old = this->bounds();
  TQtNativeControl::setBounds(bounds);
  // The kept buffer no longer fits; after a move, what shows through it changed.
  const bool throughMoved = bounds.topLeft() != old.topLeft() && showsParentBackground();
  if (bounds.size() != old.size() || throughMoved)
    freeKeptBuffer();
  if (throughMoved)
    widget()->update();
}

std::vector<TNativeControl*> TQtHostWindow::nativeChildren() const
{
  std::vector<TNativeControl*> children;
  for (const QObject* child : childArea()->children())
    if (TQtNativeControl* control = of(child))
      children.push_back(control);
  return children;
}

void TQtHostWindow::backgroundChanged()
{
  // Where the parent shows through, the widget is not opaque.
  widget()->setAttribute(Qt::WA_OpaquePaintEvent, !showsParentBackground());
  widget()->update();
}

void TQtHostWindow::insetChanged()
{
  const int inset = hostInset();
  widget()->setContentsMargins(inset, inset, inset, inset);
  widget()->update();
}

void TQtHostWindow::paint(QWidget& widget, const QPaintEvent& event)
{
  const QRect client = widget.rect();
  if (!keepBuffer()) {
    QPainter painter(&widget);
    painter.setClipRegion(event.region());
    paintContent(painter, client);
    return;
  }
  // 1. The kept pixmap, made at the first paint after it was freed.
  const qreal ratio = widget.devicePixelRatioF();
  if (fKeptBuffer.isNull()) {
    fKeptBuffer = QPixmap(client.size() * ratio);
    fKeptBuffer.setDevicePixelRatio(ratio);
  }
  // 2. Painted into it, then copied to the widget.
  fKeptBuffer.fill(Qt::transparent);
  {
    QPainter buffered(&fKeptBuffer);
    paintContent(buffered, client);
  }
  QPainter painter(&widget);
  painter.setClipRegion(event.region());
  painter.drawPixmap(0, 0, fKeptBuffer);
}

void TQtHostWindow::paintContent(QPainter& painter, const QRect& client)
{
  if (!showsParentBackground())
    painter.fillRect(client,
                     fColor == kDefaultControlColor ? widget()->palette().color(QPalette::Window) : qtColorOf(fColor));
  if (onPaint) {
    TQtCanvas canvas(painter);
    onPaint(canvas, client);
  }
}
