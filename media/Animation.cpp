// One animation: its geometry, its step and its begin and end handlers. See Animation.h.
#include "media/Animation.h"

#include "cross_controls/forms/Container.h"
#include "media/AnimationCarrier.h"
#include "media/AnimationManager.h"
#include "media/BitMapImage.h"

#include <algorithm>
#include <cmath>

namespace {

std::unique_ptr<TBitMapImage> copyOf(const TBitMapImage* aPicture)
{
  return aPicture ? aPicture->Copy() : nullptr;
}

TContainer* asCardPanel(TCustomControl* aControl)
{
  return dynamic_cast<IAnimationCardPanel*>(aControl) ? dynamic_cast<TContainer*>(aControl) : nullptr;
}

// The first child of a panel; nullptr when it has none.
TCustomControl* firstChild(const TContainer* aPanel)
{
  return aPanel && aPanel->Count() > 0 ? aPanel->Children(0) : nullptr;
}

int lerp(int aFrom, int aTo, double aProgress)
{
  return aFrom + int(std::trunc(double(aTo - aFrom) * aProgress));
}

} // namespace

TAnimation::TAnimation(TAnimationManager& aManager, TAnimationKind aKind, TObject* aSender)
    : fManager(aManager), fSender(aSender), fKind(aKind)
{}

TAnimation::~TAnimation()
{
  fCancelled = true;
  freeCarrier();
  freeHandedOverSource();
}

TAnimation* TAnimation::setSourcePlayer(IAnimationPlayer* aPlayer)
{
  fFromPlayer = aPlayer;
  return this;
}

TAnimation* TAnimation::setDestinationPlayer(IAnimationPlayer* aPlayer)
{
  fToPlayer = aPlayer;
  return this;
}

TAnimation* TAnimation::setDefined(bool aValue)
{
  fDefined = aValue;
  return this;
}

TAnimation* TAnimation::setFromDeck()
{
  fFromDeck = true;
  fToDeck = false;
  return this;
}

TAnimation* TAnimation::Start()
{
  fManager.Start();
  return this;
}

IAnimationCardData* TAnimation::cardData() const
{
  IAnimationCard* c = card();
  return c ? c->CardData() : nullptr;
}

bool TAnimation::has(TPart aPart) const
{
  switch (aPart) {
  case TPart::Source: return fHasSource;
  case TPart::Destination: return fHasDestination;
  case TPart::Either: return fHasSource || fHasDestination;
  case TPart::None: return false;
  }
  return false;
}

// Prepared when it has a source and a destination (controls or flags), or when the sender is
// a card with a control whose defined state differs from the animation's (a turn in place).
bool TAnimation::canPrepare() const
{
  if (fHasSource && fHasDestination)
    return true;
  IAnimationCard* c = card();
  return c && c->control() && c->GetDefined() != fDefined;
}

void TAnimation::prepare(qint64 aNow)
{
  if (!fBoundsMode && computeSource() && fHasSource && fHasDestination) {
    computeDestination();
  }
  makeCarrier();
  setTimes(aNow, fDelay);
}

QPoint TAnimation::positionInOwner(const TCustomControl* aControl) const
{
  // The native left and top of the control and of each of its owners up to the container.
  const TContainer* owner = fManager.Owner();
  QPoint at;
  for (const TCustomControl* c = aControl; c && c != owner; c = c->Owner())
    at += c->Obj()->bounds().topLeft();
  return at;
}

QSize TAnimation::ownerSize() const
{
  const TContainer* owner = fManager.Owner();
  return owner ? owner->Obj()->bounds().size() : QSize();
}

// The user's own seat is the bottom centre; the others sit along the top edge, spread over
// the container's width by seat number (the user's seat left out).
QPoint TAnimation::seatPosition(IAnimationPlayer* aPlayer) const
{
  if (!aPlayer)
    return {};
  const QSize size = ownerSize();
  IAnimationCardData* data = cardData();
  const bool cards = fKind == TAnimationKind::Card && data;
  IAnimationPlayer* me = data ? data->myPlayer() : nullptr;
  if (aPlayer == me)
    return {size.width() / 2 - (cards ? data->CardWidth() / 2 : 0), size.height() - (cards ? data->CardHeight() : 0)};
  const int n = (data ? data->countPlayers() : 0) - (me ? 1 : 0);
  int index = aPlayer->GetIndex();
  if (me && me->GetIndex() < index)
    --index;
  return {n > 0 ? index * (size.width() / n) : 0, 0};
}

