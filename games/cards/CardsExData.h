// TCardsExData, the card data of one card game: the field widths of its card words, the card
// list (a card's position there is its global index), the private code list on the serving
// instance, and the card items (CardsExDataItem.h) that hold the cards. Card-level reading and
// writing is in Card.h; the moves between items in CardsExDataItem.h; attachCard and detachCard
// (registering a card in an item, with its panel, animation and sound) in
// CardsExDataAttach.cpp, built with the moves since every move calls them; the update pass in
// CardsExDataUpdate.cpp, the item's update and move query in CardsExDataItemUpdate.cpp, the
// card's refresh in CardRefresh.cpp.
//
// Main thread only.
#pragma once

#include "appcore/ParamLinks.h"
#include "games/CustomExData.h"
#include "games/cards/CardSounds.h"
#include "games/cards/CardWord.h"

#include <QList>

#include <memory>
#include <vector>

class ICardMedia;
class TBitMapImage;
class TCard;
class TCardsExDataItem;
class TGameRoomConfig;

class TCardsExData : public TCustomExData, public IAnimationCardData, public IParamGameData {
public:
  // Raises "An invalid number of total bits was requested: <sum>" for widths above 62 bits.
  TCardsExData(TCustomInterf* aOwner, const QString& aName, const TCardsBits& aBits = {});
  // What a script's "Create()" makes: no screen, no name, the default widths.
  TCardsExData() : TCardsExData(nullptr, QString()) {}
  // Frees the items first (they detach their cards), then the cards.
  ~TCardsExData() override;

  static const TClassInfo& ScriptClassInfo();

  // --- Widths (numBitsOfIndex, numBitsOfValue, numBitsOfSuit) ---
  // Each writer raises like the constructor and then keeps the widths and masks as they were.
  const TCardWordLayout& Layout() const noexcept { return fLayout; }
  quint8 numBitsOfIndex() const noexcept { return fLayout.IndexBits(); }
  quint8 numBitsOfValue() const noexcept { return fLayout.ValueBits(); }
  quint8 numBitsOfSuit() const noexcept { return fLayout.SuitBits(); }
  void SetnumBitsOfIndex(quint8 aValue);
  void SetnumBitsOfValue(quint8 aValue);
  void SetnumBitsOfSuit(quint8 aValue);
  // All three at once (a deck's AddSet).
  void SetWidths(quint8 aIndexBits, quint8 aValueBits, quint8 aSuitBits);
  // The word of a card (TCardWordLayout::Word).
  qint64 cardWord(qint32 aGlobalIndex, bool aDefined, qint64 aValue, qint64 aSuit, qint64 aData) const noexcept
  {
    return fLayout.Word(aGlobalIndex, aDefined, aValue, aSuit, aData);
  }

  // --- Cards ---
  qint32 CardCount() const noexcept { return qint32(fCards.size()); }
  // The card at a global index; nullptr outside the list.
  TCard* CardAt(qint32 aGlobalIndex) const;
  // Creates a card for aItem (nullptr: none) at the end of the card list and gives its word;
  // with aToPrivate and a private code list its code is appended there. Before the data's
  // parameters are registered raises "TCardsExData.addCard: Object not is done!".
  struct TAddedCard {
    TCard* Card;
    qint64 Word;
  };
  TAddedCard
  addCard(TCardsExDataItem* aItem, qint64 aValue, qint64 aSuit, qint64 aData, bool aDefined, bool aToPrivate);
  // Appends aCount cards of value, suit and data 0 (cards a received word names); the private
  // code list is not touched.
  void addBlankCards(qint32 aCount, TCardsExDataItem* aItem);
  // Exchanges the cards at two global indexes (CardDeck.cpp): their places in the card list,
  // their global indexes and their positions (fIndex), and the two entries of aCodes when it
  // holds them. Raises "TCardsExData.Shuffle: Object not is done!" before the parameters are
  // registered; nothing when the indexes are equal.
  void Shuffle(qint32 aGi, qint32 aGj, QList<qint64>& aCodes);
  // The exchange of Shuffle without the registration check (the item's shuffle checks once):
  // aCodes holds aCodeCount entries (may be nullptr); indexes outside the list change nothing.
  void exchangeCards(qint32 aGi, qint32 aGj, qint64* aCodes, qsizetype aCodeCount) noexcept;
  // Whether the data's parameters are registered (cards may be added).
  bool ParamsRegistered() const noexcept { return fParamsRegistered; }

