// The built-ins of the helper classes that give simple values their members. The members
// themselves (tostring, length, substring, ...) are answered on the value by member dispatch
// (MemberDispatch.cpp); a helper left unregistered switches its members off.
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

void THtScriptGlobal::RegisterTypeHelpers()
{
  StringHelper = RegisterHelperClass(u"string"_s, nullptr);
  SingleHelper = RegisterHelperClass(u"single"_s, nullptr);
  DoubleHelper = RegisterHelperClass(u"double"_s, nullptr);
  IntegerHelper = RegisterHelperClass(u"integer"_s, nullptr);
}