void TAnimation::placeAtItem(QRect& aBounds, const TCustomControl& aControl, IAnimationItem& aItem)
{
  const QPoint offset = aItem.PictureOffset();
  aBounds = QRect(positionInOwner(&aControl) + offset, aItem.PictureSize());
}

// Where the picture starts: the source item (a card panel with one item stands for it; the
// deck's first item when the card comes from the deck), a given carrier where it stands, the
// deck's corner, a seat, or the card's own control.
bool TAnimation::computeSource()
{
  TCustomControl* from = fFromControl.get();
  if (TContainer* panel = asCardPanel(from); panel && panel->Count() == 1)
    from = panel->Children(0);
  IAnimationCardData* data = cardData();
  if (!from && fFromDeck && data)
    from = firstChild(data->DeckPanel());
  IAnimationCard* c = card();
  if (!from && !fFromDeck && !fFromPlayer && c && c->control())
    from = c->control();
  bool sizeFromDestination = false;
  if (auto* item = dynamic_cast<IAnimationItem*>(from)) {
    if (!fImage && (fOwnsFrom || fKind == TAnimationKind::ControlMove))
      fImage = item->TakePicture();
    fFromImg = item->PictureOffset();
    if (fCarrier)
      fFrom = fCarrier->NativeBounds();
    else
      placeAtItem(fFrom, *from, *item);
  } else if (fCarrier) {
    fFrom = fCarrier->NativeBounds();
  } else if (fFromDeck) {
    fFrom = QRect();
    sizeFromDestination = true;
  } else if (fFromPlayer) {
    fFrom = QRect(seatPosition(fFromPlayer), QSize());
    sizeFromDestination = true;
  } else {
    fFrom = QRect();
  }
  fTo = fFrom;
  if (!sizeFromDestination || !fHasSource || !fHasDestination)
    return true;
  computeDestination();
  fFrom.setSize(fTo.size());
  return false;
}

// Where the picture goes, first match: the deck, a destination item, the card's own control,
// the destination seat.
void TAnimation::computeDestination()
{
  TCustomControl* to = fToControl.get();
  IAnimationCard* c = card();
  IAnimationCardData* data = cardData();
  TContainer* deck = data ? data->DeckPanel() : nullptr;
  const QSize startSize = fFrom.size();
  // (a) The deck: the deck panel's first item gives the picture's offset and size.
  if (!fToPlayer && (!to || asCardPanel(to)) && c && deck) {
    const TCustomControl* place = to ? to : deck;
    const TCustomControl* first = firstChild(deck);
    if (auto* item = dynamic_cast<const IAnimationItem*>(first)) {
      fToImg = item->PictureOffset();
      fTo = QRect(positionInOwner(place) + fToImg, item->PictureSize());
    } else {
      fTo = QRect(positionInOwner(place), startSize);
    }
    if (c->GetDefined() && !fNextImage) {
      fNextImage = copyOf(c->getBackImage());
      fDefined = true;
    }
    return;
  }
  TCustomControl* itemControl = to;
  auto* item = dynamic_cast<IAnimationItem*>(to);
  const bool ownControl = !item && fKind == TAnimationKind::Card && c && c->control();
  if (ownControl) {
    itemControl = c->control();
    item = dynamic_cast<IAnimationItem*>(itemControl);
  }
  if (item) {
    // (b) A destination item, or (c) the card's own control.
    if (fKind == TAnimationKind::Card && !item->Picture() && c && c->getBackImage())
      item->placeImage(*c->getBackImage());
    fToImg = item->PictureOffset();
    placeAtItem(fTo, *itemControl, *item);
    if (ownControl && !fNextImage && c)
      fNextImage = copyOf(c->getImage());
    if (fFrom.width() == 0)
      fFrom.setWidth(fTo.width());
    if (fFrom.height() == 0)
      fFrom.setHeight(fTo.height());
    return;
  }
  // (d) The destination seat, with the start size.
  fTo = QRect(seatPosition(fToPlayer), startSize);
}

