// TBoardExDataMover: see BoardExDataMover.h.
#include "games/boards/BoardExDataMover.h"

#include "core/ScriptException.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/Square.h"

using namespace Qt::StringLiterals;

// Holds one pair of a board change and reads named fields of it on demand. The three init methods
// all go through fill, which overwrites squares, words and mode together, so nothing of an earlier
// pair survives a refill.
TBoardExDataMover::TBoardExDataMover(TBoardExDataItem* aOwner, TCustomRoomChanger* aChanger)
    : TCustomExDataMover(aOwner, aChanger)
{}

void TBoardExDataMover::initChange(TSquare* aSquare, qint64 aOld, qint64 aNew)
{
  // The words go into the destination half, so after a change from 3 to 5 DstOld() is 3, DstNew()
  // is 5 and SrcOld() is still -1.
  fill(aSquare, aSquare, kNoWord, kNoWord, aOld, aNew, TBoardExDataMoverMode::bmChange);
}

void TBoardExDataMover::initSwap(TSquare* aSrc, TSquare* aDst, qint64 aDstOld, qint64 aDstNew)
{
  fill(aSrc, aDst, kNoWord, kNoWord, aDstOld, aDstNew, TBoardExDataMoverMode::bmSwap);
}

void TBoardExDataMover::initMove(
    TSquare* aSrc, TSquare* aDst, qint64 aSrcOld, qint64 aSrcNew, qint64 aDstOld, qint64 aDstNew)
{
  fill(aSrc, aDst, aSrcOld, aSrcNew, aDstOld, aDstNew, TBoardExDataMoverMode::bmMove);
}

void TBoardExDataMover::fill(TSquare* aSrc,
                             TSquare* aDst,
                             qint64 aSrcOld,
                             qint64 aSrcNew,
                             qint64 aDstOld,
                             qint64 aDstNew,
                             TBoardExDataMoverMode aMode)
{
  fSrc.reset(aSrc);
  fDst.reset(aDst);
  fSrcOld = aSrcOld;
  fSrcNew = aSrcNew;
  fDstOld = aDstOld;
  fDstNew = aDstNew;
  fMode = aMode;
}

TSquare* TBoardExDataMover::Src() const
{
  return fSrc.get();
}

TSquare* TBoardExDataMover::Dst() const
{
  return fDst.get();
}

TBoardExDataItem* TBoardExDataMover::board() const
{
  // Null without an owner, and also when the owner is another kind of data item, so callers must
  // test it.
  return dynamic_cast<TBoardExDataItem*>(Owner());
}

TVariant TBoardExDataMover::fieldValue(TSquare* aSquare, qint64 aWord, const QString& aName) const
{
  const TBoardExDataItem* owner = board();
  // A square freed since the fill arrives here as nullptr from Src() or Dst(), and must be stopped
  // before globalIndex() is called on it.
  if (!owner || !aSquare)
    throw EHtScriptException(u"TSquare.getDataValue: Name '"_s + aName + u"' of data not found!"_s);
  return owner->readDataValue(aSquare->globalIndex(), aName, aWord);
}
