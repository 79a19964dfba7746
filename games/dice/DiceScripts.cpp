// The dice unit as scripts see it: the enumerations TDiceVariety and TDiceExDataMoverMode, and
// the classes TDice, TDiceExDataItem (walked by `for die in row`), TDiceExData and
// TDiceExDataMover with their by-name member handlers and published members (the tables at the
// end), and the maker of the dice data that a screen's addDiceExData runs. Scripts may run on
// workers: every native call that touches dice, rows or parameters goes to the main thread.
//
// The handlers dispatch on the number of arguments a script wrote; a call with more arguments
// than a member lists acts as with none.
//
// Objects a script makes with "Create()" hold no dice data: their members answer nil, false, 0
// or the empty text and change nothing (reading "value" of such a die raises the
// "indefinitely" text of face 0). The dice and rows of a dice data are its own: scripts may not
// free them.
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/GameScriptsHelpers_p.h"
#include "games/dice/Dice.h"
#include "games/dice/DiceExData.h"
#include "games/dice/DiceExDataItem.h"
#include "games/dice/DiceExDataMover.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// --- TDice ---

TDice* createDice()
{
  return new TDice();
}

bool answerDiceMember(TDice& die, TMemberCall& call)
{
  const QString name = call.Name.toLower();
  if (call.IsSetter) {
    if (name == u"data") {
      die.setData(varToUInt64(call.Result));
      return true;
    }
    if (name == u"selected") {
      die.setSelected(varToBoolean(call.Result));
      return true;
    }
    // "value" is read only; the rest belongs to the published properties.
    return false;
  }
  if (name == u"owner") {
    call.Result = VarFromObject(die.Item());
    return true;
  }
  if (name == u"value") {
    call.Result = TVariant(qint32(die.value()));
    return true;
  }
  if (name == u"data") {
    call.Result = TVariant(die.data());
    return true;
  }
  if (name == u"selected") {
    call.Result = TVariant(die.selected());
    return true;
  }
  if (name == u"rolled") {
    call.Result = TVariant(die.rolled());
    return true;
  }
  if (name == u"update") {
    die.update();
    return true;
  }
  if (name == u"focused") {
    call.Result = TVariant(die.focused());
    return true;
  }
  // "index", "globalindex", "item", "setfocus", "caption", "backgroundcolor" and the rest: the
  // registered members answer.
  return false;
}

QString diceCaption(TDice* self, qint32 gender)
{
  return self->caption(gender);
}

TObject* diceItem(TDice* self)
{
  return self->item();
}

void diceSetFocus(TDice* self)
{
  self->setFocus();
}

void writeDiceColor(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { static_cast<TDice*>(self)->SetbackgroundColor(varToInteger(value)); });
}

bool diceMayFree(const TObject* self)
{
  return !static_cast<const TDice*>(self)->Owner();
}

// --- TDiceExDataItem ---

TDiceExDataItem* createDiceRow()
{
  return new TDiceExDataItem();
}

// A variety from a script's number; an unknown number is dvPoints.
TDiceVariety varietyOf(qint32 value)
{
  return value >= 0 && value <= qint32(TDiceVariety::dvCustom) ? TDiceVariety(value) : TDiceVariety::dvPoints;
}

TDice* addByCount(TDiceExDataItem& row, const TScriptArgs& args)
{
  switch (args.Count()) {
  case 3: return row.add(quint8(args.Integer(0)), varietyOf(args.Integer(1)), quint8(args.Integer(2)));
  case 2: return row.add(quint8(args.Integer(0)), varietyOf(args.Integer(1)), TDice::kDefaultFaces);
  case 1: return row.add(quint8(args.Integer(0)), TDiceVariety::dvPoints, TDice::kDefaultFaces);
  default: return row.add(0, TDiceVariety::dvPoints, TDice::kDefaultFaces);
  }
}

