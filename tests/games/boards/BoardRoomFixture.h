// Board data on real game room screens (GameScreenFixture.h): the board data "board" made on a
// room as a game script makes it, with one board bound to the parameter "tst.b", the players
// seated. The tests size and arm it as they need.
#pragma once

#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "tests/games/GameScreenFixture.h"

namespace boards_test {

class BoardRoomFixture : public game_screen_test::GameScreenFixture {
protected:
  // The board data "board" on aRoom with the unsized board "tst.b", the players seated.
  TBoardExDataItem& unsizedBoardOn(game_screen_test::TGameScreen& aRoom)
  {
    using namespace Qt::StringLiterals;
    auto made = std::make_unique<TBoardExData>(&aRoom, u"board"_s);
    made->SetOnPrepareParams([&aRoom](ICustomExData& prepared) { aRoom.prepareParamsExData(prepared); });
    auto& data = static_cast<TBoardExData&>(aRoom.AddExData(std::move(made)));
    data.registerParams();
    aRoom.Room()->get(u"tst"_s)->addGlobalParam(
        u"b"_s, TConfigParamType::cpExData, static_cast<TObject*>(&data), false);
    seat(aRoom);
    auto* board = dynamic_cast<TBoardExDataItem*>(param(aRoom, u"tst.b"_s)->Obj());
    EXPECT_NE(board, nullptr);
    return *board;
  }
};

} // namespace boards_test
