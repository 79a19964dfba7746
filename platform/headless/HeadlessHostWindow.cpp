// The host window and the scroll box for tests: see HeadlessHostWindow.h.
#include "platform/headless/HeadlessHostWindow.h"

#include "core/NamedColors.h"
#include "platform/NativePicture.h"

using namespace Qt::StringLiterals;

namespace {

// Paints a host window into lines of text instead of pixels, so that a test can compare what was
// drawn and in which order. paint() passes onPaint a canvas that turns each drawing call into one
// line. The kept buffer is no more than a remembered size, taken at a paint and dropped by
// setBounds when its content would no longer be right. The scroll box just notes what it was asked
// to show.
QString rectText(const QRect& r)
{
  return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString colorText(quint32 color)
{
  // Six hexadecimal digits padded with zeros: 255 becomes #0000ff.
  return u"#%1"_s.arg(color, 6, 16, QChar(u'0'));
}

class TRecordingCanvas : public TNativeCanvas {
public:
  void fillRect(const QRect& rect, quint32 color) override
  {
    Lines << u"fill "_s + rectText(rect) + u' ' + colorText(color);
  }
  void drawText(const QRect& rect, const QString& text, quint32 color) override
  {
    // The text is appended rather than passed to arg(), so a %1 inside it stays as it is.
    Lines << u"text %1,%2 "_s.arg(rect.x()).arg(rect.y()) + text + u' ' + colorText(color);
  }
  // A picture is told by its size and its top left pixel.
  void stretchPicture(const TNativePicture& picture, const QRect& target) override
  {
    const QSize size = picture.size();
    Lines << u"picture %1x%2 "_s.arg(size.width()).arg(size.height()) + colorText(picture.pixel(QPoint(0, 0)))
                 + u" into "_s + rectText(target);
  }
  QStringList Lines;
};

} // namespace

THeadlessHostWindow::THeadlessHostWindow(THeadlessGuiPlatform& platform)
    : THeadlessContainerControl(platform, TNativeKind::Layout)
{
  setBackgroundColor(kDefaultControlColor);
}

void THeadlessHostWindow::setBounds(const QRect& bounds)
{
  const QRect old = this->bounds();
  THeadlessNativeControl::setBounds(bounds);
  // A new size always drops the buffer. A mere move does so only when the parent's background
  // shows through, because another part of it then lies behind the window.
  if (bounds.size() != old.size() || (bounds.topLeft() != old.topLeft() && showsParentBackground()))
    freeKeptBuffer();
}

std::vector<TNativeControl*> THeadlessHostWindow::nativeChildren() const
{
  return {children().begin(), children().end()};
}

QStringList THeadlessHostWindow::paint()
{
  const QRect client(QPoint(0, 0), bounds().size());
  // Taken only when none is kept, so later paints leave it alone until it is freed.
  if (keepBuffer() && !hasKeptBuffer())
    fKeptBuffer = client.size();
  TRecordingCanvas canvas;
  // Comes before onPaint, so the fill is the first line and the handler draws over it.
  if (!showsParentBackground())
    canvas.fillRect(client, backgroundColor());
  if (onPaint)
    onPaint(canvas, client);
  return canvas.Lines;
}

THeadlessScrollBox::THeadlessScrollBox(THeadlessGuiPlatform& platform)
    : THeadlessContainerControl(platform, TNativeKind::ScrollBox)
{}

void THeadlessScrollBox::scrollInView(TNativeControl& child)
{
  // Each call adds two entries, the child's component name and then the word repaint.
  fScrolls << child.componentName() << u"repaint"_s;
}
