// The cards unit as scripts see it: the status constants, the enumerations of card moves, values
// and suits, and the classes TCard, TCardsExDataItem (walked by `for card in item`),
// TCardsExData, TCardsExDataMover and the card game engine, with their by-name member handlers
// and published members (the tables at the end), and the maker of the card data that a
// screen's addCardsExData runs. Scripts may run on workers: every native call that touches
// cards, items or parameters goes to the main thread.
//
// The handlers dispatch on the number of arguments a script wrote; a call with more arguments
// than a member lists acts as with none, except "put", which is then not answered.
//
// Objects a script makes with "Create()" hold no card data: their members answer nil, false, 0,
// -1 or the empty text and change nothing. A script's mover holds the item as its owner, the
// card and the mode, with no changer, refused. The cards and items of a card data are its own:
// scripts may not free them.
//
// A card's selection is the card engine's (ICardFaces): without an engine no card is selected
// and writing "selected" changes nothing. "Focused", "firstSelected" and "unselectAll" are the
// item's own (CardsExDataItemFocus.cpp).
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "games/CustomExData.h"
#include "games/GameScriptsHelpers_p.h"
#include "games/Player.h"
#include "games/cards/Card.h"
#include "games/cards/CardDeck.h"
#include "games/cards/CardLinks.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "games/cards/CardsExDataMover.h"
#include "games/cards/CardsExItem.h"
#include "games/cards/CardsGameEngine.h"
#include "lang/CustomLang.h"
#include "screens/base/CustomInterf.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// The value of a member's missing argument k: its default when the call wrote fewer.
qint32 integerOr(const TScriptArgs& args, qint32 k, qint32 fallback)
{
  return k < args.Count() ? args.Integer(k) : fallback;
}

bool booleanOr(const TScriptArgs& args, qint32 k, bool fallback)
{
  return k < args.Count() ? args.Boolean(k) : fallback;
}

// --- Deck and card game engine members ---
// The item's "addset", "cardsgameengine", "shuffle" and "sort", and the engine's class.

QList<TCardsExDataItem::TSetElement> defaultDeckSet()
{
  QList<TCardsExDataItem::TSetElement> set;
  for (const qint32 value : kDefaultDeckValues)
    set.append(TCardsExDataItem::TSetElement{value, {}});
  return set;
}

// Calls with more arguments than a member lists act as with none.
bool answerDeckMember(TCardsExDataItem& item, TMemberCall& call)
{
  if (call.IsSetter)
    return false;
  const QString name = call.Name.toLower();
  const qint32 n = call.Args.Count();
  if (name == u"addset" || name == u"cardsgameengine") {
    const bool engine = name == u"cardsgameengine";
    const qint32 listed = engine ? 3 : 2;
    const bool plain = n == 0 || n > listed;
    const auto set = plain ? defaultDeckSet() : TCardsExDataItem::SetFromVariant(call.Args.Value(0));
    const quint8 count = !plain && n >= 2 ? quint8(call.Args.Integer(1)) : quint8(1);
    if (engine)
      call.Result =
          VarFromObject(item.cardsGameEngine(set, count, !plain && n >= 3 ? quint8(call.Args.Integer(2)) : 0));
    else
      call.Result = VarFromObject(item.AddSet(set, count));
    return true;
  }
  if (name == u"shuffle") {
    item.Shuffle(n == 1 ? call.Args.Boolean(0) : true);
    call.Result = TVariant();
    return true;
  }
  if (name == u"sort") {
    call.RequireAtLeast(1);
    auto* func = dynamic_cast<TScriptFunc*>(VarToObject(call.Args.Value(0)));
    if (!func || !func->Owner)
      throw EHtScriptException(u"Invalid class typecast"_s);
    item.sort([func](TCard& a, TCard& b) {
      return varToBoolean(func->Owner->RunFunction(func, {VarFromObject(&a), VarFromObject(&b)}));
    });
    call.Result = TVariant();
    return true;
  }
  return TCustomExDataItem::ScriptClassInfo().Handler(call);
}

TCardsGameEngine* createCardsGameEngine()
{
  return new TCardsGameEngine();
}

// The engine answers no member by name: every member is a registered one.
bool answerNoMember(TMemberCall&)
{
  return false;
}

// --- TCard ---

