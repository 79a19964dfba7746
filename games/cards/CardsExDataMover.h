// TCardsExDataMover, one card move of a proposed change of a card item's public array, handed to
// the card data's onMoveQuery: which card, whether it leaves the item, arrives in it or gets a
// new data field, and that new data field. The move query itself is the item's changeQuery
// (CardsExDataItemUpdate.cpp).
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "games/CustomExDataMover.h"

class TCard;
class TCardsExDataItem;
class THtScriptParser;
struct TClassInfo;

// What a move does to its card; the value names become script constants.
// ORDER MATTERS: scripts hold the numbers.
enum class TCardsExDataMoverMode : quint8 {
  cmGet,  // the card leaves the item
  cmPut,  // the card arrives in the item
  cmData, // the card's data field changes
};

class TCardsExDataMover : public TCustomExDataMover {
public:
  // The new data of a move that is not a data change.
  static constexpr qint64 kNoNewData = -1;

  // A mover of aOwner's change query (aChanger: none for a script's own mover), set up for no
  // card: a get, no new data, refused without a message.
  TCardsExDataMover(TCardsExDataItem* aOwner, TCustomRoomChanger* aChanger);
  explicit TCardsExDataMover(TCardsExDataItem* aOwner) : TCardsExDataMover(aOwner, nullptr) {}

  static const TClassInfo& ScriptClassInfo();

  // Sets the mover up for one move and refuses it without a message, so that the query handler
  // must allow each move itself (Allow true, or an empty Error).
  void Setup(TCard* aCard, TCardsExDataMoverMode aMode, qint64 aNewData);

  // The card while it lives; nullptr otherwise.
  TCard* Card() const;
  TCardsExDataMoverMode Mode() const noexcept { return fMode; }
  bool isGet() const noexcept { return fMode == TCardsExDataMoverMode::cmGet; }
  bool isPut() const noexcept { return fMode == TCardsExDataMoverMode::cmPut; }
  bool isData() const noexcept { return fMode == TCardsExDataMoverMode::cmData; }
  // The proposed data field of a cmData move; kNoNewData otherwise.
  qint64 newData() const noexcept { return fNewData; }

private:
  TCardsExDataMoverMode fMode = TCardsExDataMoverMode::cmGet;
  TLiveRef<TCard> fCard;
  qint64 fNewData = kNoNewData;
};

// Registers TCardsExDataMoverMode and TCardsExDataMover for scripts on aGlobal (after the game
// data framework's classes).
void RegisterCardsExDataMoverScripts(THtScriptParser* aGlobal);
