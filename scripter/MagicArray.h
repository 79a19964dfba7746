// The natives of the magic routines over arrays, objects and lengths: the array-literal
// routine, MakeArray, ReleaseObject, High, Length, SetLength and FreeAndNil (magic routines:
// they take the argument stack).
#pragma once

#include "scripter/ScriptFunc.h"

// MakeArray(a1, ..., an) and every [ ... ] literal.
void MagicMakeArray(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
// ReleaseObject(x).
void MagicReleaseObject(
    THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
// High(x).
void MagicHigh(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
// Length(x).
void MagicLength(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
// SetLength(a, n).
void MagicSetLength(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
// FreeAndNil(x).
void MagicFreeAndNil(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
