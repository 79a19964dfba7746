// TCardsExItem: creation of card controls and parameter items, the caption, the position text,
// painting, selection, focusing and the click relays (CardsExItem.h). The script registration is
// in CardsExPanelScripts.cpp.
#include "games/cards/CardsExItem.h"

#include "core/FormatText.h"
#include "games/GameRoomConfig.h"
#include "games/Player.h"
#include "games/cards/Card.h"
#include "games/cards/CardEvents.h"
#include "games/cards/CardsExPanel.h"
#include "games/cards/CardsExPanelRules.h"
#include "games/cards/CardsExPanel_p.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace card_panels;

namespace {

// Found by a cross-cast from the card data's media, so a null card, a card without owner data and
// media that is no ICardFaces all end as nullptr. Callers must test the result; without faces a
// card counts as not selected.
ICardFaces* facesOf(const TCard* aCard)
{
  const TCardsExData* data = aCard ? aCard->Owner() : nullptr;
  return data ? dynamic_cast<ICardFaces*>(data->Media()) : nullptr;
}

// A null at any step of the walk from panel to item to card data ends as nullptr, which the
// constructor answers with kDatalessCardSize.
TCardsExData* cardsOf(const TCardsExPanel* aPanel)
{
  const TCardsExDataItem* data = aPanel ? aPanel->CardsData() : nullptr;
  return data ? data->CardsOwner() : nullptr;
}

// Minimum and maximum are set equal on both axes, so a layout that respects the limits can neither
// stretch nor shrink the control.
void pinSize(TCustomControl& aControl, float aWidth, float aHeight)
{
  aControl.SetSizeLimit(TSizeLimit::MinWidth, aWidth);
  aControl.SetSizeLimit(TSizeLimit::MaxWidth, aWidth);
  aControl.SetSizeLimit(TSizeLimit::MinHeight, aHeight);
  aControl.SetSizeLimit(TSizeLimit::MaxHeight, aHeight);
}

} // namespace

TCardsExItem::TCardsExItem(TCardsExPanel* aOwner, TCard* aCard) : TCustomExItem(aOwner), fCard(aCard)
{
  // 1.
  ClearSpacing();
  // 2. A panel without card data (a player panel's fallback item) takes the data's creation size.
  const TCardsExData* data = cardsOf(aOwner);
  const int w = data ? data->CardWidthPx : kDatalessCardSize;
  const int h = data ? data->CardHeightPx : kDatalessCardSize;
  fPlaceLeft = 0;
  fPlaceTop = 0;
  fPlaceWidth = w;
  fPlaceHeight = h;
  // A missing owner also reads as vmNone, which is a deck view's mode too, so the tests below
  // check aOwner itself besides the mode.
  const TCardsExPanelViewMode mode = aOwner ? aOwner->viewMode() : TCardsExPanelViewMode::vmNone;
  // 3.
  if (aOwner && aOwner->isDeckView()) {
    // The margin is added once to the width and once to the height: a card of 50 by 50 gives a
    // place of 80 by 80, the size the deck panel's constructor pins for itself.
    fKeepPlace = false;
    fPlaceWidth = w + kDeckMargin;
    fPlaceHeight = h + kDeckMargin;
    pinSize(*this, float(fPlaceWidth), float(fPlaceHeight));
  }
  // 4.
  if (aOwner && aOwner->isListView())
    SetPositionType(TPositionType::Absolute);
  // A combined panel's cards are placed absolutely as well, but are not made focusable here.
  if (mode == TCardsExPanelViewMode::vmList)
    SetFocusable(true);
  // 5.
  if (aOwner
      && (mode == TCardsExPanelViewMode::vmNone || mode == TCardsExPanelViewMode::vmDeck
          || mode == TCardsExPanelViewMode::vmList)) {
    if (TNativeControl* obj = Obj())
      obj->events().onClick = [this] { ObjClick(); };
    // The handlers are tested once, at this moment. A script that assigns onClick to the data item
    // later does not get it bound to controls that already exist.
    if (const TCardsExDataItem* item = aOwner->CardsData()) {
      if (item->onClick.Assigned()) {
        onClick.Program = [this](TObject*) { cardClicked(); };
        bindMousePresses();
      }
      // Select mode needs the long click even without a script handler, because
      // cardLongClickStarted then toggles the selection.
      if (item->onStartLongClick.Assigned() || item->selectMode) {
        onStartLongClick.Program = [this](TObject*) { cardLongClickStarted(); };
        UpdateClickTimer(true);
        bindMousePresses();
      }
      if (item->onStopLongClick.Assigned())
        onStopLongClick.Program = [this](TObject*) { cardLongClickStopped(); };
    }
  }
}

