// TCardsExPanel: creation, the card data's addCard and removeCard, combine, the refresh and the
// fan layout, focusability and the relays (CardsExPanel.h). The script registration is in
// CardsExPanelScripts.cpp.
#include "games/cards/CardsExPanel.h"

#include "core/ObjectValue.h"
#include "games/GameRoomConfig.h"
#include "games/Player.h"
#include "games/cards/Card.h"
#include "games/cards/CardLayout.h"
#include "games/cards/CardsExItem.h"
#include "games/cards/CardsExPanelRules.h"
#include "games/cards/CardsExPanel_p.h"
#include "media/Animation.h"
#include "media/BitMapImage.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace card_panels;

namespace {

// The types a player panel can show as text. addPlayerItems makes no item for a parameter of
// another type, even a visible one.
bool shownParamType(TConfigParamType aType)
{
  using T = TConfigParamType;
  switch (aType) {
  case T::cpBool:
  case T::cpInt:
  case T::cpUint:
  case T::cpInt64:
  case T::cpUInt64:
  case T::cpFloat:
  case T::cpStr:
  case T::cpUStr:
  case T::cpDynArr:
  case T::cpExData: return true;
  default: return false;
  }
}

// Gives nullptr for no item, for an item without a panel and for a panel of another class, so
// callers can treat the three alike.
TCardsExPanel* cardPanelOf(const TCardsExDataItem* aItem)
{
  return aItem ? dynamic_cast<TCardsExPanel*>(aItem->Panel()) : nullptr;
}

// Starts aCard's flight at aControl, a panel or deck item that stays, drawn with aPicture. The
// animation takes a control given without a picture as handed over and frees it when the flight
// starts, so a missing picture (no card engine draws the card yet) becomes a transparent blank
// of the card's size: the deck panel or the deck item must outlive every card that leaves it.
TAnimation* startAtStaying(TAnimationManager& aManager,
                           TCard& aCard,
                           TCustomControl* aControl,
                           const TBitMapImage* aPicture,
                           const TCardsExData* aData)
{
  if (aPicture || !aControl)
    return aManager.setSource(&aCard, aControl, aPicture);
  // Without card data the blank is 50 by 50, the size such a card control takes.
  const TBitMapImage blank(aData ? aData->CardWidthPx : TCardsExItem::kDatalessCardSize,
                           aData ? aData->CardHeightPx : TCardsExItem::kDatalessCardSize);
  return aManager.setSource(&aCard, aControl, &blank);
}

} // namespace

// The limits, the focusable mode and the click binding follow from the view mode at creation.
// combine changes the mode later without repeating these steps.
TCardsExPanel::TCardsExPanel(TObject* aOwner,
                             const QString& aName,
                             TCardsExDataItem* aData,
                             TCardsExPanelViewMode aViewMode)
    // 1.
    : TCustomExPanel(aOwner, aName, aData, aViewMode != TCardsExPanelViewMode::vmPlayer), fViewMode(aViewMode)
{
  // 2.
  SetFocusable(aViewMode != TCardsExPanelViewMode::vmNone);
  // 3.
  if (aViewMode != TCardsExPanelViewMode::vmList)
    fFocusableMode = TFocusableMode::fmDisableForPlayer;
  // 4.
  const TCardsExData* data = aData ? aData->CardsOwner() : nullptr;
  // With cards of 50 by 50 the panel is pinned to 80 by 80, exactly what its deck item pins for
  // itself, so the item fills the panel.
  if (isDeckView() && data) {
    const float w = float(data->CardWidthPx + TCardsExItem::kDeckMargin);
    const float h = float(data->CardHeightPx + TCardsExItem::kDeckMargin);
    SetSizeLimit(TSizeLimit::MinWidth, w);
    SetSizeLimit(TSizeLimit::MaxWidth, w);
    SetSizeLimit(TSizeLimit::MinHeight, h);
    SetSizeLimit(TSizeLimit::MaxHeight, h);
  }
  // 5.
  if (aViewMode == TCardsExPanelViewMode::vmList) {
    // Only a list view listens for clicks on the panel itself; in a deck view the deck item covers
    // the panel and relays them.
    if (TNativeControl* obj = Obj())
      obj->events().onClick = [this] { ObjClick(); };
    if (aData)
      onClick.Program = [this](TObject*) { panelClicked(); };
  }
}

