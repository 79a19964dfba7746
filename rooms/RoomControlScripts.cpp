// The room control for scripts: the global SetTimeout, the classes TRequestIntercept and
// TCustomRoomCtrl with their by-name members, published properties and public methods (the
// tables at the end). Scripts may run on workers: every native call goes to the main thread.
//
// Kept as they were first declared: userDisconnect and sendNotification are listed under two
// declaration texts each; one thunk dispatches userDisconnect on its argument's kind, and the
// three-argument sendNotification is the by-name member's.
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "config/ConfigParam.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "net/RequestReply.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "rooms/RoomControl_p.h"
#include "rooms/RoomHost.h"
#include "rooms/RoomProgram.h"
#include "rooms/RoomScripts.h"
#include "scripter/ClassBuilder.h"
#include "scripter/EventAdapters.h"
#include "scripter/HtAsync.h"
#include "scripter/ListError.h"
#include "scripter/ScriptErrorReport.h"
#include "scripter/ScriptParser.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A native call of a script: the member function M of C run on the main thread.
template <auto M> struct TMainMethod;
// The arguments are taken by value, so they live in this frame while the lambda refers to them,
// self and the result by reference. This holds only as long as callOnMainThread returns after the
// lambda has run; a queued call that returned at once would leave it with dangling references.
template <typename C, typename R, typename... A, R (C::*M)(A...)> struct TMainMethod<M> {
  static R call(C* self, A... args)
  {
    // A void result can't be stored in a variable, so such methods need a branch of their own.
    if constexpr (std::is_void_v<R>) {
      callOnMainThread(runningEngine(), [&] { (self->*M)(args...); });
    } else {
      // The result is carried out of the lambda through this variable, so R must be default
      // constructible and assignable. It starts value-initialised: a pointer as nullptr, a number
      // as 0.
      R result{};
      callOnMainThread(runningEngine(), [&] { result = (self->*M)(args...); });
      return result;
    }
  }
};
// A pointer to a const method is a different type and doesn't match the specialization above.
// There is no void branch here: a const method that returns nothing would fail to compile at the
// result variable.
template <typename C, typename R, typename... A, R (C::*M)(A...) const> struct TMainMethod<M> {
  static R call(C* self, A... args)
  {
    R result{};
    callOnMainThread(runningEngine(), [&] { result = (self->*M)(args...); });
    return result;
  }
};
// The result is a plain function pointer with the object as first parameter, the same shape as the
// hand-written thunks below. An overloaded method such as userConnect or userDisconnect can't be
// named by its address alone here, so it goes through a thunk.
template <auto M> inline constexpr auto onMain = &TMainMethod<M>::call;

// --- Script routines as the native callbacks of sendRequest ---

TScriptFunc* routineOf(const TVariant& value)
{
  // Two cases are kept apart: no object means that no routine was given and answers nullptr, while
  // an object of another class is a script error and throws.
  TObject* object = VarToObject(value);
  if (!object)
    return nullptr;
  auto* func = dynamic_cast<TScriptFunc*>(object);
  if (!func)
    throw EHtScriptException(u"Invalid class typecast"_s);
  return func;
}

// A bound routine called with (status, id, reply), or with its one var parameter.
class TRoutineSlot : public TScriptEventSlot {
public:
  // The routine is asked for at each call rather than kept from the binding, so a slot whose
  // routine can no longer run ignores the reply. The status reaches the script as its ordinal
  // number.
  void request(TRequestStatus rs, const QString& id, const QString& reply) const
  {
    if (TScriptFunc* func = runnable())
      RunScriptHandler(*func->Owner, [&] {
        func->Owner->RunFunction(func, {TVariant(qint32(rs)), TVariant(id), TVariant(reply)});
      });
  }
  void getInterface(QString& data) const
  {
    if (TScriptFunc* func = runnable())
      RunScriptHandler(*func->Owner, [&] {
        // The var parameter works through this list: RunVarFunction gets it as an lvalue, and what
        // the routine left in the first element is copied back to data. If the routine throws, the
        // copy is skipped and data keeps its former text.
        QList<TVariant> params{TVariant(data)};
        func->Owner->RunVarFunction(func, params);
        data = varToStr(params[0]);
      });
  }
};

