// TDiceExData, the dice data of one dice game: the list of every die of every row in creation
// order, the rows (DiceExDataItem.h) bound to cpExData parameters, the size of a die picture,
// the caption routine, and the dice sounds played through the main screen's sound store.
// Dice data switch the status auto-reset off.
//
// Main thread only.
#pragma once

#include "appcore/ParamLinks.h"
#include "games/CustomExData.h"
#include "scripter/EventAdapters.h"

#include <memory>
#include <vector>

class TDice;
class TDiceExDataItem;

// A die's caption from a script: the routine runs with (the die, the gender as an integer) and
// its result is taken as text. An error of the routine passes to the caller.
class TDiceCaptionEvent : public TScriptEventSlot {
public:
  // False without a routine.
  bool Run(TDice* aDie, qint32 aGender, QString& aText) const;
};

class TDiceExData : public TCustomExData, public IParamGameData {
public:
  // The size in pixels of a die picture of new data.
  static constexpr qint32 kDefaultSize = 36;
  // The roll sounds: "dice/<n>/<k>.ogg", n the number of dice rolling (at most kRollFolders),
  // k one of kRollVariants.
  static constexpr quint32 kRollFolders = 3;
  static constexpr qint32 kRollVariants = 6;

  // The framework's data with status auto-reset off, no dice and no caption routine.
  TDiceExData(TCustomInterf* aOwner, const QString& aName);
  // What a script's "Create()" makes: no screen, no name.
  TDiceExData() : TDiceExData(nullptr, QString()) {}
  // Frees the dice, then the items.
  ~TDiceExData() override;

  static const TClassInfo& ScriptClassInfo();

  // --- Dice ---
  qint32 DiceCount() const noexcept { return qint32(fDice.size()); }
  // The die of a global index; outside the list raises the list's index error.
  TDice* pGetDice(qint32 aIndex) const;
  // Appends a die made for aItem at the next global index and renumbers the rows.
  TDice* appendDice(TDiceExDataItem* aItem);
  // Each row's first global index becomes the sum of the Count of the rows before it.
  void renumber();
  void clearDice();
  // Dice rows only (Add makes them); nullptr for another item.
  TDiceExDataItem* DiceItem(qint32 aIndex) const;

  // --- Sounds ---
  // Plays "dice/<n>/<k>.ogg" (aNum 0 taken as 1, above 3 as 3; k drawn 1-6) from the main
  // screen's store, panned from -0.5 sliding to +0.5 over its length, when the owner screen's
  // store is enabled and soundEffects is on; the sound's length in ms either way (0 without a
  // main screen).
  quint32 soundDiceRoll(quint32 aNum);
  // "dominoes/get.ogg" when a die became selected, else "dominoes/put.ogg", under the same
  // conditions, at the store's own pan.
  void soundDiceSelect(bool aAnySelected);

  // --- TCustomExData ---
  TCustomExDataItem* Add(TConfigParam* aParam, bool aPrivateDataExists) override;
  // Only when initialised: the dice freed, then the framework's Clear.
  void Clear() override;

  // --- IParamGameData (cpDice parameters) ---
  qint32 objectCount() const override { return DiceCount(); }
  TObject* objectAt(qint32 aIndex) const override;

  // --- Published values and events ---
  qint32 Size = kDefaultSize;
  // (die, gender) -> the die's caption.
  TDiceCaptionEvent OnGetDiceCaption;

private:
  // Whether the dice sounds may play now.
  bool soundsAudible() const;

  std::vector<std::unique_ptr<TDice>> fDice;
};

// Registers the dice classes for scripts on aGlobal, in their order (DiceScripts.cpp).
class THtScriptParser;
void RegisterDiceExDataScripts(THtScriptParser* aGlobal);
// At start-up, on the main thread: the maker of TDiceExData under kDiceExDataClass, so that a
// screen's addDiceExData makes it.
void RegisterDiceExDataMaker();
