// Board data on a plain parameter set: the data "board" with no screen, boards made by cpExData
// parameters of the section "tst", private arrays (cpDynArr) given to boards and to the data
// when a test asks, and every parameter step-synchronised so that step counters can be read.
// Stand-ins of the board panel, the square control and the chess engine record what the data
// asks of them.
#pragma once

#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "games/CustomExDataItem.h"
#include "games/CustomExPanel.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/BoardLinks.h"
#include "games/boards/Square.h"
#include "media/BitMapImage.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace boards_test {

using namespace Qt::StringLiterals;

// The board panel's border strips as the board turns them.
class TPanelStandIn : public TObject, public IExDataPanel, public IBoardPanel {
public:
  quint8 FocusableMode() const override { return 0; }
  void SetFocusableMode(quint8) override {}
  void SetDrawImageMode(qint32) override {}
  void SetBackgroundColor(qint32) override {}
  void itemReleased() override {}
  void rotateBorders(qint32 aOld, qint32 aNew) override { Turns << u"%1->%2"_s.arg(aOld).arg(aNew); }
  QStringList Turns;
};

// A square's control: its position text and what the square asked of it.
class TSquareControlStandIn : public TObject, public ISquareControl, public IExDataImageElement {
public:
  QString positionText() const override { return Position; }
  void setFocus() override { Calls << u"focus"_s; }
  void Update() override { Calls << u"update"_s; }
  void Repaint() override { Calls << u"repaint"_s; }
  void SetBackgroundColor(qint32 aValue) override { Calls << u"color %1"_s.arg(aValue); }
  const TBitMapImage* PictureSource() const override { return Source; }
  bool HasPictureCopy() const override { return Copy != nullptr; }
  void SetPictureCopy(const TBitMapImage* aSource, std::unique_ptr<TBitMapImage> aCopy) override
  {
    Source = aSource;
    Copy = std::move(aCopy);
  }
  QString Position;
  QStringList Calls;
  const TBitMapImage* Source = nullptr;
  std::unique_ptr<TBitMapImage> Copy;
};

// The chess engine a fake maker makes: its board, kind and history parameter.
class TEngineStandIn : public TObject {
public:
  TEngineStandIn(TBoardExDataItem& aBoard, qint32 aKind, TConfigParam* aHistory)
      : Board(&aBoard), Kind(aKind), History(aHistory)
  {
    ++Alive;
  }
  ~TEngineStandIn() override { --Alive; }
  TBoardExDataItem* Board;
  qint32 Kind;
  TConfigParam* History;
  static inline int Alive = 0;
};

inline TChessEngineMaker engineStandInMaker()
{
  return [](TBoardExDataItem& aBoard, qint32 aKind, TConfigParam* aHistory) -> std::unique_ptr<TObject> {
    return std::make_unique<TEngineStandIn>(aBoard, aKind, aHistory);
  };
}

// A parameter set with one board data on it: boards from cpExData parameters of the section
// "tst", cpDynArr arrays, every parameter step-synchronised so that step counters can be read.
struct TBoardSet {
  TConfigSection* section() { return Set.get(u"tst"_s); }
  // A board bound to a new cpExData parameter; aPrivate: it holds a private array of its own.
  TBoardExDataItem& addBoard(const QString& aName, bool aPrivate = false)
  {
    TConfigParam* param =
        section()->addGlobalParam(aName, TConfigParamType::cpExData, static_cast<TObject*>(&Data), aPrivate);
    param->stepSynch();
    auto* board = dynamic_cast<TBoardExDataItem*>(param->Obj());
    EXPECT_NE(board, nullptr);
    if (aPrivate)
      board->Setprivate(addArray(aName + u"_p"_s));
    return *board;
  }
  // A step-synchronised cpDynArr parameter.
  TConfigParam* addArray(const QString& aName)
  {
    TConfigParam* param = section()->addGlobalParam(aName, TConfigParamType::cpDynArr, TVariantDynArray(), false);
    param->stepSynch();
    return param;
  }
  // Gives the data its data-wide private array.
  TConfigParam* addSharedArray()
  {
    TConfigParam* param = addArray(u"shared"_s);
    Data.InitConfig(param, nullptr);
    return param;
  }

  TConfigManager Set{u"s"_s};
  TBoardExData Data{nullptr, u"board"_s};
};

inline QList<qint64> words(const TConfigParam* aParam)
{
  QList<qint64> out;
  if (aParam && aParam->GetValue().isArray())
    for (const TVariant& item : aParam->GetValue().items())
      out << varToInt64(item);
  return out;
}

inline void setWords(TConfigParam* aParam, const QList<qint64>& aWords)
{
  QList<TVariant> items;
  for (const qint64 word : aWords)
    items << TVariant(word);
  aParam->SetValue(TVariant::array(varVariant, items));
}

class BoardFixture : public ::testing::Test {
protected:
  TBoardExDataItem& addBoard(const QString& aName, bool aPrivate = false) { return boards.addBoard(aName, aPrivate); }
  TConfigParam* addArray(const QString& aName) { return boards.addArray(aName); }
  TConfigParam* addSharedArray() { return boards.addSharedArray(); }

  TBoardSet boards;
  TBoardExData& data = boards.Data;
};

} // namespace boards_test