// The slot is shared because the callbacks below capture it by value: each copy of a callback
// holds the same bound slot and keeps it alive until the last copy goes. A null result tells the
// caller to leave its callback empty.
std::shared_ptr<TRoutineSlot> slotOf(const TVariant& value)
{
  TScriptFunc* func = routineOf(value);
  if (!func)
    return nullptr;
  auto slot = std::make_shared<TRoutineSlot>();
  slot->Bind(func);
  return slot;
}

// A TVariantDynArray argument: the engine knows no such type name and hands the value over
// as it is, so the array is read here (none: an empty array).
TVariantDynArray paramsOf(const TVariant& value)
{
  // An omitted argument counts as an empty array, but a single value is refused: passing 5 where
  // an array is expected throws instead of becoming a one-element array.
  if (value.isEmpty() || value.isNull())
    return {};
  if (!value.isArray())
    throw EHtScriptException(u"Variant is not an array"_s);
  return value.items();
}

// Unlike the other thunks this one is registered without a main-thread wrapper and makes the hop
// itself. The three routines are resolved first, on the calling thread, so an argument of the
// wrong class throws before the control is touched. Only the request itself runs on the main
// thread.
bool sendRequestOf(TCustomRoomCtrl* control,
                   const QString& aRequest,
                   const TVariant& aParams,
                   const TVariant& aProc,
                   bool aReplyOnFail,
                   const TVariant& aReqProc,
                   const TVariant& aGetProc,
                   const QString& aSha)
{
  // The reply routine takes a different path from the other two: scriptReplyCallback wraps it, and
  // it is called with nullptr too when the script gave no routine.
  TRequestReply::TReplyCallback proc = room_control::scriptReplyCallback(routineOf(aProc));
  TRequestEvent reqProc;
  // Without a routine reqProc stays empty, so the control can tell "no callback" from a callback
  // that does nothing. The same goes for getProc below.
  if (auto slot = slotOf(aReqProc))
    reqProc = [slot](TRequestStatus rs, const QString& id, const QString& reply) { slot->request(rs, id, reply); };
  TGetInterfaceEvent getProc;
  if (auto slot = slotOf(aGetProc))
    getProc = [slot](QString& data) { slot->getInterface(data); };
  bool accepted = false;
  callOnMainThread(runningEngine(), [&] {
    // The parameter array is unpacked here, inside the main-thread call, so a value that isn't an
    // array raises its error there and not with the routine checks above.
    accepted = control->sendRequest(aRequest, paramsOf(aParams), proc, aReplyOnFail, reqProc, getProc, aSha);
  });
  return accepted;
}

// --- Thunks of TCustomRoomCtrl whose C++ form differs from the declaration ---

QString requestProcessingOf(
    TCustomRoomCtrl* control, const QString& aLang, const QString& aName, const TVariant& aParams, const QString& aUser)
{
  return control->requestProcessing(aLang, aName, paramsOf(aParams), aUser);
}

// A Cardinal reaches the thunk as qint64, since values above 2147483647 don't fit a qint32. The
// cast keeps the low 32 bits: 4294967295 passes unchanged, and -1 becomes 4294967295 as well.
void setManagerOf(TCustomRoomCtrl* control, qint64 aValue)
{
  control->setManager(quint32(aValue));
}

void setServerIDOf(TCustomRoomCtrl* control, qint64 aValue)
{
  control->setServerID(quint32(aValue));
}

// The id is narrowed like the manager's, so 4294967297 looks for user 1. The result is nullptr
// when no member has the id.
TUser* findUserByIDOf(TCustomRoomCtrl* control, qint64 uid)
{
  return control->findUserByID(quint32(uid));
}

// With skipInv the position counts only visible members before the user. Take one invisible member
// followed by two visible ones: the last is at 2 without skipInv and at 1 with it. An invisible
// user is still found, at the position the next visible one has, so the first two both give 0. A
// user who isn't a member gives -1.
qint32 indexOfUserOf(TCustomRoomCtrl* control, TUser* aUser, bool skipInv)
{
  return control->indexOfUser(aUser, skipInv);
}

// Both declared forms end here, and neither reports an outcome: if the onUserDisconnect handler
// refuses while the room is initialised, the member simply stays listed. A script that needs the
// answer has userDestroy, which returns it.
void userDisconnectOf(TCustomRoomCtrl* control, const TVariant& u)
{
  // A member object or a member key.
  if (u.isObject() || u.isNull() || u.isEmpty()) {
    // A null value or an object that isn't a TUser becomes nullptr here, which the control
    // ignores. Null and empty values are sent this way so that they aren't turned into text and
    // looked up as a key.
    control->userDisconnect(dynamic_cast<TUser*>(VarToObject(u)));
    return;
  }
  control->userDisconnect(varToStr(u));
}