TCardsExPanel::~TCardsExPanel() = default;

// Can be nullptr during normal use: addPlayerItems detaches the data, and the panel has none until
// combine hands it an item.
TCardsExDataItem* TCardsExPanel::CardsData() const
{
  return dynamic_cast<TCardsExDataItem*>(Data());
}

// Empty before the first addCard and again once the control is gone; addCard then makes a new one
// whose count starts at 0.
TCardsExItem* TCardsExPanel::DeckItem() const
{
  return fDeckItem.as<TCardsExItem>();
}

TPlayer* TCardsExPanel::Player() const
{
  return fPlayer.as<TPlayer>();
}

// vmNone behaves as a deck. vmPlayer is neither a deck nor a list view, so code that handles just
// those two passes a player panel by.
bool TCardsExPanel::isDeckView() const
{
  return fViewMode == TCardsExPanelViewMode::vmNone || fViewMode == TCardsExPanelViewMode::vmDeck;
}

bool TCardsExPanel::isListView() const
{
  return fViewMode == TCardsExPanelViewMode::vmList || fViewMode == TCardsExPanelViewMode::vmCombinet;
}

TObject* TCardsExPanel::Screen() const
{
  return dynamic_cast<TObject*>(Interf());
}

// --- addCard ---

TCardsExItem* TCardsExPanel::addPlayerItems()
{
  // 1.
  if (Count() > 0)
    return dynamic_cast<TCardsExItem*>(firstItem());
  // Becomes the first value item, never the name label, since the caller may give it the focus and
  // the label is not focusable.
  TCardsExItem* result = nullptr;
  // 2.
  TCardsExDataItem* data = CardsData();
  TConfigParam* own = data ? data->Param() : nullptr;
  if (auto* player = own ? dynamic_cast<TPlayer*>(own->Player()) : nullptr) {
    fPlayer.reset(player);
    SetCaption(player->Name());
    const TConfigSection* section = own->Owner();
    for (qsizetype i = 0; section && i < section->Count(); ++i) {
      TConfigParam* param = section->paramAt(i);
      const bool named = param->Name() == u"name"_s;
      // The panel's own parameter is taken even when hidden, but only as long as nothing was added
      // before it. If the name came first, Count() is already 1 and a hidden own parameter is left
      // out.
      const bool taken = param->Visible() || named || (Count() == 0 && param == own);
      if (!taken || !shownParamType(param->ParamType()))
        continue;
      auto* item = static_cast<TCardsExItem*>(AddControl(TCardsExItem::CreateForParam(this, param)));
      // The parameter is linked to its control before OnVisualization runs, so the handler can
      // reach the control through the parameter.
      param->setControl(item);
      if (param->OnVisualization)
        param->OnVisualization(param);
      if (named)
        item->SetFocusable(false);
      else if (!result)
        result = item;
    }
    setData(nullptr);
    // Update expects a card at child fCardOffset + fIndex: after 3 text items, the card with index
    // 0 belongs at child 3.
    fCardOffset = Count();
  }
  // 3.
  if (!result) {
    // The fallback item is counted before it is added, hence the 1: with just a name label the
    // offset becomes 2.
    fCardOffset = Count() + 1;
    result = static_cast<TCardsExItem*>(AddControl(std::make_unique<TCardsExItem>(this, nullptr)));
  }
  return result;
}