void TAnimation::makeCarrier()
{
  TContainer* owner = fManager.Owner();
  if (!fCarrier && !fMoveReal && owner) {
    fCarrier = &TAnimationCarrier::AddTo(*owner, fFrom);
    fCarrier->SetPicture(fImage.get());
  }
  if (fOwnsFrom)
    freeHandedOverSource();
}

void TAnimation::setTimes(qint64 aNow, int aDelay)
{
  fPrepared = true;
  fDelay = aDelay;
  const IAnimationGameData* data = cardData();
  if (!data)
    if (auto* item = fFromControl.as<IAnimationItem>())
      data = item->GameData();
  fDuration = data ? data->animationDuration() : IAnimationGameData::kDefaultDuration;
  fFrequency = data ? data->animationFreq() : IAnimationGameData::kDefaultFrequency;
  fStartTime = aNow + aDelay;
  fEndTime = fStartTime + std::max(fDuration, 0);
}

TCustomControl* TAnimation::mover() const
{
  if (!fMoveReal)
    return fCarrier;
  IAnimationCard* c = card();
  return c ? c->control() : nullptr;
}

// The place at progress p = (t - start) / (end - start), 1 once the end is not after the start;
// a turn shrinks the height to a line at the middle and swaps the picture there, a lift grows
// the piece by half its size at the middle, kept inside the container.
int TAnimation::Step(qint64 aNow)
{
  TCustomControl* control = mover();
  if (!control)
    return 0;
  const double p =
      fEndTime > fStartTime ? std::clamp(double(aNow - fStartTime) / double(fEndTime - fStartTime), 0.0, 1.0) : 1.0;
  int left = lerp(fFrom.left(), fTo.left(), p);
  int top = lerp(fFrom.top(), fTo.top(), p);
  int width = lerp(fFrom.width(), fTo.width(), p);
  int height = lerp(fFrom.height(), fTo.height(), p);
  if (fRaise) {
    double lift = 2 * p;
    if (p >= 0.5) {
      lift = 2 * (1 - p);
      if (fKind == TAnimationKind::Card && !fSwapped && fNextImage) {
        fSwapped = true;
        if (fCarrier)
          fCarrier->SetPicture(fNextImage.get());
      }
    }
    if (lift < 1) {
      const QSize box = ownerSize();
      if (fKind == TAnimationKind::Card) {
        const int shrunk = std::max(1, height - int(std::trunc(height * lift)));
        top += (height - shrunk) / 2;
        height = shrunk;
      } else {
        const int grow = int(std::trunc(height * lift / 2));
        height += grow;
        top = std::max(0, std::min(top - grow / 2, box.height() - height));
      }
      const int grow = int(std::trunc(width * lift / 2));
      width += grow;
      left = std::max(0, std::min(left - grow / 2, box.width() - width));
    }
  }
  const QRect bounds(left, top, width, height);
  if (control->Obj()->bounds() != bounds)
    control->Obj()->setBounds(bounds);
  // Already in place or not, the pass paces as if it moved: a running animation is due again.
  return fManager.pace();
}

void TAnimation::begin()
{
  fRunning = true;
  if (fKind == TAnimationKind::ControlMove) {
    if (fHasDestination && fCarrier) {
      fCarrier->setVisible(true);
      fCarrier->bringToFront();
    }
    if (auto* item = fToControl.as<IAnimationItem>())
      item->setHidden(true);
    return;
  }
  IAnimationCard* c = card();
  if (c) {
    c->updateImage();
    if (!fNextImage && c->GetDefined() != fDefined)
      fNextImage = copyOf(c->getImage());
    if (!fImage)
      fImage = copyOf(c->getBackImage());
  }
  if (fNextImage) {
    fRaise = true;
  } else if (fBoundsMode && fMoveReal) {
    if (auto* item = c ? dynamic_cast<IAnimationItem*>(c->control()) : nullptr) {
      const QPoint offset = item->PictureOffset();
      fFrom = QRect(fFrom.topLeft() + offset, item->PictureSize());
      fTo = QRect(fTo.topLeft() + offset, item->PictureSize());
    }
  }
  if (!fMoveReal) {
    if (fCarrier) {
      fCarrier->SetPicture(fSwapped ? fNextImage.get() : fImage.get());
      fCarrier->setVisible(true);
    }
    if (c)
      c->setAnimated(true);
  }
  IAnimationCardData* data = cardData();
  if (fBoundsMode || !data)
    return;
  // One card sound: taken from the deck, turned over in place, or moved to another seat.
  if (fFromDeck && !fToDeck)
    data->SoundCardPickPlay();
  else if (!fFromDeck && !fToDeck && fRaise && fFrom.topLeft() == fTo.topLeft() && c && c->GetDefined())
    data->SoundCardTurnPlay();
  else if (fToPlayer && fToPlayer != fFromPlayer)
    data->SoundCardMovePlay();
}

