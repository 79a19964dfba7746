// The magic built-ins: routines whose natives take the argument stack.
#include "scripter/MagicArray.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

void THtScriptGlobal::RegisterMagicFunctions()
{
  RegisterMagicFunc(u"makearray"_s, MagicMakeArray, -1, u"function MakeArray(item1, ..itemN): array"_s)->ResultType =
      varArray;
  RegisterMagicFunc(u"FreeAndNil"_s, MagicFreeAndNil, 1, u"procedure FreeAndNil(var X: TObject)"_s);
}