void sendNotificationOf(TCustomRoomCtrl* control, const QString& aUsers, const QString& aNotification)
{
  control->sendNotification(aUsers, aNotification);
}

void sendNotificationToOf(TCustomRoomCtrl* control,
                          const QString& aUsers,
                          const QString& aNotification,
                          const QString& aRequest)
{
  control->sendNotification(aUsers, aNotification, aRequest);
}

// The control takes the session as decimal text, so the number is cut to 32 bits first and then
// written out: -1 is sent as "4294967295".
QString roomRequestOf(TCustomRoomCtrl* control, qint64 aSid, const QString& aReq, const TVariant& aParams)
{
  return control->roomRequest(QString::number(quint32(aSid)), aReq, paramsOf(aParams));
}

TUser* userConnectOf(TCustomRoomCtrl* control,
                     const QString& n,
                     TUser* u,
                     const QString& aPrivate,
                     const QString& aPublic,
                     bool aControl)
{
  // A null user is turned away because a new member is used at once, by SetRoomScreen. The call
  // also hands over ownership. If the key n is already listed, the listed object takes over the
  // data of u, u may be deleted, and the listed object is returned; a script must go on with the
  // result, not with the u it passed.
  return u ? control->userConnect(n, u, aPrivate, aPublic, aControl) : nullptr;
}

QStringList getIncludeFilesOf(TCustomRoomCtrl* control, const QString& aName)
{
  return control->getIncludeFiles(aName);
}

// The search needs no control, as includeExists is static; the unused first parameter keeps the
// signature that the method table expects of a thunk.
qint32 includeExistsOf(TCustomRoomCtrl*, const QString& aFN, const QStringList& files)
{
  return TCustomRoomCtrl::includeExists(aFN, files);
}

void doneSynchronizedOf(TCustomRoomCtrl* control, bool aParam)
{
  // The control's method takes a variant, so the script's Boolean is wrapped here.
  control->doneSynchronized(TVariant(aParam));
}

// --- By-name members of TCustomRoomCtrl ---