  // --- Private code list (serving instance only) ---
  bool HasPrivateCodes() const;
  // The code at a global index; kNoCode when the list has none.
  qint64 PrivateCode(qint32 aGlobalIndex) const;
  QList<qint64> PrivateCodes() const;
  void SetPrivateCodes(const QList<qint64>& aCodes);

  // --- Items ---
  // Card items only (Add makes them).
  TCardsExDataItem* CardItem(qint32 aIndex) const;
  // Registers aCard in aItem at aIndex (detaching it from another item first); its panel, the
  // animation and the card sound follow.
  void attachCard(TCardsExDataItem* aItem, TCard* aCard, qint32 aIndex);
  // Unregisters aCard from aItem (onGet; aRemove: its words leave the item's arrays too).
  void detachCard(TCardsExDataItem* aItem, TCard* aCard, bool aRemove);

  // --- Room facts the moves need ---
  // The game room configuration of a game room screen; nullptr otherwise.
  TGameRoomConfig* GameConfig() const;
  // Whether this instance reads a player's private array as its own (not the serving side, or
  // the item has no player, or the player is the local user's).
  bool isOwnPlayer(TObject* aPlayer) const;
  // The card engine (its sounds, and its names and selection through ICardFaces); nullptr:
  // none. Not owned: whoever sets it unsets it before it goes.
  ICardMedia* Media() const noexcept { return fMedia; }
  void SetMedia(ICardMedia* aMedia) noexcept { fMedia = aMedia; }

  // The back picture (cardBackName) at the card size, the data's own copy, made again when the
  // name or the size changes (CardFaces.cpp); nullptr without a back name or when the screen's
  // store has no such picture.
  TBitMapImage* BackPicture();

  // --- TCustomExData ---
  // Makes a card item and sets the status parameter (when bound) to
  // exdata_status_deck_creation.
  TCustomExDataItem* Add(TConfigParam* aParam, bool aPrivateDataExists) override;
  void UpdateData() override;
  // Drops every card after the items' Clear.
  void Clear() override;
  void registerParams() override;

  // --- IAnimationCardData ---
  int animationDuration() const override { return TCustomExData::animationDuration(); }
  int animationFreq() const override { return TCustomExData::animationFreq(); }
  int GetStatus() const override { return TCustomExData::GetStatus(); }
  int CardWidth() const override { return CardWidthPx; }
  int CardHeight() const override { return CardHeightPx; }
  // The panel of the main deck: the first item's panel that shows a deck (view mode 0 or 1);
  // nullptr when no panel shows one.
  TContainer* DeckPanel() const override;
  // The card sounds (CardSounds.h): through the media when it is set, else played here.
  void SoundCardPickPlay() override;
  void SoundCardTurnPlay() override;
  void SoundCardThrewPlay() override;
  void SoundCardMovePlay() override;
  IAnimationPlayer* myPlayer() const override;
  int countPlayers() const override;

  // --- IParamGameData (cpCard parameters) ---
  qint32 objectCount() const override { return CardCount(); }
  TObject* objectAt(qint32 aIndex) const override;

  // --- Published values ---
  // The card picture size the animation carries.
  qint32 CardWidthPx = 71;
  qint32 CardHeightPx = 96;
  // The picture name of a face-down card (the card engine sets it).
  QString cardBackName;
  // A player's item named "cards" shows its cards to everybody (no deal animation into it).
  bool playerCardsVisible = false;
  // A card's name from a script: the routine runs with (the card, the form, whether a control
  // asks) and its result is taken as text (the script member "caption" asks it).
  TScriptEventSlot onGetCardCaption;

private:
  void playSound(TCardSound aKind);

  TCardWordLayout fLayout;
  std::vector<std::unique_ptr<TCard>> fCards;
  std::unique_ptr<TBitMapImage> fBack;
  QString fBackKey;
  ICardMedia* fMedia = nullptr;
  bool fParamsRegistered = false;
};

// Registers the cards unit for scripts on aGlobal, in its order: the status constants, the
// enumerations, TCard, TCardsExDataItem, TCardsExData, TCardsExDataMover, then the card game
// engine's kinds and class (CardScripts.cpp).
class THtScriptParser;
void RegisterCardsExDataScripts(THtScriptParser* aGlobal);
// At start-up, on the main thread: the maker of TCardsExData under kCardsExDataClass, so that a
// screen's addCardsExData makes it.
void RegisterCardsExDataMaker();