TCard* createCard()
{
  return new TCard();
}

bool answerCardMember(TCard& card, TMemberCall& call)
{
  const QString name = call.Name.toLower();
  if (name == u"defined") {
    if (call.IsSetter)
      card.SetDefined(varToBoolean(call.Result));
    else
      call.Result = TVariant(card.GetDefined());
    return true;
  }
  if (call.IsSetter)
    return false;
  if (name == u"caption") {
    call.Result = TVariant(card.caption(integerOr(call.Args, 0, 0), false));
    return true;
  }
  if (name == u"owner") {
    call.Result = VarFromObject(card.Item());
    return true;
  }
  if (name == u"prevowner") {
    call.Result = VarFromObject(card.PrevItem());
    return true;
  }
  if (name == u"publish") {
    call.Result = TVariant(card.publish());
    return true;
  }
  if (name == u"depublish") {
    call.Result = TVariant(card.depublish());
    return true;
  }
  return false;
}

TCard* asCard(TObject* self)
{
  return static_cast<TCard*>(self);
}

void cardSetFocus(TCard* self)
{
  self->setFocus();
}

TObject* cardControl(TCard* self)
{
  return self->control();
}

// The card control's update, unless the card has none or its control is the deck item.
void cardUpdate(TCard* self)
{
  if (auto* control = dynamic_cast<TCardsExItem*>(self->control()); control && control->Card())
    control->Update();
}

TVariant readSelected(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = TVariant(asCard(self)->selected()); });
  return value;
}

void writeSelected(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { asCard(self)->setSelected(varToBoolean(value)); });
}

void writeCardData(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { asCard(self)->SetData(varToInt64(value)); });
}

TVariant readCardIndex(TObject* self)
{
  return TVariant(asCard(self)->fIndex);
}

bool cardMayFree(const TObject* self)
{
  return !static_cast<const TCard*>(self)->Owner();
}

// --- TCardsExDataItem ---

TCardsExDataItem* createCardItem()
{
  return new TCardsExDataItem(nullptr, nullptr, false);
}

// "put" with one to three arguments: x a card or an item (nil puts nothing).
bool answerPut(TCardsExDataItem& item, TMemberCall& call)
{
  const qint32 n = call.Args.Count();
  if (n < 1 || n > 3)
    return false;
  const bool defined = booleanOr(call.Args, 1, true);
  const qint32 index = integerOr(call.Args, 2, -1);
  TObject* x = VarToObject(call.Args.Value(0));
  if (auto* card = dynamic_cast<TCard*>(x))
    call.Result = VarFromObject(item.Put(card, defined, index));
  else if (auto* cards = dynamic_cast<TCardsExDataItem*>(x))
    call.Result = VarFromObject(item.Put(cards, defined, index));
  else if (!x)
    call.Result = VarFromObject(nullptr);
  else
    throw EHtScriptException(u"Invalid class typecast"_s);
  return true;
}

bool answerCardItemMember(TCardsExDataItem& item, TMemberCall& call)
{
  if (call.IsSetter)
    return answerDeckMember(item, call);
  const QString name = call.Name.toLower();
  const qint32 n = call.Args.Count();
  if (name == u"get") {
    call.Result = VarFromObject(item.Get(n == 1 ? call.Args.Integer(0) : -1));
    return true;
  }
  if (name == u"put")
    return answerPut(item, call);
  if (name == u"putallcards") {
    const TScriptArgs args = n <= 2 ? call.Args : call.Args.Last(0);
    call.Result = VarFromObject(item.putAllCards(booleanOr(args, 0, true), integerOr(args, 1, -1)));
    return true;
  }
  if (name == u"find" || name == u"count") {
    const TScriptArgs args = n <= 4 ? call.Args : call.Args.Last(0);
    const qint32 value = integerOr(args, 0, -1);
    const qint32 suit = integerOr(args, 1, -1);
    const qint64 data = args.Count() > 2 ? varToInt64(args.Value(2)) : -1;
    const qint32 from = integerOr(args, 3, 0);
    if (name == u"find")
      call.Result = VarFromObject(item.Find(value, suit, data, from));
    else
      call.Result = TVariant(args.Count() == 0 ? item.cardCount() : item.Count(value, suit, data, from));
    return true;
  }
  if (name == u"player") {
    call.Result = VarFromObject(item.Player());
    return true;
  }
  if (name == u"publish") {
    call.Result = TVariant(item.publish());
    return true;
  }
  if (name == u"depublish") {
    call.Result = TVariant(item.depublish());
    return true;
  }
  if (name == u"add") {
    const TScriptArgs args = n <= 4 ? call.Args : call.Args.Last(0);
    const qint64 data = args.Count() > 3 ? varToInt64(args.Value(3)) : 0;
    call.Result =
        VarFromObject(item.Add(booleanOr(args, 0, false), integerOr(args, 1, 0), integerOr(args, 2, 0), data));
    return true;
  }
  return answerDeckMember(item, call);
}

