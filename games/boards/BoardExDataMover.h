// TBoardExDataMover, one detected pair of a proposed change of a board's words, handed to the
// board data's onMoveQuery: the source and destination squares, their old and new words, and
// whether the pair is a change of one square, a move into an empty square (or an exchange) or
// a move onto an occupied square. The detection itself is BoardMoveDetection.h.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "core/Variant.h"
#include "games/CustomExDataMover.h"

class TBoardExDataItem;
class TSquare;
class THtScriptParser;
struct TClassInfo;

// What a pair does; the value names become script constants.
// ORDER MATTERS: scripts hold the numbers.
enum class TBoardExDataMoverMode : quint8 {
  bmChange, // one square's word changed, no partner
  bmSwap,   // a piece moved into an empty square, or two squares exchanged their words
  bmMove,   // a piece moved onto an occupied square, or changed on its way
};

class TBoardExDataMover : public TCustomExDataMover {
public:
  // A word of a pair that is not given: its value is read from the board's parameters when a
  // field of it is asked.
  static constexpr qint64 kNoWord = -1;

  // A mover of aOwner's change query (aChanger: none for a script's own mover), holding no
  // squares, refused without a message.
  TBoardExDataMover(TBoardExDataItem* aOwner, TCustomRoomChanger* aChanger);
  // What a script's "Create()" makes: no board, no changer.
  TBoardExDataMover() : TBoardExDataMover(nullptr, nullptr) {}

  static const TClassInfo& ScriptClassInfo();

  // --- The three ways of filling the mover (Allow and Error are left as they are) ---
  // One square's word changed: source and destination are aSquare.
  void initChange(TSquare* aSquare, qint64 aOld, qint64 aNew);
  // aSrc's piece went into aDst (or the two exchanged their words).
  void initSwap(TSquare* aSrc, TSquare* aDst, qint64 aDstOld, qint64 aDstNew);
  // aSrc's piece went onto aDst's.
  void initMove(TSquare* aSrc, TSquare* aDst, qint64 aSrcOld, qint64 aSrcNew, qint64 aDstOld, qint64 aDstNew);

  // The squares while they live; nullptr otherwise.
  TSquare* Src() const;
  TSquare* Dst() const;
  qint64 SrcOld() const noexcept { return fSrcOld; }
  qint64 SrcNew() const noexcept { return fSrcNew; }
  qint64 DstOld() const noexcept { return fDstOld; }
  qint64 DstNew() const noexcept { return fDstNew; }
  TBoardExDataMoverMode Mode() const noexcept { return fMode; }
  // A mover that holds no squares (a script's own, or one not yet filled) is none of the
  // three.
  bool isChange() const { return Src() && fMode == TBoardExDataMoverMode::bmChange; }
  bool isSwap() const { return Src() && fMode == TBoardExDataMoverMode::bmSwap; }
  bool isMove() const { return Src() && fMode == TBoardExDataMoverMode::bmMove; }

  // The named field aName of aWord of aSquare, read on the mover's board (kNoWord: from the
  // parameters now). A name no field has, a mover without a board or without that square
  // raises "TSquare.getDataValue: Name '<aName>' of data not found!".
  TVariant fieldValue(TSquare* aSquare, qint64 aWord, const QString& aName) const;

private:
  TBoardExDataItem* board() const;
  void fill(TSquare* aSrc,
            TSquare* aDst,
            qint64 aSrcOld,
            qint64 aSrcNew,
            qint64 aDstOld,
            qint64 aDstNew,
            TBoardExDataMoverMode aMode);

  TLiveRef<TSquare> fSrc;
  TLiveRef<TSquare> fDst;
  qint64 fSrcOld = kNoWord;
  qint64 fSrcNew = kNoWord;
  qint64 fDstOld = kNoWord;
  qint64 fDstNew = kNoWord;
  TBoardExDataMoverMode fMode = TBoardExDataMoverMode::bmChange;
};

// The mover's by-name members (BoardScripts.cpp): the exact names, then the prefixed field
// members; any other name goes to the framework's mover handler.
struct TMemberCall;
bool BoardExDataMoverHandler(TMemberCall& call);
// The board scripts' registrations of the mover (BoardScripts.cpp): first of all the
// enumeration TBoardExDataMoverMode, last the class TBoardExDataMover.
void RegisterBoardMoverModeScripts(THtScriptParser* aGlobal);
void RegisterBoardMoverScripts(THtScriptParser* aGlobal);
