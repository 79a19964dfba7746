// The chess engine on real game room screens (GameScreenFixture.h): only the serving instance
// sets up a start position; a member's window reads the game from the synchronised squares.
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/ChessGameEngine.h"
#include "tests/games/boards/BoardFixture.h"
#include "tests/games/boards/BoardRoomFixture.h"

namespace chess_engine_room_test {
namespace {

using namespace Qt::StringLiterals;
using game_screen_test::TGameScreen;

class ChessEngineRoom : public boards_test::BoardRoomFixture {
protected:
  TBoardExDataItem& boardOn(TGameScreen& aRoom) { return unsizedBoardOn(aRoom); }
  static qsizetype pieces(const TBoardExDataItem& aBoard)
  {
    qsizetype count = 0;
    for (const qint64 word : boards_test::words(aBoard.Param()))
      count += word != 0 ? 1 : 0;
    return count;
  }

  TChessEngineClassScope fMaker{[](TBoardExDataItem& aBoard, qint32 aKind, TConfigParam* aHistory) {
    return std::unique_ptr<TObject>(std::make_unique<TChessGameEngine>(&aBoard, aKind, aHistory));
  }};
};

TEST_F(ChessEngineRoom, OnlyTheServingInstanceSetsUp)
{
  TGameScreen* serving = manager();
  ASSERT_NE(serving, nullptr);
  TGameScreen* member = client(*serving);
  ASSERT_NE(member, nullptr);
  ASSERT_FALSE(member->Room()->isServer());

  TBoardExDataItem& memberBoard = boardOn(*member);
  ASSERT_NE(memberBoard.chessGameEngine(0, nullptr), nullptr);
  EXPECT_EQ(memberBoard.numCols(), 8);
  EXPECT_EQ(pieces(memberBoard), 0);

  // The serving side's writes apply at once (apply mode 2), as inside its synchronisation.
  TBoardExDataItem& servingBoard = boardOn(*serving);
  TCustomRoomConfig& config = *serving->Room();
  const quint8 mode = config.ApplyMode();
  config.setApplyMode(2);
  ASSERT_NE(servingBoard.chessGameEngine(0, nullptr), nullptr);
  config.setApplyMode(mode);
  EXPECT_EQ(pieces(servingBoard), 32);
}

} // namespace
} // namespace chess_engine_room_test
