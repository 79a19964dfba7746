// The array-literal routine: the native of "_createarray", which every [ ... ] literal of a
// script calls, and of the magic routine MakeArray.
#pragma once

#include "scripter/ScriptFunc.h"

// MakeArray(a1, ..., an) and every [ ... ] literal.
void MagicMakeArray(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
