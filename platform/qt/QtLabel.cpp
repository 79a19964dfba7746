// The label kind over Qt Widgets: see QtLabel.h.
#include "platform/qt/QtLabel.h"

#include "platform/qt/QtStyle.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace {

// A QLabel tells screen readers of each change of its text unless its widget has an accessible
// name; the name it gets is never reported (the accessible interface reports the record).
const QString kQuietName = QStringLiteral("label");

} // namespace

// The widget is set up once it belongs to the control: an accessibility event raised before
// that would leave Qt's own interface of a label cached for it.
TQtLabel::TQtLabel(TSpeechOutput& speech)
    : TQtNativeControl(TNativeKind::Label, std::make_unique<TQtControlWidget<QLabel>>(), speech)
{
  label().setAccessibleName(kQuietName);
  label().setTextFormat(Qt::PlainText);
  label().setWordWrap(true);
  label().setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTabStop(false);
}

QLabel& TQtLabel::label() const
{
  return *static_cast<QLabel*>(widget());
}

void TQtLabel::setTabStop(bool stop)
{
  TQtNativeControl::setTabStop(stop);
  widget()->setFocusPolicy(stop ? Qt::TabFocus : Qt::NoFocus);
  label().setMargin(stop ? widget()->style()->pixelMetric(TQtStyle::kFocusFrameMetric, nullptr, widget()) : 0);
}

int TQtLabel::room() const
{
  const QMargins around = label().contentsMargins();
  return label().margin() + std::max({around.left(), around.top(), around.right(), around.bottom()});
}

int TQtLabel::heightForWidth(int width) const
{
  // As QLabel lays its text out: wrapped at word boundaries within its contents less its margin.
  const int textWidth = std::max(1, width - 2 * room());
  const QRect laid = QFontMetrics(measureFont())
                         .boundingRect(QRect(0, 0, textWidth, QWIDGETSIZE_MAX),
                                       int(label().alignment()) | Qt::TextWordWrap,
                                       label().text());
  return laid.height() + 2 * room();
}

QSize TQtLabel::textExtent(const QString& text) const
{
  return TQtNativeControl::textExtent(text) + QSize(2 * room(), 2 * room());
}

// QLabel keeps its buddy in a guarded pointer: a freed focus control's widget reads as none.
TNativeControl* TQtLabel::focusControl() const
{
  return of(label().buddy());
}

void TQtLabel::setFocusControl(TNativeControl* control)
{
  label().setBuddy(control ? static_cast<TQtNativeControl*>(control)->widget() : nullptr);
}

TNativeTextAlign TQtLabel::alignment() const
{
  const Qt::Alignment horizontal = label().alignment() & Qt::AlignHorizontal_Mask;
  if (horizontal & Qt::AlignHCenter)
    return TNativeTextAlign::Center;
  return horizontal & Qt::AlignRight ? TNativeTextAlign::Right : TNativeTextAlign::Left;
}

void TQtLabel::setAlignment(TNativeTextAlign alignment)
{
  const Qt::Alignment horizontal = alignment == TNativeTextAlign::Center  ? Qt::AlignHCenter
                                   : alignment == TNativeTextAlign::Right ? Qt::AlignRight
                                                                          : Qt::AlignLeft;
  label().setAlignment(horizontal | Qt::AlignTop);
}
