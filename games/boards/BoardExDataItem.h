// TBoardExDataItem, one board of a board data: a grid of numCols x numRows squares whose words
// live in the board's public cpExData array (row order, position X + Y * numCols) and, when
// the board holds its private part, in its private cpDynArr array of the same shape. Its
// squares are the data's squares from fOwnerStart on. The board reads and writes the named
// fields of its squares' words, fits its arrays to its size, turns its rotation, and keeps
// the chess engine that chessGameEngine makes.
//
// The board's update and its move query (the detection of moves between two word arrays) are
// in the move detection's files.
//
// Main thread only.
#pragma once

#include "games/CustomExDataItem.h"
#include "scripter/EventAdapters.h"
#include "scripter/ScriptEnumerator.h"

#include <QList>

class TBoardExData;
class TSquare;

class TBoardExDataItem : public TCustomExDataItem {
public:
  // The picture mode of a new board (dimStretchAdaptive).
  static constexpr qint32 kDefaultDrawImageMode = 8;

  TBoardExDataItem(TBoardExData* aOwner, TConfigParam* aParam, bool aPrivateExists);
  // What a script's "Create()" makes: no data, no parameter.
  TBoardExDataItem() : TBoardExDataItem(nullptr, nullptr, false) {}
  ~TBoardExDataItem() override;

  static const TClassInfo& ScriptClassInfo();

  TBoardExData* BoardOwner() const;

  // --- Size and squares ---
  qint32 numCols() const noexcept { return fNumCols; }
  qint32 numRows() const noexcept { return fNumRows; }
  // The global index of the board's first square (set by the data's updateSquares).
  qint32 OwnerStart() const noexcept { return fOwnerStart; }
  void SetOwnerStart(qint32 aValue) noexcept { fOwnerStart = aValue; }
  // Stores the size and runs updateSize; returns the board. When a later board has squares
  // already and the number of squares would change, raises "TBoardExDataItem.setSize: Boards
  // are sized in the order they were added" and changes nothing.
  TBoardExDataItem* setSize(qint32 aNumCols, qint32 aNumRows);
  // Fits the public (and held private) array to numCols x numRows (new words 0, words past
  // the end dropped, the others keep their positions), then the data's updateSquares.
  void updateSize();
  // The data's square fOwnerStart + x + y * numCols (x is not checked against numCols); a
  // position outside the square list raises the list's index error.
  TSquare* get(qint32 aX, qint32 aY) const;

  // --- Rotation ---
  qint32 Rotation() const noexcept { return fRotation; }
  // Brings any value to 0, 90, 180 or 270; a change turns the panel's border strips and marks
  // the data changed. The stored value again does nothing.
  void SetRotation(qint32 aValue);

  // --- Engine ---
  // Frees an owned engine (a shared one is dropped), makes a chess engine on this board through
  // the registered maker and keeps it owned; raises "Game engine class TChessGameEngine is not
  // registered" without a maker.
  TObject* chessGameEngine(qint32 aKind, TConfigParam* aConfHist);

  // --- Named fields of the squares' words ---
  // aWord -1: the word is read from the parameters (data-wide private, else the held private
  // array, else the public array); another aWord is the word itself. An undeclared name raises
  // "TSquare.getDataValue: Name '<name>' of data not found!".
  TVariant readDataValue(qint32 aGlobalIndex, const QString& aName, qint64 aWord) const;
  // Writes the field into every array that holds the square (BoardExData.h); each array is
  // stored back whole, the step counters of the board's private and public parameters advance.
  void writeDataValue(qint32 aGlobalIndex, const QString& aName, qint64 aValue);

  // --- The arrays ---
  // The word of a square as this side reads it: the data-wide private array's (by global
  // index) when the data has one, else the held private array's, else the public array's; 0
  // outside the array.
  qint64 readWord(qint32 aGlobalIndex) const;
  // Whether this client reads and writes the private array (it holds the private part).
  bool holdsPrivate() const noexcept { return PrivateDataState() == kOwnPrivateData; }
  QList<qint64> PublicWords() const;
  // Empty unless the board holds its private part.
  QList<qint64> PrivateWords() const;
  // Writes an array back whole; aStep: advance the parameter's step counter.
  void WritePublic(const QList<qint64>& aWords, bool aStep);
  void WritePrivate(const QList<qint64>& aWords, bool aStep);
  // The length of the public array.
  qint32 wordCount() const;

  // --- TCustomExDataItem ---
  // Every square of the board gets the colour, then the framework's operation.
  void SetbackgroundColor(qint32 aValue) override;
  // The square of the panel's focused item; nullptr when none.
  TObject* Focused() override;
  // The first selected square among positions below both the public array's length and
  // numCols x numRows; nullptr when none.
  TObject* firstSelected() override;
  // Clears the selection of those same squares.
  void unselectAll() override;

  // --- Move detection (the move detection's files add UpdateData and changeQuery here) ---
  // Once the data is initialised and the board armed, plays the last applied change of the
  // public array (its value before that change against its value now) unless it played these
  // words already, then the framework's update (BoardMoveDetection.cpp).
  void UpdateData() override;
  // An external change, or one while the data is not initialised or has no onMoveQuery, is
  // allowed; else the detection judges it pair by pair (BoardMoveDetection.cpp).
  void changeQuery(TCustomRoomChanger* aChanger) override;

  // --- IParamGameDataItem ---
  TKind itemKind() const override { return TKind::Board; }
  // The square (x, y) of the board; nullptr outside it.
  TObject* squareAt(qint32 aX, qint32 aY) const override;

  // --- Published events (run by the move detection) ---
  TScriptEventSlot onMoved;
  TScriptEventSlot onChanged;

private:
  // readWord with the data looked up once by the caller.
  qint64 readWord(const TBoardExData& aData, qint32 aGlobalIndex) const;
  // The squares of positions below the public array's length and numCols x numRows.
  template <class F> void forSelectable(F&& aVisit) const;

  qint32 fNumCols = 0;
  qint32 fNumRows = 0;
  qint32 fOwnerStart = 0;
  qint32 fRotation = 0;
  // The move detection: the public words the last update played, so that an update of the data
  // that did not change this board plays its last change only once (BoardMoveDetection.cpp).
  QList<qint64> fPlayed;
};

// The for-in loop of scripts over a board: the squares of the positions below the public
// array's length at the loop's start, row by row from row 0.
class TBoardExDataItemEnumerator : public THtScriptEnumerator {
public:
  // aItem must be a board: otherwise "Invalid class typecast". Starts before position 0.
  explicit TBoardExDataItemEnumerator(TObject* aItem);
  bool Next() override;
  // The square of the position as a script object; a board freed during the walk raises
  // "Object instance expected".
  void GetCurrent(TVariant& aValue) override;

private:
  TLiveRef<TObject> fItem;
  qint32 fCount = 0;
  qint32 fIndex = -1;
};
