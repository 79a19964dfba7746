// TCardsExDataItem, one holding of cards (a deck, a hand, the table, a pile): its public array
// of card words (one per position, every member receives it) and, for a holding only its owner
// may see, its private array of full words in the owner's section; the moves into, out of and
// between items, the faces shown and hidden, and the lookups. Each operation reads each array
// once and writes each changed parameter back whole once.
//
// The item's update and its move query (UpdateData, changeQuery) are in
// CardsExDataItemUpdate.cpp.
//
// Main thread only.
#pragma once

#include "games/CustomExDataItem.h"
#include "scripter/ScriptEnumerator.h"

#include <QList>

#include <functional>

class TCard;
class TCardsExData;
class TPlayer;

// How often the items read and wrote their arrays since the last reset (tests check that
// every operation reads each array once and writes each changed parameter once).
struct TCardArrayCounters {
  qint32 PublicReads = 0;
  qint32 PrivateReads = 0;
  qint32 PublicWrites = 0;
  qint32 PrivateWrites = 0;
};

class TCardsExDataItem : public TCustomExDataItem {
public:
  // The counters of all items (main thread only).
  static TCardArrayCounters& ArrayCounters();

  // The picture mode of a new item (dimCenter).
  static constexpr qint32 kDefaultDrawImageMode = 5;

  TCardsExDataItem(TCardsExData* aOwner, TConfigParam* aParam, bool aPrivateExists);
  // Events cleared, the done flag cleared, every card in this item detached (its words stay).
  ~TCardsExDataItem() override;

  static const TClassInfo& ScriptClassInfo();

  TCardsExData* CardsOwner() const;
  // The player of the public parameter's section; nullptr outside a player's section.
  TPlayer* Player() const;
  // Whether this instance reads and writes the private array as the owner's (own private data
  // here, and not the serving side reading another player's hand).
  bool isMine() const;

  // --- The arrays ---
  QList<qint64> PublicWords() const;
  // Empty unless the private-data state is kOwnPrivateData (aAnyState: whenever the item has a
  // private parameter).
  QList<qint64> PrivateWords(bool aAnyState = false) const;
  // The array the readers of this side use (the private one for isMine, else the public one).
  QList<qint64> ReadableWords() const;
  // Writes an array back whole; aStep: advance the parameter's step counter.
  void WritePublic(const QList<qint64>& aWords, bool aStep);
  void WritePrivate(const QList<qint64>& aWords, bool aStep);

  // --- Lookups ---
  // The card at a position, a negative one meaning the last; nil when the card data holds no
  // cards, the item is empty or the position is past the end.
  TCard* Get(qint32 aIndex) const;
  // The first card from aIndexFrom (a negative one: 0) matching every criterion that is not
  // negative; nil when none.
  TCard* Find(qint32 aValue, qint32 aSuit, qint64 aData, qint32 aIndexFrom) const;
  qint32 Count(qint32 aValue = -1, qint32 aSuit = -1, qint64 aData = -1, qint32 aIndexFrom = 0) const;
  // The length of the public array.
  qint32 cardCount() const override;

  // --- Moves (each in a move batch when one may open) ---
  // Moves a card here at aIndex (negative: append); nil when it already stands there, or when
  // an error inside a batch cancelled it. A card of this item goes to the new position.
  TCard* Put(TCard* aCard, bool aDefined, qint32 aIndex);
  // Moves every card of aCards here, in order; an item put into itself changes nothing.
  TCardsExDataItem* Put(TCardsExDataItem* aCards, bool aDefined, qint32 aIndex);
  // Moves here the cards of every other item of the card data.
  TCardsExDataItem* putAllCards(bool aDefined, qint32 aIndex);
  // Creates a card and appends it (before the data is initialised; nil afterwards).
  TCard* Add(bool aDefined, qint32 aValue, qint32 aSuit, qint64 aData);
  // Writes a card's words at aIndex (the rule of which word goes where) and attaches it; nil
  // when it already stands there.
  TCard* insertCard(bool aDefined, qint32 aIndex, TCard* aCard, qint64 aCode);
  // Removes a card's words (aDetach: detach it first); the card's code.
  qint64 Delete(TCard* aCard, bool aDetach);
  // Removes the first word of aGlobalIndex from both arrays; false when aPublic lacks it. The
  // cards behind it in aPublic follow with their positions.
  bool Delete(QList<qint64>& aPublic, QList<qint64>& aPrivate, qint32 aGlobalIndex) const;

