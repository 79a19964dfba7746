// The animation manager's card moves, described piece by piece by the card data: bounds
// changes of a card row, source, destination and face of a card, the deal through a new deck,
// and the queries on a sender. See AnimationManager.h.
#include "media/AnimationManager.h"

#include "cross_controls/forms/Container.h"
#include "media/AnimationCarrier.h"
#include "media/BitMapImage.h"

#include <cmath>

namespace {

int viewModeOf(TCustomControl* aPanel)
{
  auto* panel = dynamic_cast<IAnimationCardPanel*>(aPanel);
  return panel ? panel->ViewMode() : -1;
}

IAnimationItem* asCardItem(TCustomControl* aControl)
{
  auto* item = dynamic_cast<IAnimationItem*>(aControl);
  return item && item->IsCardItem() ? item : nullptr;
}

// A card comes from the deck: a card panel, or a card item of no panel or of the deck panel.
bool isDeckSource(TCustomControl* aControl)
{
  if (dynamic_cast<IAnimationCardPanel*>(aControl))
    return true;
  IAnimationItem* item = asCardItem(aControl);
  return item && (!item->CardPanel() || viewModeOf(item->CardPanel()) == IAnimationCardPanel::vmDeck);
}

// A card goes to the deck: a card panel, or a card item of the deck panel (an item of no panel
// is not the deck here).
bool isDeckDestination(TCustomControl* aControl)
{
  if (dynamic_cast<IAnimationCardPanel*>(aControl))
    return true;
  IAnimationItem* item = asCardItem(aControl);
  return item && item->CardPanel() && viewModeOf(item->CardPanel()) == IAnimationCardPanel::vmDeck;
}

// A bound asked by changeBounds: truncated, -1 (keep) when negative.
int askedBound(float aValue)
{
  return aValue >= 0 ? int(std::trunc(aValue)) : -1;
}

bool fresh(const TAnimation& aAnimation)
{
  return !aAnimation.Cancelled() && !aAnimation.Prepared();
}

} // namespace

TAnimation* TAnimationManager::Current(TObject* aSender) const
{
  for (const std::unique_ptr<TAnimation>& a : fItems)
    if (!a->fCancelled && a->fSender.object() == aSender)
      return a.get();
  return nullptr;
}

TAnimation* TAnimationManager::newCard(TObject* aSender)
{
  auto made = std::make_unique<TAnimation>(*this, TAnimationKind::Card, aSender);
  if (IAnimationCard* card = made->card())
    made->fDefined = card->GetDefined();
  return queue(std::move(made));
}

TAnimation* TAnimationManager::followUp(TAnimation& aFirst, TPart aPart)
{
  TAnimation* last = &aFirst;
  for (TAnimation* a = &aFirst; a; a = a->fNext.get()) {
    if (fresh(*a) && !a->has(aPart))
      return a;
    last = a;
  }
  auto made = std::make_unique<TAnimation>(*this, TAnimationKind::Card, aFirst.Sender());
  if (IAnimationCard* card = made->card())
    made->fDefined = card->GetDefined();
  if (aFirst.fBoundsMode) {
    aFirst.fCancelled = true;
    return queue(std::move(made));
  }
  last->fNext = std::move(made);
  return last->fNext.get();
}

TAnimation* TAnimationManager::target(TObject* aSender, TPart aPart)
{
  TAnimation* current = Current(aSender);
  return current ? followUp(*current, aPart) : newCard(aSender);
}

// The card row is laid out anew: the card's current animation (or a new one moving the real
// control) becomes a bounds animation from where the card is to the asked bounds; a bounds
// animation already under way only takes the new asked bounds.
TAnimation* TAnimationManager::changeBounds(TObject* aSender, float aLeft, float aTop, float aWidth, float aHeight)
{
  auto* card = dynamic_cast<IAnimationCard*>(aSender);
  TControl* control = card ? card->control() : nullptr;
  if (!control)
    return nullptr;
  TAnimation* a = Current(aSender);
  if (a) {
    a->fMoveReal = false;
  } else {
    a = newCard(aSender);
    a->fMoveReal = true;
  }
  const int asked[4] = {askedBound(aLeft), askedBound(aTop), askedBound(aWidth), askedBound(aHeight)};
  if (!a->fHasSource && !a->fHasDestination) {
    a->fBoundsMode = a->fHasSource = a->fHasDestination = true;
    auto* item = dynamic_cast<IAnimationItem*>(static_cast<TCustomControl*>(control));
    QPoint shift;
    if (a->fMoveReal) {
      a->fFrom = control->Obj()->bounds();
    } else {
      if (item) {
        a->placeAtItem(a->fFrom, *control, *item);
        a->fImage = item->Picture() ? item->Picture()->Copy() : nullptr;
      } else {
        a->fFrom = QRect(a->positionInOwner(control), control->Obj()->bounds().size());
      }
      shift = a->positionInOwner(control->Owner());
    }
    a->fTo = a->fFrom;
    if (asked[0] >= 0)
      a->fTo.moveLeft(asked[0] + shift.x());
    if (asked[1] >= 0)
      a->fTo.moveTop(asked[1] + shift.y());
    if (asked[2] >= 0)
      a->fTo.setWidth(asked[2]);
    if (asked[3] >= 0)
      a->fTo.setHeight(asked[3]);
  } else if (!a->fBoundsMode) {
    return a;
  }
  int* bounds[4] = {&a->fBoundsLeft, &a->fBoundsTop, &a->fBoundsWidth, &a->fBoundsHeight};
  for (int i = 0; i < 4; ++i)
    if (asked[i] >= 0)
      *bounds[i] = asked[i];
  return a;
}