// The view mode decides what a card becomes: a player panel builds its text items and ignores the
// card, a deck counts it on one shared control, a list or combined panel gives it a control of its
// own. Without a card the last two return nullptr.
TCardsExItem* TCardsExPanel::addCard(TCard* aCard, bool aFocus)
{
  TCardsExItem* result = nullptr;
  TCardsExDataItem* data = CardsData();
  TCardsExData* cards = data ? data->CardsOwner() : nullptr;
  switch (fViewMode) {
  case TCardsExPanelViewMode::vmPlayer: result = addPlayerItems(); break;
  case TCardsExPanelViewMode::vmNone:
  case TCardsExPanelViewMode::vmDeck: {
    // 1.
    if (!DeckItem()) {
      // A call with no card just makes sure that the deck item exists; the count stays 0 until a
      // real card comes.
      auto* deck = static_cast<TCardsExItem*>(InsertControl(0, std::make_unique<TCardsExItem>(this, nullptr)));
      deck->SetData(TVariant(qint32(0)));
      fDeckItem.reset(deck);
    }
    // 2.
    result = DeckItem();
    if (aCard) {
      // This count is what the deck's caption speaks, so removeCard must lower it for a card that
      // leaves. All cards of the deck share this one control as their fControl.
      result->SetData(TVariant(qint32(varToInteger(result->Data()) + 1)));
      aCard->fControl.reset(result);
      if (TAnimationManager* manager = animationOf(cards, true))
        manager->setDestination(aCard, result);
    }
    break;
  }
  case TCardsExPanelViewMode::vmList:
  case TCardsExPanelViewMode::vmCombinet: {
    if (!aCard)
      break;
    TAnimationManager* manager = animationOf(cards, true);
    // 1.
    bool fromAway = false;
    TCardsExDataItem* previous = aCard->PrevItem();
    // A flight needs a start. A card that left a list or deck usually got its source in
    // removeCard, and senderExists keeps that one. What remains is a card without a control that
    // came from nowhere, from an item without a card panel, or from a deck.
    if (manager && !aCard->fControl.object()) {
      TCardsExPanel* previousPanel = cardPanelOf(previous);
      if ((!previous || !previousPanel || previousPanel->isDeckView())
          && !manager->senderExists(aCard, TAnimationManager::kSenderHasSource))
        fromAway = true;
    }
    // 2.
    if (fromAway) {
      if (previous) {
        startAtStaying(*manager, *aCard, cardPanelOf(previous), aCard->getBackImage(), cards);
      } else {
        // A card with no previous item is shown as dealt: it starts at the data's deck panel and
        // its flight is marked as coming from the deck.
        TContainer* deck = cards ? cards->DeckPanel() : nullptr;
        startAtStaying(*manager, *aCard, deck, aCard->getBackImage(), cards)->setFromDeck();
      }
    }
    // 3.
    result = static_cast<TCardsExItem*>(AddControl(std::make_unique<TCardsExItem>(this, aCard)));
    // The link is set only after step 1, which reads an empty fControl as a card that has no
    // control to start from.
    aCard->fControl.reset(result);
    // 4.
    if (manager) {
      TCardsExDataItem* holder = aCard->Item();
      manager->setDestination(aCard, result)->setDestinationPlayer(holder ? holder->Player() : nullptr);
    } else {
      aCard->updateImage();
    }
    break;
  }
  }
  // Only a panel without a focused item takes the new one, so later cards do not pull the focus
  // away. If the panel itself holds the screen's focus, the soft focus moves on to the item.
  if (aFocus && result && fViewMode != TCardsExPanelViewMode::vmCombinet && !focusedItem()) {
    fFocusedItem.reset(result);
    if (IControlScreen* screen = Interf(); screen && screen->GetFocusControl() == this)
      screen->setSoftFocusControl(result);
  }
  return result;
}

// --- removeCard ---

