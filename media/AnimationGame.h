// What the animation engine needs of the games library, which stands above it: cards and their
// data, game items and card panels, players. The game classes implement these interfaces; the
// engine finds them on the objects it is given (a card as the sender, items and panels among
// the controls of the animating container).
//
// Main thread only.
#pragma once

#include <QPoint>
#include <QSize>

#include <memory>

class TBitMapImage;
class TContainer;
class TControl;

// A seat at the table.
class IAnimationPlayer {
public:
  virtual ~IAnimationPlayer() = default;
  // The seat number.
  virtual int GetIndex() const = 0;
};

// The game data of a sender: how long its moves take and how they are staggered.
class IAnimationGameData {
public:
  // What a sender without data takes: milliseconds a move lasts, moves per duration.
  static constexpr int kDefaultDuration = 500;
  static constexpr int kDefaultFrequency = 5;
  // The status bit of a newly created deck: the first deal goes through the deck.
  static constexpr int kNewDeckStatus = 4;

  virtual ~IAnimationGameData() = default;
  virtual int animationDuration() const = 0;
  virtual int animationFreq() const = 0;
  virtual int GetStatus() const = 0;
};

// A game's card data: the deck, the card size, the card sounds and the seats.
class IAnimationCardData : public IAnimationGameData {
public:
  virtual int CardWidth() const = 0;
  virtual int CardHeight() const = 0;
  // The card panel that shows the main deck; nullptr when the deck is shown nowhere.
  virtual TContainer* DeckPanel() const = 0;
  // Each plays a random card sound when sound effects are on.
  virtual void SoundCardPickPlay() = 0;
  virtual void SoundCardTurnPlay() = 0;
  virtual void SoundCardThrewPlay() = 0;
  virtual void SoundCardMovePlay() = 0;
  // The user's own seat (nullptr when not playing) and the number of players.
  virtual IAnimationPlayer* myPlayer() const = 0;
  virtual int countPlayers() const = 0;
};

// A card: the sender of card animations.
class IAnimationCard {
public:
  virtual ~IAnimationCard() = default;
  // The card's item control; nullptr when none.
  virtual TControl* control() const = 0;
  virtual IAnimationCardData* CardData() const = 0;
  // Refreshes its picture.
  virtual void updateImage() = 0;
  // True hides the card's control while it is carried; false shows it with a fresh picture.
  virtual void setAnimated(bool aValue) = 0;
  // The face as it shows now, and the back (nullptr without a back name).
  virtual TBitMapImage* getImage() const = 0;
  virtual TBitMapImage* getBackImage() const = 0;
  // Whether the face is known.
  virtual bool GetDefined() const = 0;
  virtual void setFocus() = 0;
};

// A game item (a control): the picture it shows and where.
class IAnimationItem {
public:
  virtual ~IAnimationItem() = default;
  virtual IAnimationGameData* GameData() const = 0;
  // The picture it owns (nullptr when none), and taking it over (the item then has none).
  virtual TBitMapImage* Picture() const = 0;
  virtual std::unique_ptr<TBitMapImage> TakePicture() = 0;
  // Where the picture shows inside the item, and its size there.
  virtual QPoint PictureOffset() const = 0;
  virtual QSize PictureSize() const = 0;
  // Sets offset and size to where the item would show aImage, without drawing it.
  virtual void placeImage(const TBitMapImage& aImage) = 0;
  // Hides or shows the picture while an animation carries it.
  virtual void setHidden(bool aValue) = 0;
  virtual bool isHidden() const = 0;
  // A card item's card panel; nullptr for other items and card items of no panel.
  virtual TContainer* CardPanel() const = 0;
  virtual bool IsCardItem() const = 0;
};

// A card panel (a container): its view mode.
class IAnimationCardPanel {
public:
  // The view mode of a panel that shows the deck.
  static constexpr int vmDeck = 1;

  virtual ~IAnimationCardPanel() = default;
  virtual int ViewMode() const = 0;
};
