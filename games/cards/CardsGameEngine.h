// TCardsGameEngine, the card game engine of a card data: it builds the deck (AddSet), shares
// itself with the data's other items, turns the screen into a card table (green, with the
// "card_deck" submenu for the set of card pictures), gives the data its back picture and card
// size, names every card picture after its value and suit, composes a card's spoken name from
// the screen's language texts, and is the card data's ICardFaces (through its media).
//
// Decisions where the behaviour was open or the plain rule was faulty:
// - The submenu is deleted also when the engine is freed without Over (a new cardsGameEngine,
//   the item's Clear, the screen closing): its click would otherwise reach a freed engine.
// - A missing back picture leaves the card size as it is; the store logs the name once.
// - An engine made by a script's "Create()" has no item: it builds nothing, names pictures of
//   the default set, answers nil for pictures and changes nothing.
// - As the data's media the engine plays the four card sounds (CardSounds.h); the cards renew
//   their own pictures, asking the engine's elementImage for a face.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "games/CustomGameEngine.h"
#include "games/cards/CardLinks.h"
#include "games/cards/CardsExDataItem.h"
#include "games/cards/CardsExItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class TCard;
class TCardsExData;
class TCustomInterf;
class TImageManager;
class TMenuItemList;
struct TClassInfo;

// The kinds of card game engine (registered for scripts); every kind makes this engine.
enum class TCardsGameEngineType : quint8 { cgeCustom };

class TCardsGameEngine : public TCustomGameEngine, public ICardMedia, public ICardFaces {
public:
  // The screen colour of a card table (the palette's "green").
  static constexpr quint8 kTableColor = 97;
  // The setting that names the set of card pictures (section "games" of the general settings).
  static constexpr QStringView kSetSetting = u"set_of_cards_in_deck";
  static constexpr QStringView kMenuName = u"card_deck";

  // Creating the engine for aItem: the deck through AddSet (whose errors propagate), the
  // engine shared with the data's other items, the table colour, the submenu, the back name
  // and the card size.
  TCardsGameEngine(TCardsExDataItem* aItem, const QList<TCardsExDataItem::TSetElement>& aSet, quint8 aCount);
  // What a script's "Create()" makes: no item.
  TCardsGameEngine();
  // Deletes the submenu (see the decision above) and stops being the data's media.
  ~TCardsGameEngine() override;

  static const TClassInfo& ScriptClassInfo();

  // The set names the setting offers, in order ("bonded" ... "standard").
  static QStringList SetNames();
  // The picture name of a card of a set: "cards/<set>/<nn><letter>.png" or the joker's.
  static QString PictureName(const QString& aSet, qint32 aValue, qint32 aSuit);

  const QString& SetName() const { return fSetName; }
  // The submenu while it exists; nullptr after Over.
  TMenuItemList* SetMenu() const;
  // The spoken name of a card's face in the gender form aGender (empty parts left out).
  QString cardCaption(const TCard& aCard, quint8 aGender) const;
  // Chooses the set aName: saves the setting, empties the screen's picture store and restarts
  // the screen; nothing for the current set. An unknown name raises
  // "TCardsGameEngine.SetOfCardInDecks: Invalid value "<name>"!" and changes nothing.
  void setSetOfCards(const QString& aName);

  // --- TCustomGameEngine ---
  void Over() override;
  // The card's face (or back) picture from the screen's store; nullptr when missing.
  TBitMapImage* elementImage(TObject* aElement) override;

  // --- ICardMedia ---
  void SoundCardPickPlay() override;
  void SoundCardTurnPlay() override;
  void SoundCardThrewPlay() override;
  void SoundCardMovePlay() override;

  // --- ICardFaces ---
  // A face-down card reads the language text "hidden_card"; a face, cardCaption.
  QString cardCaption(const TCard& aCard, qint32 aMode, bool aFlag) override;
  bool isSelected(const TCard& aCard) const override;
  void toggleSelected(TCard& aCard) override;

private:
  TCardsExData* data() const;
  TCustomInterf* screen() const;
  TImageManager* images() const;
  void buildMenu();
  void deleteMenu();

  QString fSetName;
  TLiveRef<TObject> fSetMenu;
  std::vector<TLiveRef<TObject>> fSelected; // the selected cards that still live
};