bool answerControlMember(TCustomRoomCtrl& control, TMemberCall& call)
{
  // Script names are case-insensitive, so the name is lowered once and each literal below has to
  // be written in lower case, or it would never match. Returning false means the call isn't
  // answered here, and Result is untouched on those paths; a known name with the wrong number of
  // arguments ends that way too.
  const QString name = call.Name.toLower();
  const qint32 count = call.Args.Count();
  const TScriptArgs& args = call.Args;
  // For an assignment, Result carries the value in rather than out. Only relatedRooms can be
  // assigned by name.
  if (call.IsSetter) {
    if (name != u"relatedrooms")
      return false;
    control.SetrelatedRooms(call.Result);
    return true;
  }
  if (name == u"roomrequest") {
    if (count != 2 && count != 3)
      return false;
    // This path is more lenient than paramsOf: a third argument that isn't an array is replaced by
    // an empty one, where the declared method would throw.
    const TVariant params = count == 3 ? args.Value(2) : TVariant();
    call.Result = TVariant(control.roomRequest(QString::number(quint32(varToUInt64(args.Value(0)))),
                                               args.Text(1),
                                               params.isArray() ? params.items() : TVariantDynArray()));
    return true;
  }
  if (name == u"copynotificationsfrom")
    return count == 1; // a served room keeps its own queue
  if (name == u"sendroomconfignotification") {
    if (count > 3)
      return false;
    // A missing sender and an object that isn't a TUser both give nullptr. The two flags default
    // to true, so a call without arguments equals (nil, True, True).
    TUser* sender = count > 0 ? dynamic_cast<TUser*>(VarToObject(args.Value(0))) : nullptr;
    call.Result = TVariant(control.sendRoomConfigNotification(
        sender, count > 1 ? args.Boolean(1) : true, count > 2 ? args.Boolean(2) : true));
    return true;
  }
  if (name == u"requestintercept") {
    if (count != 1)
      return false;
    call.Result = VarFromObject(control.requestIntercept(args.Text(0)));
    return true;
  }
  // With arguments the name falls through to the count check further down and is refused there,
  // the same result as the explicit checks of the other members.
  if (name == u"activeuser" && count == 0) {
    call.Result = VarFromObject(control.getActiveUser());
    return true;
  }
  if (name == u"users") {
    if (count != 1)
      return false;
    // Valid indexes run from 0 to countUsers - 1; getUser raises a list index error for others, so
    // a script gets an error here and not a null user.
    call.Result = VarFromObject(control.getUser(args.Integer(0)));
    return true;
  }
  if (name == u"finduserbyname" || name == u"finduserbyid") {
    if (count != 1)
      return false;
    // Both lookups give a null object when nobody matches. The name is compared without regard to
    // case, and "*" matches no member.
    call.Result = VarFromObject(name == u"finduserbyname" ? control.findUserByName(args.Text(0))
                                                          : control.findUserByID(quint32(varToUInt64(args.Value(0)))));
    return true;
  }
  if ((name == u"titlebylang" || name == u"descriptionbylang") && count == 1) {
    call.Result =
        TVariant(name == u"titlebylang" ? control.titleByLang(args.Text(0)) : control.descriptionByLang(args.Text(0)));
    return true;
  }
  if (name == u"getallusernames" && count <= 1) {
    call.Result = TVariant(control.getAllUserNames(count == 1 ? args.Text(0) : QString()));
    return true;
  }
  if (name == u"userpropertieschanged") {
    if (count < 1 || count > 5)
      return false;
    // Only the user name is required. Missing arguments become empty variants, except the rank,
    // which becomes -1: a call with a name and points passes -1 as rank and leaves name and
    // resources empty.
    const auto arg = [&](qint32 k) { return k < count ? args.Value(k) : TVariant(); };
    call.Result = TVariant(control.userPropertiesChanged(
        args.Text(0), arg(1), count >= 3 ? args.Value(2) : TVariant(qint32(-1)), arg(3), arg(4)));
    return true;
  }
  if (name == u"sendnotification") {
    // Only the three-argument form is answered by name; the two-argument form exists solely as a
    // declared method in the table below.
    if (count != 3)
      return false;
    control.sendNotification(args.Text(0), args.Text(1), args.Text(2));
    return true;
  }
  if (name == u"commandexecute") {
    if (count != 1)
      return false;
    control.commandExecute(args.Text(0));
    return true;
  }
  // The members from here on take no arguments, so one check serves them all. A new member with
  // arguments has to go above it.
  if (count != 0)
    return false;
  TCustomRoomConfig* room = control.Room();
  if (name == u"room") {
    call.Result = VarFromObject(room);
    return true;
  }
  if (name == u"base" || name == u"custom") {
    // Without a room both names still count as answered, with a null object, so a script can test
    // for it instead of getting an unknown-member error.
    call.Result = VarFromObject(room ? room->get(name == u"base" ? u"i__" : u"c__") : nullptr);
    return true;
  }
  return false;
}

// --- By-name members of TRequestIntercept ---

bool answerInterceptMember(TRequestIntercept& intercept, TMemberCall& call)
{
  // Nothing is assignable by name here; Response is written through its published property
  // instead.
  if (call.IsSetter)
    return false;
  const QString name = call.Name.toLower();
  const qint32 count = call.Args.Count();
  if (name == u"params" || name == u"getparam") {
    if (count != 1)
      return false;
    const qint32 index = call.Args.Integer(0);
    // The check must precede the access to Params. With three parameters the indexes 0 to 2 are
    // accepted, and 3 or -1 raises the list index error.
    if (index < 0 || index >= intercept.countParams())
      EListError::IndexError(index);
    call.Result = intercept.Params[index];
    return true;
  }
  if (count != 0)
    return false;
  if (name == u"control") {
    call.Result = VarFromObject(intercept.Control());
    return true;
  }
  if (name == u"user") {
    call.Result = VarFromObject(intercept.User());
    return true;
  }
  return false;
}

// --- Properties ---

TRequestIntercept* asIntercept(TObject* self)
{
  // The cast is unchecked, so the accessors built on it may be registered only in the table of
  // TRequestIntercept itself. The same holds for asControl and the table of TCustomRoomCtrl.
  return static_cast<TRequestIntercept*>(self);
}