void TCardsExPanel::removeCard(TCard* aCard)
{
  if (!aCard)
    return;
  TCardsExDataItem* data = CardsData();
  TCardsExData* cards = data ? data->CardsOwner() : nullptr;
  // While the data is being set up or torn down this is false: no flight starts, no successor is
  // sought and no count changes. A list card's control is still deleted and the card's link still
  // cleared.
  const bool live = data && data->isDone() && cards && cards->GetInitialized();
  auto* control = dynamic_cast<TCardsExItem*>(aCard->fControl.object());
  IControlScreen* screen = Interf();
  TCustomControl* focusControl = screen ? screen->GetFocusControl() : nullptr;
  // 1.
  TCustomExItem* focused = focusedItem();
  // Must be read before the control is handed over or deleted, because afterwards the focused item
  // can no longer be compared.
  const bool hadFocus =
      live && (focusControl == this || (focused && focused->Owner() == this && focusControl == focused));
  // 2.
  TCardsExItem* successor = nullptr;
  if (live && isListView() && control && control == focused) {
    TCardsExDataItem* holder = aCard->Item();
    // The successor is sought while the card is still in its item and its fIndex is valid. Without
    // a holder n is 0, for which SuccessorIndex must answer kNone, since any other answer uses the
    // holder.
    const qint32 n = holder ? holder->Count() : 0;
    const qint32 at = TCardsExPanelRules::SuccessorIndex(aCard->fIndex, n);
    if (TCard* next = at == TCardsExPanelRules::kNone ? nullptr : holder->Get(at))
      successor = dynamic_cast<TCardsExItem*>(next->fControl.object());
  }
  TAnimationManager* manager = live ? animationOf(cards, true) : nullptr;
  if (isDeckView() && control && control == DeckItem()) {
    // 3.
    if (live) {
      // The deck item stays for the remaining cards, so the flight starts at it with the card's
      // own picture instead of taking the control over.
      if (manager)
        startAtStaying(*manager, *aCard, control, aCard->getImage(), cards);
      control->SetData(TVariant(qint32(varToInteger(control->Data()) - 1)));
    }
  } else if (fViewMode != TCardsExPanelViewMode::vmPlayer && control) {
    // 4. The animation takes the control over and frees it at its end.
    if (manager) {
      TCardsExDataItem* holder = aCard->Item();
      manager->setSource(aCard, control, nullptr)->setSourcePlayer(holder ? holder->Player() : nullptr);
    } else {
      // If the search came back to the card being removed, its control is about to be deleted and
      // must not be focused afterwards.
      if (successor == control)
        successor = nullptr;
      // Cut before Delete, so the control's destructor no longer finds itself linked to the card.
      aCard->fControl.reset();
      Delete(control);
    }
  }
  // 5.
  aCard->fControl.reset();
  // 6.
  if (live && isListView()) {
    fFocusedItem.reset(successor);
    if (hadFocus) {
      if (successor) {
        // With autofocus off the successor is only remembered as the focused item. With no
        // successor the panel takes the focus back itself, so that it is not lost with the
        // control.
        if (gamesSetting(kAutofocusSetting, false))
          successor->setFocus();
      } else {
        setFocus();
      }
    }
  }
}

// Turns a player panel into a list view as well: from here isListView() holds, and Update and
// layoutCards place the cards of aData beside the text items. Panel and item are linked in both
// directions.
void TCardsExPanel::combine(TCardsExDataItem* aData)
{
  fViewMode = TCardsExPanelViewMode::vmCombinet;
  setData(aData);
  if (aData)
    aData->setExPanel(this);
}

// --- Refresh and layout ---

