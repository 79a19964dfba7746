// What the card data needs of the libraries that build on it: the card panel that shows an item
// (addCard, removeCard, its view mode) and the card sounds of a card engine (or of a test's
// stand-in). An item without a panel skips the panel's calls; a card data without media plays
// its sounds itself (CardSounds.h).
//
// Main thread only.
#pragma once

class TCard;
class TObject;

// A card panel, found on an item's panel object.
class ICardPanel {
public:
  virtual ~ICardPanel() = default;
  // Makes the card's control; aFocus: the new control may take the focus.
  virtual void addCard(TCard& aCard, bool aFocus) = 0;
  // Frees the card's control.
  virtual void removeCard(TCard& aCard) = 0;
  // The view mode (IAnimationCardPanel::vmDeck for the panel of the deck).
  virtual int ViewMode() const = 0;
  // The screen the panel is shown on; nullptr when none.
  virtual TObject* Screen() const = 0;
  // Gives the focus to the panel.
  virtual void setFocus() = 0;
};

// The card sounds of a card data.
class ICardMedia {
public:
  virtual ~ICardMedia() = default;
  // Each plays one of the card sounds of its kind.
  virtual void SoundCardPickPlay() = 0;
  virtual void SoundCardTurnPlay() = 0;
  virtual void SoundCardThrewPlay() = 0;
  virtual void SoundCardMovePlay() = 0;
};
