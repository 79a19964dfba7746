// The magic routine JQuery ("$(...)"): the selector search over an HTML node.
#pragma once

#include "scripter/ScriptFunc.h"

// JQuery(Query[, Node]): the node list of the elements below Node (nil or absent: the node
// held by the engine variable "document") that match Query; a node given as Query gives a
// list of just that node. The engine owns the list.
void MagicJQuery(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
