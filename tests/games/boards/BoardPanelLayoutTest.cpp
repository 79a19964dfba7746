// Where a board panel puts its strips and squares: the placement of each rotation on an 8 x 8
// chess-framed board of 420 x 420 with the strips' readings, the table and plain frames, the
// strips' turns, OnBorderItem seeing each label placed, and the resize.
#include "tests/games/boards/BoardPanelFixture.h"

#include "tests/TestRowName.h"

#include <algorithm>

namespace board_panel_test {
namespace {

// A strip's captions in the order they stand on the screen (top to bottom, left to right).
QString reading(const TBorderPanel* aStrip)
{
  if (!aStrip)
    return u"none"_s;
  QList<std::pair<int, QString>> placed;
  for (int i = 0; i < aStrip->Count(); ++i) {
    const auto* label = dynamic_cast<const TLabel*>(aStrip->Children(i));
    const QRect r = label->Obj()->bounds();
    placed.append({r.top() + r.left(), label->Caption()});
  }
  std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QString text;
  for (const auto& [at, caption] : placed)
    text += caption;
  return text;
}

struct TPlacementRow {
  const char* Name;
  qint32 Rotation;
  QPoint Square00;
  QPoint Square10;
  QPoint Square01;
  const char* Left;
  const char* Top;
};
void PrintTo(const TPlacementRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name, row.Rotation, row.Left, row.Top);
}

class BoardPlacement : public BoardPanelFixture, public testing::WithParamInterface<TPlacementRow> {};

// Squares are 50 x 50 inside strips 10 thick; the numbers and letters face the squares they
// name whatever the turn.
TEST_P(BoardPlacement, SquaresAndStripsFollowTheRotation)
{
  const TPlacementRow& row = GetParam();
  makePanel(TBorderType::btChess, row.Rotation).setSize(420, 420);
  EXPECT_EQ(boundsOf(at(0, 0)), QRect(row.Square00, QSize(50, 50)));
  EXPECT_EQ(boundsOf(at(1, 0)).topLeft(), row.Square10);
  EXPECT_EQ(boundsOf(at(0, 1)).topLeft(), row.Square01);
  EXPECT_EQ(reading(panel->BorderLeft()), QString::fromLatin1(row.Left));
  EXPECT_EQ(reading(panel->BorderTop()), QString::fromLatin1(row.Top));
  EXPECT_EQ(boundsOf(*panel->BorderTop()), QRect(10, 0, 400, 10));
  EXPECT_EQ(boundsOf(*panel->BorderLeft()), QRect(0, 10, 10, 400));
  EXPECT_EQ(boundsOf(*panel->BorderRight()), QRect(410, 10, 10, 400));
  EXPECT_EQ(boundsOf(*panel->BorderBottom()), QRect(10, 410, 400, 10));
}

const TPlacementRow kPlacementRows[] = {
    {"Upright", 0, {10, 10}, {60, 10}, {10, 60}, "87654321", "ABCDEFGH"},
    {"Quarter", 90, {360, 10}, {360, 60}, {310, 10}, "ABCDEFGH", "12345678"},
    {"Half", 180, {360, 360}, {310, 360}, {360, 310}, "12345678", "HGFEDCBA"},
    {"ThreeQuarters", 270, {10, 360}, {10, 310}, {60, 360}, "HGFEDCBA", "87654321"},
};
INSTANTIATE_TEST_SUITE_P(Rotation,
                         BoardPlacement,
                         testing::ValuesIn(kPlacementRows),
                         test_rows::TNameFrom<&TPlacementRow::Name>());

TEST_F(BoardPanelFixture, TheLabelsOfAnUprightChessFrameCentreOverTheirColumns)
{
  makePanel(TBorderType::btChess).setSize(420, 420);
  const TBorderPanel* top = panel->BorderTop();
  ASSERT_EQ(top->Count(), 8);
  EXPECT_EQ(boundsOf(*top->Children(0)), QRect(0, 0, 50, 10));
  EXPECT_EQ(boundsOf(*top->Children(7)), QRect(350, 0, 50, 10));
  EXPECT_EQ(reading(panel->BorderRight()), u"87654321"_s);
  EXPECT_EQ(reading(panel->BorderBottom()), u"ABCDEFGH"_s);
  const auto* label = dynamic_cast<const TLabel*>(top->Children(0));
  EXPECT_EQ(label->Name, u"p1"_s);
  EXPECT_EQ(label->GetfontSize(), TBorderPanel::kLabelFontSize);
}

// A table frame has the letters above only; without a frame the squares fill the panel.
TEST_F(BoardPanelFixture, TableAndPlainFramesPlaceTheSquaresAfterTheirStrips)
{
  makePanel(TBorderType::btTable).setSize(420, 420);
  EXPECT_EQ(panel->BorderLeft(), nullptr);
  EXPECT_EQ(panel->BorderBottom(), nullptr);
  EXPECT_EQ(reading(panel->BorderTop()), u"ABCDEFGH"_s);
  EXPECT_EQ(boundsOf(at(0, 0)).topLeft(), QPoint(0, 10));
  EXPECT_EQ(boundsOf(at(7, 7)), QRect(367, 368, 52, 51));
}

TEST_F(BoardPanelFixture, WithoutAFrameTheSquaresFillThePanel)
{
  makePanel(TBorderType::btNone).setSize(400, 320);
  EXPECT_EQ(panel->Count(), 64);
  EXPECT_EQ(boundsOf(at(0, 0)), QRect(0, 0, 50, 40));
  EXPECT_EQ(boundsOf(at(7, 7)), QRect(350, 280, 50, 40));
}

// From 180 back to 0 is two more clockwise turns (the turn is brought to 180, not -180).
TEST_F(BoardPanelFixture, HalfATurnAndBackTurnsTheStripsTwiceMore)
{
  makePanel(TBorderType::btChess);
  TBorderPanel* left = panel->BorderLeft();
  TBorderPanel* top = panel->BorderTop();
  TBorderPanel* right = panel->BorderRight();
  TBorderPanel* bottom = panel->BorderBottom();
  board->SetRotation(180);
  EXPECT_EQ(panel->BorderLeft(), right);
  EXPECT_EQ(panel->BorderTop(), bottom);
  board->SetRotation(0);
  EXPECT_EQ(panel->BorderLeft(), left);
  EXPECT_EQ(panel->BorderTop(), top);
  panel->rotateBorders(0, 90);
  EXPECT_EQ(panel->BorderTop(), left);
  EXPECT_EQ(panel->BorderRight(), top);
  EXPECT_EQ(panel->BorderBottom(), right);
  EXPECT_EQ(panel->BorderLeft(), bottom);
}

// The board's OnBorderItem gets each label once it has its caption and bounds (the top strip
// spans the width less two strip thicknesses, 280 here, also in a table frame).
TEST_F(BoardPanelFixture, OnBorderItemSeesEachLabelPlaced)
{
  makeBoard(3, 2);
  THtScriptParser& parser = script(u"procedure Border(l: TObject; i: integer; letters: boolean);\n"
                                   "begin\n  note(l, i, letters);\nend;\nbegin\nend"_s);
  boards.Data.OnBorderItem.Bind(parser.FindProc(u"Border"_s));
  makePanel(TBorderType::btTable).setSize(300, 110);
  EXPECT_EQ(notes(), QStringList({u"A@0,0 0 True"_s, u"B@93,0 1 True"_s, u"C@186,0 2 True"_s}));
}

// A panel in the flow is laid out again when its window's size changes; an absolutely placed
// one is not.
TEST_F(BoardPanelFixture, AResizeLaysTheBoardOutAgainUnlessThePanelIsAbsolute)
{
  makePanel(TBorderType::btNone);
  panel->setSize(160, 160);
  screen->Realign();
  EXPECT_EQ(boundsOf(at(1, 1)), QRect(20, 20, 20, 20));
  panel->TControl::setSize(320, 320);
  screen->Realign();
  EXPECT_EQ(boundsOf(at(1, 1)), QRect(40, 40, 40, 40)) << "the resize laid the squares out again";
  panel->SetAbsoluteBounds(0, 0, 80, 80);
  EXPECT_EQ(boundsOf(at(1, 1)), QRect(40, 40, 40, 40)) << "an absolute panel keeps its squares";
}

} // namespace
} // namespace board_panel_test