TVariant readResponse(TObject* self)
{
  // The value is built on the main thread, where Response is read, and then returned on the
  // calling thread; this needs the call to have finished by then.
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = TVariant(asIntercept(self)->Response); });
  return value;
}

void writeResponse(TObject* self, const TVariant& value)
{
  // The conversion to text is part of the main-thread call, so it is complete before Response
  // changes; if it throws, the old text stays.
  callOnMainThread(runningEngine(), [&] { asIntercept(self)->Response = varToStr(value); });
}

TCustomRoomCtrl* asControl(TObject* self)
{
  return static_cast<TCustomRoomCtrl*>(self);
}

// The property has no reader in the table, so scripts can set relatedRooms but not read it there.
// The by-name assignment ends in the same setter.
void writeRelatedRooms(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { asControl(self)->SetrelatedRooms(value); });
}

void writeCloseWhenAllUsersLeave(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { asControl(self)->SetCloseWhenAllUsersLeave(varToBoolean(value)); });
}

// --- Constructors ---

TObject* createIntercept()
{
  return new TRequestIntercept(nullptr);
}

TObject* createControl()
{
  return TCustomRoomCtrl::CreateDetached();
}

// The script's for ... in over a control's members.
class TScriptUserEnumerator : public TUserEnumerator {
public:
  // The builder hands over the object as a TObject; as with asControl, the cast relies on the
  // enumerator being registered for TCustomRoomCtrl alone.
  explicit TScriptUserEnumerator(TObject* aControl) : TUserEnumerator(static_cast<TCustomRoomCtrl*>(aControl)) {}
};

// --- SetTimeout ---

// A timer started while a served room applies a request or a synchronisation runs its routine
// as a change of the room itself (the screen's time-out event); any other timer runs plainly.
void magicSetTimeout(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  // The hook is chosen on the main thread because the choice reads the state of the screen, the
  // control and the room. It has to be in place before the timer is started below.
  callOnMainThread(Sender, [&] {
    // The field belongs to the parser and outlives this call, so it is cleared first; otherwise a
    // hook set for an earlier timer would carry over to a plain one.
    Sender->onInterf = nullptr;
    auto* host = dynamic_cast<IRoomHost*>(Sender->GetObj(u"self"_s));
    TCustomRoomCtrl* control = host ? host->RoomControl() : nullptr;
    // The tests run in this order so that a missing control or room is never dereferenced. If one
    // of them fails, onInterf stays null and the timer is a plain one.
    if (control && control->isServer() && control->Room() && control->Room()->ApplyMode() == 2)
      Sender->onInterf = room_control::timeOutHook(*host);
  });
  // Starting the timer stays outside the main-thread call, so it runs on the thread of the script,
  // with the script's own arguments and result.
  MagicStartTimer(Sender, Params, StackTop, ParamCount, Res);
}

} // namespace

