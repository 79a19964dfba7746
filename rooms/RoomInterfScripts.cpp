// TCustomRoomInterf as scripts see it: the by-name members the room program calls on its
// screen ("getserverstr", "sendrequest", "announcement", "synchprepare", "synchdone"), its
// methods and properties, and its published values and events, which the room program binds
// ("self.onDone := ...") and reads (the table at the end). Every other member name goes to the
// GUI screen's handler.
//
// Scripts never make a room screen: a screen made outside the main screen's opening would have
// no window and no place among the open rooms, so "Create()" raises.
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "cross_controls/menus/MenuItemList.h"
#include "rooms/NotificationIntercept.h"
#include "rooms/RoomControl_p.h"
#include "rooms/RoomInterf.h"
#include "screens/gui/GuiInterfScripts.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"

using namespace Qt::StringLiterals;

namespace {

using R = TCustomRoomInterf;

// --- The by-name members ----------------------------------------------------------------------

// The request members' arguments from k on: the parameters, the completion routine and
// whether a failure still gets the reply, each absent past the call's count.
struct TRequestArgs {
  TVariantDynArray Params;
  TRequestReply::TReplyCallback Proc;
  bool ReplyOnFail = false;
};
TRequestArgs requestArgs(const TMemberCall& call, qint32 k)
{
  const qint32 n = call.Args.Count();
  TRequestArgs request;
  if (n > k)
    request.Params = ScriptRequestParams(call.Args.Value(k));
  if (n > k + 1)
    request.Proc = room_control::scriptReplyCallback(ScriptRoutineArgument(call, k + 1));
  if (n > k + 2)
    request.ReplyOnFail = call.Args.Boolean(k + 2);
  return request;
}

// An announcement's lifetime: through a 64-bit integer to its low 32 bits (speech delay and
// time shown packed).
qint32 lifetimeOf(const TVariant& value)
{
  return qint32(quint32(varToInt64(value)));
}

// The room screen's members by name without regard to case, on the main thread. A listed
// member with an argument count the table does not take is declined (the registered methods
// and properties are looked at next); every other name, and every write, goes to the GUI
// screen's handler.
bool answerRoomMember(R& room, TMemberCall& call)
{
  if (call.IsSetter)
    return TGuiInterf::ScriptClassInfo().Handler(call);
  const QString name = call.Name.toLower();
  const TScriptArgs& args = call.Args;
  const qint32 n = args.Count();
  if (name == u"getserverstr"_s) {
    // Four or more arguments: as with none.
    TRequestArgs request = n <= 3 ? requestArgs(call, 0) : TRequestArgs();
    call.Result = TVariant(room.getServerStr(request.Params, std::move(request.Proc), request.ReplyOnFail));
  } else if (name == u"sendrequest"_s) {
    if (n < 1 || n > 4)
      return false;
    TRequestArgs request = requestArgs(call, 1);
    call.Result =
        TVariant(room.ControlSendRequest(args.Text(0), request.Params, std::move(request.Proc), request.ReplyOnFail));
  } else if (name == u"announcement"_s) {
    if (n >= 1 && n <= 3)
      room.Announcement(args.Text(0), n >= 2 ? lifetimeOf(args.Value(1)) : 0, n == 3 && args.Boolean(2));
    else
      room.Announcement(QString(), 0, false);
    call.Result = TVariant();
  } else if (name == u"synchprepare"_s) {
    if (n > 2)
      return false;
    call.Result = TVariant(room.scriptSynchPrepare(n < 1 || args.Boolean(0), n < 2 || args.Boolean(1)));
  } else if (name == u"synchdone"_s) {
    call.Result = TVariant(room.scriptSynchDone(n == 1 && args.Boolean(0)));
  } else {
    return TGuiInterf::ScriptClassInfo().Handler(call);
  }
  return true;
}

// --- The methods and properties ---------------------------------------------------------------

R* makeForScript()
{
  throw EHtScriptException(u"TCustomRoomInterf: rooms are opened through the main screen"_s);
}
R& room(TObject* object)
{
  return *static_cast<R*>(object);
}
QString clearStatusBarOf(R* screen)
{
  return screen->clearStatusBar();
}
TMenuItemList* menuOf(R* screen)
{
  return screen->ScreenMenuItems();
}
bool synchCancelOf(R* screen, bool showerror)
{
  return screen->synchCancel(showerror);
}
bool syncingOf(R* screen)
{
  return screen->Syncing();
}
TNotificationIntercept* notificationInterceptOf(R* screen, const QString& aSet)
{
  return screen->notificationIntercept(aSet);
}
TVariant readShouldIncreaseID(TObject* object)
{
  return TVariant(room(object).shouldIncreaseID());
}
void writeShouldIncreaseID(TObject* object, const TVariant& value)
{
  room(object).SetshouldIncreaseID(varToBoolean(value));
}
TVariant readStatusBar(TObject* object)
{
  return TVariant(room(object).GetstatusBar());
}
TVariant readIsManager(TObject* object)
{
  return TVariant(room(object).isManager());
}
TVariant readManageMenu(TObject* object)
{
  return VarFromObject(room(object).manageMenu());
}
TVariant readServerId(TObject* object)
{
  return TVariant(room(object).ServerID());
}
TVariant readVersionStr(TObject* object)
{
  return TVariant(room(object).VersionStr());
}
TVariant readVersion(TObject* object)
{
  return TVariant(room(object).Version());
}
TVariant readConfig(TObject* object)
{
  return TVariant(room(object).Config());
}
TVariant readDescription(TObject* object)
{
  return TVariant(room(object).GetDescription());
}

// grep tag: ORDER ROOM SCREEN MEMBERS.
TClassInfo buildClassInfo()
{
  // clang-format off
  return TClassBuilder<R>(u"TCustomRoomInterf"_s, u"rooms"_s, &TGuiInterf::ScriptClassInfo())
      .Factory<onMainThread<&makeForScript>>(u"Create()"_s)
      .Handler(&mainThreadHandler<R, &answerRoomMember>)
      .Method<onMainThread<&clearStatusBarOf>>(u"clearStatusBar(): string"_s)
      .Method<onMainThread<&menuOf>>(u"Menu(): TMenuItemList"_s)
      .Method<onMainThread<&synchCancelOf>>(u"synchCancel(showerror: boolean=true): boolean"_s)
      .Method<onMainThread<&syncingOf>>(u"Syncing(): boolean"_s)
      .Method<onMainThread<&notificationInterceptOf>>(u"notificationIntercept(aSet: String): TNotificationIntercept"_s)
      .Property(u"ShouldIncreaseID"_s, u"boolean"_s, onMainThread<&readShouldIncreaseID>, onMainThread<&writeShouldIncreaseID>)
      // The published values and events.
      .Property(u"statusBar"_s, u"string"_s, onMainThread<&readStatusBar>, nullptr)
      .Property(u"isManager"_s, u"Boolean"_s, onMainThread<&readIsManager>, nullptr)
      .Property(u"manageMenu"_s, u"TMenuItemList"_s, onMainThread<&readManageMenu>, nullptr)
      .Property(u"ServerID"_s, u"Cardinal"_s, onMainThread<&readServerId>, nullptr)
      .Property(u"VersionStr"_s, u"string"_s, onMainThread<&readVersionStr>, nullptr)
      .Property(u"Version"_s, u"Cardinal"_s, onMainThread<&readVersion>, nullptr)
      .Property(u"Config"_s, u"Cardinal"_s, onMainThread<&readConfig>, nullptr)
      .Property(u"Description"_s, u"string"_s, onMainThread<&readDescription>, nullptr)
      .Event<&R::onDone>(u"onDone"_s, u"TNotifyEvent"_s)
      .Event<&R::onSynchronized>(u"onSynchronized"_s, u"TNotifyEvent"_s)
      .Event<&R::onSynchDone>(u"onSynchDone"_s, u"TNotifyEvent"_s)
      .Build();
  // clang-format on
}

} // namespace

const TClassInfo& TCustomRoomInterf::ScriptClassInfo()
{
  static const TFiledClass filed(buildClassInfo());
  return filed.Info;
}
