// The geometry of a program's windows as the AT-SPI reader's "geometry" command gives it, and
// the faults a partially sighted user would see in it: a shown control of no size, one under
// its window's menu bar or outside its window, a button much wider than its caption.
#pragma once

#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace geometry_test {

using namespace Qt::StringLiterals;

// How much wider than its caption and the measurement's padding a button may be.
constexpr double kButtonSlack = 1.5;
// What a button's measurement adds to its caption's width (cross_controls/leaves/Button.cpp).
constexpr int kButtonPadding = 8;

// One object of the tree: its depth below its window, role, name, whether it shows, and where
// it lies in its window (none for an object without a place).
struct TPlaced {
  int Depth = 0;
  QString Role;
  QString Name;
  bool Showing = false;
  std::optional<QRect> Box;
};

// The reader's lines, one window (its frame first) a list.
inline std::vector<std::vector<TPlaced>> windowsOf(const QStringList& lines)
{
  static const QRegularExpression line(
      uR"(^( *)(\S+) name='(.*)' description='.*' \[([^\]]*)\].* at=(none|(-?\d+),(-?\d+) size=(\d+)x(\d+))$)"_s);
  std::vector<std::vector<TPlaced>> windows;
  for (const QString& text : lines) {
    const QRegularExpressionMatch m = line.match(text);
    if (!m.hasMatch())
      continue;
    TPlaced placed;
    placed.Depth = int(m.capturedLength(1) / 2);
    placed.Role = m.captured(2);
    placed.Name = m.captured(3);
    placed.Showing = m.captured(4).split(u' ').contains(u"showing"_s);
    if (m.captured(5) != u"none"_s)
      placed.Box = QRect(m.captured(6).toInt(), m.captured(7).toInt(), m.captured(8).toInt(), m.captured(9).toInt());
    if (placed.Depth == 0)
      windows.emplace_back();
    if (!windows.empty())
      windows.back().push_back(placed);
  }
  return windows;
}

// The window's table: one line an object that shows, indented by its depth.
inline QStringList tableOf(const std::vector<TPlaced>& window)
{
  QStringList table;
  for (const TPlaced& p : window)
    if (p.Showing && p.Box)
      table << u"%1%2 '%3' at %4,%5 size %6x%7"_s.arg(QString(p.Depth * 2, u' '), p.Role, p.Name)
                   .arg(p.Box->x())
                   .arg(p.Box->y())
                   .arg(p.Box->width())
                   .arg(p.Box->height());
  return table;
}

// What is wrong with one window; `captionWidth` measures a caption as the program's buttons do.
inline QStringList faultsOf(const std::vector<TPlaced>& window, const std::function<int(const QString&)>& captionWidth)
{
  QStringList faults;
  if (window.empty() || !window.front().Box)
    return {u"a window without a place"_s};
  const TPlaced& frame = window.front();
  const QRect inside(QPoint(0, 0), frame.Box->size());
  // The menu bar's bottom, when it shows; the objects of its own subtree lie in it.
  int menuBottom = 0;
  for (const TPlaced& p : window)
    if (p.Role == u"menu-bar"_s && p.Showing && p.Box)
      menuBottom = p.Box->bottom() + 1;
  int inMenuBelow = -1; // the depth of the menu bar while walking its subtree
  for (size_t i = 1; i < window.size(); ++i) {
    const TPlaced& p = window[i];
    if (inMenuBelow >= 0 && p.Depth <= inMenuBelow)
      inMenuBelow = -1;
    if (p.Role == u"menu-bar"_s)
      inMenuBelow = p.Depth;
    if (!p.Showing || !p.Box)
      continue;
    const QString what = u"%1 '%2' (%3,%4 %5x%6)"_s.arg(p.Role, p.Name)
                             .arg(p.Box->x())
                             .arg(p.Box->y())
                             .arg(p.Box->width())
                             .arg(p.Box->height());
    if (p.Box->width() <= 0 || p.Box->height() <= 0)
      faults << u"no size: "_s + what;
    else if (!inside.contains(*p.Box))
      faults << u"outside its window: "_s + what;
    if (inMenuBelow < 0 && p.Box->top() < menuBottom)
      faults << u"under the menu bar: "_s + what;
    if (p.Role == u"push-button"_s && p.Box->width() > kButtonSlack * (captionWidth(p.Name) + kButtonPadding))
      faults << u"wider than its caption: "_s + what;
  }
  return faults;
}

// The first showing object of that role and name in the windows; nullptr when there is none.
inline const TPlaced*
find(const std::vector<std::vector<TPlaced>>& windows, const QString& role, const QString& name = {})
{
  for (const auto& window : windows)
    for (const TPlaced& p : window)
      if (p.Showing && p.Role == role && (name.isEmpty() || p.Name == name))
        return &p;
  return nullptr;
}

} // namespace geometry_test
