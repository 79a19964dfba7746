// MainInterfHandler: the main screen's script members whose argument lists vary. Each member
// is matched by name without regard to case, in the order below; a member with an argument
// count it does not list is not taken (the interpreter goes on with the registered methods and
// properties); a name that is no member goes to the script-built screen's handler unchanged.
// Writes run as reads: the setter flag is not looked at.
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "net/AltAuth.h"
#include "screens/gui/GuiInterfScripts.h"
#include "screens/main/MainInterf.h"
#include "screens/rea/ReaManager.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptFunc.h"

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using M = TMainInterf;

// --- Argument conversions -------------------------------------------------------------------

// aLifetime, aServerID and aCode: through a 64-bit integer to their low 32 bits.
quint32 low32(const TVariant& value)
{
  return quint32(varToInt64(value));
}

// aParams: an array element by element, Null no parameters, any other value the one
// parameter.
TVariantDynArray paramsOf(const TVariant& value)
{
  if (value.isArray())
    return value.items();
  if (value.isNull())
    return {};
  return {value};
}

// aOnSuccess, aOnFail: a script function object (nil for none); any other value fails the
// object conversion with the interpreter's cast error.
TScriptFunc* scriptFuncOf(const TMemberCall& call, qint32 k)
{
  const TVariant value = call.Args.Value(k);
  if (!value.isEmpty() && !value.isNull() && !value.isObject())
    call.Fail(u"Invalid class typecast"_s);
  return ScriptRoutineArgument(call, k);
}

// --- The members ----------------------------------------------------------------------------

// The room starts taking a name and a server id.
using TRoomStartFn = TGuiInterf* (M::*)(const QString&, quint32);

bool startRoom(M& screen, TMemberCall& call, TRoomStartFn start)
{
  const TScriptArgs& args = call.Args;
  const qint32 n = args.Count();
  if (n < 1 || n > 2)
    return false;
  call.Result = VarFromObject((screen.*start)(args.Text(0), n == 2 ? low32(args.Value(1)) : 0));
  return true;
}

// The members of one JID or index: the last argument given; none at all is not handled.
template <typename Op> bool lastArgument(TMemberCall& call, Op op, M& screen)
{
  const qint32 n = call.Args.Count();
  if (n < 1)
    return false;
  call.Result = TVariant(std::invoke(op, screen, call.Args.Text(n - 1)));
  return true;
}

