// The game data classes for scripts: the constant exdata_status_none, the enumerations
// TFocusableMode and TAnimationMode, and the classes TCustomExDataItem, TCustomExData (walked by
// `for ... in` over its items) and TCustomExDataMover, with their by-name members and published
// properties (the tables at the end). Scripts may run on workers: every native call that
// touches data, parameters or screens goes to the main thread.
//
// Objects a script makes with "Create()" have no screen, parameter or changer: their members
// answer nil, false, 0 or the empty text and raise nothing.
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/CustomExData.h"
#include "games/CustomExDataMover.h"
#include "rooms/RoomChanger.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// --- TCustomExDataItem ---

TCustomExDataItem* createItem()
{
  return new TCustomExDataItem();
}

// Answers the item's read-only members by name. The result tells whether the member was answered
// here: true for name and engine, false for an unknown name and for every attempt to assign, since
// the setter test comes before the names.
bool answerItemMember(TCustomExDataItem& item, TMemberCall& call)
{
  if (call.IsSetter)
    return false;
  // The name is lowered once so that scripts may write it in whatever case they like: Engine and
  // ENGINE both meet the literal engine. A literal added below must itself be all lower case, or
  // it can never match.
  const QString name = call.Name.toLower();
  if (name == u"name") {
    call.Result = TVariant(item.name());
    return true;
  }
  if (name == u"engine") {
    call.Result = VarFromObject(item.Engine());
    return true;
  }
  return false;
}

// The cast is unchecked, so self must really be a TCustomExDataItem. The accessors below rely on
// this and are therefore registered only in that class's own table.
TCustomExDataItem* asItem(TObject* self)
{
  return static_cast<TCustomExDataItem*>(self);
}

// The local is captured by reference and returned right after the call, so this pattern, repeated
// in the readers below, depends on callOnMainThread having run the lambda before it returns.
TVariant readFocusableMode(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = TVariant::byte(asItem(self)->focusablemode()); });
  return value;
}

void writeFocusableMode(TObject* self, const TVariant& value)
{
  // Only the low eight bits of the number are kept: 3 stays 3, but 256 becomes 0 and -1 becomes
  // 255. The conversion sits inside the lambda, so it too runs on the main thread, and if it fails
  // the setter is not reached.
  callOnMainThread(runningEngine(), [&] { asItem(self)->Setfocusablemode(quint8(varToInteger(value))); });
}

TVariant readItemOwner(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = VarFromObject(asItem(self)->Owner()); });
  return value;
}

TVariant readDrawImageMode(TObject* self)
{
  return TVariant(asItem(self)->drawImageMode());
}

void writeDrawImageMode(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { asItem(self)->SetdrawImageMode(varToInteger(value)); });
}

TVariant readBackgroundColor(TObject* self)
{
  return TVariant(asItem(self)->backgroundColor());
}

void writeBackgroundColor(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { asItem(self)->SetbackgroundColor(varToInteger(value)); });
}

// --- TCustomExData ---

TCustomExData* createData()
{
  return new TCustomExData();
}

TCustomExData* asData(TObject* self)
{
  return static_cast<TCustomExData*>(self);
}

// Answers the data's by-name members in two groups: statusautoreset and changed can be read and
// assigned and are tested first, the rest can only be read or called. As for items, false means
// that the member was not answered here.
bool answerDataMember(TCustomExData& data, TMemberCall& call)
{
  const QString name = call.Name.toLower();
  if (name == u"statusautoreset") {
    // call.Result works in both directions: on an assignment it brings the new value in, on a read
    // it takes the answer out.
    if (call.IsSetter)
      data.SetStatusAutoReset(varToBoolean(call.Result));
    else
      call.Result = TVariant(data.StatusAutoReset());
    return true;
  }
  if (name == u"changed") {
    if (call.IsSetter)
      data.SetChanged(varToBoolean(call.Result));
    else
      call.Result = TVariant(data.Changed());
    return true;
  }
  // This test splits the two groups. A writable member placed below it would have its assignments
  // turned away before its name is compared.
  if (call.IsSetter)
    return false;
  if (name == u"halfsynch") {
    call.Result = VarFromObject(data.halfSynch());
    return true;
  }
  if (name == u"stepsynch") {
    call.Result = VarFromObject(data.stepSynch());
    return true;
  }
  if (name == u"begindataprepare") {
    // Runs the action and leaves call.Result as it came, since there is no value to give back.
    // Nothing here pairs this call with enddataprepare; each is passed on as it arrives.
    data.beginDataPrepare();
    return true;
  }
  if (name == u"enddataprepare") {
    data.endDataPrepare();
    return true;
  }
  if (name == u"animationenabled") {
    call.Result = TVariant(data.animationEnabled());
    return true;
  }
  return false;
}

// A free function that receives the object as its first parameter, the shape in which the table
// hands routines to onMainThread as template arguments.
void beginUpdateOf(TCustomExData* data)
{
  data->beginUpdate();
}

void endUpdateOf(TCustomExData* data)
{
  data->endUpdate();
}

