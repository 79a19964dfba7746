// The square controls of a board panel: names, focusability, colour, caption with selection and
// position, description, the focusing text, the click relays after the click, selection by a
// long press, and the board data's Clear while a panel shows it.
#include "tests/games/boards/BoardPanelFixture.h"

#include "core/NamedColors.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardMoveDetection.h"
#include "media/Animation.h"
#include "media/AnimationManager.h"
#include "media/BitMapImage.h"
#include "platform/headless/HeadlessHostWindow.h"
#include "platform/headless/HeadlessPicture.h"

namespace board_panel_test {
namespace {

TEST_F(BoardPanelFixture, EachSquareHasANamedFocusableControlInRowOrder)
{
  makeBoard(3, 2);
  board->get(2, 1)->SetbackgroundColor(5);
  makePanel();
  ASSERT_EQ(panel->Count(), 6);
  EXPECT_EQ(static_cast<TControl*>(panel->Children(0))->Name, u"s_0_0"_s);
  EXPECT_EQ(static_cast<TControl*>(panel->Children(5))->Name, u"s_2_1"_s);
  EXPECT_EQ(&at(2, 1), panel->Children(5));
  EXPECT_TRUE(at(0, 0).GetFocusable());
  EXPECT_EQ(at(2, 1).GetbackgroundColor(), TColor(5));
  EXPECT_EQ(panel->KeyboardNavigationMode(), TKeyboardNavigationMode::knm2D);
  EXPECT_TRUE(panel->GetFocusable());
  EXPECT_EQ(board->Panel(), panel);
}

// A square's control holds a copy of the square's picture from its creation on and draws it
// inverted while the square is selected; a control without a picture draws nothing.
TEST_F(BoardPanelFixture, AControlShowsItsSquaresPictureInvertedWhileSelected)
{
  makeBoard(2, 2);
  TBitMapImage red(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      red.Obj()->canvas().setPixel(QPoint(x, y), 0x0000FF);
  captions->Picture = &red;
  captions->PictureAt = QPoint(1, 1);
  makePanel().setSize(40, 40);
  EXPECT_TRUE(at(1, 1).HasPictureCopy());
  EXPECT_EQ(at(1, 1).PictureSource(), &red);
  EXPECT_FALSE(at(0, 1).HasPictureCopy());
  std::unique_ptr<TNativePicture> target = platform.pictures().blank(QSize(20, 20), false);
  at(1, 1).paintImage(&target->canvas());
  EXPECT_EQ(target->pixel(QPoint(10, 10)), 0x0000FFu);
  board->selectMode = true;
  board->get(1, 1)->setSelected(true);
  at(1, 1).paintImage(&target->canvas());
  EXPECT_EQ(target->pixel(QPoint(10, 10)), 0xFFFF00u);
  std::unique_ptr<TNativePicture> empty = platform.pictures().blank(QSize(20, 20), false);
  const TNativeColor before = empty->pixel(QPoint(10, 10));
  at(0, 1).paintImage(&empty->canvas());
  EXPECT_EQ(empty->pixel(QPoint(10, 10)), before);
}

// A square's window shows its colour: the paint buffer starts as the square's background, so a
// square without a piece is its colour, not black.
TEST_F(BoardPanelFixture, TheWindowOfAnEmptySquareShowsItsColour)
{
  makeBoard(2, 1);
  board->get(0, 0)->SetbackgroundColor(ColorFromName(u"ivory"_s));
  board->get(1, 0)->SetbackgroundColor(ColorFromName(u"gray"_s));
  makePanel().setSize(40, 20);
  struct Row {
    const char* name;
    qint32 x;
    const char* colour;
  };
  const Row rows[] = {
      {"ivory square", 0, "#f0ffff"},
      {"grey square", 1, "#808080"},
  };
  for (const Row& row : rows) {
    auto* window = dynamic_cast<THeadlessHostWindow*>(at(row.x, 0).Obj());
    ASSERT_NE(window, nullptr) << row.name;
    const QStringList painted = window->paint();
    EXPECT_TRUE(painted.contains(u"picture 20x20 %1 into 0,0 20x20"_s.arg(QLatin1StringView(row.colour))))
        << row.name << ": " << painted.join(u'|').toStdString();
  }
}

// An item that never placed a picture (an empty square before a piece lands on it) answers its
// own corner and size as the picture's place, so an animation that ends there stays on the
// board instead of adding the unplaced marker to the square's position.
TEST_F(BoardPanelFixture, AnEmptySquaresPictureIsPlacedOnTheSquareItself)
{
  makeBoard(2, 1);
  makePanel().setSize(40, 20);
  EXPECT_EQ(at(1, 0).PictureOffset(), QPoint(0, 0));
  EXPECT_EQ(at(1, 0).PictureSize(), QSize(20, 20));

  // A piece flying to it ends on the square's own area.
  RegisterAnimationScripts(GetScriptGlobal());
  TBitMapImage red(10, 10);
  captions->Picture = &red;
  captions->PictureAt = QPoint(0, 0);
  board->get(0, 0)->refreshImage();
  makeBoardPlay(*board)->movePicture(*board->get(0, 0), board->get(1, 0), false);
  auto* manager = dynamic_cast<TAnimationManager*>(panel->AnimationManager());
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->Count(), 1);
  EXPECT_EQ(manager->Items(0)->ToBounds().size(), QSize(20, 20));
  EXPECT_LT(manager->Items(0)->ToBounds().left(), 100);
}

// The caption is the square's caption and position ("E2" for (4, 6) in a chess frame only),
// trimmed; a selected square of a selecting board starts with "selected".
TEST_F(BoardPanelFixture, CaptionsJoinTheSquaresCaptionAndItsChessPosition)
{
  makePanel(TBorderType::btChess);
  EXPECT_EQ(at(4, 6).positionText(), u"E2"_s);
  EXPECT_EQ(at(4, 6).Caption(), u"c46 E2"_s);
  EXPECT_EQ(nameOf(at(4, 6)), u"c46 E2"_s);
  board->selectMode = true;
  board->get(4, 6)->setSelected(true);
  EXPECT_EQ(at(4, 6).Caption(), u"selected c46 E2"_s);
}

TEST_F(BoardPanelFixture, OtherFramesHaveNoPositionText)
{
  makePanel(TBorderType::btTable);
  EXPECT_EQ(at(4, 6).positionText(), QString());
  EXPECT_EQ(at(4, 6).Caption(), u"c46"_s);
}

// The description is set without a change notification.
TEST_F(BoardPanelFixture, TheDescriptionIsSetWithoutANotification)
{
  makePanel();
  platform.clearAccEvents();
  at(1, 1).SetDescription(u"a knight"_s);
  EXPECT_EQ(at(1, 1).Obj()->accRecord().Description, u"a knight"_s);
  for (const auto& entry : platform.accEvents())
    EXPECT_NE(entry.Event, TAccEvent::DescriptionChange);
}

// setFocus names the control with the counter's blanks, its caption and the panel's
// accessibility text for (board, square, last horizontal, last modified), then sets both.
TEST_F(BoardPanelFixture, FocusingNamesTheSquareWithTheAccessibilityText)
{
  makePanel();
  THtScriptParser& parser = script(u"function Acc(b, s: TObject; h, m: boolean): string;\n"
                                   "begin\n  if h then result := 'h' else result := 'v';\n"
                                   "  if m then result := result + 'm';\n"
                                   "  note(b = nil, s = nil);\nend;\nbegin\nend"_s);
  panel->OnGetItemCaptionAccessibility.Bind(parser.FindFunction(u"Acc"_s));
  panel->SetLastKey(false, false);
  gAnnounceCounter = 2;
  at(2, 3).setFocus();
  EXPECT_EQ(nameOf(at(2, 3)), u"  c23 v"_s);
  EXPECT_EQ(notes(), QStringList{u"False False"_s});
  EXPECT_TRUE(panel->LastHorizontal());
  EXPECT_TRUE(panel->LastModified());
  EXPECT_EQ(panel->focusedItem(), &at(2, 3));
  EXPECT_TRUE(at(2, 3).Obj()->hasFocus());
}

// The board's onClick runs with the square after the click has returned; the panel stops
// announcing until the focus moves.
TEST_F(BoardPanelFixture, ASquareClickRunsTheBoardsOnClickAfterTheClick)
{
  makeBoard(4, 4);
  QStringList clicks;
  board->onClick.Program = [&](TObject* aSender) {
    auto* square = dynamic_cast<TSquare*>(aSender);
    clicks << (square ? u"%1,%2"_s.arg(square->X()).arg(square->Y()) : u"panel"_s);
  };
  makePanel();
  at(2, 1).Click();
  EXPECT_TRUE(clicks.isEmpty()) << "not inside the click";
  EXPECT_EQ(panel->focusedItem(), &at(2, 1));
  EXPECT_FALSE(panel->AnnounceChanges());
  platform.mainLoop().drain();
  EXPECT_EQ(clicks, QStringList{u"2,1"_s});
  panel->Click();
  EXPECT_EQ(clicks, QStringList({u"2,1"_s, u"panel"_s})) << "the panel's own click has no square";
  at(2, 1).setFocus();
  press(kVkRight);
  EXPECT_TRUE(panel->AnnounceChanges());
}

// A long press without onStartLongClick toggles the selection when the board selects by
// click; toggling while the board does not select raises.
TEST_F(BoardPanelFixture, ALongPressSelectsWhenTheBoardSelectsByClick)
{
  makeBoard(4, 4);
  board->selectMode = true;
  makePanel();
  at(1, 1).squareLongClickStarted();
  EXPECT_TRUE(board->get(1, 1)->selected());
  EXPECT_EQ(panel->focusedItem(), &at(1, 1));
  board->SelectByClick = false;
  at(1, 1).squareLongClickStarted();
  EXPECT_TRUE(board->get(1, 1)->selected()) << "not by click";
  board->selectMode = false;
  try {
    at(1, 1).toggleSelected();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"TSquare.selected: Selection mode is disabled"_s);
  }
}

TEST_F(BoardPanelFixture, LongPressesAndTheirReleaseRelayToTheBoardAfterwards)
{
  makeBoard(4, 4);
  QStringList events;
  board->onStartLongClick.Program = [&](TObject* aSender) {
    events << u"start %1"_s.arg(dynamic_cast<TSquare*>(aSender)->Index());
  };
  board->onStopLongClick.Program = [&](TObject* aSender) {
    events << u"stop %1"_s.arg(dynamic_cast<TSquare*>(aSender)->Index());
  };
  makePanel();
  at(3, 0).squareLongClickStarted();
  at(3, 0).squareLongClickStopped();
  EXPECT_TRUE(events.isEmpty());
  platform.mainLoop().drain();
  EXPECT_EQ(events, QStringList({u"start 3"_s, u"stop 3"_s}));
}

// A click queued for a square that goes before it runs does nothing.
TEST_F(BoardPanelFixture, AQueuedClickOfAFreedSquareDoesNothing)
{
  makeBoard(2, 2);
  int runs = 0;
  board->onClick.Program = [&](TObject*) { ++runs; };
  makePanel();
  at(0, 0).Click();
  boards.Data.clearSquares();
  platform.mainLoop().drain();
  EXPECT_EQ(runs, 0);
}

// The data's Clear frees the squares under a panel that shows them: every control is left
// without a square, reads empty and paints nothing; the panel lives on.
TEST_F(BoardPanelFixture, ClearLeavesEveryControlWithoutASquare)
{
  makePanel(TBorderType::btChess);
  boards.Data.Done();
  ASSERT_TRUE(boards.Data.GetInitialized());
  at(0, 0).setFocus();
  boards.Data.Clear();
  for (int i = 0; i < panel->Count(); ++i)
    if (auto* item = dynamic_cast<TBoardExItem*>(panel->Children(i))) {
      EXPECT_EQ(item->Square(), nullptr);
      EXPECT_EQ(item->Caption(), QString());
      EXPECT_EQ(item->positionText(), QString());
      EXPECT_EQ(item->Picture(), nullptr);
      item->Update();
      item->Repaint();
      EXPECT_EQ(item->Caption(), QString());
    }
  // Keys on controls without squares are let through.
  press(kVkRight);
  press(kVkEnd, kShiftAlt);
}

// A control freed clears its square's link.
TEST_F(BoardPanelFixture, AFreedControlClearsItsSquaresLink)
{
  makePanel();
  TSquare* square = board->get(1, 0);
  std::unique_ptr<TCustomControl> taken = panel->Delete(&at(1, 0));
  taken.reset();
  EXPECT_EQ(square->item(), nullptr);
}

} // namespace
} // namespace board_panel_test
