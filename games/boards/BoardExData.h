// TBoardExData, the board data of one board game: the named fields of the square words
// (BoardFields.h), the list of every square of every board in global index order, the boards
// (BoardExDataItem.h) bound to cpExData parameters, and the exchange of two squares' words.
// The squares (Square.h) read and write their fields through their boards.
//
// Where a square's word lives: the data-wide private parameter (one word per square of all
// boards, by global index) when the data has one, the board's private array when the board
// holds its private part, and the board's public array (row order). Reads take the first of
// these that exists; writes go to each.
//
// Main thread only.
#pragma once

#include "appcore/ParamLinks.h"
#include "games/CustomExData.h"
#include "games/boards/BoardFields.h"
#include "scripter/EventAdapters.h"

#include <QList>

#include <memory>
#include <vector>

class TBoardExDataItem;
class TSquare;

// A square's text from a script: the routine runs with (the square, the gender as an integer)
// and its result is taken as text. An error of the routine passes to the caller.
class TSquareTextEvent : public TScriptEventSlot {
public:
  // False without a routine.
  bool Run(TSquare* aSquare, qint32 aGender, QString& aText) const;
};

class TBoardExData : public TCustomExData, public IParamGameData {
public:
  // The framework's data with no squares, no fields and no script functions.
  TBoardExData(TCustomInterf* aOwner, const QString& aName);
  // What a script's "Create()" makes: no screen, no name.
  TBoardExData() : TBoardExData(nullptr, QString()) {}
  // Frees the squares, then the items.
  ~TBoardExData() override;

  static const TClassInfo& ScriptClassInfo();

  // --- Named fields ---
  // Declares the next field (BoardFields.h: raises past 63 bits); returns the data.
  TBoardExData* addData(const QString& aName, quint8 aNumBits);
  // The position of a field or -1; aShift: the sum of the widths before it.
  qint32 findData(const QString& aName, quint32& aShift) const;
  const TBoardFields& Fields() const noexcept { return fFields; }

  // --- Squares ---
  qint32 SquareCount() const noexcept { return qint32(fSquares.size()); }
  // The square of a global index; outside the list raises the list's index error.
  TSquare* pGetSquare(qint32 aIndex) const;
  // Numbers the boards, appends missing squares and fits the data-wide private array.
  void updateSquares();
  void clearSquares();
  // Exchanges the words of two squares in every array that holds them.
  void Swap(TSquare* aFirst, TSquare* aSecond);
  // Board items only (Add makes them); nullptr for another item.
  TBoardExDataItem* BoardItem(qint32 aIndex) const;

  // --- The data-wide private array (by global index) ---
  bool HasPrivateWords() const { return PrivateParam() != nullptr; }
  QList<qint64> PrivateWords() const;
  void WritePrivate(const QList<qint64>& aWords);

  // --- TCustomExData ---
  TCustomExDataItem* Add(TConfigParam* aParam, bool aPrivateDataExists) override;
  // Only when initialised: frees every square, then the framework's Clear.
  void Clear() override;
  // The framework's flag and at least one square.
  bool GetInitialized() const override;

  // --- IParamGameData (cpSquare parameters) ---
  qint32 objectCount() const override { return SquareCount(); }
  TObject* objectAt(qint32 aIndex) const override;

  // --- Published events ---
  // (square, gender) -> caption and description texts; the border strips' item event.
  TSquareTextEvent onGetSquareCaption;
  TSquareTextEvent onGetSquareDescription;
  TScriptEventSlot OnBorderItem;

private:
  std::vector<std::unique_ptr<TSquare>> fSquares;
  TBoardFields fFields;
};

// Registers the board classes for scripts on aGlobal, in their order (BoardScripts.cpp).
class THtScriptParser;
void RegisterBoardExDataScripts(THtScriptParser* aGlobal);
// At start-up, on the main thread: the maker of TBoardExData under kBoardExDataClass, so that
// a screen's addBoardExData makes it.
void RegisterBoardExDataMaker();