TVariant readAnimationMode(TObject* self)
{
  return TVariant::byte(quint8(asData(self)->animationMode()));
}

// The number is cut to its low eight bits before the cast, so 4 is stored as 4, while 259 is
// stored as 3 and reads back as 3.
void writeAnimationMode(TObject* self, const TVariant& value)
{
  // A number outside the enumeration keeps its place after amAuto, as a script stored it.
  callOnMainThread(runningEngine(),
                   [&] { asData(self)->SetanimationMode(TAnimationMode(quint8(varToInteger(value)))); });
}

TVariant readStatus(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = TVariant(asData(self)->Status()); });
  return value;
}

TVariant readAnimationFreq(TObject* self)
{
  return TVariant(asData(self)->AnimationFreq);
}

// Goes through a 64-bit integer because the upper half of the Cardinal range does not fit a signed
// 32-bit one: 3000000000 arrives intact. Values outside the range wrap, so -1 is stored as
// 4294967295 and 4294967296 as 0.
void writeAnimationFreq(TObject* self, const TVariant& value)
{
  asData(self)->AnimationFreq = quint32(varToInt64(value));
}

TVariant readName(TObject* self)
{
  return TVariant(asData(self)->Name());
}

// Gives the enumerator one item by its place. The pointer is only borrowed with get(), so the list
// keeps its hold on the item. The index is not checked here and must lie inside the list.
TVariant itemOf(TCustomExData& data, qint32 index)
{
  return VarFromObject(data.Items().at(index).get());
}

// --- TCustomExDataMover ---

TCustomExDataMover* createMover(TCustomExDataItem* aOwner)
{
  return new TCustomExDataMover(aOwner);
}

TCustomExDataMover* asMover(TObject* self)
{
  return static_cast<TCustomExDataMover*>(self);
}

// Answers changer, owner and ownerIs, none of which can be assigned. Allow and Error, which
// scripts may write, are published properties in the mover's table instead.
bool answerMoverMember(TCustomExDataMover& mover, TMemberCall& call)
{
  if (call.IsSetter)
    return false;
  const QString name = call.Name.toLower();
  if (name == u"changer") {
    call.Result = VarFromObject(mover.Changer());
    return true;
  }
  if (name == u"owner") {
    call.Result = VarFromObject(mover.Owner());
    return true;
  }
  if (name == u"owneris") {
    // The count is checked before argument 0 is read, so the line below can count on the argument
    // being there.
    call.RequireAtLeast(1);
    // A script can pass an object of another class here, hence the checked cast, unlike the one in
    // asMover: nil or a foreign object turns into a null pointer, and ownerIs is asked about that.
    call.Result = TVariant(mover.ownerIs(dynamic_cast<TCustomExDataItem*>(VarToObject(call.Args.Value(0)))));
    return true;
  }
  return false;
}

TVariant readAllow(TObject* self)
{
  return TVariant(asMover(self)->Allow());
}

void writeAllow(TObject* self, const TVariant& value)
{
  asMover(self)->SetAllow(varToBoolean(value));
}

TVariant readError(TObject* self)
{
  return TVariant(asMover(self)->Error());
}

void writeError(TObject* self, const TVariant& value)
{
  // A null value clears the error to the empty text without going through varToStr; other values
  // are converted to text.
  asMover(self)->SetError(value.isNull() ? QString() : varToStr(value));
}

} // namespace

// The walk of `for item in data` over the data's items, in list order.
class TCustomExDataEnumerator : public TIndexEnumerator<TCustomExData, &itemOf> {
public:
  using TIndexEnumerator::TIndexEnumerator;
};

// --- Registration tables ---