  // --- Building, shuffling and sorting a deck (CardDeck.cpp) ---
  // One element of a set: a plain value (four cards, suits 0 to 3) or a value with the suits
  // of its cards.
  struct TSetElement {
    qint32 Value = 0;
    QList<qint32> Suits; // empty: the four suits
  };
  // Reads a script's set (an array whose elements are numbers or arrays of a value and suits);
  // empty arrays are skipped.
  static QList<TSetElement> SetFromVariant(const TVariant& aValueSuits);
  // Sets the widths for the set and adds aCount times its cards, face down. Raises
  // "TCardValue: out range" or "TCardSuit: out range" before anything changes, and
  // kWidthsFixedError (CardDeck.h) when cards exist and the set needs wider fields.
  TCardsExDataItem* AddSet(const QList<TSetElement>& aSet, quint8 aCount);
  // Frees an owned engine, makes a card game engine for this item (which builds the deck
  // through AddSet) and keeps it; aCGE is accepted and not used.
  TObject* cardsGameEngine(const QList<TSetElement>& aSet, quint8 aCount, quint8 aCGE);
  // Permutes the cards among the global indexes so that every public word keeps its index:
  // a face-down deck shows observers nothing. Sets status bit 2 (and 4 with aSetCreateStatus).
  void Shuffle(bool aSetCreateStatus);
  // Orders the item by aBefore (true: the pair stands right); see CardDeck.h for the decision
  // that makes it end. Runs in a move batch.
  void sort(const std::function<bool(TCard&, TCard&)>& aBefore);

  // --- Faces ---
  // Whether publish shows every position: another player's private data read on a side that
  // may show it (not a game room, or the serving side).
  bool showsEveryFace() const;
  // Shows the faces in the public array; true when a public word changed.
  bool publish();
  // Hides every face in the public array; true when a word changed.
  bool depublish();
  // Sets or clears the defined bit of the card at aPosition (private word when this side owns
  // it, then the public word); both positions are checked first, and an invalid one raises
  // "TCardsExDataItem.setCardDefined: Index out of bounds <position>".
  void setCardDefined(qint64 aCode, qint32 aPosition, bool aDefined);
  // The same on the arrays the caller read (aPrivate: read when the private-data state is
  // kOwnPrivateData).
  void setCardDefinedIn(qint64 aCode, qint32 aPosition, bool aDefined, QList<qint64> aPublic, QList<qint64> aPrivate);
  // Focuses the item's panel.
  void setFocus();

  // --- TCustomExDataItem (CardsExDataItemUpdate.cpp) ---
  void UpdateData() override;
  void changeQuery(TCustomRoomChanger* aChanger) override;
  // --- TCustomExDataItem: panel, focus and selection (CardsExDataItemFocus.cpp) ---
  // A panel that goes (nullptr) first unbinds the controls of the cards its public array lists.
  void setExPanel(TObject* aPanel) override;
  // The card of the panel's focused control; nil without a panel, a focused control or a card.
  TObject* Focused() override;
  // The first card in public order that is selected; nil when none.
  TObject* firstSelected() override;
  // Every card of the item unselected.
  void unselectAll() override;
  // --- TCustomExDataItem: the deck picture (DeckPicture.cpp) ---
  // Draws the item as one deck on aPainter's canvas: a green ground, the stack's edges, the top
  // card (face or back), the count in orange and, when no face shows, the panel's caption in
  // yellow below. Works on the item that owns the painter.
  void paint(TObject* aPainter) override;
  // The deck picture (card size + kDeckMargin a side), from the screen's store under the item's
  // name and count, drawn once; nil without a back name.
  TBitMapImage* getImage(TObject* aOwner) override;
  // --- IParamGameDataItem ---
  TKind itemKind() const override { return TKind::Cards; }
  TObject* itemAt(qint32 aIndex) const override;

  // --- Published events (senders: the cards) ---
  TNotifyEvent onChanged;
  TNotifyEvent onGet;
  TNotifyEvent onPut;
  TNotifyEvent onDefined;

private:
  // Runs aMove as one synchronised room change when one may open (see CardsExDataItem.cpp);
  // false when it was cancelled by an exception.
  template <class F> bool inMoveBatch(F&& aMove);
  // inMoveBatch for the operations defined in other files.
  bool runInMoveBatch(const std::function<void()>& aMove);
  TCard* putOne(TCard* aCard, bool aDefined, qint32 aIndex);
  // A card of this item to another position of it, in one read and one write of each array.
  TCard* moveWithin(TCard* aCard, bool aDefined, qint32 aIndex);
  // Inserts a card's words at aIndex (aPrivate: the private array when this side writes it); the
  // cards behind follow with their positions.
  void insertWords(
      QList<qint64>& aPublic, QList<qint64>* aPrivate, bool aDefined, qint32 aIndex, TCard& aCard, qint64 aCode) const;
};

// The for-in loop of scripts over an item: Next answers whether the next position exists,
// GetCurrent gives its card.
class TCardsExDataItemEnumerator : public THtScriptEnumerator {
public:
  // aItem must be a card item: otherwise "Invalid class typecast". Starts before position 0.
  explicit TCardsExDataItemEnumerator(TObject* aItem);
  // Advances; true while the position is below cardCount. An item freed during the walk
  // raises "Object instance expected".
  bool Next() override;
  // Get of the position as a script object.
  void GetCurrent(TVariant& aValue) override;

private:
  TLiveRef<TObject> fItem;
  qint32 fIndex = -1;
};