bool answerDiceRowMember(TDiceExDataItem& row, TMemberCall& call)
{
  if (!call.IsSetter) {
    const QString name = call.Name.toLower();
    if (name == u"get") {
      call.Result = VarFromObject(row.get(call.Args.Count() == 1 ? call.Args.Integer(0) : 0));
      return true;
    }
    if (name == u"rolled" || name == u"requested") {
      call.Result = TVariant(name == u"rolled" ? row.rolled() : row.requested());
      return true;
    }
    if (name == u"roll") {
      call.Result = TVariant(row.Roll(call.Args.Count() == 1 && call.Args.Boolean(0)));
      return true;
    }
    if (name == u"add") {
      call.Result = VarFromObject(addByCount(row, call.Args));
      return true;
    }
    if (name == u"selectall") {
      row.selectAll();
      return true;
    }
    if (name == u"unselectall") {
      row.unselectAll();
      return true;
    }
    if (name == u"updatedata") {
      row.UpdateData();
      return true;
    }
    if (name == u"clear") {
      row.Clear();
      return true;
    }
  }
  // The framework item's members.
  return game_scripts::inheritedHandler(TDiceExDataItem::ScriptClassInfo(), call);
}

TObject* diceRowFirstSelected(TDiceExDataItem* self)
{
  return self->firstSelected();
}

TObject* diceRowFocused(TDiceExDataItem* self)
{
  return self->Focused();
}

bool diceRowMayFree(const TObject* self)
{
  return !static_cast<const TDiceExDataItem*>(self)->Owner();
}

// --- TDiceExData ---

TDiceExData* createDiceData()
{
  return new TDiceExData();
}

bool answerDiceDataMember(TDiceExData& data, TMemberCall& call)
{
  if (!call.IsSetter && call.Name.compare(u"get", Qt::CaseInsensitive) == 0) {
    call.Result = VarFromObject(data.pGetDice(call.Last(1).Integer(0)));
    return true;
  }
  // The framework data's members.
  return game_scripts::inheritedHandler(TDiceExData::ScriptClassInfo(), call);
}

TDiceExData* asDiceData(TObject* self)
{
  return static_cast<TDiceExData*>(self);
}

qint64 diceDataSoundRoll(TDiceExData* self, qint64 num)
{
  // A word: the script's number modulo 2^16.
  return qint64(self->soundDiceRoll(quint32(quint16(num))));
}

void diceDataClearDice(TDiceExData* self)
{
  self->clearDice();
}

void diceDataClear(TDiceExData* self)
{
  self->Clear();
}

TVariant readDiceSize(TObject* self)
{
  return TVariant(asDiceData(self)->Size);
}

void writeDiceSize(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { asDiceData(self)->Size = varToInteger(value); });
}

TVariant readDiceInitialized(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = TVariant(asDiceData(self)->GetInitialized()); });
  return value;
}

// --- TDiceExDataMover ---

TObject* createDiceMover()
{
  return new TDiceExDataMover();
}

bool answerDiceMoverMember(TDiceExDataMover& mover, TMemberCall& call)
{
  if (!call.IsSetter) {
    const QString name = call.Name.toLower();
    if (name == u"dice") {
      call.Result = VarFromObject(mover.Dice());
      return true;
    }
    // A script's own mover asks nothing.
    const bool asks = mover.Owner() != nullptr;
    if (name == u"isroll") {
      call.Result = TVariant(asks && mover.Mode() == TDiceExDataMoverMode::dmRoll);
      return true;
    }
    if (name == u"ischange") {
      call.Result = TVariant(asks && mover.Mode() == TDiceExDataMoverMode::dmChange);
      return true;
    }
    if (name == u"isselect") {
      call.Result = TVariant(asks && mover.Mode() == TDiceExDataMoverMode::dmSelect);
      return true;
    }
  }
  // "changer", "owner", "owneris": the framework's.
  return game_scripts::inheritedHandler(TDiceExDataMover::ScriptClassInfo(), call);
}

} // namespace

// --- Registration tables ---

