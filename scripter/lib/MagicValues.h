// The natives of the magic routines over values: Iif/IfThen, Decode, Inc, Dec, Assigned,
// InRange, Max, Min, StrIn, ExceptionMessage and Eval (magic routines: they take the argument
// stack).
#pragma once

#include "scripter/ScriptFunc.h"

// Natives that scripts call with a variable number of arguments, all sharing one signature:
// arguments arrive on Params and the result goes to Res. Each one that takes arguments wraps the
// stack in TMagicArgs and checks the least count before reading a value. Inc and Dec also write
// back through the variable cell of their argument.
void MagicIif(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
void MagicIfThen(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
void MagicDecode(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
// The 32-bit case wraps: 2147483647 plus 1 gives -2147483648, where Dec leaves its in-place path
// once the difference no longer fits.
void MagicInc(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
void MagicDec(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
void MagicAssigned(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
void MagicInRange(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
// Reads the last two arguments, so Max(9, 2, 5) gives 5.
void MagicMax(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
void MagicMin(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
void MagicStrIn(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
void MagicExceptionMessage(
    THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
void MagicEval(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