void cardItemSetFocus(TCardsExDataItem* self)
{
  self->setFocus();
}

TObject* cardItemFirstSelected(TCardsExDataItem* self)
{
  return self->firstSelected();
}

TObject* cardItemFocused(TCardsExDataItem* self)
{
  return self->Focused();
}

void cardItemUnselectAll(TCardsExDataItem* self)
{
  self->unselectAll();
}

bool cardItemMayFree(const TObject* self)
{
  return !static_cast<const TCardsExDataItem*>(self)->Owner();
}

// --- TCardsExData ---

TCardsExData* createCardData()
{
  return new TCardsExData();
}

bool answerCardDataMember(TCardsExData& data, TMemberCall& call)
{
  if (!call.IsSetter && call.Name.compare(u"get"_s, Qt::CaseInsensitive) == 0 && call.Args.Count() == 1) {
    call.Result = VarFromObject(data.CardAt(call.Args.Integer(0)));
    return true;
  }
  return game_scripts::inheritedHandler(TCardsExData::ScriptClassInfo(), call);
}

TCardsExData* asCardData(TObject* self)
{
  return static_cast<TCardsExData*>(self);
}

template <void (TCardsExData::*Set)(quint8)> void writeWidth(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { (asCardData(self)->*Set)(quint8(varToInteger(value))); });
}

// A published value of the card data, read and written on the main thread.
template <auto Member> TVariant readDataValue(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = classbuilder::resultValue(asCardData(self)->*Member); });
  return value;
}

template <auto Member> void writeDataValue(TObject* self, const TVariant& value)
{
  using V = std::decay_t<decltype(asCardData(self)->*Member)>;
  callOnMainThread(runningEngine(), [&] { asCardData(self)->*Member = classbuilder::TArg<V>::read(value, nullptr); });
}

TVariant readCountItems(TObject* self)
{
  return TVariant(qint32(asCardData(self)->Items().size()));
}

// --- TCardsExDataMover ---

// A script's mover: the item as its owner, the card and the mode; no changer, refused.
TCardsExDataMover* createCardMover(TCardsExDataItem* owner, TCard* card, qint32 mode)
{
  auto* mover = new TCardsExDataMover(owner);
  const auto kind = mode >= 0 && mode <= qint32(TCardsExDataMoverMode::cmData) ? TCardsExDataMoverMode(mode)
                                                                               : TCardsExDataMoverMode::cmGet;
  mover->Setup(card, kind, TCardsExDataMover::kNoNewData);
  return mover;
}

bool answerCardMoverMember(TCardsExDataMover& mover, TMemberCall& call)
{
  if (!call.IsSetter) {
    const QString name = call.Name.toLower();
    if (name == u"card") {
      call.Result = VarFromObject(mover.Card());
      return true;
    }
    if (name == u"isget" || name == u"isput" || name == u"isdata") {
      call.Result = TVariant(name == u"isget" ? mover.isGet() : name == u"isput" ? mover.isPut() : mover.isData());
      return true;
    }
  }
  // "changer", "owner", "owneris": the framework's.
  return game_scripts::inheritedHandler(TCardsExDataMover::ScriptClassInfo(), call);
}

TVariant readNewData(TObject* self)
{
  return TVariant(static_cast<TCardsExDataMover*>(self)->newData());
}

} // namespace

// --- Registration tables ---

const TClassInfo& TCardsGameEngine::ScriptClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TCardsGameEngine>(u"TCardsGameEngine"_s, u"games"_s, &TObjectClassInfo())
                                     .Factory<onMainThread<&createCardsGameEngine>>(u"Create()"_s)
                                     .Handler(&answerNoMember)
                                     .Build());
  return filed.Info;
}

