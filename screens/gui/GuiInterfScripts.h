// What scripts see of the script-built screen beyond its published members: the registrations
// the screens make with the global script scope.
#pragma once

#include "core/Variant.h"

#include <QtGlobal>

class THtScriptParser;
class TScriptFunc;
struct TMemberCall;

// A routine argument k of a member call: nil for none, "Invalid class typecast" for an object
// that is no routine.
TScriptFunc* ScriptRoutineArgument(const TMemberCall& call, qint32 k);
// The parameters argument of a request member ("sendrequest"): an array of values as it is,
// any other value as one text.
TVariantDynArray ScriptRequestParams(const TVariant& value);

// Registers the script-built screen's constants, enumerations, functions and classes on the
// scope (once per process).
void RegisterGuiInterfScripts(THtScriptParser* global);
