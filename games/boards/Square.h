// TSquare, one square of a board: its place (data, board, global index), the named fields of
// its word read and written through its board, and the local presentation state that is never
// synchronised: selection, background colour, the control that shows it and that control's
// picture. The exchange of two squares' words inside a room synchronisation is its swap.
//
// Squares are made by the data's updateSquares and owned by the data. A square a script makes
// with "Create()" has no data and no board: its members answer nil, false, 0 or the empty
// text and change nothing.
//
// Main thread only.
#pragma once

#include "appcore/ParamLinks.h"
#include "config/LiveRef.h"
#include "core/Object.h"
#include "core/Variant.h"

#include <QString>

class TBitMapImage;
class TBoardExData;
class TBoardExDataItem;
class ISquareControl;
struct TClassInfo;

class TSquare : public TObject, public IParamGameObject {
public:
  // The colour of a new square (clrDefault of the colour table).
  static constexpr qint32 kDefaultColor = 144;

  TSquare(TBoardExData* aOwner, TBoardExDataItem* aBoard, qint32 aGlobalIndex);
  // What a script's "Create()" makes: no data, no board.
  TSquare() : TSquare(nullptr, nullptr, -1) {}
  // The control, when it still shows this square, forgets it.
  ~TSquare() override;
  TSquare(const TSquare&) = delete;
  TSquare& operator=(const TSquare&) = delete;

  static const TClassInfo& ScriptClassInfo();

  // --- Place ---
  // The data and the board while they live; nullptr otherwise.
  TBoardExData* Owner() const;
  TBoardExDataItem* Board() const;
  qint32 globalIndex() const override { return fGlobalIndex; }
  // The position on the board (globalIndex - the board's first index); 0 without a board.
  qint32 Index() const;
  // Index mod numCols and Index div numCols; 0 without a board or columns.
  qint32 X() const;
  qint32 Y() const;
  // The control's position text when the square has a control; else the column letter and
  // the row number counted from the bottom ("A8" for (0, 0) of an 8-row board).
  QString posStr() const;

  // --- Named fields ---
  // The field's value of the word in the parameters (Boolean for a 1-bit field, else an
  // integer); an undeclared name raises "TSquare.getDataValue: Name '<name>' of data not
  // found!".
  TVariant getDataValue(const QString& aName) const;
  // A Boolean is written as 1 or 0, anything else converted to Int64; raises like reading.
  void setDataValue(const QString& aName, const TVariant& aValue);

  // --- Texts ---
  // The data's onGetSquareCaption, else the chess engine's caption, else "".
  QString caption(qint32 aGender = 0) const;
  // The data's onGetSquareDescription, else "".
  QString description(qint32 aGender = 0) const;

  // --- Selection and colour ---
  bool selected() const noexcept { return fSelected; }
  // Raises "TSquare.selected: Selection mode is disabled" while the board's selectMode is off
  // (the flag stays); a focused square's panel announces the change.
  void setSelected(bool aValue);
  qint32 backgroundColor() const noexcept { return fBackgroundColor; }
  // A new colour goes to the control too.
  void SetbackgroundColor(qint32 aValue);

  // --- Control and picture ---
  // The control while it lives; nullptr when none.
  TObject* item() const;
  void setItem(TObject* aItem);
  void setFocus();
  // The data's onGetImage, else the board engine's picture, given to setImage; nothing
  // without a control.
  void refreshImage();
  // The control keeps a copy of aImage (nullptr: no picture) unless it shows it already.
  void setImage(TBitMapImage* aImage);
  // refreshImage, then the control's Update.
  void update();

  // --- Moves ---
  // Exchanges the words of this square and aOther inside a room synchronisation when one is
  // wanted (an exception inside cancels it and does not pass on); else directly. Returns this.
  TSquare* swap(TSquare* aOther);

private:
  ISquareControl* control() const;

  TLiveRef<TObject> fOwner;
  TLiveRef<TObject> fBoard;
  qint32 fGlobalIndex;
  TLiveRef<TObject> fItem;
  bool fSelected = false;
  qint32 fBackgroundColor = kDefaultColor;
};
