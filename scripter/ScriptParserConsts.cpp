// THtScriptParser::SetConst: a registered constant's new value (the host resets "_host" on
// the global engine this way when the server setting changes).
#include "scripter/ScriptParser.h"

#include "core/ScriptException.h"
#include "core/StrUtils.h"

using namespace Qt::StringLiterals;

void THtScriptParser::SetConst(const QString& name, const TVariant& value)
{
  if (!fConsts.Change(foldCase(name), value))
    throw EHtScriptException(u"Constant %1 not found"_s.arg(name));
}
