// Walking a hand of cards by keyboard on the Qt backend (offscreen): 1,000 Right and Left
// presses (to the right end, back to the left end, and so on: no press is refused) over a card
// panel of 36 card controls, each press moving the focus and naming the new card with a
// name-change event. Beside it, a minimal Qt program moves the focus between 36 plain QWidgets
// with a name-change event each, fed the same key events, in the same run. Goal: within 2x.
//
// The card controls carry no card (a card needs the card data of a room screen); the key table,
// the focus move and the announcement they run are those of a dealt hand.
#include "bench/PairedBench.h"
#include "bench/QtFocusWalk.h"
#include "games/cards/CardsExItem.h"
#include "games/cards/CardsExPanel.h"

#include <QApplication>

#include <memory>
#include <vector>

namespace {

constexpr int kCards = 36;
constexpr int kCardWidth = 71;
constexpr int kCardHeight = 96;
const QRect kBoard(0, 0, 800, 600);

using qt_focus_walk::press;

void walkOurs(benchmark::State& state)
{
  qt_focus_walk::TShownScreen shown(kBoard);
  TCardTableScreen* board = shown.Screen.get();
  auto& hand = static_cast<TCardsExPanel&>(
      *board->AddControl(std::make_unique<TCardsExPanel>(board, QString(), nullptr, TCardsExPanelViewMode::vmList)));
  hand.SetAbsoluteBounds(0, 400, 800, 120);
  std::vector<TCardsExItem*> cards;
  for (int i = 0; i < kCards; ++i) {
    auto& card = static_cast<TCardsExItem&>(*hand.AddControl(std::make_unique<TCardsExItem>(&hand, nullptr)));
    card.SetAbsoluteBounds(float(i * 20), 0, kCardWidth, kCardHeight);
    cards.push_back(&card);
  }
  hand.Update(false);
  QApplication::processEvents();
  cards.front()->setFocus();
  QApplication::processEvents();
  press(Qt::Key_Right);
  if (!cards[1]->Obj()->hasFocus() || hand.focusedItem() != cards[1]) {
    state.SkipWithError("Right did not move the focus to the second card");
    return;
  }
  press(Qt::Key_Left);
  qt_focus_walk::TGridWalk walk{kCards, 1};
  for (auto _ : state)
    qt_focus_walk::pressBatch(walk);
  if (hand.focusedItem() != cards[size_t(walk.index())] || !cards[size_t(walk.index())]->Obj()->hasFocus())
    state.SkipWithError("the walk lost a press");
}

// The anchor: a plain widget per card, in a row as the hand lays its cards.
void walkQt(benchmark::State& state)
{
  qt_focus_walk::walkAnchorGrid(state, {kCards, 1, 20, 400, QSize(kCardWidth, kCardHeight), kBoard, "card"});
}

constexpr TPair kPairs[] = {
    {"walk_36_cards", walkOurs, walkQt, "qt_widgets"},
};

} // namespace

int main(int argc, char** argv)
{
  return qt_focus_walk::runWalkBenchmarks(
      argc, argv, kPairs, "Time per 1,000 presses over a 36-card hand, ours / Qt's:");
}
