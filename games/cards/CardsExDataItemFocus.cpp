// TCardsExDataItem's panel link, focused card and selection (CardsExDataItem.h).
#include "games/CustomExPanel.h"
#include "games/cards/Card.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "games/cards/CardsExItem.h"

void TCardsExDataItem::setExPanel(TObject* aPanel)
{
  // The controls go with the panel: the cards must not keep links to them.
  if (!aPanel)
    if (const TCardsExData* data = CardsOwner())
      for (const qint64 word : PublicWords())
        if (TCard* card = data->CardAt(data->Layout().IndexOf(word)))
          card->setControl(nullptr);
  TCustomExDataItem::setExPanel(aPanel);
}

TObject* TCardsExDataItem::Focused()
{
  const auto* panel = dynamic_cast<const TCustomExPanel*>(Panel());
  const auto* focused = panel ? dynamic_cast<const TCardsExItem*>(panel->focusedItem()) : nullptr;
  return focused ? focused->Card() : nullptr;
}

TObject* TCardsExDataItem::firstSelected()
{
  for (qint32 i = 0; i < cardCount(); ++i)
    if (TCard* card = Get(i); card && card->selected())
      return card;
  return nullptr;
}

void TCardsExDataItem::unselectAll()
{
  for (qint32 i = 0; i < cardCount(); ++i)
    if (TCard* card = Get(i))
      card->setSelected(false);
}
