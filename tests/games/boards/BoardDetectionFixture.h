// The move detection's board: board data "board" with the fields piece (4 bits) and color
// (1 bit) and one 8 x 8 board bound to the parameter tst.board of a game room configuration
// (over the rooms' recording host), armed, every square shown by a stand-in control whose
// picture the test gives; and a player that records what a detection plays, as text.
#pragma once

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/ObjectValue.h"
#include "games/CustomExDataItem.h"
#include "games/GameScripts.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/BoardLinks.h"
#include "games/boards/BoardMoveDetection.h"
#include "games/boards/Square.h"
#include "media/BitMapImage.h"
#include "tests/games/GameRoomFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace board_detection_test {

using namespace Qt::StringLiterals;

// A square's control: shows a picture or not, as the test says.
class TSquareControlStandIn : public TObject, public ISquareControl, public IExDataImageElement {
public:
  QString positionText() const override { return QString(); }
  void setFocus() override {}
  void Update() override {}
  void Repaint() override {}
  void SetBackgroundColor(qint32) override {}
  const TBitMapImage* PictureSource() const override { return nullptr; }
  bool HasPictureCopy() const override { return Shows; }
  void SetPictureCopy(const TBitMapImage*, std::unique_ptr<TBitMapImage> aCopy) override { Shows = aCopy != nullptr; }

  bool Shows = false;
};

// What a detection plays, one line a step: "fly 12>28", "gone 28^" (^: raised), "moved 12>28
// capture" or "moved 12>28 swap", "changed 5", "refresh 12".
class TRecordingPlay : public IBoardPairPlay {
public:
  bool animationsEnabled() override { return Animate; }
  void movePicture(TSquare& aFrom, TSquare* aTo, bool aRaise) override
  {
    const QString raised = aRaise ? u"^"_s : QString();
    if (aTo)
      Log << u"fly %1>%2%3"_s.arg(aFrom.Index()).arg(aTo->Index()).arg(raised);
    else
      Log << u"gone %1%2"_s.arg(aFrom.Index()).arg(raised);
  }
  void moved(TSquare& aSrc, TSquare& aDst, bool aNotExchange) override
  {
    Log << u"moved %1>%2 %3"_s.arg(aSrc.Index()).arg(aDst.Index()).arg(aNotExchange ? u"capture"_s : u"swap"_s);
  }
  void changed(TSquare& aSquare) override { Log << u"changed %1"_s.arg(aSquare.Index()); }
  void refreshImage(TSquare& aSquare) override { Log << u"refresh %1"_s.arg(aSquare.Index()); }

  bool Animate = true;
  QStringList Log;
};

class BoardDetectionFixture : public game_room_test::TGameRoomFixture {
protected:
  static constexpr qint32 kSide = 8;

  // The game and board classes for scripts on the global engine, once per process.
  static void registerScripts()
  {
    static const bool registered = [] {
      RegisterGameScripts(GetScriptGlobal());
      RegisterBoardExDataScripts(GetScriptGlobal());
      return true;
    }();
    (void)registered;
  }

  void SetUp() override
  {
    game_room_test::TGameRoomFixture::SetUp();
    room = std::make_unique<game_room_test::TGameRoom>();
    data = std::make_unique<TBoardExData>(nullptr, u"board"_s);
    data->addData(u"piece"_s, 4)->addData(u"color"_s, 1);
    board = addBoard(u"board"_s);
    board->setSize(kSide, kSide);
    showAll(*board);
    data->Done();
  }
  void TearDown() override
  {
    data.reset();
    controls.clear();
    room.reset();
    game_room_test::TGameRoomFixture::TearDown();
  }

  TBoardExDataItem* addBoard(const QString& aName)
  {
    TConfigParam* param = room->config->get(u"tst"_s)->addGlobalParam(
        aName, TConfigParamType::cpExData, static_cast<TObject*>(data.get()), false);
    return dynamic_cast<TBoardExDataItem*>(param->Obj());
  }
  // Every square of aBoard gets a stand-in control.
  void showAll(TBoardExDataItem& aBoard)
  {
    for (qint32 i = 0; i < aBoard.numCols() * aBoard.numRows(); ++i) {
      controls.push_back(std::make_unique<TSquareControlStandIn>());
      aBoard.get(i, 0)->setItem(controls.back().get());
    }
  }
  // The control of a square of the board.
  TSquareControlStandIn& control(qint32 aPosition) const
  {
    return *dynamic_cast<TSquareControlStandIn*>(board->get(aPosition, 0)->item());
  }

  // The words of an 8 x 8 board, 0 but at the positions given.
  static QList<qint64> words(const std::map<qint32, qint64>& aPieces, qint32 aCount = kSide * kSide)
  {
    QList<qint64> made(aCount, 0);
    for (const auto& [position, word] : aPieces)
      made[position] = word;
    return made;
  }
  // Each square shows a picture when its word in aWords is not 0.
  void picturesOf(const QList<qint64>& aWords)
  {
    for (qint32 i = 0; i < qint32(aWords.size()); ++i)
      control(i).Shows = aWords[i] != 0;
  }

  std::unique_ptr<game_room_test::TGameRoom> room;
  std::unique_ptr<TBoardExData> data;
  TBoardExDataItem* board = nullptr;
  std::vector<std::unique_ptr<TSquareControlStandIn>> controls;
};

} // namespace board_detection_test
