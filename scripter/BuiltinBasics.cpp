// The basic built-ins: the array-literal routine, the root class and the engine's class.
#include "scripter/MagicArray.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

void THtScriptGlobal::RegisterBasics()
{
  RegisterMagicFunc(u"_createarray"_s, MagicMakeArray, -1, u"function _createarray(item1, ..itemN): array"_s)
      ->ResultType = varArray;
  RegisterClass(TObjectClassInfo());
  RegisterClass(THtScriptParser::ScriptClassInfo());
}