const TClassInfo& TCustomExDataItem::ScriptClassInfo()
{
  using C = TCustomExDataItem;
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid; C++ makes the initialization of a local static happen once even when threads race to
  // it. A nullptr in the writer's place, as for Owner, makes a property read-only. The members
  // that answerItemMember knows by name are not listed one by one but reached through the Handler
  // entry.
  static const TFiledClass filed(
      TClassBuilder<C>(u"TCustomExDataItem"_s, u"games"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createItem>>(u"Create()"_s)
          .Handler(&mainThreadHandler<C, &answerItemMember>)
          .Property(u"focusablemode"_s, u"byte"_s, &readFocusableMode, &writeFocusableMode)
          .Property(u"Owner"_s, u"TCustomExData"_s, &readItemOwner, nullptr)
          .Field<&C::soundEffects>(u"soundEffects"_s, u"Boolean"_s)
          .Property(u"drawImageMode"_s, u"Integer"_s, &readDrawImageMode, &writeDrawImageMode)
          .Field<&C::selectMode>(u"selectMode"_s, u"Boolean"_s)
          .Field<&C::SelectByClick>(u"SelectByClick"_s, u"Boolean"_s)
          .Property(u"backgroundColor"_s, u"TColor"_s, &readBackgroundColor, &writeBackgroundColor)
          .Event<&C::onGetImage>(u"onGetImage"_s, u"TGetImageEvent"_s)
          .Event<&C::onChangeBounds>(u"onChangeBounds"_s, u"TChangeBoundsEvent"_s)
          .Event<&C::onPopup>(u"onPopup"_s, u"TNotifyEvent"_s)
          .Event<&C::onFocusChanged>(u"onFocusChanged"_s, u"TNotifyEvent"_s)
          .Event<&C::onClick>(u"onClick"_s, u"TNotifyEvent"_s)
          .Event<&C::onStartLongClick>(u"onStartLongClick"_s, u"TNotifyEvent"_s)
          .Event<&C::onStopLongClick>(u"onStopLongClick"_s, u"TNotifyEvent"_s)
          .Build());
  return filed.Info;
}

const TClassInfo& TCustomExData::ScriptClassInfo()
{
  using C = TCustomExData;
  // Declares the walk over the items beside the members. Name and Status have no writer and are
  // read-only. beginUpdate and endUpdate are declared as methods, while beginDataPrepare and
  // endDataPrepare are found by name in answerDataMember.
  static const TFiledClass filed(
      TClassBuilder<C>(u"TCustomExData"_s, u"games"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createData>>(u"Create()"_s)
          .Enumerator<TCustomExDataEnumerator>()
          .Handler(&mainThreadHandler<C, &answerDataMember>)
          .Method<onMainThread<&beginUpdateOf>>(u"beginUpdate()"_s)
          .Method<onMainThread<&endUpdateOf>>(u"endUpdate()"_s)
          .Property(u"animationmode"_s, u"byte"_s, &readAnimationMode, &writeAnimationMode)
          .Event<&C::onGetImage>(u"onGetImage"_s, u"TGetImageEvent"_s)
          .Field<&C::soundEffects>(u"soundEffects"_s, u"Boolean"_s)
          .Field<&C::AnimationDuration>(u"animationDuration"_s, u"Integer"_s)
          .Property(u"animationFreq"_s, u"Cardinal"_s, &readAnimationFreq, &writeAnimationFreq)
          .Property(u"Name"_s, u"String"_s, &readName, nullptr)
          .Property(u"Status"_s, u"UInt64"_s, &readStatus, nullptr)
          .Field<&C::privateDataExists>(u"privateDataExists"_s, u"Boolean"_s)
          .Event<&C::onPrepareParams>(u"onPrepareParams"_s, u"TNotifyEvent"_s)
          .Event<&C::onMoveQuery>(u"onMoveQuery"_s, u"TNotifyEvent"_s)
          .Event<&C::onStatus>(u"onStatus"_s, u"TNotifyEvent"_s)
          .Build());
  return filed.Info;
}

const TClassInfo& TCustomExDataMover::ScriptClassInfo()
{
  using C = TCustomExDataMover;
  // The signature text given to Factory has to agree with the parameters of createMover: one item,
  // the mover's owner.
  static const TFiledClass filed(TClassBuilder<C>(u"TCustomExDataMover"_s, u"games"_s, &TObjectClassInfo())
                                     .Factory<onMainThread<&createMover>>(u"Create(aOwner: TCustomExDataItem)"_s)
                                     .Handler(&mainThreadHandler<C, &answerMoverMember>)
                                     .Property(u"Allow"_s, u"Boolean"_s, &readAllow, &writeAllow)
                                     .Property(u"Error"_s, u"String"_s, &readError, &writeError)
                                     .Build());
  return filed.Info;
}

void RegisterExDataScripts(THtScriptParser* aGlobal)
{
  aGlobal->RegisterConst(u"exdata_status_none"_s, TVariant(kExDataStatusNone));
  // Only names are passed, so a name's number can come only from its place in the list. Adding one
  // in the middle would shift those after it, while focusablemode and animationmode carry plain
  // bytes.
  aGlobal->RegisterEnum({u"TFocusableMode"_s,
                         {u"fmDisableForAll"_s, u"fmDisableForPlayer"_s, u"fmEnableForOwner"_s, u"fmEnableForAll"_s}});
  aGlobal->RegisterEnum({u"TAnimationMode"_s, {u"amDisable"_s, u"amShift"_s, u"amRaise"_s, u"amAuto"_s}});
  // The items and the data run their picture providers and the card bounds routine themselves.
  aGlobal->RegisterClass(TCustomExDataItem::ScriptClassInfo())
      ->DeclareEventTypes({u"TGetImageEvent"_s, u"TChangeBoundsEvent"_s});
  // TChangeBoundsEvent is not declared here because onChangeBounds belongs to the item's table
  // alone.
  aGlobal->RegisterClass(TCustomExData::ScriptClassInfo())->DeclareEventTypes({u"TGetImageEvent"_s});
  aGlobal->RegisterClass(TCustomExDataMover::ScriptClassInfo());
}

void RegisterExDataMakers()
{
  // Registers a maker under the class name, which must be zero-terminated since no length is
  // passed. Unlike createData, the maker gives the new data an owner and a name; it ignores the
  // card bits and hands ownership to its caller.
  ExDataClasses::Register(QString::fromUtf16(kCustomExDataClass),
                          [](TCustomInterf& aOwner, const QString& aName, const TCardsBits&) {
                            return std::make_unique<TCustomExData>(&aOwner, aName);
                          });
}
