// TAnimation, one move of the animation engine: which object moves (the sender: a card or a
// game item), from where to where in the animating container's coordinates, with which
// picture, whether it turns over or lifts on the way, and when. Its manager owns it, computes
// its geometry when it is prepared, and steps it on the main loop (AnimationManager.h).
//
// Life: described (queued, not prepared) / prepared (waiting for its start time) / running
// (the begin handler ran) / ended (the end handler ran; cancelled) / freed. Freeing it marks
// it cancelled and frees its carrier (unless it moves the real control), both pictures, a
// handed-over source control and its follow-up.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "core/Object.h"
#include "media/AnimationGame.h"

#include <QRect>

#include <memory>

class TAnimationCarrier;
class TAnimationManager;
class TBitMapImage;
class TContainer;
class TControl;
class TCustomControl;

enum class TAnimationKind : quint8 {
  // A board piece's picture travelling between two items (ChangePosition).
  ControlMove = 0,
  // A card, described piece by piece by the card data.
  Card = 1,
};

class TAnimation : public TObject {
public:
  TAnimation(TAnimationManager& aManager, TAnimationKind aKind, TObject* aSender);
  TAnimation(const TAnimation&) = delete;
  TAnimation& operator=(const TAnimation&) = delete;
  ~TAnimation() override;

  // Fluent setters of the game data.
  TAnimation* setSourcePlayer(IAnimationPlayer* aPlayer);
  TAnimation* setDestinationPlayer(IAnimationPlayer* aPlayer);
  TAnimation* setDefined(bool aValue);
  // From the deck, not to it.
  TAnimation* setFromDeck();
  // Starts the manager.
  TAnimation* Start();

  TAnimationKind Kind() const { return fKind; }
  TObject* Sender() const { return fSender.object(); }
  bool Prepared() const { return fPrepared; }
  bool Running() const { return fRunning; }
  bool Cancelled() const { return fCancelled; }
  bool HasSource() const { return fHasSource; }
  bool HasDestination() const { return fHasDestination; }
  // Main-loop clock, milliseconds.
  qint64 StartTime() const { return fStartTime; }
  qint64 EndTime() const { return fEndTime; }
  // The carrier (nullptr when none, or when the real control moves).
  TAnimationCarrier* Carrier() const { return fMoveReal ? nullptr : fCarrier; }
  TAnimation* Next() const { return fNext.get(); }
  QRect FromBounds() const { return fFrom; }
  QRect ToBounds() const { return fTo; }
  // What the game data described: the seats, whether it comes from the deck, and the picture
  // it carries (nullptr when none yet).
  IAnimationPlayer* SourcePlayer() const { return fFromPlayer; }
  IAnimationPlayer* DestinationPlayer() const { return fToPlayer; }
  bool FromDeck() const { return fFromDeck; }
  const TBitMapImage* Picture() const { return fImage.get(); }

  // One step at time aNow (algorithm below); returns the pace of the manager's next pass.
  int Step(qint64 aNow);

private:
  friend class TAnimationManager;

  // The parts a call describes; a follow-up is made for a part the animation already has.
  enum class TPart { Source, Destination, Either, None };

  IAnimationCard* card() const { return fSender.as<IAnimationCard>(); }
  IAnimationCardData* cardData() const;
  // Whether it has the part (Either: source or destination).
  bool has(TPart aPart) const;
  // Algorithm: preparing (source and destination, or a turn in place); false when it cannot be.
  bool canPrepare() const;
  void prepare(qint64 aNow);
  // The start (and the end equal to it); false when it computed the destination already
  // (a start that takes the destination's size).
  bool computeSource();
  void computeDestination();
  // Times from the sender's data, starting aDelay ms after aNow.
  void setTimes(qint64 aNow, int aDelay);
  void makeCarrier();
  void begin();
  void end();
  // Where the picture shows inside the item control, and the item's top left, in the owner
  // container's coordinates.
  QPoint positionInOwner(const TCustomControl* aControl) const;
  QPoint seatPosition(IAnimationPlayer* aPlayer) const;
  // The size of the animating container (0 x 0 without one).
  QSize ownerSize() const;
  // The control that moves: the carrier, or the card's control.
  TCustomControl* mover() const;
  // Takes the item's geometry: its picture offset, and (place) its position and picture size.
  void placeAtItem(QRect& aBounds, const TCustomControl& aControl, IAnimationItem& aItem);
  // Frees the source control the animation was handed (through its container).
  void freeHandedOverSource();
  void freeCarrier();

  TAnimationManager& fManager;
  TLiveRef<TCustomControl> fFromControl;
  TLiveRef<TCustomControl> fToControl;
  // Owned by the owner container; cleared when it leaves it (TAnimationManager::Remove).
  TAnimationCarrier* fCarrier = nullptr;
  QPoint fFromImg;
  QPoint fToImg;
  QRect fFrom;
  QRect fTo;
  // Asked by changeBounds; -1 = keep.
  int fBoundsLeft = -1;
  int fBoundsTop = -1;
  int fBoundsWidth = -1;
  int fBoundsHeight = -1;
  std::unique_ptr<TBitMapImage> fImage;
  std::unique_ptr<TBitMapImage> fNextImage;
  IAnimationPlayer* fFromPlayer = nullptr;
  IAnimationPlayer* fToPlayer = nullptr;
  // Chained behind this one, owned until it is queued.
  std::unique_ptr<TAnimation> fNext;
  TLiveRef<TObject> fSender;
  bool fPrepared = false;
  bool fHasSource = false;
  bool fHasDestination = false;
  bool fOwnsFrom = false;
  bool fFromDeck = false;
  bool fToDeck = false;
  bool fRaise = false;
  bool fDefined = false;
  bool fBoundsMode = false;
  bool fMoveReal = false;
  bool fCancelled = false;
  bool fFocusAtEnd = false;
  // The picture swapped to fNextImage at the middle of a turn.
  bool fSwapped = false;
  int fFrequency = IAnimationGameData::kDefaultFrequency;
  TAnimationKind fKind;
  qint64 fStartTime = 0;
  qint64 fEndTime = 0;
  int fDelay = 0;
  int fDuration = IAnimationGameData::kDefaultDuration;
  bool fRunning = false;
};
