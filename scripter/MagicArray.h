// The natives of the array-literal routine, MakeArray and FreeAndNil (magic routines: they
// take the argument stack).
#pragma once

#include "scripter/ScriptFunc.h"

// MakeArray(a1, ..., an) and every [ ... ] literal.
void MagicMakeArray(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
// FreeAndNil(x).
void MagicFreeAndNil(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
