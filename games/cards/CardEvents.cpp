// The queued card events: see CardEvents.h.
#include "games/cards/CardEvents.h"

#include "config/LiveRef.h"
#include "core/MainLoop.h"
#include "games/GameRoomConfig.h"
#include "games/GameRoomLinks.h"
#include "games/cards/Card.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "platform/GuiPlatform.h"
#include "screens/base/CustomInterf.h"

namespace {

// The item's event of each kind.
TNotifyEvent* slotOf(TCardsExDataItem& aItem, TCardEvent aEvent)
{
  switch (aEvent) {
  case TCardEvent::Put: return &aItem.onPut;
  case TCardEvent::Defined: return &aItem.onDefined;
  case TCardEvent::Changed: return &aItem.onChanged;
  case TCardEvent::Click: return &aItem.onClick;
  case TCardEvent::StartLongClick: return &aItem.onStartLongClick;
  case TCardEvent::StopLongClick: return &aItem.onStopLongClick;
  }
  return nullptr;
}

bool waitsForTheGame(TCardEvent aEvent)
{
  return aEvent == TCardEvent::Put || aEvent == TCardEvent::Defined || aEvent == TCardEvent::Changed;
}

// A game room screen whose game has neither started nor is over holds the update pass's events
// back: a deal before the start reports nothing to the game script.
bool gameHoldsEvents(const TCardsExData& aData)
{
  const IGameDataScreen* game = aData.GameScreen();
  if (!game || game->isGameStarted())
    return false;
  const TGameRoomConfig* config = aData.GameConfig();
  return !config || !config->isOver();
}

void runCardEvent(TCard* aCard, TCardEvent aEvent)
{
  if (!aCard)
    return;
  TCardsExData* data = aCard->Owner();
  TCardsExDataItem* item = aCard->Item();
  if (!data || !item)
    return;
  if (waitsForTheGame(aEvent) && gameHoldsEvents(*data))
    return;
  const TNotifyEvent* event = slotOf(*item, aEvent);
  if (event && event->Assigned())
    (*event)(aCard);
}

} // namespace

void postCardEvent(TCard& aCard, TCardEvent aEvent)
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  if (!platform)
    return;
  // The screen's work is dropped with it; a card data without a screen owns its events itself,
  // and the weak reference covers them.
  const TCardsExData* data = aCard.Owner();
  const TCustomInterf* screen = data ? data->OwnerScreen() : nullptr;
  const MainLoop::Owner owner = screen ? static_cast<MainLoop::Owner>(screen) : static_cast<MainLoop::Owner>(data);
  platform->mainLoop().post(owner, [card = TLiveRef<TCard>(&aCard), aEvent] { runCardEvent(card.get(), aEvent); });
}
