// The built-ins of the helper classes that give simple values their members. The members
// themselves (tostring, length, substring, ...) are answered on the value by member dispatch
// (MemberDispatch.cpp); a helper left unregistered switches its members off.
#include "scripter/BuiltinGroups.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

void RegisterTypeHelpers(THtScriptGlobal& global)
{
  global.StringHelper = global.RegisterHelperClass(u"string"_s, nullptr);
  global.SingleHelper = global.RegisterHelperClass(u"single"_s, nullptr);
  global.DoubleHelper = global.RegisterHelperClass(u"double"_s, nullptr);
  global.IntegerHelper = global.RegisterHelperClass(u"integer"_s, nullptr);
}
