// The natives of the magic routines over arrays, objects and lengths: ReleaseObject, High,
// Length, SetLength and FreeAndNil (magic routines: they take the argument stack). MakeArray's
// is the engine's array-literal routine (scripter/ArrayLiteral.h).
#pragma once

#include "scripter/ScriptFunc.h"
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
