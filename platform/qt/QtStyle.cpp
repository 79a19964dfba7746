// The look of the Qt desktop's controls: see QtStyle.h.
#include "platform/qt/QtStyle.h"

#include "core/NamedColors.h"
#include "platform/qt/QtPngIcons.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The style under ours.
const QString kBaseStyle = u"Fusion"_s;
// What a password edit shows for each character.
constexpr char16_t kPasswordCharacter = u'*';
// The forms' font: its faces in order of preference, and its height in pixels at 96 dots per
// inch (a form resource's height -11), which is 8.25 points.
const QStringList kFormFontFamilies = {u"Tahoma"_s, u"DejaVu Sans Condensed"_s};
constexpr double kFormFontPixelsAt96Dpi = 11;
constexpr double kPointsPerInch = 72;
constexpr double kBaseDpi = 96;
// A palette whose window colour is darker than this (HSL lightness, 0 to 1) is a dark one.
constexpr double kDarkLightness = 0.5;

QColor namedColor(const QString& name)
{
  const TNativeColor native = NamedColorValue(ColorFromName(name));
  return QColor(int(native & 0xFF), int((native >> 8) & 0xFF), int((native >> 16) & 0xFF));
}

// The colours of one kind of desktop palette: the focus frame, the selection of the list that
// has the focus and the current row of one that has not, each with its text.
struct TLook {
  QColor Focus;
  QColor Selection, SelectionText;
  QColor Muted, MutedText;
};

const TLook& lightLook()
{
  static const TLook look{namedColor(u"navy"_s),
                          namedColor(u"navy"_s),
                          namedColor(u"white"_s),
                          namedColor(u"silver"_s),
                          namedColor(u"black"_s)};
  return look;
}

const TLook& darkLook()
{
  static const TLook look{namedColor(u"gold"_s),
                          namedColor(u"gold"_s),
                          namedColor(u"black"_s),
                          namedColor(u"dim_gray"_s),
                          namedColor(u"white"_s)};
  return look;
}

// The relative luminance of WCAG 2: each channel made linear, then weighted.
double luminance(const QColor& colour)
{
  const auto linear = [](double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The backgrounds a widget's focus frame lies on: its own faces and what its parent shows.
QList<QColor> backgroundsOf(const QWidget* widget)
{
  if (!widget)
    return {QApplication::palette().color(QPalette::Window)};
  const QPalette& own = widget->palette();
  const QWidget* parent = widget->parentWidget();
  return {own.color(QPalette::Window),
          own.color(QPalette::Button),
          own.color(QPalette::Base),
          (parent ? parent->palette() : own).color(QPalette::Window)};
}

} // namespace

TQtStyle::TQtStyle() : QProxyStyle(QStyleFactory::create(kBaseStyle)) {}

QIcon TQtStyle::standardIcon(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const
{
  // Only where the base style takes Qt's own files: with an icon theme, the base style may ask
  // the theme first.
  if (pixmap == SP_ToolBarHorizontalExtensionButton && QIcon::themeName().isEmpty()) {
    const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    if (std::optional<QIcon> icon = toolBarExtensionIcon(rightToLeft))
      return *icon;
  }
  return QProxyStyle::standardIcon(pixmap, option, widget);
}

void TQtStyle::polish(QPalette& palette)
{
  QProxyStyle::polish(palette);
  const bool dark = palette.color(QPalette::Active, QPalette::Window).lightnessF() < kDarkLightness;
  const TLook& look = dark ? darkLook() : lightLook();
  palette.setColor(QPalette::Active, QPalette::Highlight, look.Selection);
  palette.setColor(QPalette::Active, QPalette::HighlightedText, look.SelectionText);
  palette.setColor(QPalette::Inactive, QPalette::Highlight, look.Muted);
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, look.MutedText);
}

void TQtStyle::drawPrimitive(PrimitiveElement element,
                             const QStyleOption* option,
                             QPainter* painter,
                             const QWidget* widget) const
{
  if (element != kFocusFrame) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  const QRect& r = option->rect;
  const int width = std::min({kFocusFrameWidth, r.width() / 2, r.height() / 2});
  if (width <= 0)
    return;
  const QColor colour = focusColor(widget);
  painter->fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
  painter->fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
  painter->fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
  painter->fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
}

int TQtStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
  if (metric == kFocusFrameMetric)
    return kFocusFrameWidth;
  const int base = QProxyStyle::pixelMetric(metric, option, widget);
  // A list's focus frame lies in its frame, with a line of the list's own colour between it
  // and the rows, so that it stands out beside a selected row as well.
  if (metric == PM_DefaultFrameWidth && qobject_cast<const QAbstractScrollArea*>(widget))
    return std::max(base, kFocusFrameWidth + 1);
  return base;
}

int TQtStyle::styleHint(StyleHint hint,
                        const QStyleOption* option,
                        const QWidget* widget,
                        QStyleHintReturn* returned) const
{
  if (hint == SH_LineEdit_PasswordCharacter)
    return kPasswordCharacter;
  return QProxyStyle::styleHint(hint, option, widget, returned);
}

QColor TQtStyle::focusColor(const QWidget* widget)
{
  const QList<QColor> backgrounds = backgroundsOf(widget);
  const auto worst = [&backgrounds](const QColor& colour) {
    double ratio = 21;
    for (const QColor& background : backgrounds)
      ratio = std::min(ratio, contrastRatio(colour, background));
    return ratio;
  };
  const QColor& light = lightLook().Focus;
  const QColor& dark = darkLook().Focus;
  return worst(light) >= worst(dark) ? light : dark;
}

QFont TQtStyle::formFont()
{
  QFont font;
  font.setFamilies(kFormFontFamilies);
  font.setPointSizeF(kFormFontPixelsAt96Dpi * kPointsPerInch / kBaseDpi);
  return font;
}

double TQtStyle::contrastRatio(const QColor& a, const QColor& b)
{
  // The offset stands for the flare of a screen (WCAG 2).
  constexpr double kFlare = 0.05;
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + kFlare) / (std::min(la, lb) + kFlare);
}

void installQtStyle()
{
  Q_ASSERT_X(qApp, "installQtStyle", "the Qt application exists");
  if (dynamic_cast<TQtStyle*>(QApplication::style()))
    return;
  QApplication::setStyle(new TQtStyle);
}

void paintFocusFrame(QWidget& widget)
{
  if (!widget.hasFocus() || !widget.isActiveWindow())
    return;
  QPainter painter(&widget);
  QStyleOption option;
  option.initFrom(&widget);
  widget.style()->drawPrimitive(TQtStyle::kFocusFrame, &option, &painter, &widget);
}
