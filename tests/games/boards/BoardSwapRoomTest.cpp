// A square's swap on a real game room screen (GameScreenFixture.h): inside the room's
// synchronisation an error cancels it (synchCancel) and does not reach the script, and a swap
// that succeeds is one synchronisation.
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/Square.h"
#include "tests/games/GameScreenFixture.h"
#include "tests/games/boards/BoardFixture.h"
#include "tests/games/boards/BoardRoomFixture.h"

namespace boards_test {
namespace {

using game_screen_test::TGameScreen;

class BoardSwapRoom : public BoardRoomFixture {
protected:
  // The board data "board" on aRoom with a 2 x 1 board "tst.b", armed, the players seated.
  TBoardExDataItem& boardOn(TGameScreen& aRoom)
  {
    TBoardExDataItem* board = &unsizedBoardOn(aRoom);
    TBoardExData& data = *board->BoardOwner();
    board->setSize(2, 1);
    data.Done();
    aRoom.updateExData(true);
    return *board;
  }
};

TEST_F(BoardSwapRoom, AnErrorInsideTheSynchronisationCancelsItAndEndsThere)
{
  TGameScreen* room = manager();
  ASSERT_NE(room, nullptr);
  TBoardExDataItem& board = boardOn(*room);
  // A public array shorter than the board: square 1 is outside it and the exchange raises.
  board.WritePublic({5}, false);
  const qint32 prepares = room->Prepares;
  const qint32 dones = room->Dones;
  const qsizetype announced = room->Announced.size();
  TSquare* first = board.get(0, 0);
  EXPECT_NO_THROW(EXPECT_EQ(first->swap(board.get(1, 0)), first));
  EXPECT_EQ(room->Prepares, prepares + 1);
  EXPECT_EQ(room->Dones, dones);
  EXPECT_EQ(room->Announced.size(), announced + 1);
  EXPECT_EQ(words(board.Param()), QList<qint64>{5});
  EXPECT_FALSE(room->Room()->Locked());
}

TEST_F(BoardSwapRoom, ASwapThatSucceedsIsOneSynchronisation)
{
  TGameScreen* room = manager();
  ASSERT_NE(room, nullptr);
  TBoardExDataItem& board = boardOn(*room);
  board.WritePublic({5, 6}, false);
  const qint32 prepares = room->Prepares;
  const qint32 dones = room->Dones;
  board.get(0, 0)->swap(board.get(1, 0));
  EXPECT_EQ(room->Prepares, prepares + 1);
  EXPECT_EQ(room->Dones, dones + 1);
  EXPECT_EQ(words(board.Param()), (QList<qint64>{6, 5}));
  EXPECT_FALSE(room->Room()->Locked());
}

} // namespace
} // namespace boards_test