const TClassInfo& TDice::ScriptClassInfo()
{
  using C = TDice;
  static const TFiledClass filed(
      TClassBuilder<C>(u"TDice"_s, u"games"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createDice>>(u"Create()"_s)
          .Handler(&mainThreadHandler<C, &answerDiceMember>)
          .Method<onMainThread<&diceCaption>>(u"caption(aGender: integer = 0): String"_s)
          .Method<onMainThread<&diceItem>>(u"item(): TDiceExItem"_s)
          .Method<onMainThread<&diceSetFocus>>(u"setFocus()"_s)
          .Property(u"Index"_s, u"Integer"_s, &readOnMainThread<C, &C::Index>, nullptr)
          .Property(u"globalIndex"_s, u"Integer"_s, &readOnMainThread<C, &C::globalIndex>, nullptr)
          .Property(u"backgroundColor"_s, u"TColor"_s, &readOnMainThread<C, &C::backgroundColor>, &writeDiceColor)
          .MayFree(&diceMayFree)
          .Build());
  return filed.Info;
}

const TClassInfo& TDiceExDataItem::ScriptClassInfo()
{
  using C = TDiceExDataItem;
  static const TFiledClass filed(
      TClassBuilder<C>(u"TDiceExDataItem"_s, u"games"_s, &TCustomExDataItem::ScriptClassInfo())
          .Factory<onMainThread<&createDiceRow>>(u"Create()"_s)
          .Enumerator<TDiceExDataItemEnumerator>()
          .Handler(&mainThreadHandler<C, &answerDiceRowMember>)
          .Method<onMainThread<&diceRowFirstSelected>>(u"firstSelected(): TDice"_s)
          .Method<onMainThread<&diceRowFocused>>(u"Focused(): TDice"_s)
          .Property(u"Count"_s, u"Integer"_s, &readOnMainThread<C, &C::Count>, nullptr)
          .Event<&C::onChanged>(u"onChanged"_s, u"TNotifyEvent"_s)
          .Event<&C::onSelect>(u"onSelect"_s, u"TNotifyEvent"_s)
          .MayFree(&diceRowMayFree)
          .Build());
  return filed.Info;
}

const TClassInfo& TDiceExData::ScriptClassInfo()
{
  using C = TDiceExData;
  static const TFiledClass filed(TClassBuilder<C>(u"TDiceExData"_s, u"games"_s, &TCustomExData::ScriptClassInfo())
                                     .Factory<onMainThread<&createDiceData>>(u"Create()"_s)
                                     .Handler(&mainThreadHandler<C, &answerDiceDataMember>)
                                     .Method<onMainThread<&diceDataSoundRoll>>(u"soundDiceRoll(num: word): cardinal"_s)
                                     .Method<onMainThread<&diceDataClearDice>>(u"clearDice()"_s)
                                     .Method<onMainThread<&diceDataClear>>(u"Clear()"_s)
                                     .Property(u"Size"_s, u"Integer"_s, &readDiceSize, &writeDiceSize)
                                     .Property(u"Count"_s, u"Integer"_s, &readOnMainThread<C, &C::DiceCount>, nullptr)
                                     .Property(u"Initialized"_s, u"Boolean"_s, &readDiceInitialized, nullptr)
                                     .Event<&C::OnGetDiceCaption>(u"OnGetDiceCaption"_s, u"TGetDiceCaptionEvent"_s)
                                     .Build());
  return filed.Info;
}

const TClassInfo& TDiceExDataMover::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TDiceExDataMover>(u"TDiceExDataMover"_s, u"games"_s, &TCustomExDataMover::ScriptClassInfo())
          .Factory<onMainThread<&createDiceMover>>(u"Create()"_s)
          .Handler(&mainThreadHandler<TDiceExDataMover, &answerDiceMoverMember>)
          .Build());
  return filed.Info;
}

void RegisterDiceExDataScripts(THtScriptParser* aGlobal)
{
  // ORDER MATTERS, as scripts were written against it: the enumerations, the die, the row, the
  // data, the move.
  // 1. ORDER MATTERS: the values are the enumerations' numbers.
  aGlobal->RegisterEnum(
      {u"TDiceVariety"_s,
       {u"dvPoints"_s, u"dvArabic"_s, u"dvArithmetic"_s, u"dvProperties"_s, u"dvCardSuits"_s, u"dvCustom"_s}});
  aGlobal->RegisterEnum({u"TDiceExDataMoverMode"_s, {u"dmRoll"_s, u"dmChange"_s, u"dmSelect"_s}});
  // 2.-5. The data runs its caption routine itself.
  aGlobal->RegisterClass(TDice::ScriptClassInfo());
  aGlobal->RegisterClass(TDiceExDataItem::ScriptClassInfo());
  aGlobal->RegisterClass(TDiceExData::ScriptClassInfo())->DeclareEventTypes({u"TGetDiceCaptionEvent"_s});
  aGlobal->RegisterClass(TDiceExDataMover::ScriptClassInfo());
}

void RegisterDiceExDataMaker()
{
  ExDataClasses::Register(QString::fromUtf16(kDiceExDataClass),
                          [](TCustomInterf& aOwner, const QString& aName, const TCardsBits&) {
                            return std::make_unique<TDiceExData>(&aOwner, aName);
                          });
}
