// Walking a hand of cards by keyboard on the Qt backend (offscreen): 1,000 Right and Left
// presses (to the right end, back to the left end, and so on: no press is refused) over a card
// panel of 36 card controls, each press moving the focus and naming the new card with a
// name-change event. Beside it, a minimal Qt program moves the focus between 36 plain QWidgets
// with a name-change event each, fed the same key events, in the same run. Goal: within 2x.
//
// The card controls carry no card (a card needs the card data of a room screen); the key table,
// the focus move and the announcement they run are those of a dealt hand.
#include "bench/PairedBench.h"
#include "cross_controls/forms/Panel.h"
#include "games/cards/CardsExItem.h"
#include "games/cards/CardsExPanel.h"
#include "platform/qt/QtGuiPlatform.h"
#include "platform/qt/QtNativeControl.h"
#include "tests/games/cards/CardTableScreen.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

constexpr int kCards = 36;
constexpr int kCardWidth = 71;
constexpr int kCardHeight = 96;
const QRect kBoard(0, 0, 800, 600);

// Presses per measured batch; the smoke run under CTest presses 40 times.
int pressCount()
{
  return benchSmokeRun() ? 40 : 1000;
}

// Where the walk stands: it turns at either end, so that no press is refused.
struct TWalk {
  int At = 0;
  int Step = 1;
  Qt::Key next()
  {
    if (At + Step < 0 || At + Step >= kCards)
      Step = -Step;
    At += Step;
    return Step > 0 ? Qt::Key_Right : Qt::Key_Left;
  }
};

// One press and release on the widget that has the keyboard focus.
void press(Qt::Key aKey)
{
  QWidget* target = QApplication::focusWidget();
  if (!target)
    return;
  QKeyEvent down(QEvent::KeyPress, aKey, Qt::NoModifier);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, aKey, Qt::NoModifier);
  QApplication::sendEvent(QApplication::focusWidget(), &up);
}

std::unique_ptr<TGuiPlatform> gPlatform;
int gArgc = 1;
char gProgram[] = "vynd_bench_card_hand_navigation";
char* gArgv[] = {gProgram, nullptr};

void startPlatform()
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gPlatform = createQtGuiPlatform(gArgc, gArgv);
}

void walkOurs(benchmark::State& state)
{
  std::unique_ptr<TNativeControl> form = gPlatform->createNativeControl(TNativeKind::Form);
  form->setBounds(kBoard);
  form->setVisible(true);
  static_cast<TQtNativeControl&>(*form).widget()->activateWindow();
  auto board = std::make_unique<TCardTableScreen>(*form, 800, 600);
  auto& hand = static_cast<TCardsExPanel&>(*board->AddControl(
      std::make_unique<TCardsExPanel>(board.get(), QString(), nullptr, TCardsExPanelViewMode::vmList)));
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
  TWalk walk;
  for (auto _ : state)
    for (int i = 0; i < pressCount(); ++i)
      press(walk.next());
  if (hand.focusedItem() != cards[size_t(walk.At)] || !cards[size_t(walk.At)]->Obj()->hasFocus())
    state.SkipWithError("the walk lost a press");
  board.reset();
  QApplication::processEvents();
}

// The anchor: a plain widget per card that takes the focus; Right and Left move it to the
// neighbour, which takes its name with a name-change event.
class TCardWidget : public QWidget {
public:
  TCardWidget(QWidget* aParent, std::vector<TCardWidget*>& aRow, int aIndex)
      : QWidget(aParent), fRow(aRow), fIndex(aIndex)
  {
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(aIndex * 20, 400, kCardWidth, kCardHeight);
  }

protected:
  void keyPressEvent(QKeyEvent* event) override
  {
    const int to = fIndex + (event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0);
    if (to < 0 || to >= int(fRow.size()) || to == fIndex)
      return;
    TCardWidget* next = fRow[size_t(to)];
    next->setFocus();
    next->setAccessibleName(QStringLiteral("card %1 %2 of %3").arg(to).arg(to + 1).arg(fRow.size()));
    QAccessibleEvent named(next, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
  }

private:
  std::vector<TCardWidget*>& fRow;
  int fIndex;
};

void walkQt(benchmark::State& state)
{
  QWidget window;
  window.setGeometry(kBoard);
  std::vector<TCardWidget*> row;
  for (int i = 0; i < kCards; ++i)
    row.push_back(new TCardWidget(&window, row, i));
  window.show();
  window.activateWindow();
  row.front()->setFocus();
  QApplication::processEvents();
  TWalk walk;
  for (auto _ : state)
    for (int i = 0; i < pressCount(); ++i)
      press(walk.next());
  if (QApplication::focusWidget() != row[size_t(walk.At)])
    state.SkipWithError("the walk lost a press");
}

constexpr TPair kPairs[] = {
    {"walk_36_cards", walkOurs, walkQt, "qt_widgets"},
};

} // namespace

int main(int argc, char** argv)
{
  const int result = runPairedBenchmarks(argc,
                                         argv,
                                         kPairs,
                                         benchmark::kMillisecond,
                                         "Time per 1,000 presses over a 36-card hand, ours / Qt's:",
                                         startPlatform);
  gPlatform.reset();
  return result;
}
