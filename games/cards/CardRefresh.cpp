// The update pass's part of a card (TCard::needsRefresh, TCard::refresh): what a received word
// changes in the card's cached face, which item events it raises and its picture.
#include "config/LiveRef.h"
#include "cross_controls/base/CustomControl.h"
#include "games/cards/Card.h"
#include "games/cards/CardAnimations_p.h"
#include "games/cards/CardEvents.h"
#include "games/cards/CardLinks.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"

bool TCard::needsRefresh(qint64 aWord) const
{
  const TCardsExData* data = Owner();
  if (!data)
    return false;
  if (Item() != fPutItem.object())
    return true;
  const TCardWordLayout& layout = data->Layout();
  const bool defined = layout.DefinedOf(aWord);
  if (defined != fDefined)
    return true;
  return defined && layout.CodeOf(aWord) != fCode;
}

void TCard::refresh()
{
  TCardsExData* data = Owner();
  if (!data)
    return;
  // 1.
  bool defined = fDefined;
  const qint64 code = readState(defined);
  if (code == TCardWordLayout::kNoCode)
    return;
  // 2.
  fCode = code;
  bool changed = false;
  // 3. The arrival is reported once per item, also when it is only learnt from a received array.
  TCardsExDataItem* item = Item();
  if (item) {
    if (item != fPutItem.object()) {
      if (item->onPut.Assigned())
        postCardEvent(*this, TCardEvent::Put);
      fPutItem.reset(item);
      changed = true;
    }
    // A freed engine reads as none, so the card takes its item's current one.
    if (!fEngine.object() && item->Engine())
      fEngine.reset(item->Engine());
  }
  // 4.
  const bool animated = data->animationEnabled();
  if (defined != fDefined && item && fAttached) {
    if (TAnimationManager* manager = animated ? card_animations::screenManager(*data, true) : nullptr) {
      manager->setDefined(this, fDefined);
      if (auto* focused = dynamic_cast<const TCustomControl*>(fControl.object()); focused && focused->GetFocused())
        manager->setFocus(this);
    }
    fDefined = defined;
    if (item->onDefined.Assigned())
      postCardEvent(*this, TCardEvent::Defined);
    changed = true;
  }
  // 5.
  if (changed && item && item->onChanged.Assigned())
    postCardEvent(*this, TCardEvent::Changed);
  // 6. With an animation under way the animation renews the picture at its end.
  const TAnimationManager* manager = animated ? card_animations::screenManager(*data, false) : nullptr;
  if (!manager || !manager->Current(this))
    updateImage(false);
}