// No card is set, so Card() stays nullptr for this control and the rules for cards pass it by. The
// draw mode is set on the owner, so it concerns the whole panel.
TCardsExItem::TCardsExItem(TCardsExPanel* aOwner, TConfigParam& aParam) : TCustomExItem(aOwner), fParam(&aParam)
{
  SetParam(&aParam);
  fTextPicture = true;
  if (aOwner)
    aOwner->SetDrawImageMode(qint32(TDrawImageMode::dimCenterFloat));
  SetFocusable(true);
}

// The parameter constructor is private and out of reach for std::make_unique, hence the plain new.
// A null aParam gives the control without card or parameter that the public constructor makes.
std::unique_ptr<TCardsExItem> TCardsExItem::CreateForParam(TCardsExPanel* aOwner, TConfigParam* aParam)
{
  return aParam ? std::unique_ptr<TCardsExItem>(new TCardsExItem(aOwner, *aParam))
                : std::make_unique<TCardsExItem>(aOwner, nullptr);
}

// The test for this control matters: by now the card may be linked to a new control in another
// panel, while the old one was still flying. An unconditional reset would cut that new link.
TCardsExItem::~TCardsExItem()
{
  // The card's link must not outlive the control.
  if (TCard* card = Card(); card && card->fControl.object() == this)
    card->fControl.reset();
}

TCard* TCardsExItem::Card() const
{
  return fCard.as<TCard>();
}

TCardsExPanel* TCardsExItem::CardsPanel() const
{
  return dynamic_cast<TCardsExPanel*>(OwnerPanel());
}

TConfigParam* TCardsExItem::BoundParam() const
{
  return fParam.as<TConfigParam>();
}

TContainer* TCardsExItem::CardPanel() const
{
  return CardsPanel();
}

QString TCardsExItem::langText(const QString& aKey, qint8 aGender) const
{
  return card_panels::langText(*this, aKey, aGender);
}

QString TCardsExItem::langNum(const QString& aKey, qint8 aGender, qint32 aNumber) const
{
  return card_panels::langNum(*this, aKey, aGender, aNumber);
}

bool TCardsExItem::cardAnimated() const
{
  TCard* card = Card();
  const TCardsExData* data = card ? card->Owner() : nullptr;
  const TAnimationManager* manager = data ? card_animations::screenManager(*data, false) : nullptr;
  return manager && manager->Current(card);
}

// --- Caption ---

void TCardsExItem::Update()
{
  // 1.
  const TCustomExDataItem* data = DataItem();
  const TCustomExData* owner = data ? data->Owner() : nullptr;
  if ((owner && owner->Updating()) || fUpdating)
    return;
  // Composing runs the onGetCaption script and may refresh the deck picture, and either could lead
  // back here. The flag drops such a nested call, and the guard clears it on every way out.
  fUpdating = true;
  const auto clear = qScopeGuard([this] { fUpdating = false; });
  const QString caption = composeCaption();
  SetCaption(caption);
}

QString TCardsExItem::composeCaption()
{
  TCardsExPanel* panel = CardsPanel();
  TCardsExDataItem* data = panel ? panel->CardsData() : nullptr;
  TCard* card = Card();
  // 2.
  QString prefix;
  // The prefix is filled for a selected card in select mode and is empty otherwise, so a parameter
  // item, which has no card, passes an empty one on.
  if (card && data && data->selectMode)
    if (ICardFaces* faces = facesOf(card); faces && faces->isSelected(*card))
      prefix = langText(u"selected"_s, kSelectedGender) + u' ';
  // 3.
  if (!card && panel && panel->isDeckView() && data)
    data->updateImage(this);
  // 4.
  TConfigParam* param = BoundParam();
  // The script gets the most specific object there is: the parameter, else the card, else this
  // control, as for a deck item. If it answers, its text replaces the rules below, the deck's
  // count included.
  TObject* argument = param ? static_cast<TObject*>(param) : card ? static_cast<TObject*>(card) : this;
  if (QString scripted; onGetCaption.Run(argument, scripted))
    return prefix + scripted;
  if (param)
    return paramCaption(*param, prefix);
  if (card)
    return prefix + itemCaption();
  // addCard stores the deck item after inserting it, so a caption composed during the insertion
  // does not match here yet and falls through to the last text.
  if (panel && panel->isDeckView() && panel->DeckItem() == this)
    return deckCaption();
  return langText(u"no_data_to_show"_s, 0);
}

