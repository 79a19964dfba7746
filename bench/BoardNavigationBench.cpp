// Walking a board by keyboard on the Qt backend (offscreen): 1,000 arrow presses over a board
// panel of 10 x 8 square controls (along a row to its end, one row down or up, and back: no
// press is refused), each press moving the focus and naming the new square with a name-change
// event. Beside it, a minimal Qt program moves the focus between 80 plain QWidgets laid out as
// the same grid, with a name-change event each, fed the same key events, in the same run.
// Goal: within 2x.
//
// The board's squares are captioned by the board panel tests' stand-in engine ("c<x><y>"), and
// the panel has the letter strip above that the sample board game shows.
#include "bench/PairedBench.h"
#include "bench/QtFocusWalk.h"
#include "games/boards/BoardExItem.h"
#include "games/boards/BoardExPanel.h"
#include "tests/games/boards/BoardPanelFixture.h"

#include <QApplication>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using qt_focus_walk::press;

constexpr int kColumns = 10;
constexpr int kRows = 8;
const QRect kWindow(0, 0, 800, 660);

void walkOurs(benchmark::State& state)
{
  // The board data outlives the screen whose panel shows it.
  boards_test::TBoardSet boards;
  qt_focus_walk::TShownScreen shown(kWindow);
  TBoardExDataItem& data = boards.addBoard(u"b"_s);
  data.setSize(kColumns, kRows);
  data.SetEngine(std::make_unique<board_panel_test::TCaptionEngine>());
  auto& board = static_cast<TBoardExPanel&>(*shown.Screen->AddControl(
      std::make_unique<TBoardExPanel>(shown.Screen.get(), u"board"_s, &data, TBorderType::btTable, 0)));
  board.SetAbsoluteBounds(0, 0, float(kWindow.width()), float(kWindow.height()));
  const auto square = [&](int x, int y) { return dynamic_cast<TBoardExItem*>(data.get(x, y)->item()); };
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x)
      square(x, y)->Update();
  QApplication::processEvents();
  square(0, 0)->setFocus();
  QApplication::processEvents();
  press(Qt::Key_Right);
  if (!square(1, 0)->Obj()->hasFocus() || board.focusedItem() != square(1, 0)) {
    state.SkipWithError("Right did not move the focus to the second square");
    return;
  }
  press(Qt::Key_Left);
  qt_focus_walk::TGridWalk walk{kColumns, kRows};
  for (auto _ : state)
    qt_focus_walk::pressBatch(walk);
  TBoardExItem* reached = square(walk.X, walk.Y);
  if (board.focusedItem() != reached || !reached->Obj()->hasFocus())
    state.SkipWithError("the walk lost a press");
}

// The anchor: a plain widget per square, in the same grid.
void walkQt(benchmark::State& state)
{
  qt_focus_walk::walkAnchorGrid(state, {kColumns, kRows, 80, 20, QSize(80, 80), kWindow, "square"});
}

constexpr TPair kPairs[] = {
    {"walk_10x8_board", walkOurs, walkQt, "qt_widgets"},
};

} // namespace

int main(int argc, char** argv)
{
  return qt_focus_walk::runWalkBenchmarks(
      argc, argv, kPairs, "Time per 1,000 arrow presses over a 10 x 8 board, ours / Qt's:");
}
