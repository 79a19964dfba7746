// The card classes as scripts see them for now: their names, bases and the `for card in item`
// walk over a card item (their members come with the card engine), and the maker of the card
// data that a screen's addCardsExData runs.
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "games/cards/Card.h"
#include "games/cards/CardDeck.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "games/cards/CardsGameEngine.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

// --- Deck and card game engine members ---
// The item's "addset", "cardsgameengine", "shuffle" and "sort", and the engine's class. Other
// member names go on to the framework's item handler ("name", "engine").

namespace {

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

} // namespace

const TClassInfo& TCardsGameEngine::ScriptClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TCardsGameEngine>(u"TCardsGameEngine"_s, u"games"_s, &TObjectClassInfo())
                                     .Factory<onMainThread<&createCardsGameEngine>>(u"Create()"_s)
                                     .Handler(&answerNoMember)
                                     .Build());
  return filed.Info;
}

// --- Registration tables ---

const TClassInfo& TCard::ScriptClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TCard>(u"TCard"_s, u"games"_s, &TObjectClassInfo()).Build());
  return filed.Info;
}

const TClassInfo& TCardsExDataItem::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TCardsExDataItem>(u"TCardsExDataItem"_s, u"games"_s, &TCustomExDataItem::ScriptClassInfo())
          .Enumerator<TCardsExDataItemEnumerator>()
          .Handler(&mainThreadHandler<TCardsExDataItem, &answerDeckMember>)
          .Build());
  return filed.Info;
}

const TClassInfo& TCardsExData::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TCardsExData>(u"TCardsExData"_s, u"games"_s, &TCustomExData::ScriptClassInfo()).Build());
  return filed.Info;
}

void RegisterCardsExDataScripts(THtScriptParser* aGlobal)
{
  aGlobal->RegisterClass(TCard::ScriptClassInfo());
  aGlobal->RegisterClass(TCardsExDataItem::ScriptClassInfo());
  aGlobal->RegisterClass(TCardsExData::ScriptClassInfo());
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