// The member's answer: handled or not; nullopt when the name is no member.
std::optional<bool> answerMember(M& screen, TMemberCall& call)
{
  const QString name = call.Name.toLower();
  const TScriptArgs& args = call.Args;
  const qint32 n = args.Count();
  if (name == u"announcement"_s) {
    if (n >= 1 && n <= 3)
      screen.Announcement(args.Text(0), n >= 2 ? qint32(low32(args.Value(1))) : 0, n == 3 && args.Boolean(2));
    else
      screen.Announcement(QString(), 0, false);
    call.Result = TVariant();
    return true;
  }
  if (name == u"login"_s) {
    if (n < 1 || n > 2)
      return false;
    screen.login(args.Text(0), n == 2 ? low32(args.Value(1)) : 0);
    call.Result = TVariant();
    return true;
  }
  if (name == u"altauth"_s) {
    if (n < 2 || n > 3)
      return false;
    const auto mode = static_cast<TAltAuthMode>(args.Integer(0));
    TScriptFunc* onSuccess = scriptFuncOf(call, 1);
    TScriptFunc* onFail = n == 3 ? scriptFuncOf(call, 2) : nullptr;
    screen.altAuth(mode, onSuccess, onFail);
    call.Result = TVariant();
    return true;
  }
  if (name == u"startdialog"_s || name == u"finddialog"_s) {
    if (n < 1 || n > 3)
      return false;
    const TVariantDynArray params = n >= 2 ? paramsOf(args.Value(1)) : TVariantDynArray();
    const int count = n == 3 ? args.Integer(2) : -1;
    TGuiInterf* dialog = name == u"startdialog"_s ? screen.startDialog(args.Text(0), params, count)
                                                  : screen.findDialog(args.Text(0), params, count);
    call.Result = VarFromObject(dialog);
    return true;
  }
  if (name == u"cachedialogexists"_s) {
    if (n < 1 || n > 4)
      return false;
    const bool withData = n >= 2 && args.Boolean(1);
    const TVariantDynArray params = n >= 3 ? paramsOf(args.Value(2)) : TVariantDynArray();
    const int count = n == 4 ? args.Integer(3) : -1;
    call.Result = TVariant(screen.cacheDialogExists(args.Text(0), withData, params, count));
    return true;
  }
  if (name == u"startgameroom"_s)
    return startRoom(screen, call, &M::startGameRoom);
  if (name == u"cachegameroomexists"_s) {
    if (n != 1)
      return false;
    call.Result = TVariant(screen.cacheGameRoomExists(args.Text(0)));
    return true;
  }
  if (name == u"startautoroom"_s)
    return startRoom(screen, call, &M::startAutoRoom);
  if (name == u"startchatroom"_s)
    return startRoom(screen, call, &M::startChatRoom);
  if (name == u"startuserroom"_s)
    return startRoom(screen, call, &M::startUserRoom);
  if (name == u"startcustomroom"_s) {
    if (n < 1 || n > 4)
      return false;
    const quint32 serverId = n >= 2 ? low32(args.Value(1)) : 0;
    const TVariantDynArray params = n >= 3 ? paramsOf(args.Value(2)) : TVariantDynArray();
    const int count = n == 4 ? args.Integer(3) : -1;
    call.Result = VarFromObject(screen.startCustomRoom(args.Text(0), serverId, params, count));
    return true;
  }
  if (name == u"friendexists"_s)
    return lastArgument(call, &M::friendExists, screen);
  if (name == u"friendsnickname"_s) {
    if (n < 1)
      return false;
    call.Result = TVariant(screen.friendsNickname(args.Integer(n - 1)));
    return true;
  }
  if (name == u"removefromfriends"_s)
    return lastArgument(call, &M::removeFromFriends, screen);
  if (name == u"isitpossibletoaddfriends"_s)
    return lastArgument(call, &M::isItPossibleToAddFriends, screen);
  if (name == u"isfriendblocked"_s)
    return lastArgument(call, &M::isFriendBlocked, screen);
  if (name == u"addtofriends"_s)
    return lastArgument(call, &M::addToFriends, screen);
  if (name == u"blockuser"_s)
    return lastArgument(call, &M::blockUser, screen);
  if (name == u"unblockuser"_s) {
    if (n != 2)
      return lastArgument(call, &M::unblockUser, screen);
    // The second value is converted and has no effect.
    const QString jid = args.Text(0);
    (void)args.Integer(1);
    call.Result = TVariant(screen.unblockUser(jid));
    return true;
  }
  if (name == u"reaper"_s) {
    call.Result = VarFromObject(screen.reaper());
    return true;
  }
  if (name == u"istester"_s) {
    call.Result = TVariant(screen.isTester());
    return true;
  }
  if (name == u"isfrozen"_s) {
    call.Result = TVariant(screen.isFrozen());
    return true;
  }
  if (name == u"issharefriend"_s) {
    call.Result = TVariant(screen.isShareFriend());
    return true;
  }
  if (name == u"anyuserroomvisible"_s) {
    call.Result = TVariant(screen.anyUserRoomVisible());
    return true;
  }
  if (name == u"getofflinegames"_s) {
    call.Result = TVariant(screen.getOfflineGames().join(u'|'));
    return true;
  }
  return std::nullopt;
}

} // namespace

bool TMainInterf::MainInterfHandler(TMemberCall& call)
{
  if (auto* screen = dynamic_cast<M*>(call.Instance)) {
    std::optional<bool> answered;
    callOnMainThread(call.Engine, [&] { answered = answerMember(*screen, call); });
    if (answered)
      return *answered;
  }
  return TGuiInterf::ScriptClassInfo().Handler(call);
}