void TAnimation::end()
{
  if (fCancelled)
    return;
  fCancelled = true;
  // 1. The follow-up takes the carrier where it stands, with the picture shown now, and is
  //    queued when it can be prepared. One that cannot (a destination set while this flight was
  //    under way, with no source of its own: a card dealt to a seat before its hand's panel was
  //    built) goes with the carrier it took, and the card's flight ends here (step 3).
  bool flightEndsHere = false;
  if (std::unique_ptr<TAnimation> next = std::move(fNext)) {
    if (!fMoveReal && !next->fCarrier && fCarrier) {
      next->fCarrier = std::exchange(fCarrier, nullptr);
      next->fImage = fSwapped ? std::move(fNextImage) : std::move(fImage);
      next->fCarrier->SetPicture(next->fImage.get());
      next->fCarrier->setVisible(false);
    }
    if (next->canPrepare()) {
      const qint64 now = fManager.Loop().now();
      TAnimation& queued = *fManager.queue(std::move(next));
      queued.prepare(now);
      if (fFrequency > 0 && queued.fFromDeck)
        fManager.delayFromDeck(queued, now);
    } else {
      flightEndsHere = !fMoveReal;
    }
  }
  // 2. The destination item shows its picture again.
  if (fKind == TAnimationKind::ControlMove) {
    if (auto* item = fToControl.as<IAnimationItem>())
      item->setHidden(false);
  } else if (mover() || flightEndsHere) {
    // 3. A card: its control placed as asked, the throw sound, shown again, focused. Without
    //    this step a card whose follow-up was dropped stayed hidden for good: navigation reached
    //    it, but its picture was never drawn again.
    IAnimationCard* c = card();
    IAnimationCardData* data = cardData();
    if (fBoundsMode && fBoundsLeft >= 0 && fBoundsTop >= 0 && fBoundsWidth >= 0 && fBoundsHeight >= 0 && c
        && c->control())
      c->control()->SetAbsoluteBounds(float(fBoundsLeft), float(fBoundsTop), float(fBoundsWidth), float(fBoundsHeight));
    if (!fFromDeck && !fToDeck && !fBoundsMode && data && !(fToPlayer && fToPlayer != fFromPlayer)
        && fFrom.topLeft() != fTo.topLeft())
      data->SoundCardThrewPlay();
    if (!fMoveReal && c)
      c->setAnimated(false);
    if (fFocusAtEnd && c)
      c->setFocus();
  }
  // 4.
  if (!fMoveReal && fCarrier)
    fCarrier->setVisible(false);
}

void TAnimation::freeHandedOverSource()
{
  if (!fOwnsFrom)
    return;
  fOwnsFrom = false;
  TCustomControl* from = fFromControl.get();
  fFromControl.reset();
  // Only a control in a container is freed: a detached one belongs to its screen.
  if (auto* owner = from ? dynamic_cast<TContainer*>(from->Owner()) : nullptr)
    owner->Delete(from);
}

void TAnimation::freeCarrier()
{
  TAnimationCarrier* carrier = std::exchange(fCarrier, nullptr);
  if (!carrier)
    return;
  carrier->SetPicture(nullptr);
  // Its container tells the manager it left: nothing refers to it any more by then.
  if (auto* owner = dynamic_cast<TContainer*>(carrier->Owner()))
    owner->Delete(carrier);
}