void TCardsExPanel::Update(bool aStartAnimation)
{
  // 1.
  TCardsExDataItem* data = CardsData();
  const TCustomExData* owner = data ? data->Owner() : nullptr;
  // While the data is in its update pass, ordering, layout and description are left out, but the
  // base class's Update still runs.
  const bool active = data && !(owner && owner->Updating());
  // 2.
  if (active && !fUpdating && isListView()) {
    // layoutCards runs the onChangeBounds script, which could call Update again; the flag keeps
    // the ordering from being entered twice.
    fUpdating = true;
    const auto clear = qScopeGuard([this] { fUpdating = false; });
    QList<TCard*> cards;
    for (qint32 i = 0; TCard* card = data->Get(i); ++i)
      cards.append(card);
    // Equal indexes keep the order of the item's array.
    std::stable_sort(cards.begin(), cards.end(), [](TCard* a, TCard* b) { return a->fIndex < b->fIndex; });
    bool inPlace = true;
    for (TCard* card : cards) {
      auto* control = dynamic_cast<TCustomControl*>(card->fControl.object());
      if (!control || control->Owner() != this)
        continue;
      // Once one card is out of place, it and all later ones are brought to the front in turn.
      // With children A, B, C and the new order A, C, B, card A stays, C is moved to the end, then
      // B, which leaves A, C, B.
      if (inPlace && IndexOf(control) == fCardOffset + card->fIndex)
        continue;
      inPlace = false;
      control->bringToFront();
    }
    layoutCards();
    if (fViewMode == TCardsExPanelViewMode::vmCombinet) {
      // The text items stay in front of the cards, in their own order.
      QList<TCustomControl*> texts;
      for (int i = 0; i < Count(); ++i)
        if (auto* item = dynamic_cast<TCardsExItem*>(Children(i)); item && item->TextPicture())
          texts.append(item);
      // Collected first and moved afterwards, because bringToFront changes the child indexes the
      // loop above walks through.
      for (TCustomControl* text : texts)
        text->bringToFront();
    }
  }
  // 3.
  TCustomExPanel::Update(aStartAnimation);
  // 4.
  if (active && !(owner && owner->Updating())) {
    // An empty deck or combined panel keeps its description; only an empty list says that there
    // are no cards.
    if (data->Count() > 0) {
      SetDescription(QString());
    } else if (fViewMode == TCardsExPanelViewMode::vmList) {
      SetDescription(langText(*this, u"no_cards"_s, 0));
      SetCaption(fCaption);
    }
  }
}

void TCardsExPanel::layoutCards()
{
  if (!isListView())
    return;
  TCardsExDataItem* data = CardsData();
  TCardsExData* cards = data ? data->CardsOwner() : nullptr;
  if (!data || !cards)
    return;
  // 1.
  QList<TCard*> inOrder;
  for (qint32 i = 0; TCard* card = data->Get(i); ++i)
    inOrder.append(card);
  if (inOrder.isEmpty())
    return;
  // 2.
  const TFlexDirection direction = FlexDirection();
  // A combined panel lays its cards out in a row whatever its flex direction is, though a reversed
  // direction still counts.
  const bool vertical = fViewMode != TCardsExPanelViewMode::vmCombinet
                        && (direction == TFlexDirection::Column || direction == TFlexDirection::ColumnReverse);
  const bool reverse = direction == TFlexDirection::ColumnReverse || direction == TFlexDirection::RowReverse;
  const double width = GetWidth();
  const double height = GetHeight();
  // The lengths follow the axis: a column takes the card's height along the panel's height, a row
  // the card's width along the panel's width, with the other side passed last.
  const TCardLayout layout(vertical,
                           reverse,
                           vertical ? cards->CardHeightPx : cards->CardWidthPx,
                           vertical ? height : width,
                           vertical ? width : height);
  // 3.
  QList<TLayoutCard> faces;
  // One entry per card, in array order, so the same index i serves the cards, the faces and the
  // resulting bounds. Do not skip a card here.
  for (TCard* card : inOrder)
    faces.append({card->fControl.object() != nullptr, card->GetDefined()});
  const QList<std::optional<QRect>> bounds = layout.Place(faces);
  TAnimationManager* manager = animationOf(cards, true);
  // 4.
  for (qsizetype i = 0; i < bounds.size(); ++i) {
    auto* control = dynamic_cast<TControl*>(inOrder[i]->fControl.object());
    if (!bounds[i] || !control)
      continue;
    QRect r = *bounds[i];
    if (TScriptFunc* func = data->onChangeBounds.Func(); func && func->Owner) {
      // The script may move the card: the bounds come back through its var parameters.
      QList<TVariant> values{
          VarFromObject(inOrder[i]), TVariant(r.left()), TVariant(r.top()), TVariant(r.width()), TVariant(r.height())};
      // The values are the card, left, top, width and height, so the bounds are read back from
      // positions 1 to 4. A handler that changes nothing leaves the rectangle as laid out.
      func->Owner->RunVarFunction(func, values);
      r = QRect(varToInteger(values.value(1)),
                varToInteger(values.value(2)),
                varToInteger(values.value(3)),
                varToInteger(values.value(4)));
    }
    if (manager) {
      // A flying card gets its target corrected. A resting card is moved only if its bounds
      // differ, so a repeated layout starts no needless movement; without a manager the bounds are
      // set at once.
      if (manager->Current(inOrder[i]))
        manager->CORRECTBounds(inOrder[i], control, r.left(), r.top(), r.width(), r.height());
      else if (control->Obj() && control->Obj()->bounds() != r)
        manager->changeBounds(inOrder[i], r.left(), r.top(), r.width(), r.height());
    } else {
      control->SetAbsoluteBounds(r.left(), r.top(), r.width(), r.height());
    }
  }
}

