// The look of the Qt desktop's controls, chosen here and nowhere else: Qt's Fusion style with
// what a user who follows the focus with the eyes (and a magnifier) needs.
// - A focus frame kFocusFrameWidth pixels wide along the inside of the focused control's
//   rectangle, in a colour with at least 3:1 contrast against the control's face and the
//   window behind it (drawn by the native controls after they painted themselves, through the
//   primitive element kFocusFrame).
// - The selection: where a list has the focus, its selected rows in a strong colour whose text
//   reaches 4.5:1 contrast (the palette's Active group); a list without the focus, and every
//   list of an inactive window, draws its current row in a muted colour (the Inactive group),
//   so that only one control looks focused.
// - Room for the frame: the frames of lists are a pixel wider than the focus frame (a line of
//   the list's colour parts it from a selected row), and a label that takes the focus keeps a
//   margin as wide as the frame around its text (kFocusFrameMetric).
// - A password edit shows "*" for each character, as a Windows edit does.
// - The forms' font: "Tahoma" of height -11, or the closest installed face (DejaVu Sans
//   Condensed, then the desktop's sans-serif), given in points so that it follows the desktop's
//   text scaling (Xft.dpi, Qt's scale factor) as the windows' sizes do.
// The colours come from the named colours (core/NamedColors.h): dark ones on a light desktop
// palette, light ones on a dark palette.
//
// Main thread only.
#pragma once

#include <QColor>
#include <QFont>
#include <QProxyStyle>

class QPalette;
class QWidget;

class TQtStyle : public QProxyStyle {
public:
  // The width of the focus frame, in pixels (device-independent: the desktop's scaling applies).
  static constexpr int kFocusFrameWidth = 2;
  // The primitive element that draws the focus frame over the option's rectangle.
  static constexpr PrimitiveElement kFocusFrame = PrimitiveElement(PE_CustomBase + 1);
  // The pixel metric of the room a control keeps around its content for the focus frame.
  static constexpr PixelMetric kFocusFrameMetric = PixelMetric(PM_CustomBase + 1);

  TQtStyle();

  void polish(QPalette& palette) override;
  using QProxyStyle::polish;
  void drawPrimitive(PrimitiveElement element,
                     const QStyleOption* option,
                     QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric,
                  const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint,
                const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returned = nullptr) const override;
  // The extension button's arrow, which every menu bar asks for as it is made, is read from the
  // same files as the base style's without loading Qt's image plugins (QtPngIcons.h).
  QIcon standardIcon(StandardPixmap pixmap,
                     const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

  // The colour of the focus frame of a widget: of the two candidates, the one that stands out
  // most against the widget's face and its parent's background.
  static QColor focusColor(const QWidget* widget);
  // The font of every form and what it holds.
  static QFont formFont();
  // The contrast ratio of two colours as WCAG 2 defines it, from 1 to 21.
  static double contrastRatio(const QColor& a, const QColor& b);
};

// Makes TQtStyle the application's style, once; the Qt application must exist.
void installQtStyle();
// Paints the focus frame over a widget that is painting itself (inside its paint event), when
// it or the widget it forwards the focus to has the keyboard focus.
void paintFocusFrame(QWidget& widget);
