// The parameter model as scripts see it: the enumeration TConfigParamType and the classes
// TConfigParam, TConfigSection and TConfigManager with their by-name member handlers.
#pragma once

#include "appcore/MainThreadCall.h"
#include "core/ScriptException.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptArgs.h"
#include "scripter/ScriptClassInfo.h"

#include <QString>

class THtScriptParser;
class TConfigParam;

// Registers them on the global engine in that order, and the script formatter of values.
void RegisterConfigScripts(THtScriptParser* global);

const TClassInfo& ConfigParamClassInfo();
const TClassInfo& ConfigSectionClassInfo();
const TClassInfo& ConfigManagerClassInfo();

// The synchronised set of a script's call of a parameter with arguments (the first is the
// value, the last, with two or more, whether the room synchronised it): nothing before a game
// room's game starts; a room screen's configuration is prepared, set and sent, and restored
// when that fails; errors are swallowed.
void synchSetByCall(TConfigParam& param, const TScriptArgs& args);

// The by-name member handler of the class C: Answer serves the members of an instance on the
// main thread and tells whether it answered; a use through the class name is declined.
template <class C, bool (*Answer)(C&, TMemberCall&)> bool mainThreadHandler(TMemberCall& call)
{
  auto* object = dynamic_cast<C*>(call.Instance);
  if (!object)
    return false;
  bool answered = false;
  callOnMainThread(call.Engine, [&] { answered = Answer(*object, call); });
  return answered;
}

// An object a script hands in where one of the interface I is needed: nil passes, an object
// of another class raises the invalid-cast error naming the class scripts know (className)
// and the routine.
template <class I> I* handedInAs(TObject* object, const QString& className, const QString& routine)
{
  if (!object)
    return nullptr;
  if (I* cast = dynamic_cast<I*>(object))
    return cast;
  throw EHtScriptException(
      QStringLiteral("Cannot cast %1 to %2 when calling %3").arg(ClassInfoOf(object)->Name, className, routine));
}
