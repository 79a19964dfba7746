// TCardsExItem, a card control of a card panel: one card of a hand, the deck item that stands
// for a whole deck and counts it, or a parameter item of a player panel that shows one value of
// the player's section as a text picture. It composes the spoken caption (the card's name, the
// deck's count, the value), the position text ("3 of 7"), draws a selected card inverted, and
// relays clicks and long clicks to the card's item through the main loop's queue.
//
// A card's caption is the card's own (TCard::caption: "hidden_card" face down, the data's
// onGetCardCaption, the card engine's name); its selection comes from the card engine through
// ICardFaces, found on the card data's media, and without an engine it is never selected.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "config/LiveRef.h"
#include "games/CustomExItem.h"

#include <QString>

#include <memory>

class TCard;
class TCardsExPanel;
class TConfigParam;
struct TClassInfo;

// What the card engine gives the card controls (implemented beside ICardMedia).
class ICardFaces {
public:
  virtual ~ICardFaces() = default;
  // The spoken name of a card; aMode and aFlag are the caption's own arguments.
  virtual QString cardCaption(const TCard& aCard, qint32 aMode, bool aFlag) = 0;
  virtual bool isSelected(const TCard& aCard) const = 0;
  virtual void toggleSelected(TCard& aCard) = 0;
};

class TCardsExItem : public TCustomExItem {
public:
  // The size of a card control whose panel has no card data to take the card size from (the
  // fallback item of a player panel), as the card data's own creation size.
  static constexpr int kDatalessCardSize = 50;
  // What a deck view adds to the card size on each side of its item.
  static constexpr int kDeckMargin = 30;
  // The gender forms of the texts the caption is built from.
  static constexpr qint8 kSelectedGender = 2;
  static constexpr qint8 kNumOfCardsGender = 1;

  // A card control for aCard (nullptr: the deck item or a player panel's fallback item).
  TCardsExItem(TCardsExPanel* aOwner, TCard* aCard);
  // A parameter item of a player panel showing aParam as a text picture.
  static std::unique_ptr<TCardsExItem> CreateForParam(TCardsExPanel* aOwner, TConfigParam* aParam);
  // The card forgets this control when it is still its control.
  ~TCardsExItem() override;

  static const TClassInfo& ScriptClassInfo();

  TCard* Card() const;
  TCardsExPanel* CardsPanel() const;
  // The configuration parameter a parameter item shows; nullptr otherwise.
  TConfigParam* BoundParam() const;

  // --- TCustomExItem ---
  // The caption by the first rule that applies (script, parameter, player name, card, deck).
  void Update() override;
  QString positionText() override;
  void paintImage(TNativePaintCanvas* aCanvas) override;
  QString itemCaption() override;
  void toggleSelected() override;
  // The base flag, and for a card control also while its card is carried by an animation.
  bool isHidden() const override;
  void setFocus() override;
  void SecondaryClick() override;
  TContainer* CardPanel() const override;
  // Every card control counts as a card item (WidenCardItems widens player panels' labels).
  bool IsCardItem() const override { return true; }

  // --- Click relays (bound at creation from the data item's events as they then are) ---
  void cardClicked();
  void cardLongClickStarted();
  void cardLongClickStopped();

private:
  // The parameter item's constructor.
  TCardsExItem(TCardsExPanel* aOwner, TConfigParam& aParam);
  // The caption rules (steps 2 to 4 of Update).
  QString composeCaption();
  QString paramCaption(TConfigParam& aParam, const QString& aPrefix);
  QString deckCaption();
  // The text of a language key on the item's screen.
  QString langText(const QString& aKey, qint8 aGender) const;
  QString langNum(const QString& aKey, qint8 aGender, qint32 aNumber) const;
  // An animation of the screen carries the card.
  bool cardAnimated() const;

  TLiveRef<TObject> fCard;
  TLiveRef<TObject> fParam;
};
