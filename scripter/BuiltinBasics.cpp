// The basic built-ins: the array-literal routine, the conversions to TDateTime and double,
// the root class, the console, the exception classes and the engine's class.
#include "core/VariantConvert.h"
#include "scripter/ArrayLiteral.h"
#include "scripter/BuiltinGroups.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ExceptionClasses.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/HtConsole.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

bool unassigned(const TVariant& v)
{
  return v.isEmpty() || v.isNull();
}

TVariant toDateTime(const TVariant& v)
{
  return TVariant::date(unassigned(v) ? 0.0 : varToDate(v));
}

double toDouble(const TVariant& v)
{
  return unassigned(v) ? 0.0 : varToDouble(v);
}

} // namespace

void RegisterBasics(THtScriptGlobal& global)
{
  global.RegisterMagicFunc(u"_createarray"_s, MagicMakeArray, -1, u"function _createarray(item1, ..itemN): array"_s)
      ->ResultType = varArray;
  RegisterFunction<&toDateTime>(global, u"TDateTime(v: variant): TDateTime"_s);
  RegisterFunction<&toDouble>(global, u"double(v: variant): double"_s);
  global.RegisterClass(TObjectClassInfo());
  global.RegisterClass(THtConsole::ScriptClassInfo());
  // Exception belongs to the SysUtils group; it is registered here with its kin.
  global.RegisterClass(ExceptionClassInfo());
  global.RegisterClass(ECustomException::ScriptClassInfo());
  // The system's other errors are described, not registered: scripts meet them in handlers
  // but neither name nor create them.
  DescribeScriptErrorClasses();
  global.RegisterClass(THtScriptParser::ScriptClassInfo());
}