// A running bounds animation retargets; without one the control is placed at once.
TAnimation* TAnimationManager::CORRECTBounds(
    TObject* aSender, TControl* aControl, float aLeft, float aTop, float aWidth, float aHeight)
{
  TAnimation* a = Current(aSender);
  if (!a || !a->fBoundsMode) {
    if (aControl)
      aControl->SetAbsoluteBounds(aLeft, aTop, aWidth, aHeight);
    return nullptr;
  }
  const int asked[4] = {askedBound(aLeft), askedBound(aTop), askedBound(aWidth), askedBound(aHeight)};
  if (asked[0] >= 0)
    a->fTo.moveLeft(a->fBoundsLeft = asked[0]);
  if (asked[1] >= 0)
    a->fTo.moveTop(a->fBoundsTop = asked[1]);
  if (asked[2] >= 0)
    a->fTo.setWidth(a->fBoundsWidth = asked[2]);
  if (asked[3] >= 0)
    a->fTo.setHeight(a->fBoundsHeight = asked[3]);
  return a;
}

TAnimation* TAnimationManager::setSource(TObject* aSender, TCustomControl* aControl, const TBitMapImage* aImage)
{
  TAnimation* a = target(aSender, TPart::Source);
  a->fHasSource = true;
  a->fFromDeck = isDeckSource(aControl);
  // A control given without a picture is handed over: its picture is taken, then it is freed.
  a->fOwnsFrom = aControl && !aImage;
  if (aImage)
    a->fImage = aImage->Copy();
  a->fFromControl.reset(aControl);
  return a;
}

// The deal detour: while the card data's deck is new, a card dealt from elsewhere first goes to
// the deck, and a follow-up takes it from there to aControl (the follow-up is returned).
TAnimation* TAnimationManager::setDestination(TObject* aSender, TCustomControl* aControl)
{
  TAnimation* current = Current(aSender);
  auto* card = dynamic_cast<IAnimationCard*>(aSender);
  IAnimationCardData* data = card ? card->CardData() : nullptr;
  TContainer* deck = data ? data->DeckPanel() : nullptr;
  if (current && fresh(*current) && !current->fHasDestination && current->fHasSource && deck
      && (data->GetStatus() & IAnimationGameData::kNewDeckStatus) == IAnimationGameData::kNewDeckStatus) {
    TCustomControl* deckItem = deck->Count() > 0 ? deck->Children(0) : nullptr;
    TObject* source = current->fFromControl.object();
    const auto isDeck = [&](const TObject* c) { return c && (c == deck || c == deckItem); };
    if (!isDeck(source) && !isDeck(aControl)) {
      fDelayForDeck = 0;
      current->fToControl.reset(deckItem ? deckItem : deck);
      current->fHasDestination = true;
      current->fToDeck = true;
      current->fFromDeck = false;
      TAnimation* next = followUp(*current, TPart::Either);
      next->fHasSource = true;
      next->fFromDeck = true;
      next->fFromControl.reset();
      next->fHasDestination = true;
      next->fToDeck = isDeckDestination(aControl);
      next->fToControl.reset(aControl);
      return next;
    }
  }
  TAnimation* a = target(aSender, TPart::Destination);
  a->fToDeck = isDeckDestination(aControl);
  a->fHasDestination = true;
  a->fToControl.reset(aControl);
  return a;
}

// The face known or not at the start: the starting picture is the card control's picture when
// the face is known, else the back. An animation moving the real control switches to a
// carrier where the card is.
TAnimation* TAnimationManager::setDefined(TObject* aSender, bool aValue)
{
  TAnimation* a = Current(aSender);
  if (!a) {
    a = newCard(aSender);
  } else if (!fresh(*a)) {
    a = followUp(*a, TPart::None);
  } else {
    while (a->fNext && fresh(*a->fNext))
      a = a->fNext.get();
  }
  a->fDefined = aValue;
  IAnimationCard* card = a->card();
  TControl* control = card ? card->control() : nullptr;
  auto* item = dynamic_cast<IAnimationItem*>(static_cast<TCustomControl*>(control));
  if (a->fMoveReal) {
    a->fMoveReal = false;
    a->fBoundsMode = a->fHasSource = a->fHasDestination = true;
    a->fBoundsLeft = a->fBoundsTop = a->fBoundsWidth = a->fBoundsHeight = -1;
    if (item)
      a->placeAtItem(a->fFrom, *control, *item);
    a->fTo = a->fFrom;
    if (a->fPrepared)
      a->makeCarrier();
  }
  if (aValue && item && item->Picture())
    a->fImage = item->Picture()->Copy();
  else if (card && card->getBackImage())
    a->fImage = card->getBackImage()->Copy();
  if (a->fCarrier)
    a->fCarrier->SetPicture(a->fImage.get());
  return a;
}

bool TAnimationManager::senderExists(TObject* aSender, int aMode) const
{
  const TAnimation* a = Current(aSender);
  if (!a || aMode == 0)
    return a != nullptr;
  return a->fPrepared || ((aMode & kSenderHasSource) && a->fHasSource)
         || ((aMode & kSenderHasDestination) && a->fHasDestination);
}

TAnimation* TAnimationManager::setFocus(TObject* aSender)
{
  TAnimation* a = Current(aSender);
  if (a)
    a->fFocusAtEnd = true;
  return a;
}
