// What the keyboard-walk benchmarks on the Qt backend share: the offscreen platform and a shown
// form with the least screen a game panel needs, the key driver (a press and release sent to
// the widget that has the focus), the walk over a grid of columns x rows that
// never presses into an edge, and the anchor: a minimal Qt program moving the focus between
// plain QWidgets laid out as the same grid, the widget reached taking its name with a
// name-change event, fed the same key events.
#pragma once

#include "bench/PairedBench.h"
#include "platform/qt/QtGuiPlatform.h"
#include "platform/qt/QtNativeControl.h"
#include "tests/games/cards/CardTableScreen.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include <memory>
#include <span>
#include <vector>

namespace qt_focus_walk {

// The Qt platform on the offscreen backend, made once before the benchmarks run.
inline std::unique_ptr<TGuiPlatform>& platform()
{
  static std::unique_ptr<TGuiPlatform> made;
  return made;
}
inline void startPlatform()
{
  static int argc = 1;
  static char program[] = "vynd_bench";
  static char* argv[] = {program, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  platform() = createQtGuiPlatform(argc, argv);
}

// A shown, active form of windowRect's size with the least screen on it that a game panel
// needs to take the native focus. The screen goes before the form.
struct TShownScreen {
  explicit TShownScreen(QRect windowRect) : Form(platform()->createNativeControl(TNativeKind::Form))
  {
    Form->setBounds(windowRect);
    Form->setVisible(true);
    static_cast<TQtNativeControl&>(*Form).widget()->activateWindow();
    Screen = std::make_unique<TCardTableScreen>(*Form, windowRect.width(), windowRect.height());
  }
  ~TShownScreen()
  {
    Screen.reset();
    QApplication::processEvents();
  }
  TShownScreen(const TShownScreen&) = delete;
  TShownScreen& operator=(const TShownScreen&) = delete;

  std::unique_ptr<TNativeControl> Form;
  std::unique_ptr<TCardTableScreen> Screen;
};

// Presses per measured batch; the smoke run under CTest presses 40 times.
inline int pressCount()
{
  return benchSmokeRun() ? 40 : 1000;
}

// One press and release on the widget that has the keyboard focus.
inline void press(Qt::Key key)
{
  QWidget* target = QApplication::focusWidget();
  if (!target)
    return;
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(QApplication::focusWidget(), &up);
}

// Where a walk over Columns x Rows stands. It runs along a row to its end, steps to the next
// row (down, or up once the bottom was reached) and runs back; a single row is walked back and
// forth. No press points off the grid, so none is refused.
struct TGridWalk {
  int Columns = 1;
  int Rows = 1;
  int X = 0;
  int Y = 0;
  int Dx = 1;
  int Dy = 1;

  int index() const { return Y * Columns + X; }
  Qt::Key next()
  {
    if (X + Dx >= 0 && X + Dx < Columns) {
      X += Dx;
      return Dx > 0 ? Qt::Key_Right : Qt::Key_Left;
    }
    if (Rows > 1) {
      if (Y + Dy < 0 || Y + Dy >= Rows)
        Dy = -Dy;
      Dx = -Dx;
      Y += Dy;
      return Dy > 0 ? Qt::Key_Down : Qt::Key_Up;
    }
    Dx = -Dx;
    X += Dx;
    return Dx > 0 ? Qt::Key_Right : Qt::Key_Left;
  }
};

// One measured batch: pressCount() presses along the walk. Kept out of line, so that
// bench/focus_walk_instructions.sh counts the instructions of a batch by this name.
[[gnu::noinline]] inline void pressBatch(TGridWalk& walk)
{
  for (int i = 0; i < pressCount(); ++i)
    press(walk.next());
}

// The anchor's cell: a plain widget that takes the focus; an arrow moves the focus to the
// neighbour it points at, which takes its name with a name-change event.
class TCellWidget : public QWidget {
public:
  TCellWidget(
      QWidget* parent, std::vector<TCellWidget*>& grid, int columns, int index, const QString& noun, QRect place)
      : QWidget(parent), fGrid(grid), fColumns(columns), fIndex(index), fNoun(noun)
  {
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(place);
  }

protected:
  void keyPressEvent(QKeyEvent* event) override
  {
    const int count = int(fGrid.size());
    const int x = fIndex % fColumns;
    int to = fIndex;
    switch (event->key()) {
    case Qt::Key_Right: to = x + 1 < fColumns ? fIndex + 1 : fIndex; break;
    case Qt::Key_Left: to = x > 0 ? fIndex - 1 : fIndex; break;
    case Qt::Key_Down: to = fIndex + fColumns < count ? fIndex + fColumns : fIndex; break;
    case Qt::Key_Up: to = fIndex >= fColumns ? fIndex - fColumns : fIndex; break;
    default: break;
    }
    if (to == fIndex)
      return;
    TCellWidget* next = fGrid[size_t(to)];
    next->setFocus();
    next->setAccessibleName(QStringLiteral("%1 %2 %3 of %4").arg(fNoun).arg(to).arg(to + 1).arg(count));
    QAccessibleEvent named(next, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  }

private:
  std::vector<TCellWidget*>& fGrid;
  int fColumns;
  int fIndex;
  QString fNoun;
};

// The anchor's side of a pair: columns x rows cells of cellWidth x cellHeight in a window of
// windowRect, laid from the top at top (a cell every step pixels across, every cellHeight
// down), walked by pressCount() presses per iteration.
struct TAnchorGrid {
  int Columns;
  int Rows;
  int Step;
  int Top;
  QSize Cell;
  QRect Window;
  const char* Noun;
};

inline void walkAnchorGrid(benchmark::State& state, const TAnchorGrid& shape)
{
  QWidget window;
  window.setGeometry(shape.Window);
  std::vector<TCellWidget*> grid;
  const QString noun = QString::fromLatin1(shape.Noun);
  for (int i = 0; i < shape.Columns * shape.Rows; ++i) {
    const QPoint at((i % shape.Columns) * shape.Step, shape.Top + (i / shape.Columns) * shape.Cell.height());
    grid.push_back(new TCellWidget(&window, grid, shape.Columns, i, noun, QRect(at, shape.Cell)));
  }
  window.show();
  window.activateWindow();
  grid.front()->setFocus();
  QApplication::processEvents();
  TGridWalk walk{shape.Columns, shape.Rows};
  for (auto _ : state)
    pressBatch(walk);
  if (QApplication::focusWidget() != grid[size_t(walk.index())])
    state.SkipWithError("the walk lost a press");
}

// The whole main of a walk benchmark: the pairs run on the offscreen platform, in milliseconds
// per batch, with the ratios under heading; the platform goes when they are done.
inline int runWalkBenchmarks(int argc, char** argv, std::span<const TPair> pairs, const char* heading)
{
  const int result = runPairedBenchmarks(argc, argv, pairs, benchmark::kMillisecond, heading, startPlatform);
  platform().reset();
  return result;
}

} // namespace qt_focus_walk
