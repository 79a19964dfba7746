// Token tests the engine's parsers share (program, declarations, statements).
#pragma once

#include "scripter/ScriptTokenizer.h"

using TT = TScriptTokenType;
using RT = TReservedType;

// Whether the current token is the reserved word of that kind.
inline bool isReserved(const TScriptTokenizer& t, RT reserved)
{
  return t.Token.TokenType == TT::ttReserved && t.Token.ReservedType == reserved;
}
