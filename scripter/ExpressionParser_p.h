// The expression parser's working state for one expression, shared by its two files.
#pragma once

#include "scripter/ScriptExpression.h"
#include "scripter/ScriptTokenizer.h"

// The output while it grows, the operator stack and, for each open call item on the stack,
// its position there.
struct TScriptExpression::TParseWork {
  std::vector<TExItem> Items;
  std::vector<TExItem> Stack;
  std::vector<qint32> FuncStack;
};

struct TScriptExpression::TParseState {
  TScriptTokenType prev = TScriptTokenType::ttSpace; // ttSpace stands for the start
  bool callOpened = false;                           // a call's bracket was just opened
  bool ended = false;                                // the token ends the expression
  bool skipAdvance = false;                          // a "+" in prefix position was skipped
  qint32 bracketDepth = 0;                           // open brackets, for the nesting bound
};
