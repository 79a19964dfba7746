// The natives of the magic routines over texts: Delete, Insert and Format (magic routines:
// they take the argument stack).
#pragma once

#include "scripter/ScriptFunc.h"

void MagicDelete(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
void MagicInsert(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
void MagicFormat(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