const TClassInfo& TCard::ScriptClassInfo()
{
  using C = TCard;
  static const TFiledClass filed(
      TClassBuilder<C>(u"TCard"_s, u"games"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createCard>>(u"Create()"_s)
          .Handler(&mainThreadHandler<C, &answerCardMember>)
          .Method<onMainThread<&cardSetFocus>>(u"setFocus()"_s)
          .Method<onMainThread<&cardControl>>(u"control(): TCardsExItem"_s)
          .Property(u"selected"_s, u"boolean"_s, &readSelected, &writeSelected)
          .Method<onMainThread<&cardUpdate>>(u"update()"_s)
          .Property(u"globalIndex"_s, u"Integer"_s, &readOnMainThread<C, &C::GlobalIndex>, nullptr)
          .Property(u"Index"_s, u"Integer"_s, &readCardIndex, nullptr)
          .Property(u"Value"_s, u"Integer"_s, &readOnMainThread<C, &C::Value>, nullptr)
          .Property(u"Suit"_s, u"Integer"_s, &readOnMainThread<C, &C::Suit>, nullptr)
          .Property(u"Data"_s, u"Int64"_s, &readOnMainThread<C, &C::Data>, &writeCardData)
          .MayFree(&cardMayFree)
          .Build());
  return filed.Info;
}

const TClassInfo& TCardsExDataItem::ScriptClassInfo()
{
  using C = TCardsExDataItem;
  static const TFiledClass filed(
      TClassBuilder<C>(u"TCardsExDataItem"_s, u"games"_s, &TCustomExDataItem::ScriptClassInfo())
          .Factory<onMainThread<&createCardItem>>(u"Create()"_s)
          .Enumerator<TCardsExDataItemEnumerator>()
          .Handler(&mainThreadHandler<C, &answerCardItemMember>)
          .Method<onMainThread<&cardItemSetFocus>>(u"setFocus()"_s)
          .Method<onMainThread<&cardItemFirstSelected>>(u"firstSelected(): TCard"_s)
          .Method<onMainThread<&cardItemFocused>>(u"Focused(): TCard"_s)
          .Method<onMainThread<&cardItemUnselectAll>>(u"unselectAll()"_s)
          .Event<&C::onGet>(u"onGet"_s, u"TNotifyEvent"_s)
          .Event<&C::onPut>(u"onPut"_s, u"TNotifyEvent"_s)
          .Event<&C::onChanged>(u"onChanged"_s, u"TNotifyEvent"_s)
          .Event<&C::onDefined>(u"onDefined"_s, u"TNotifyEvent"_s)
          .MayFree(&cardItemMayFree)
          .Build());
  return filed.Info;
}

const TClassInfo& TCardsExData::ScriptClassInfo()
{
  using C = TCardsExData;
  static const TFiledClass filed(
      TClassBuilder<C>(u"TCardsExData"_s, u"games"_s, &TCustomExData::ScriptClassInfo())
          .Factory<onMainThread<&createCardData>>(u"Create()"_s)
          .Handler(&mainThreadHandler<C, &answerCardDataMember>)
          .Property(u"playercardsvisible"_s,
                    u"boolean"_s,
                    &readDataValue<&C::playerCardsVisible>,
                    &writeDataValue<&C::playerCardsVisible>)
          .Property(u"numBitsOfIndex"_s,
                    u"Byte"_s,
                    &readOnMainThread<C, &C::numBitsOfIndex>,
                    &writeWidth<&C::SetnumBitsOfIndex>)
          .Property(u"numBitsOfValue"_s,
                    u"Byte"_s,
                    &readOnMainThread<C, &C::numBitsOfValue>,
                    &writeWidth<&C::SetnumBitsOfValue>)
          .Property(
              u"numBitsOfSuit"_s, u"Byte"_s, &readOnMainThread<C, &C::numBitsOfSuit>, &writeWidth<&C::SetnumBitsOfSuit>)
          .Property(u"Count"_s, u"Integer"_s, &readOnMainThread<C, &C::CardCount>, nullptr)
          .Property(u"countItems"_s, u"Integer"_s, &readCountItems, nullptr)
          .Property(u"Width"_s, u"Integer"_s, &readDataValue<&C::CardWidthPx>, &writeDataValue<&C::CardWidthPx>)
          .Property(u"Height"_s, u"Integer"_s, &readDataValue<&C::CardHeightPx>, &writeDataValue<&C::CardHeightPx>)
          .Property(u"cardBackName"_s, u"String"_s, &readDataValue<&C::cardBackName>, &writeDataValue<&C::cardBackName>)
          .Event<&C::onGetCardCaption>(u"onGetCardCaption"_s, u"TGetCardCaptionEvent"_s)
          .Build());
  return filed.Info;
}

const TClassInfo& TCardsExDataMover::ScriptClassInfo()
{
  using C = TCardsExDataMover;
  static const TFiledClass filed(
      TClassBuilder<C>(u"TCardsExDataMover"_s, u"games"_s, &TCustomExDataMover::ScriptClassInfo())
          .Factory<onMainThread<&createCardMover>>(
              u"Create(aOwner: TCardsExDataItem; aCard: TCard; aMode: TCardsExDataMoverMode)"_s)
          .Handler(&mainThreadHandler<C, &answerCardMoverMember>)
          .Property(u"newData"_s, u"Integer"_s, &readNewData, nullptr)
          .Build());
  return filed.Info;
}

void RegisterCardsExDataMoverScripts(THtScriptParser* aGlobal)
{
  // ORDER MATTERS: TCardsExDataMoverMode's values.
  aGlobal->RegisterEnum({u"TCardsExDataMoverMode"_s, {u"cmGet"_s, u"cmPut"_s, u"cmData"_s}});
  aGlobal->RegisterClass(TCardsExDataMover::ScriptClassInfo());
}

void RegisterCardsExDataScripts(THtScriptParser* aGlobal)
{
  // ORDER MATTERS, as scripts were written against it: the constants, the enumerations, the
  // card, the item, the data, the move; then the card game engine's kinds and class.
  // 1. The card data's status values (UInt64, as the status is).
  aGlobal->RegisterConst(u"exdata_status_deck_creation"_s, TVariant(kExDataStatusDeckCreation));
  aGlobal->RegisterConst(u"exdata_status_shuffle"_s, TVariant(kExDataStatusShuffle));
  aGlobal->RegisterConst(u"exData_status_deck_shuffle"_s, TVariant(kExDataStatusShuffle));
  // 2. ORDER MATTERS: the values are the enumerations' numbers.
  aGlobal->RegisterEnum({u"TCardsExDataMoverMode"_s, {u"cmGet"_s, u"cmPut"_s, u"cmData"_s}});
  aGlobal->RegisterEnum({u"TCardValue"_s,
                         {u"cvAce"_s,
                          u"cvTwo"_s,
                          u"cvThree"_s,
                          u"cvFour"_s,
                          u"cvFive"_s,
                          u"cvSix"_s,
                          u"cvSeven"_s,
                          u"cvEight"_s,
                          u"cvNine"_s,
                          u"cvTen"_s,
                          u"cvJack"_s,
                          u"cvQueen"_s,
                          u"cvKing"_s,
                          u"cvJoker"_s}});
  aGlobal->RegisterEnum({u"TCardSuit"_s, {u"csSpade"_s, u"csClub"_s, u"csDiamond"_s, u"csHeart"_s}});
  // 3.-6.
  aGlobal->RegisterClass(TCard::ScriptClassInfo());
  aGlobal->RegisterClass(TCardsExDataItem::ScriptClassInfo());
  // The data runs its caption routine itself.
  aGlobal->RegisterClass(TCardsExData::ScriptClassInfo())->DeclareEventTypes({u"TGetCardCaptionEvent"_s});
  aGlobal->RegisterClass(TCardsExDataMover::ScriptClassInfo());
  // The card game engine and its kinds.
  aGlobal->RegisterEnum({u"TCardsGameEngineType"_s, {u"cgeCustom"_s}});
  aGlobal->RegisterClass(TCardsGameEngine::ScriptClassInfo());
}

void RegisterCardsExDataMaker()
{
  ExDataClasses::Register(QString::fromUtf16(kCardsExDataClass),
                          [](TCustomInterf& aOwner, const QString& aName, const TCardsBits& aBits) {
                            return std::make_unique<TCardsExData>(&aOwner, aName, aBits);
                          });
}