// The cards of a list view are placed along the panel's own box (layoutCards), which the table's
// layout gives it only after the cards came (the deal fills the hands before the first layout
// of the table) and changes with the window's size; the cards follow each new size, as they
// stayed unplaced (an empty box places none) or fitted to the old one before.
bool TCardsExPanel::ApplyLayout()
{
  // The base class goes first, because followResize compares the native bounds that this call may
  // just have changed.
  const bool placed = TCustomExPanel::ApplyLayout();
  followResize();
  return placed;
}

void TCardsExPanel::SetAbsoluteBounds(float aLeft, float aTop, float aWidth, float aHeight)
{
  TCustomExPanel::SetAbsoluteBounds(aLeft, aTop, aWidth, aHeight);
  followResize();
}

void TCardsExPanel::followResize()
{
  TNativeControl* obj = Obj();
  // Only the size is compared: moving the panel does not change where the cards lie inside it.
  // Cards that come or go at an unchanged size are placed by Update.
  if (!obj || !isListView() || obj->bounds().size() == fLaidOutSize)
    return;
  // Stored before the layout, so that a resize notice arriving during it finds the size already
  // handled.
  fLaidOutSize = obj->bounds().size();
  layoutCards();
}

// --- Focus and clicks ---

void TCardsExPanel::setFocus()
{
  TGameRoomInterf* room = gameRoomOf(*this);
  if (Visible() && Enabled() && !GetFocused() && (!room || room->isGameViewActive()))
    TPanel::setFocus();
}

void TCardsExPanel::itemClicked(TCustomExItem* aItem)
{
  if (!gamesSetting(kAutofocusSetting, false))
    setFocus();
  TCustomExPanel::itemClicked(aItem);
}

bool TCardsExPanel::GetFocusable() const
{
  TCardsExPanelRules::TFocusFacts facts;
  // The game facts are filled in only for fmDisableForPlayer; for other modes they keep their
  // defaults, and the rule must not depend on them.
  facts.Mode = fFocusableMode;
  facts.LimitFocusedAreas = gamesSetting(kLimitFocusSetting, true);
  if (facts.Mode == TFocusableMode::fmDisableForPlayer) {
    TGameRoomInterf* room = gameRoomOf(*this);
    const TGameRoomConfig* config = room ? room->GameRoom() : nullptr;
    // Without a room or configuration there is no local player, and the game counts as not
    // started.
    const TPlayer* me = config ? config->myPlayer() : nullptr;
    facts.GameStarted = config && config->isStart();
    facts.LocalPlays = me != nullptr;
    facts.Loser = me && me->isLoser();
  }
  return TCardsExPanelRules::Focusable(facts);
}

void TCardsExPanel::panelClicked()
{
  TCardsExDataItem* data = CardsData();
  if (!data || !data->onClick.Assigned())
    return;
  // For a list view the handler gets nullptr, which tells a click on the panel from a click on one
  // of its cards.
  TCard* top = isDeckView() ? data->Get(-1) : nullptr;
  data->onClick(top);
}
