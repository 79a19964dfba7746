// The board panel's keyboard: the step and edge table without and with rotation, refusals with
// their counted blanks, keys that are not handled, the one-dimensional mode, the first square
// when nothing is focused, and squares that cannot take the focus (the light squares of
// draughts) passed over, with the depth of the search counted over every square and key.
#include "tests/games/boards/BoardPanelFixture.h"

#include "tests/TestRowName.h"

#include <algorithm>

namespace board_panel_test {
namespace {

// The base panel's key table, called as its key handling calls it.
bool key(TBoardExPanel& aPanel, quint16 aKey, TShiftState aShift = 0)
{
  switch (aKey) {
  case kVkLeft: return aPanel.navigateHorizontal(aShift, false, false, false, 0);
  case kVkRight: return aPanel.navigateHorizontal(aShift, true, false, false, 0);
  case kVkHome: return aPanel.navigateHorizontal(aShift, false, true, false, 0);
  case kVkEnd: return aPanel.navigateHorizontal(aShift, true, true, false, 0);
  case kVkUp: return aPanel.navigateVertical(aShift, false, false, false, 0);
  case kVkDown: return aPanel.navigateVertical(aShift, true, false, false, 0);
  case kVkPrior: return aPanel.navigateVertical(aShift, false, true, false, 0);
  case kVkNext: return aPanel.navigateVertical(aShift, true, true, false, 0);
  default: return false;
  }
}

struct TStepRow {
  const char* Name;
  qint32 Rotation;
  QPoint From;
  quint16 Key;
  TShiftState Shift;
  QPoint To;
};
void PrintTo(const TStepRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name, row.Rotation, row.Key, row.Shift);
}

class BoardSteps : public BoardPanelFixture, public testing::WithParamInterface<TStepRow> {};

TEST_P(BoardSteps, MoveTheFocusWhereTheKeyPointsOnTheScreen)
{
  const TStepRow& row = GetParam();
  makePanel(TBorderType::btNone, row.Rotation);
  at(row.From.x(), row.From.y()).setFocus();
  EXPECT_TRUE(key(*panel, row.Key, row.Shift));
  EXPECT_EQ(focusedAt(), u"%1,%2"_s.arg(row.To.x()).arg(row.To.y()));
  EXPECT_TRUE(at(row.To.x(), row.To.y()).Obj()->hasFocus());
  EXPECT_EQ(beeps(), 0);
}

const TStepRow kStepRows[] = {
    {"AltEndToTheCorner", 0, {0, 0}, kVkEnd, kShiftAlt, {7, 7}},
    {"CtrlEndUpRight", 0, {0, 7}, kVkEnd, kShiftCtrl, {7, 0}},
    {"AltUpIsUpRight", 0, {3, 3}, kVkUp, kShiftAlt, {4, 2}},
    {"CtrlDownIsDownRight", 0, {3, 3}, kVkDown, kShiftCtrl, {4, 4}},
    {"AltLeftIsUpLeft", 0, {3, 3}, kVkLeft, kShiftAlt, {2, 2}},
    {"CtrlUpIsUpLeft", 0, {3, 3}, kVkUp, kShiftCtrl, {2, 2}},
    {"CtrlRightIsUpRight", 0, {3, 3}, kVkRight, kShiftCtrl, {4, 2}},
    {"AltRightIsDownRight", 0, {3, 3}, kVkRight, kShiftAlt, {4, 4}},
    {"CtrlLeftIsDownLeft", 0, {3, 3}, kVkLeft, kShiftCtrl, {2, 4}},
    {"AltDownIsDownLeft", 0, {3, 3}, kVkDown, kShiftAlt, {2, 4}},
    {"PageDownToTheBottom", 0, {3, 3}, kVkNext, 0, {3, 7}},
    {"PageUpToTheTop", 0, {3, 3}, kVkPrior, 0, {3, 0}},
    {"HomeToTheLeft", 0, {3, 3}, kVkHome, 0, {0, 3}},
    {"AltEndStopsAtTheEdge", 0, {5, 0}, kVkEnd, kShiftAlt, {7, 2}},
    {"QuarterRight", 90, {3, 3}, kVkRight, 0, {3, 2}},
    {"QuarterDown", 90, {3, 3}, kVkDown, 0, {4, 3}},
    {"QuarterLeft", 90, {3, 3}, kVkLeft, 0, {3, 4}},
    {"QuarterUp", 90, {3, 3}, kVkUp, 0, {2, 3}},
    {"HalfRight", 180, {3, 3}, kVkRight, 0, {2, 3}},
    {"HalfDown", 180, {3, 3}, kVkDown, 0, {3, 2}},
    {"ThreeQuartersRight", 270, {3, 3}, kVkRight, 0, {3, 4}},
    {"ThreeQuartersDown", 270, {3, 3}, kVkDown, 0, {2, 3}},
    {"ThreeQuartersEnd", 270, {3, 3}, kVkEnd, 0, {3, 7}},
    {"QuarterAltRightIsDownRightOnScreen", 90, {3, 3}, kVkRight, kShiftAlt, {4, 2}},
};
INSTANTIATE_TEST_SUITE_P(Table, BoardSteps, testing::ValuesIn(kStepRows), test_rows::TNameFrom<&TStepRow::Name>());

// Right at the right edge beeps, keeps the focus and says the square again with one more
// blank each time (a name-change event); a move afterwards sets the counter back to 1.
TEST_F(BoardPanelFixture, ARefusedStepBeepsAndRepeatsTheSquareWithOneMoreBlank)
{
  makePanel(TBorderType::btChess);
  at(7, 3).setFocus();
  platform.clearAccEvents();
  EXPECT_EQ(press(kVkRight), 0) << "the key is consumed";
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(at(7, 3).Obj()->hasFocus());
  EXPECT_EQ(nameOf(at(7, 3)), u"  c73 H5"_s);
  EXPECT_EQ(nameEvents(at(7, 3)), 1);
  press(kVkRight);
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(nameOf(at(7, 3)), u"   c73 H5"_s);
  press(kVkLeft);
  EXPECT_EQ(focusedAt(), u"6,3"_s);
  EXPECT_EQ(gAnnounceCounter, 1);
  press(kVkLeft);
  EXPECT_EQ(nameOf(at(5, 3)), u" c53 F5"_s);
  EXPECT_EQ(beeps(), 2);
}

// Shift, and Ctrl with Alt, are left to the desktop and the screen reader.
TEST_F(BoardPanelFixture, ShiftAndCtrlAltAreNotHandled)
{
  makePanel();
  at(3, 3).setFocus();
  EXPECT_FALSE(key(*panel, kVkRight, kShiftShift));
  EXPECT_FALSE(key(*panel, kVkRight, kShiftCtrl | kShiftAlt));
  EXPECT_EQ(focusedAt(), u"3,3"_s);
  EXPECT_EQ(beeps(), 0);
}

// In the one-dimensional mode the base panel answers: it walks the children and leaves
// modified keys alone.
TEST_F(BoardPanelFixture, TheOneDimensionalModeIsTheBasePanels)
{
  makePanel();
  panel->SetKeyboardNavigationMode(TKeyboardNavigationMode::knm1D);
  at(7, 0).setFocus();
  EXPECT_TRUE(key(*panel, kVkRight));
  EXPECT_EQ(focusedAt(), u"0,1"_s) << "the next child, not a refusal at the edge";
  EXPECT_FALSE(key(*panel, kVkRight, kShiftAlt));
}

// Without a focused item the first square that can take the focus is taken before the step.
TEST_F(BoardPanelFixture, WithoutAFocusedItemTheFirstFocusableSquareIsTheStart)
{
  makePanel();
  maskLightSquares();
  ASSERT_EQ(panel->focusedItem(), nullptr);
  EXPECT_TRUE(key(*panel, kVkRight));
  EXPECT_EQ(focusedAt(), u"3,0"_s) << "from (1, 0) over (2, 0)";
}

// --- Squares that cannot take the focus ---

TEST_F(BoardPanelFixture, LightSquaresArePassedOver)
{
  makePanel();
  maskLightSquares();
  at(0, 1).setFocus();
  EXPECT_TRUE(key(*panel, kVkRight));
  EXPECT_EQ(focusedAt(), u"2,1"_s);
  EXPECT_EQ(beeps(), 0);
  at(6, 1).setFocus();
  EXPECT_TRUE(key(*panel, kVkRight));
  EXPECT_EQ(focusedAt(), u"6,1"_s) << "(7, 1) cannot take the focus";
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(at(6, 1).Obj()->hasFocus());
}

TEST_F(BoardPanelFixture, EndLandsOnTheLastFocusableSquareAndASecondEndBeeps)
{
  makePanel();
  maskLightSquares();
  at(0, 1).setFocus();
  EXPECT_TRUE(key(*panel, kVkEnd));
  EXPECT_EQ(focusedAt(), u"6,1"_s);
  EXPECT_EQ(beeps(), 0);
  EXPECT_TRUE(key(*panel, kVkEnd));
  EXPECT_EQ(focusedAt(), u"6,1"_s);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(nameOf(at(6, 1)), u"  c61"_s);
  EXPECT_TRUE(key(*panel, kVkHome));
  EXPECT_EQ(focusedAt(), u"0,1"_s);
  EXPECT_TRUE(key(*panel, kVkNext));
  EXPECT_EQ(focusedAt(), u"0,7"_s);
}

// A panel that records the depth of every navigation call.
class TDepthPanel : public TBoardExPanel {
public:
  using TBoardExPanel::TBoardExPanel;
  bool navigateHorizontal(TShiftState s, bool f, bool e, bool r, quint16 k) override
  {
    Deepest = std::max(Deepest, int(k));
    return TBoardExPanel::navigateHorizontal(s, f, e, r, k);
  }
  bool navigateVertical(TShiftState s, bool f, bool e, bool r, quint16 k) override
  {
    Deepest = std::max(Deepest, int(k));
    return TBoardExPanel::navigateVertical(s, f, e, r, k);
  }
  int Deepest = 0;
};

// From every square of a masked 10 x 8 board, with every navigation key plain, with Alt and
// with Ctrl, in every rotation: the search ends within the board's width or height, and the
// focus ends on a square that can take it.
TEST_F(BoardPanelFixture, NoKeyPressSearchesDeeperThanTheBoard)
{
  makeBoard(10, 8);
  TDepthPanel& depth = makePanel<TDepthPanel>();
  maskLightSquares();
  const quint16 keys[] = {kVkLeft, kVkRight, kVkHome, kVkEnd, kVkUp, kVkDown, kVkPrior, kVkNext};
  const TShiftState shifts[] = {0, kShiftAlt, kShiftCtrl};
  const int limit = std::max(board->numCols(), board->numRows());
  int presses = 0;
  for (const qint32 rotation : {0, 90, 180, 270}) {
    board->SetRotation(rotation);
    for (qint32 y = 0; y < board->numRows(); ++y)
      for (qint32 x = 0; x < board->numCols(); ++x)
        for (const quint16 k : keys)
          for (const TShiftState s : shifts) {
            if ((x + y) % 2 == 0)
              continue;
            panel->setFocusedItemSilently(&at(x, y));
            depth.Deepest = 0;
            EXPECT_TRUE(key(*panel, k, s));
            EXPECT_LE(depth.Deepest, limit) << x << "," << y << " key " << k << " shift " << s;
            EXPECT_TRUE(panel->focusedItem()->GetFocusable()) << x << "," << y << " key " << k;
            ++presses;
          }
  }
  EXPECT_EQ(presses, 4 * 40 * 8 * 3);
}

} // namespace
} // namespace board_panel_test
