// Board data on a plain parameter set: where a square's word is read and written, board sizes
// and global indexes, rotation, square names, the exchange of two squares' words, selection
// and the chess engine a board makes.
#include "core/Exception.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/games/boards/BoardFixture.h"

namespace boards_test {
namespace {

class BoardData : public BoardFixture {};

// --- Where words live ---

TEST_F(BoardData, ReadsTakeTheFirstPresentArrayAndWritesGoToEach)
{
  // Each array holds a different number at square 1, so the value read names its source: shared
  // wins over private, private over public.
  const struct {
    const char* Name;
    bool Shared;
    bool Private;
    qint64 Read; // piece of square 1: shared 3, private 2, public 1
  } rows[] = {{"public_only", false, false, 1},
              {"private_held", false, true, 2},
              {"shared_only", true, false, 3},
              {"shared_and_private", true, true, 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    TBoardSet set;
    set.Data.addData(u"piece"_s, 4);
    TConfigParam* shared = row.Shared ? set.addSharedArray() : nullptr;
    TBoardExDataItem* board = &set.addBoard(u"b"_s, row.Private);
    TConfigParam* pub = board->Param();
    TConfigParam* priv = board->PrivateParam();
    board->setSize(2, 1);
    setWords(pub, {0, 1});
    if (priv)
      setWords(priv, {0, 2});
    if (shared)
      setWords(shared, {0, 3});
    EXPECT_EQ(varToInt64(board->get(1, 0)->getDataValue(u"piece"_s)), row.Read);

    const quint32 pubStep = pub->stepCounter();
    const quint32 privStep = priv ? priv->stepCounter() : 0;
    const quint32 sharedStep = shared ? shared->stepCounter() : 0;
    board->get(1, 0)->setDataValue(u"piece"_s, TVariant(9));
    EXPECT_EQ(words(pub), (QList<qint64>{0, 9}));
    EXPECT_EQ(pub->stepCounter(), pubStep + 1);
    if (priv) {
      EXPECT_EQ(words(priv), (QList<qint64>{0, 9}));
      EXPECT_EQ(priv->stepCounter(), privStep + 1);
    }
    if (shared) {
      EXPECT_EQ(words(shared), (QList<qint64>{0, 9}));
      // The shared array receives the word but its counter stands still, unlike the public and
      // private ones, which step once for this write.
      EXPECT_EQ(shared->stepCounter(), sharedStep);
    }
  }
}

// --- Sizes ---

TEST_F(BoardData, ASecondBoardStartsAfterTheFirst)
{
  TBoardExDataItem& first = addBoard(u"a"_s);
  TBoardExDataItem& second = addBoard(u"b"_s);
  first.setSize(8, 8);
  second.setSize(3, 3);
  // 8 x 8 gives 64 squares, indexes 0 to 63. The 3 x 3 board adds nine, 73 in all, and its square
  // (2, 1) is position 2 + 1 * 3 = 5, so 64 + 5 = 69.
  EXPECT_EQ(second.OwnerStart(), 64);
  EXPECT_EQ(data.SquareCount(), 73);
  EXPECT_EQ(second.get(2, 1)->globalIndex(), 69);
  EXPECT_EQ(second.get(2, 1)->Board(), &second);
  EXPECT_EQ(data.objectAt(69), second.squareAt(2, 1));
  // squareAt checks x against the columns and gives null, although 3 + 0 * 3 would be a valid
  // position; get makes no such check.
  EXPECT_EQ(second.squareAt(3, 0), nullptr);
}

// Words are kept by position, not by coordinates. On the 4 x 4 board word 3 belongs to (3, 0);
// after the cut to nine words, position 3 is (0, 1) of the 3 x 3 board, which now reads 3.
TEST_F(BoardData, AResizeKeepsTheWordsAtTheirPositions)
{
  TBoardExDataItem& board = addBoard(u"a"_s);
  data.addData(u"piece"_s, 8);
  board.setSize(4, 4);
  QList<qint64> sixteen;
  for (qint64 i = 0; i < 16; ++i)
    sixteen << i;
  setWords(board.Param(), sixteen);
  board.setSize(3, 3);
  EXPECT_EQ(words(board.Param()), (QList<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(varToInt64(board.get(0, 1)->getDataValue(u"piece"_s)), 3);
}

TEST_F(BoardData, ResizingAnEarlierBoardAfterALaterOneHasSquaresRaisesAndChangesNothing)
{
  TBoardExDataItem& first = addBoard(u"a"_s);
  TBoardExDataItem& second = addBoard(u"b"_s);
  first.setSize(2, 2);
  second.setSize(2, 2);
  try {
    // Going from 4 to 9 squares would move the second board's start from 4 to 9, so the call
    // raises and leaves columns, words and the square count as they were.
    first.setSize(3, 3);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"TBoardExDataItem.setSize: Boards are sized in the order they were added"_s);
  }
  EXPECT_EQ(first.numCols(), 2);
  EXPECT_EQ(words(first.Param()).size(), 4);
  EXPECT_EQ(data.SquareCount(), 8);
  // A resize that keeps the count passes.
  first.setSize(4, 1);
  EXPECT_EQ(first.numCols(), 4);
}

TEST_F(BoardData, GetOutsideTheSquareListRaisesTheListError)
{
  TBoardExDataItem& board = addBoard(u"a"_s);
  board.setSize(2, 2);
  // x is not checked against the columns: (2, 0) is position 2.
  EXPECT_EQ(board.get(2, 0)->globalIndex(), 2);
  try {
    // 0 + 2 * 2 = 4 is one past the last position, 3, and it is the number the message carries.
    board.get(0, 2);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"List index out of bounds (4)"_s);
  }
}

TEST_F(BoardData, ClearBeforeInitialisationDoesNothingAndAfterItBoardsKeepTheirSizes)
{
  TBoardExDataItem& board = addBoard(u"a"_s);
  board.setSize(2, 2);
  data.Clear();
  EXPECT_EQ(data.SquareCount(), 4);
  data.Done();
  EXPECT_TRUE(data.GetInitialized());
  data.Clear();
  // Clear drops the squares and the initialised state, but the board remembers its 2 x 2 size, and
  // updateSize makes the four squares again from it.
  EXPECT_EQ(data.SquareCount(), 0);
  EXPECT_FALSE(data.GetInitialized());
  EXPECT_EQ(board.numCols(), 2);
  board.updateSize();
  EXPECT_EQ(data.SquareCount(), 4);
}

// --- Rotation ---

TEST_F(BoardData, RotationIsBroughtToQuartersAndTurnsThePanelsStrips)
{
  TBoardExDataItem& board = addBoard(u"a"_s);
  TPanelStandIn panel;
  board.setExPanel(&panel);
  // The stored angle is the quarter at or below the written one, within one full turn: 100 drops
  // to 90 and 359 to 270, while 450 - 360 = 90 and -90 + 360 = 270.
  const struct {
    qint32 Written;
    qint32 Stored;
  } rows[] = {{100, 90}, {359, 270}, {450, 90}, {-90, 270}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Written);
    // Back to 0 so that each row's turn starts from the same angle. This reset can itself turn the
    // strips and mark the data changed, so the log and the flag are cleared after it.
    board.SetRotation(0);
    panel.Turns.clear();
    data.SetChanged(false);
    board.SetRotation(row.Written);
    EXPECT_EQ(board.Rotation(), row.Stored);
    EXPECT_EQ(panel.Turns, QStringList{u"0->%1"_s.arg(row.Stored)});
    EXPECT_TRUE(data.Changed());
  }
  data.SetChanged(false);
  panel.Turns.clear();
  board.SetRotation(270);
  EXPECT_FALSE(data.Changed());
  EXPECT_TRUE(panel.Turns.isEmpty());
  // The panel is a local and dies before the fixture's board, so the link is cut first.
  board.setExPanel(nullptr);
}

// --- posStr ---

TEST_F(BoardData, ASquareIsNamedByColumnLetterAndRowFromTheBottomOrByItsControl)
{
  TBoardExDataItem& board = addBoard(u"a"_s);
  board.setSize(8, 8);
  // y and the row names run in opposite directions: with 8 rows, y = 0 gives 8 - 0 = 8 and y = 7
  // gives 8 - 7 = 1.
  EXPECT_EQ(board.get(0, 0)->posStr(), u"A8"_s);
  EXPECT_EQ(board.get(7, 7)->posStr(), u"H1"_s);
  TSquareControlStandIn control;
  control.Position = u"e4"_s;
  board.get(0, 0)->setItem(&control);
  EXPECT_EQ(board.get(0, 0)->posStr(), u"e4"_s);
}

TEST_F(BoardData, AControlLinkDoesNotOutliveTheControl)
{
  TBoardExDataItem& board = addBoard(u"a"_s);
  board.setSize(1, 1);
  {
    TSquareControlStandIn control;
    board.get(0, 0)->setItem(&control);
    EXPECT_EQ(board.get(0, 0)->item(), &control);
  }
  // The control was destroyed at the end of the block; the square's link turned null by itself,
  // and the name is computed again.
  EXPECT_EQ(board.get(0, 0)->item(), nullptr);
  EXPECT_EQ(board.get(0, 0)->posStr(), u"A1"_s);
}

// --- Swap ---

TEST_F(BoardData, SwapWithinOneBoardExchangesEveryArrayItHolds)
{
  TConfigParam* shared = addSharedArray();
  TBoardExDataItem& board = addBoard(u"a"_s, true);
  board.setSize(2, 1);
  setWords(board.Param(), {1, 2});
  setWords(board.PrivateParam(), {10, 20});
  setWords(shared, {100, 200});
  const quint32 pub = board.Param()->stepCounter();
  const quint32 priv = board.PrivateParam()->stepCounter();
  data.Swap(board.get(0, 0), board.get(1, 0));
  EXPECT_EQ(words(board.Param()), (QList<qint64>{2, 1}));
  EXPECT_EQ(words(board.PrivateParam()), (QList<qint64>{20, 10}));
  EXPECT_EQ(words(shared), (QList<qint64>{200, 100}));
  // Two words of the array changed, yet the counter moves once: a swap inside one parameter is a
  // single step.
  EXPECT_EQ(board.Param()->stepCounter(), pub + 1);
  EXPECT_EQ(board.PrivateParam()->stepCounter(), priv + 1);
}

TEST_F(BoardData, SwapBetweenBoardsTakesPrivateValuesFromWhereTheyLive)
{
  // The squares swapped are p's second, holding private 20, and q's first, holding private 30.
  // With both private arrays the two values change places. If q has neither a private nor a shared
  // array, p receives 0 and its 20 appears in no array afterwards. If p has only the shared array,
  // its private value is read there: 200 goes into q's array.
  const struct {
    const char* Name;
    bool Shared;
    bool PrivateP;
    bool PrivateQ;
    QList<qint64> PrivP; // after the swap; empty: p holds none
    QList<qint64> PrivQ;
  } rows[] = {
      {"both_private", false, true, true, {10, 30}, {20, 40}},
      {"first_private_no_shared", false, true, false, {10, 0}, {}},
      {"second_private_with_shared", true, false, true, {}, {200, 40}},
      {"no_private", true, false, false, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    TBoardSet set;
    TConfigParam* shared = row.Shared ? set.addSharedArray() : nullptr;
    // Sizes each board as soon as it is added, so p takes global indexes 0 and 1 and q takes 2 and
    // 3.
    auto board = [&](const QString& aName, bool aPrivate) {
      TBoardExDataItem* b = &set.addBoard(aName, aPrivate);
      b->setSize(2, 1);
      return b;
    };
    TBoardExDataItem* p = board(u"p"_s, row.PrivateP);
    TBoardExDataItem* q = board(u"q"_s, row.PrivateQ);
    setWords(p->Param(), {1, 2});
    setWords(q->Param(), {3, 4});
    if (row.PrivateP)
      setWords(p->PrivateParam(), {10, 20});
    if (row.PrivateQ)
      setWords(q->PrivateParam(), {30, 40});
    if (shared)
      setWords(shared, {100, 200, 300, 400});
    const quint32 pStep = p->Param()->stepCounter();
    const quint32 qStep = q->Param()->stepCounter();
    // Square (1, 0) of p with square (0, 0) of q.
    set.Data.Swap(p->get(1, 0), q->get(0, 0));
    EXPECT_EQ(words(p->Param()), (QList<qint64>{1, 3}));
    EXPECT_EQ(words(q->Param()), (QList<qint64>{2, 4}));
    EXPECT_EQ(p->Param()->stepCounter(), pStep + 1);
    EXPECT_EQ(q->Param()->stepCounter(), qStep + 1);
    if (row.PrivateP) {
      EXPECT_EQ(words(p->PrivateParam()), row.PrivP);
    }
    if (row.PrivateQ) {
      EXPECT_EQ(words(q->PrivateParam()), row.PrivQ);
    }
    if (shared) {
      // Global indexes 1 and 2 change places: 200 was p's second word, 300 q's first.
      EXPECT_EQ(words(shared), (QList<qint64>{100, 300, 200, 400}));
    }
  }
}

TEST_F(BoardData, ASquaresSwapWithoutSynchronisationPassesTheErrorOn)
{
  TBoardExDataItem& board = addBoard(u"a"_s);
  board.setSize(2, 1);
  setWords(board.Param(), {5}); // shorter than the board: position 1 is outside
  EXPECT_THROW(board.get(0, 0)->swap(board.get(1, 0)), Exception);
  EXPECT_EQ(words(board.Param()), (QList<qint64>{5}));
  setWords(board.Param(), {5, 6});
  EXPECT_EQ(board.get(0, 0)->swap(board.get(1, 0)), board.get(0, 0));
  EXPECT_EQ(words(board.Param()), (QList<qint64>{6, 5}));
}

// --- Selection and colour ---

TEST_F(BoardData, SelectingWithSelectModeOffRaisesAndKeepsTheFlag)
{
  TBoardExDataItem& board = addBoard(u"a"_s);
  board.setSize(2, 1);
  try {
    board.get(1, 0)->setSelected(true);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"TSquare.selected: Selection mode is disabled"_s);
  }
  EXPECT_FALSE(board.get(1, 0)->selected());
  board.selectMode = true;
  TSquareControlStandIn control;
  board.get(1, 0)->setItem(&control);
  board.get(1, 0)->setSelected(true);
  // The refused attempt ran before the control was linked, so the log holds just the accepted
  // selection's calls.
  EXPECT_EQ(control.Calls, (QStringList{u"update"_s, u"repaint"_s}));
  EXPECT_EQ(board.firstSelected(), board.get(1, 0));
  board.unselectAll();
  EXPECT_EQ(board.firstSelected(), nullptr);
}

TEST_F(BoardData, TheBoardsColourGoesToEverySquareAndItsControl)
{
  TBoardExDataItem& board = addBoard(u"a"_s);
  board.setSize(2, 1);
  TSquareControlStandIn control;
  board.get(0, 0)->setItem(&control);
  board.SetbackgroundColor(5);
  EXPECT_EQ(board.get(1, 0)->backgroundColor(), 5);
  EXPECT_EQ(control.Calls, QStringList{u"color 5"_s});
  board.SetbackgroundColor(5);
  EXPECT_EQ(control.Calls.size(), 1);
}

// --- Texts and pictures from the board's engine ---

// An engine that names and paints squares.
class TPaintingEngine : public TObject, public IBoardEngine {
public:
  QString squareCaption(TSquare& aSquare) override { return u"caption of "_s + aSquare.posStr(); }
  TBitMapImage* squareImage(TSquare&) override { return &Picture; }
  TBitMapImage Picture{2, 2};
};

TEST_F(BoardData, TheEnginesCaptionAndPictureServeASquareWithoutScriptRoutines)
{
  // Pictures need the platform's picture library.
  const THeadlessGuiPlatform platform;
  TBoardExDataItem& board = addBoard(u"a"_s);
  board.setSize(1, 2);
  auto engine = std::make_unique<TPaintingEngine>();
  // Read before the engine is moved into the board, since the move empties the local pointer; the
  // picture's address stays the same.
  TBitMapImage* picture = &engine->Picture;
  board.SetEngine(std::move(engine));
  TSquare* square = board.get(0, 1);
  EXPECT_EQ(square->caption(), u"caption of A1"_s);
  EXPECT_EQ(square->description(), QString());
  // Without a control there is no picture to refresh.
  square->update();
  TSquareControlStandIn control;
  square->setItem(&control);
  square->update();
  EXPECT_EQ(control.Source, picture);
  ASSERT_NE(control.Copy, nullptr);
  EXPECT_NE(control.Copy.get(), picture);
  EXPECT_EQ(control.Calls, (QStringList{u"repaint"_s, u"update"_s}));
  // The picture it shows already is not copied again.
  const TBitMapImage* copy = control.Copy.get();
  square->refreshImage();
  EXPECT_EQ(control.Copy.get(), copy);
  square->setImage(nullptr);
  EXPECT_EQ(control.Copy, nullptr);
}

// --- Chess engine ---

TEST_F(BoardData, ChessGameEngineNeedsARegisteredMakerAndFreesTheEngineBefore)
{
  TBoardExDataItem& board = addBoard(u"a"_s);
  try {
    board.chessGameEngine(1, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), u"Game engine class TChessGameEngine is not registered"_s);
  }
  const TChessEngineClassScope maker(engineStandInMaker());
  auto* first = dynamic_cast<TEngineStandIn*>(board.chessGameEngine(1, nullptr));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Board, &board);
  EXPECT_EQ(first->History, nullptr);
  EXPECT_EQ(TEngineStandIn::Alive, 1);
  TConfigParam* history = addArray(u"hist"_s);
  auto* second = dynamic_cast<TEngineStandIn*>(board.chessGameEngine(2, history));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->History, history);
  // Still one alive although two were made: the first was freed, so first is a dangling pointer
  // from here on and must not be used.
  EXPECT_EQ(TEngineStandIn::Alive, 1);
  EXPECT_EQ(board.Engine(), second);
}

} // namespace
} // namespace boards_test