// grep tag: ORDER INTERCEPT MEMBERS.
const TClassInfo& TRequestIntercept::ScriptClassInfo()
{
  // The static local is built once, on the first call, and lasts for the rest of the program, so
  // the returned reference stays valid. The handler is registered through mainThreadHandler, which
  // is why answerInterceptMember makes no thread hop itself.
  static const TFiledClass filed(
      TClassBuilder<TRequestIntercept>(u"TRequestIntercept"_s, u"rooms"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createIntercept>>(u"Create()"_s)
          .Handler(&mainThreadHandler<TRequestIntercept, &answerInterceptMember>)
          .Property(u"countParams"_s,
                    u"Integer"_s,
                    &readOnMainThread<TRequestIntercept, &TRequestIntercept::countParams>,
                    nullptr)
          .Property(u"Response"_s, u"string"_s, &readResponse, &writeResponse)
          .Event<&TRequestIntercept::onRequest>(u"onRequest"_s, u"TNotifyEvent"_s)
          .Build());
  return filed.Info;
}

// grep tag: ORDER CONTROL MEMBERS. The public methods in their declared order.
const TClassInfo& TCustomRoomCtrl::ScriptClassInfo()
{
  using C = TCustomRoomCtrl;
  // Three kinds of registration are mixed here. Methods whose C++ form fits the declaration use
  // onMain, adapted ones wrap their thunk in onMainThread, and sendRequestOf is given bare because
  // it does its own hop. A new thunk needs one of the wrappers or it would run on the script's
  // thread. Both userDisconnect texts share one thunk, as it tells the argument kinds apart
  // itself.
  static const TFiledClass filed(
      TClassBuilder<C>(u"TCustomRoomCtrl"_s, u"rooms"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createControl>>(u"Create()"_s)
          .Enumerator<TScriptUserEnumerator>()
          .Handler(&mainThreadHandler<C, &answerControlMember>)
          .Method<onMain<&C::Testing>>(u"testing(aIndex: string): boolean"_s)
          // Published properties.
          .Property(u"ID"_s, u"Cardinal"_s, &readOnMainThread<C, &C::ID>, nullptr)
          .Property(u"Name"_s, u"string"_s, &readOnMainThread<C, &C::Name>, nullptr)
          .Property(u"relatedRooms"_s, u"Variant"_s, nullptr, &writeRelatedRooms)
          .Property(u"CloseWhenAllUsersLeave"_s,
                    u"Boolean"_s,
                    &readOnMainThread<C, &C::CloseWhenAllUsersLeave>,
                    &writeCloseWhenAllUsersLeave)
          .Property(u"countUsers"_s, u"Integer"_s, &readOnMainThread<C, &C::countUsers>, nullptr)
          .Property(u"countVisibleUsers"_s, u"Integer"_s, &readOnMainThread<C, &C::countVisibleUsers>, nullptr)
          .Property(u"Lang"_s, u"string"_s, &readOnMainThread<C, &C::Lang>, nullptr)
          .Event<&C::onInitialized>(u"onInitialized"_s, u"TNotifyEvent"_s)
          .Event<&C::onSynchronized>(u"onSynchronized"_s, u"TNotifyEvent"_s)
          .Event<&C::onDone>(u"onDone"_s, u"TNotifyEvent"_s)
          .Event<&C::onUserConnect>(u"onUserConnect"_s, u"TNotifyEvent"_s)
          .Event<&C::onUserDisconnect>(u"onUserDisconnect"_s, u"TCloseQueryEvent"_s)
          // Public methods.
          .Method<onMain<&C::Clear>>(u"Clear()"_s)
          .Method<onMain<&C::ClearScriptEvents>>(u"ClearScriptEvents()"_s)
          .Method<onMainThread<&setManagerOf>>(u"setManager(aValue: Cardinal)"_s)
          .Method<onMain<&C::start>>(u"start()"_s)
          .Method<onMain<&C::Done>>(u"Done(afterrestart: Boolean; started: Boolean)"_s)
          .Method<onMain<&C::Prepare>>(u"Prepare()"_s)
          .Method<onMain<&C::serializeData>>(u"serializeData: string"_s)
          .Method<onMain<&C::unserializeData>>(u"unserializeData(s: string)"_s)
          .Method<onMain<&C::titleByLang>>(u"titleByLang(aID: string): string"_s)
          .Method<onMain<&C::descriptionByLang>>(u"descriptionByLang(aID: string): string"_s)
          .Method<onMain<&C::requestIntercept>>(u"requestIntercept(aGet: string): TRequestIntercept"_s)
          .Method<onMainThread<&getIncludeFilesOf>>(u"getIncludeFiles(aName: string): TStringDynArray"_s)
          .Method<onMainThread<&includeExistsOf>>(u"includeExists(aFN: string; files: TStringDynArray): Integer"_s)
          .Method<onMain<&C::Testing>>(u"Testing(aIndex: string): Boolean"_s)
          .Method<onMain<&C::getUser>>(u"getUser(aIndex: Integer): TUser"_s)
          .Method<onMain<&C::getActiveUser>>(u"getActiveUser: TUser"_s)
          .Method<onMainThread<&userConnectOf>>(
              u"userConnect(n: string; u: TUser; aPrivate: string; aPublic: string; aControl: Boolean): TUser"_s)
          .Method<onMainThread<&userDisconnectOf>>(u"userDisconnect(u: TUser)"_s)
          .Method<onMainThread<&userDisconnectOf>>(u"userDisconnect(u: string)"_s)
          .Method<onMain<&C::userDestroy>>(u"userDestroy(u: TUser): Boolean"_s)
          .Method<onMain<&C::initUserParams>>(u"initUserParams(u: TUser; aPrivate: string; aPublic: string)"_s)
          .Method<onMain<&C::deinitUserParams>>(u"deinitUserParams(u: TUser): Boolean"_s)
          .Method<onMain<&C::setThread>>(u"setThread(aThread: TObject)"_s)
          .Method<onMainThread<&requestProcessingOf>>(
              u"requestProcessing(aLang: string; aName: string; aParams: TVariantDynArray; aUser: string): string"_s)
          .Method<onMainThread<&roomRequestOf>>(
              u"roomRequest(aSid: Cardinal; aReq: string; aParams: TVariantDynArray): string"_s)
          .Method<onMain<&C::findUserByName>>(u"findUserByName(aName: string): TUser"_s)
          .Method<onMainThread<&findUserByIDOf>>(u"findUserByID(uid: Cardinal): TUser"_s)
          .Method<onMainThread<&indexOfUserOf>>(u"indexOfUser(const aUser: TUser; const skipInv: Boolean): Integer"_s)
          .Method<onMain<&C::userDone>>(u"userDone(u: TUser)"_s)
          .Method<onMain<&C::getAllUserNames>>(u"getAllUserNames(exclude: string): string"_s)
          .Method<onMain<&C::userPropertiesChanged>>(
              u"userPropertiesChanged(aUser: string; aPoints: string; aRank: Integer; aName: string; aResources: string): string"_s)
          .Method<onMain<&C::getUserName>>(u"getUserName(u: TUser): string"_s)
          .Method<onMainThread<&sendNotificationOf>>(u"sendNotification(aUsers: string; aNotification: string)"_s)
          .Method<onMainThread<&sendNotificationToOf>>(
              u"sendNotification(aUsers: string; aNotification: string; aRequest: string)"_s)
          .Method<onMain<&C::commandExecute>>(u"commandExecute(aCmd: string)"_s)
          .Method<onMain<&C::UserSynchronized>>(
              u"UserSynchronized(aUser: string; aProhibitUpdateLastSynch: Boolean): TUser"_s)
          .Method<onMainThread<&doneSynchronizedOf>>(u"doneSynchronized(aParam: Boolean)"_s)
          .Method<onMain<&C::Log>>(u"Log(s: string)"_s)
          .Method<onMain<&C::sendRoomConfigNotification>>(
              u"sendRoomConfigNotification(aSender: TUser; aForAll: Boolean; aOnlychanged: Boolean): string"_s)
          .Method<onMain<&C::ExtractNotifications>>(u"ExtractNotifications(s: string)"_s)
          .Method<onMain<&C::updateLastSynch>>(u"updateLastSynch(aUpdate: Boolean; aProhibit: Boolean)"_s)
          .Method<onMain<&C::checkDowntime>>(u"checkDowntime: Boolean"_s)
          .Method<onMainThread<&setServerIDOf>>(u"setServerID(aValue: Cardinal)"_s)
          .Method<&sendRequestOf>(
              u"sendRequest(aRequest: string; aParams: TVariantDynArray; aProc: TNotifyEvent; aReplyOnFail: Boolean; aReqProc: TRequestEvent; aGetProc: TGetInterfaceEvent; aSha: string): Boolean"_s)
          .Build());
  return filed.Info;
}

QStringList TCustomRoomCtrl::getIncludeFiles(const QString& aName) const
{
  // A screen without a package (a control made by a script) has no include texts.
  const IRoomProgramTexts* texts = fHost ? fHost->ProgramTexts() : nullptr;
  // Whether this instance serves the room is passed along, so the list can differ between the
  // serving side and the others for the same name.
  return texts ? RoomIncludeFiles(texts->IncludeNames(), aName, isServer()) : QStringList();
}

// No control state is involved: the result depends only on the name and the list passed in, so a
// script can check a list it got earlier from getIncludeFiles.
qint32 TCustomRoomCtrl::includeExists(const QString& aFN, const QStringList& files)
{
  return RoomIncludeIndex(aFN, files);
}

// grep tag: ORDER ROOM CONTROL SCRIPTS.
void RegisterRoomControlScripts(THtScriptParser* global)
{
  global->RegisterMagicFunc(
      u"SetTimeout"_s, magicSetTimeout, -1, u"function SetTimeout(AFunction: procedure; TimeOut: integer): THtAsync"_s);
  // TRequestIntercept is registered ahead of the control, whose requestIntercept method names it
  // as its result type.
  global->RegisterClass(TRequestIntercept::ScriptClassInfo());
  global->RegisterClass(TCustomRoomCtrl::ScriptClassInfo());
}
