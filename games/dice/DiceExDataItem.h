// TDiceExDataItem, one row of dice of a dice data: its public cpExData array holds one die word
// per die (DiceWord.h), its private cpDynArr array the same words when the row holds its
// private part. Its dice are the data's dice from fOwnerStart on, one per public word.
//
// The row adds dice, rolls them (the instance where a player rolls marks the dice as rolling,
// the instance that serves the room draws the faces when it applies that change), selects and
// unselects them, judges incoming changes die by die through the data's onMoveQuery, and runs
// its events and sounds when a change is applied (DiceExDataItemUpdate.cpp).
//
// Several rows per data: each row compares its word count with its own number of dice, and rows
// add their dice in order; a die added to a row after a later row got dice raises
// "TDiceExDataItem.add: Rows add their dice in order".
//
// Main thread only.
#pragma once

#include "games/CustomExDataItem.h"
#include "games/dice/Dice.h"
#include "scripter/ScriptEnumerator.h"

#include <QList>

#include <functional>

class TDiceExData;

class TDiceExDataItem : public TCustomExDataItem {
public:
  TDiceExDataItem(TDiceExData* aOwner, TConfigParam* aParam, bool aPrivateExists);
  // What a script's "Create()" makes: no data, no parameter.
  TDiceExDataItem() : TDiceExDataItem(nullptr, nullptr, false) {}
  ~TDiceExDataItem() override;

  static const TClassInfo& ScriptClassInfo();

  TDiceExData* DiceOwner() const;

  // --- Dice ---
  // The global index of the row's first die (set by the data's renumbering).
  qint32 OwnerStart() const noexcept { return fOwnerStart; }
  void SetOwnerStart(qint32 aValue) noexcept { fOwnerStart = aValue; }
  // The number of words in the public array.
  qint32 Count() const;
  // The number of dice the data holds for this row (from fOwnerStart on).
  qint32 DiceCount() const;
  // Adds a die (a word of aDefaultValue, 0 meaning 1, when this instance creates the words);
  // nullptr when the data is initialised and the row's words are all taken. Raises
  // "TDiceExDataItem.add: Rows add their dice in order" when a later row has dice already.
  TDice* add(quint8 aDefaultValue, TDiceVariety aVariety, quint8 aNumFaces);
  // The data's die at global index aIndex + fOwnerStart; outside the data's dice raises the
  // list's index error.
  TDice* get(qint32 aIndex) const;
  // The die at a position of the row; nullptr outside it.
  TDice* dieAt(qint32 aPosition) const;

  // --- Roll and selection ---
  // Rolls the row's dice (aSelectOnly: the selected ones), see DiceExDataItem.cpp; false when
  // the serving instance rolled already in this step or an error cancelled the change.
  // Raises "nothing_is_selected" when aSelectOnly and no die is selected.
  bool Roll(bool aSelectOnly);
  // Each in one self-synchronised change closed with synchDone(false).
  void selectAll();
  void unselectAll() override;
  // Some die shows face 7.
  bool requested() const;
  // requested, or the public parameter is marked changed.
  bool rolled() const;
  // Runs aWrite inside the row's self-synchronised change (DiceExDataItem.cpp): true when it
  // ran to its end, false when an error inside an opened change cancelled it. Without an
  // opened change an error passes on.
  bool inSelfSynch(bool aSynchd, const std::function<void()>& aWrite);

  // --- The arrays ---
  QList<qint64> PublicWords() const;
  // Whether this instance reads and writes the private array (it holds the private part).
  bool holdsPrivate() const noexcept { return PrivateDataState() == kOwnPrivateData; }

  // --- TCustomExDataItem ---
  TObject* firstSelected() override;
  TObject* Focused() override;
  void SetbackgroundColor(qint32 aValue) override;
  // Runs the change's events and sounds once per change, then the framework's update
  // (DiceExDataItemUpdate.cpp).
  void UpdateData() override;
  // Judges a change die by die through onMoveQuery (DiceExDataItemUpdate.cpp).
  void changeQuery(TCustomRoomChanger* aChanger) override;

  // --- IParamGameDataItem ---
  TKind itemKind() const override { return TKind::Dice; }
  TObject* itemAt(qint32 aIndex) const override { return dieAt(aIndex); }

  // --- Published events (sender: a die) ---
  TNotifyEvent onChanged;
  TNotifyEvent onSelect;

private:
  qint32 fOwnerStart = 0;
  // The public words the last update played, so that an update of the data that did not change
  // this row plays its last change only once.
  QList<qint64> fPlayed;
};

// The for-in loop of scripts over a row: the dice of the positions below the row's Count at the
// loop's start.
class TDiceExDataItemEnumerator : public THtScriptEnumerator {
public:
  // aItem must be a row of dice: otherwise "Invalid class typecast". Starts before position 0.
  explicit TDiceExDataItemEnumerator(TObject* aItem);
  bool Next() override;
  // The die of the position as a script object; a row freed during the walk raises "Object
  // instance expected".
  void GetCurrent(TVariant& aValue) override;

private:
  TLiveRef<TObject> fItem;
  qint32 fCount = 0;
  qint32 fIndex = -1;
};
