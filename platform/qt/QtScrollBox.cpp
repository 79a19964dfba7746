// The scroll box over Qt Widgets: see QtScrollBox.h.
#include "platform/qt/QtScrollBox.h"

#include "core/NamedColors.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Qt events find their way back to the box through this lookup. A resize of the area, or a child
// of the content being added, removed, moved, resized, shown or hidden, ends in
// TQtScrollBox::fitContent, which sizes the content by hand. The lookup can yield null, so each
// caller tests the result before using it. The cast holds only for the scroll box's own area
// widget, which is what both callers pass.
TQtScrollBox* scrollBoxOfWidget(const QObject* object)
{
  return static_cast<TQtScrollBox*>(TQtNativeControl::of(object));
}

// The area: its viewport's size changes refit the content.
class TScrollArea : public QScrollArea {
protected:
  void resizeEvent(QResizeEvent* event) override
  {
    QScrollArea::resizeEvent(event);
    if (TQtScrollBox* box = scrollBoxOfWidget(this))
      box->fitContent();
  }
};

// The content: it watches its children's geometry to refit itself.
class TScrollContent : public QWidget {
public:
  explicit TScrollContent(QWidget* area) : fArea(area) {}

protected:
  // Only direct children are watched. A child may still be under construction when it is added, so
  // only isWidgetType is asked of it, which already answers correctly then.
  void childEvent(QChildEvent* event) override
  {
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
      event->child()->installEventFilter(this);
    if (event->removed())
      event->child()->removeEventFilter(this);
    if (event->added() || event->removed())
      refit();
  }
  // The filter only observes: the base result is returned, so the child still receives its event.
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide: refit(); break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
  }

private:
  void refit()
  {
    if (TQtScrollBox* box = scrollBoxOfWidget(fArea))
      box->fitContent();
  }
  QWidget* fArea;
};

// A vertical bar whose width the program sets (0: the style's own width); the area lays its
// bars out by their size hints.
class TScrollBar : public QScrollBar {
public:
  TScrollBar() : QScrollBar(Qt::Vertical) {}
  int widthHint() const { return fWidthHint; }
  void setWidthHint(int width)
  {
    fWidthHint = width;
    updateGeometry();
  }
  // Only the width is replaced; the height stays the style's. With a width hint of 20 the bar asks
  // for 20 pixels, with 0 or less for the style's width.
  QSize sizeHint() const override
  {
    const QSize hint = QScrollBar::sizeHint();
    return fWidthHint > 0 ? QSize(fWidthHint, hint.height()) : hint;
  }

private:
  int fWidthHint = 0;
};

// Red is in the lowest byte and blue in the third: 0x800000 gives red 0, green 0, blue 128.
QColor qtColorOf(quint32 native)
{
  return QColor(int(native & 0xFF), int((native >> 8) & 0xFF), int((native >> 16) & 0xFF));
}

} // namespace

TQtScrollBox::TQtScrollBox(TSpeechOutput& speech)
    : TQtContainerControl(TNativeKind::ScrollBox, std::make_unique<TQtControlWidget<TScrollArea>>(), speech),
      fColor(kDefaultControlColor)
{
  QScrollArea& box = area();
  box.setFrameShape(QFrame::NoFrame);
  // The area must not size the content itself, since fitContent decides its size.
  box.setWidgetResizable(false);
  auto bar = std::make_unique<TScrollBar>();
  fVertBar = bar.get();
  box.setVerticalScrollBar(bar.release()); // the area owns it
  box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto content = std::make_unique<TScrollContent>(&box);
  fContent = content.get();
  box.setWidget(content.release()); // the area owns it
}

TQtScrollBox::~TQtScrollBox()
{
  // The loop runs over a copy of the list, because a child that leaves the content also leaves
  // children(). Children that belong to no native control are skipped.
  for (QObject* child : QObjectList(fContent->children()))
    if (TQtNativeControl* control = of(child))
      control->setNativeParent(nullptr);
}

QScrollArea& TQtScrollBox::area() const
{
  return *static_cast<QScrollArea*>(widget());
}

void TQtScrollBox::setBackgroundColor(quint32 color)
{
  fColor = color;
  QWidget* viewport = area().viewport();
  // The default colour is a marker for no fill of its own, not a colour to paint; the palette set
  // earlier stays but is no longer used to fill.
  if (color == kDefaultControlColor) {
    viewport->setAutoFillBackground(false);
    return;
  }
  QPalette palette = viewport->palette();
  palette.setColor(QPalette::Window, qtColorOf(color));
  viewport->setPalette(palette);
  viewport->setBackgroundRole(QPalette::Window);
  viewport->setAutoFillBackground(true);
}

void TQtScrollBox::setAutoScroll(bool automatic)
{
  fAutoScroll = automatic;
  fitContent();
}

bool TQtScrollBox::horzScrollBarVisible() const
{
  return area().horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

void TQtScrollBox::setHorzScrollBarVisible(bool visible)
{
  area().setHorizontalScrollBarPolicy(visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

bool TQtScrollBox::vertScrollBarVisible() const
{
  return area().verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

void TQtScrollBox::setVertScrollBarVisible(bool visible)
{
  area().setVerticalScrollBarPolicy(visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

int TQtScrollBox::vertScrollBarSize() const
{
  // The cast is valid because the constructor installed a TScrollBar; 0 means the style's width.
  return static_cast<const TScrollBar*>(fVertBar)->widthHint();
}

void TQtScrollBox::setVertScrollBarSize(int size)
{
  static_cast<TScrollBar*>(fVertBar)->setWidthHint(size);
  // The layouts the new size hint invalidated (the bar's container, the area) run now, not
  // at the next turn of the event loop, so the bar has its width when the placement ends.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // This request goes straight to the area, so it lays out its bars even if no request was pending
  // for it.
  QEvent relayout(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(&area(), &relayout);
}

void TQtScrollBox::scrollInView(TNativeControl& child)
{
  area().ensureWidgetVisible(static_cast<TQtNativeControl&>(child).widget());
  widget()->window()->repaint();
}

void TQtScrollBox::fitContent()
{
  if (!fContent)
    return;
  const QSize viewport = area().viewport()->size();
  QSize size = viewport;
  // The size starts at the viewport's and only grows. In a 200 by 100 viewport, a 50 by 20 child
  // at (10, 150) has right() 59 and bottom() 169, so the content becomes 200 by 170. isHidden is
  // asked instead of isVisible, so children count even before the window is shown.
  if (fAutoScroll) {
    // The children's extent from the content's origin.
    for (const QObject* child : fContent->children())
      if (const QWidget* shown = qobject_cast<const QWidget*>(child); shown && !shown->isHidden())
        size = size.expandedTo(QSize(shown->geometry().right() + 1, shown->geometry().bottom() + 1));
  }
  if (fContent->size() != size)
    fContent->resize(size);
}
