// TCard, one card of a card data: its global index in the data's card list, the item that holds
// it and its position there, and the reading and writing of its state through the item's card
// words (CardWord.h). Its picture, its spoken name and the link to its control are in
// CardFaces.cpp; the update pass (refresh, needsRefresh) is in CardRefresh.cpp.
//
// Main thread only.
#pragma once

#include "appcore/ParamLinks.h"
#include "config/LiveRef.h"
#include "core/Object.h"
#include "media/AnimationGame.h"

#include <QList>
#include <QString>

#include <memory>

class TCardsExData;
class TCardsExDataItem;
class TControl;
struct TClassInfo;

class TCard : public TObject, public IParamGameObject, public IAnimationCard {
public:
  // A card of aData at aGlobalIndex; aItem: the item it is made for (attached only then).
  TCard(TCardsExData* aData, TCardsExDataItem* aItem, qint32 aGlobalIndex);
  // What a script's "Create()" makes: no card data.
  TCard() : TCard(nullptr, nullptr, -1) {}
  // An attached card is detached from its item first (its words stay in the arrays).
  ~TCard() override;
  TCard(const TCard&) = delete;
  TCard& operator=(const TCard&) = delete;

  static const TClassInfo& ScriptClassInfo();

  // --- Place ---
  TCardsExData* Owner() const;
  // The item holding the card while both live; nullptr when in none.
  TCardsExDataItem* Item() const;
  // The item it was in before the present one (for the card sounds); nullptr when none.
  TCardsExDataItem* PrevItem() const;
  // Sets the item; the item it leaves becomes the previous item.
  void setItem(TCardsExDataItem* aItem);
  qint32 GlobalIndex() const noexcept { return fGlobalIndex; }
  void SetGlobalIndex(qint32 aValue) noexcept { fGlobalIndex = aValue; }

  // --- Reading the state from the words ---
  // The card code (kNoCode when not known here) and, in aDefined, the defined bit of the
  // readable word (fDefined when the card is in no item or its position is not valid).
  qint64 readState(bool& aDefined) const;
  // The same from an item's readable array read once by the caller (item-wide operations).
  qint64 readStateIn(const QList<qint64>& aReadable, bool& aDefined) const;
  // The code a move carries: the private code list's entry, else the word of the item's
  // private array (own private data) or public array; kNoCode when none.
  qint64 getCode() const;
  // The face as known here; -1 when not known (a face-down card of another player reads 0).
  qint32 Value() const;
  qint32 Suit() const;
  qint64 Data() const;
  // The code the three readers take apart (kNoCode when not known).
  qint64 knownCode() const;
  // The defined bit of the readable word, or fDefined when the card is in no item.
  bool GetDefined() const override;

  // --- Writing the state ---
  // Shows or hides the face through the item's setCardDefined when the readable bit differs;
  // step counters of the written parameters advance.
  void SetDefined(bool aValue);
  // A new data field: the private code list, the private word and the public word (index-only
  // while the face is hidden) are written; no step counter advances.
  void SetData(qint64 aValue);
  // Shows the face in the public array; true when the public word changed.
  bool publish();
  // Reduces the public word to the index; true when it changed.
  bool depublish();

  // --- Update pass (CardRefresh.cpp) ---
  // Whether the word aWord differs from what the card last reported.
  bool needsRefresh(qint64 aWord) const;
  // Reads the state, queues the item's events and renews the picture.
  void refresh();

  // --- Picture, name and control (CardFaces.cpp) ---
  // The card's current picture, also given to its control; nullptr when the card has no
  // control and aForce is false. A face-down card shows the data's back picture while the data
  // names one; otherwise the face comes from the first source that is set: the item's
  // onGetImage, the data's onGetImage, the item's game engine. The picture is the card's own
  // copy at the data's card size (the store frees idle pictures even while they are shown), made
  // again only when the face, the set or the size changes; a source that gives no picture
  // leaves the card without one.
  TBitMapImage* updateImage(bool aForce);
  // Gives aImage (a copy of it) to the control; nothing when the control shows a copy of it
  // already or the card has no control.
  void setControlImage(TBitMapImage* aImage);
  // Binds the card's control, or unbinds it (nullptr).
  void setControl(TControl* aControl);
  // The card's name: "hidden_card" face down; else the data's onGetCardCaption (with the card,
  // aMode and aForControl) unless it runs for this card already; else the card engine's name;
  // else value "/" suit. A card without card data has no name.
  QString caption(qint32 aMode, bool aForControl);
  // The selection is the card engine's (ICardFaces): without one a card is never selected and
  // writing changes nothing. A change updates and repaints the card's control.
  bool selected() const;
  void setSelected(bool aValue);

  // --- IParamGameObject ---
  qint32 globalIndex() const override { return fGlobalIndex; }
  // --- IAnimationCard ---
  TControl* control() const override;
  IAnimationCardData* CardData() const override;
  void updateImage() override;
  void setAnimated(bool aValue) override;
  TBitMapImage* getImage() const override;
  TBitMapImage* getBackImage() const override;
  void setFocus() override;

  // --- State shared with the card data, the item and the update pass ---
  // Position in the item's arrays; -1 when in none.
  qint32 fIndex = -1;
  // Registered in its item (attachCard) rather than only named by it.
  bool fAttached = false;
  // Update pass mark: 0 not seen, 1 seen in its own item, 2 claimed by an item in this pass.
  quint8 fSeen = 0;
  // Set while the card data's caption script runs for this card, so that the script's own
  // request for the caption gets the engine's or the plain name.
  bool fInCaption = false;
  // The face state and code as last refreshed.
  bool fDefined = false;
  qint64 fCode = -1;
  // The item whose arrival was last reported (onPut).
  TLiveRef<TObject> fPutItem;
  // The card's engine, weakly: an engine freed elsewhere reads as none.
  TLiveRef<TObject> fEngine;
  // The card's control on its panel; none until the card panels show it.
  TLiveRef<TObject> fControl;

private:
  // The card's own face picture and what it was made from (see updateImage).
  std::unique_ptr<TBitMapImage> fFace;
  QString fFaceKey;

  TLiveRef<TObject> fData;
  TLiveRef<TObject> fItem;
  TLiveRef<TObject> fPrevItem;
  qint32 fGlobalIndex;
};
