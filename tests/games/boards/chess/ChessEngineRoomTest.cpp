// The chess engine on real game room screens (GameScreenFixture.h): only the serving instance
// sets up a start position; a member's window reads the game from the synchronised squares.
#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/LiveRef.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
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

// The "pieces" menu of the room screen lists the sets with the one in use checked; choosing one
// changes the set of this engine and moves the check, and the menu goes with the engine.
TEST_F(ChessEngineRoom, ThePiecesMenuListsTheSetsAndGoesWithTheEngine)
{
  TGameScreen* serving = manager();
  ASSERT_NE(serving, nullptr);
  TBoardExDataItem& board = boardOn(*serving);
  auto* engine = dynamic_cast<TChessGameEngine*>(board.chessGameEngine(0, nullptr));
  ASSERT_NE(engine, nullptr);
  TMenuItemList* menu = engine->PiecesMenu();
  ASSERT_NE(menu, nullptr);
  const QStringList names = TChessGameEngine::PieceSetNames();
  ASSERT_EQ(menu->Count(), names.size());
  EXPECT_EQ(names.size(), 47);
  const auto checked = [&] {
    QStringList found;
    for (int i = 0; i < menu->Count(); ++i)
      if (const auto* item = dynamic_cast<const TMenuItem*>(menu->Item(i)); item && item->Checked())
        found << item->Name();
    return found;
  };
  EXPECT_EQ(checked(), QStringList{engine->PieceSet()});
  // "letter", clicked as the user would: this engine's set changes, the setting does not.
  const TConfigParam* setting = Conf->findSection(u"games"_s)->find(TChessGameEngine::kSetSetting);
  ASSERT_NE(setting, nullptr);
  const TVariant before = setting->GetValue();
  const qsizetype letter = names.indexOf(u"letter"_s);
  ASSERT_GE(letter, 0);
  auto* item = dynamic_cast<TMenuItem*>(menu->Item(int(letter)));
  ASSERT_NE(item, nullptr);
  item->QueueClick();
  drain();
  EXPECT_EQ(engine->PieceSet(), u"letter"_s);
  EXPECT_EQ(checked(), QStringList{u"letter"_s});
  EXPECT_EQ(setting->GetValue(), before);
  const TLiveRef<TObject> alive(menu);
  board.SetEngine(nullptr);
  EXPECT_EQ(alive.object(), nullptr);
}

} // namespace
} // namespace chess_engine_room_test
