// TNotificationIntercept: its values and, at the end, the table scripts see of it.
#include "rooms/NotificationIntercept.h"

#include "appcore/MainThreadCall.h"
#include "rooms/RoomInterf.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ListError.h"

using namespace Qt::StringLiterals;

// Keeps the values of a room's last push and publishes them to scripts. The class table wraps the
// free functions below in onMainThread, and these forward to the members that C++ code calls
// directly. An intercept made by a script gets a null room, so its Interface gives null.
TNotificationIntercept::TNotificationIntercept(TCustomRoomInterf* aInterface) : fInterface(aInterface) {}

QString TNotificationIntercept::params(qint32 aIndex) const
{
  // The range follows the last setParams: with two values, 0 and 1 pass while -1 and 2 raise, and
  // an index good for one push may fail on the next.
  if (aIndex < 0 || aIndex >= countParams())
    EListError::IndexError(aIndex);
  return fParams[aIndex];
}

namespace {

using N = TNotificationIntercept;

N* makeForScript()
{
  return new N(nullptr);
}
TCustomRoomInterf* interfaceOf(N* intercept)
{
  return intercept->Interface();
}
QString paramsOf(N* intercept, qint32 aIndex)
{
  return intercept->params(aIndex);
}
qint32 countParamsOf(N* intercept)
{
  return intercept->countParams();
}

} // namespace

// grep tag: ORDER NOTIFICATION INTERCEPT MEMBERS.
const TClassInfo& TNotificationIntercept::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<N>(u"TNotificationIntercept"_s, u"rooms"_s, &TObjectClassInfo())
      .Factory<onMainThread<&makeForScript>>(u"Create()"_s)
      .Method<onMainThread<&interfaceOf>>(u"Interface: TCustomRoomInterf"_s)
      .Method<onMainThread<&paramsOf>>(u"params(aIndex: Integer): string"_s)
      .Method<onMainThread<&countParamsOf>>(u"countParams: integer"_s)
      .Event<&N::onRequest>(u"onRequest"_s, u"TNotifyEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