QString TCardsExItem::paramCaption(TConfigParam& aParam, const QString& aPrefix)
{
  auto* player = dynamic_cast<TPlayer*>(aParam.Player());
  // Both conditions count: a parameter called "name" whose player is no TPlayer is formatted like
  // any other value.
  if (aParam.Name() != u"name"_s || !player) {
    // Without a picture, a value of 5 characters gives 3 + 5 + 3 = 11 asterisks.
    if (aParam.onFormatValue) {
      // The placeholder fixes the size of the text picture until the picture exists.
      if (!fPicture)
        return u"***"_s + QString(aParam.formattedValue(-1, true).size(), u'*') + u"***"_s;
      return aPrefix + aParam.formattedValue(-1);
    }
    if (aParam.ParamType() == TConfigParamType::cpExData) {
      const auto* item = dynamic_cast<const TCardsExDataItem*>(aParam.Obj());
      // A value that is no card item counts as 0 and therefore reads as "no_cards".
      const qint32 count = item ? item->Count() : 0;
      return count == 0 ? langText(u"no_cards"_s, 0) : langNum(u"num_of_cards"_s, kNumOfCardsGender, count);
    }
    return aPrefix + aParam.formattedValue(-1);
  }
  // The player's name, with the team when the room plays in teams.
  TGameRoomInterf* room = gameRoomOf(*this);
  const TGameRoomConfig* config = room ? room->GameRoom() : nullptr;
  const TConfigSection* section = aParam.Owner();
  // The team is named only if the room counts teams and the player's section has a "team"
  // parameter. Team 2 looks up "team_name2"; unless the room has individual team parameters, that
  // text replaces the player's name altogether.
  if (config && config->countTeams(false, false) > 0 && section && section->find(u"team")) {
    const QString team = langText(u"team_name"_s + QString::number(player->Team()), 0);
    return room->IndividualTeamParams() ? player->Name() + u' ' + team : team;
  }
  return player->Name();
}

QString TCardsExItem::deckCaption()
{
  TCardsExPanel* panel = CardsPanel();
  TCardsExDataItem* data = panel ? panel->CardsData() : nullptr;
  // The number is the one kept in this control's Data, which addCard raises and removeCard lowers;
  // it is not read from the data item.
  const qint32 count = varToInteger(Data());
  TCard* top = data ? data->Get(-1) : nullptr;
  // An undefined top card is not asked for its caption, so its name cannot slip into the deck's.
  const bool faceUp = top && top->GetDefined();
  const QString topCaption = faceUp ? top->caption(0, false) : QString();
  return TCardsExPanelRules::DeckCaption(count, faceUp, topCaption, langText(u"no_cards"_s, 0), [this](qint32 k) {
    return langNum(u"num_of_cards"_s, kNumOfCardsGender, k);
  });
}

QString TCardsExItem::itemCaption()
{
  if (TCard* card = Card())
    return card->caption(0, true);
  return TCustomExItem::itemCaption();
}

QString TCardsExItem::positionText()
{
  TCardsExPanel* panel = CardsPanel();
  if (!panel || panel->DeckItem() == this)
    return {};
  const int at = panel->IndexOf(this);
  // The child index starts at 0, so the first of 7 children is announced as 1 out of 7.
  if (Card())
    return FormatText(langText(u"out_of"_s, 0), {TVariant(qint32(at + 1)), TVariant(qint32(panel->Count()))});
  // Here the index is used without adding 1, because the name label at child 0 is not focusable.
  // With the name and three values, the value at child 2 is 2 out of 3.
  int shown = 0;
  for (int i = 0; i < panel->Count(); ++i)
    if (TCustomControl* child = panel->Children(i); child->Visible() && child->GetFocusable())
      ++shown;
  return FormatText(langText(u"out_of"_s, 0), {TVariant(qint32(at)), TVariant(qint32(shown))});
}

// --- Painting and selection ---

void TCardsExItem::paintImage(TNativePaintCanvas* aCanvas)
{
  TCard* card = Card();
  if (!card) {
    TCustomExItem::paintImage(aCanvas);
    return;
  }
  ICardFaces* faces = facesOf(card);
  drawPicture(fPicture.get(), aCanvas, faces && faces->isSelected(*card));
}

void TCardsExItem::toggleSelected()
{
  TCard* card = Card();
  if (ICardFaces* faces = facesOf(card))
    faces->toggleSelected(*card);
}

bool TCardsExItem::isHidden() const
{
  // For a card control the flag counts only while an animation carries the card, so a flag left
  // set after the landing does not keep the card invisible.
  return fHidden && (!Card() || cardAnimated());
}

// --- Focus and clicks ---

void TCardsExItem::setFocus()
{
  TCard* card = Card();
  const TCardsExData* data = card ? card->Owner() : nullptr;
  TAnimationManager* manager = data ? animationOf(data, false) : nullptr;
  if (card && manager && manager->Current(card)) {
    // The card is on its way: it takes the focus when it lands. (The panel is looked up only
    // here: each look-up of an owner costs a type check, and this runs at every arrow press.)
    if (TCardsExPanel* panel = CardsPanel())
      panel->setFocusedItem(this);
    manager->setFocus(card);
    return;
  }
  TGameRoomInterf* room = gameRoomOf(*this);
  // A control outside a room has no game view to wait for and takes the focus directly.
  if (Visible() && Enabled() && (!room || room->isGameViewActive()))
    BaseSetFocus();
}

void TCardsExItem::SecondaryClick()
{
  TCardsExPanel* panel = CardsPanel();
  if (panel) {
    // The panel's focused item is set before onFocusChanged runs, so the script already finds the
    // new state. Its argument is nullptr for a control without a card.
    panel->setFocusedItem(this);
    if (TCardsExDataItem* data = panel->CardsData(); data && data->onFocusChanged.Assigned())
      data->onFocusChanged(Card());
  }
  TControl::SecondaryClick();
}

void TCardsExItem::cardClicked()
{
  TCardsExPanel* panel = CardsPanel();
  if (!panel)
    return;
  // The deck item stands for many cards and has none itself, so the handler is called directly
  // with the card at Get(-1) instead of a posted card event.
  if (panel->isDeckView()) {
    TCardsExDataItem* data = panel->CardsData();
    if (data && data->onClick.Assigned())
      data->onClick(data->Get(-1));
    return;
  }
  if (TCard* card = Card()) {
    // Focus and the panel's itemClicked are settled before the event is posted; keep that order,
    // so that the handler meets a panel that already knows the click.
    panel->setFocusedItem(this);
    panel->itemClicked(this);
    postCardEvent(*card, TCardEvent::Click);
  }
}

void TCardsExItem::cardLongClickStarted()
{
  TCardsExPanel* panel = CardsPanel();
  if (!panel)
    return;
  panel->setFocusedItem(this);
  TCard* card = Card();
  // The script handler is looked up on the card's own item, the selection settings on the panel's.
  // It is one or the other: with a handler assigned, the selection is not toggled here.
  TCardsExDataItem* holder = card ? card->Item() : nullptr;
  if (holder && holder->onStartLongClick.Assigned()) {
    panel->itemClicked(this);
    postCardEvent(*card, TCardEvent::StartLongClick);
  } else if (TCardsExDataItem* data = panel->CardsData(); data && data->selectMode && data->SelectByClick) {
    toggleSelected();
  }
}

void TCardsExItem::cardLongClickStopped()
{
  TCardsExPanel* panel = CardsPanel();
  if (!panel)
    return;
  panel->setFocusedItem(this);
  // The handler is not tested again, since the constructor binds this relay only when
  // onStopLongClick is assigned.
  if (TCard* card = Card()) {
    panel->itemClicked(this);
    postCardEvent(*card, TCardEvent::StopLongClick);
  }
}
