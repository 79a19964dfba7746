// A routine and a whole engine's program as JavaScript.
#include "scripter/devtools/JScript.h"

#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptStatement.h"
#include "scripter/devtools/JScriptText.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString AsJScript(const TScriptFunc& func, bool BodyOnly)
{
  const QString eol = QString::fromUtf16(kJsLineEnd);
  const QString indent = u"  "_s;
  QString text;
  // 1. The header. Parameters are named as the body names them (case-folded), so that the
  //    body's reads of them reach them.
  if (!BodyOnly) {
    QStringList params;
    for (qint32 i = 0; i < func.ParamCount; ++i)
      params.append(JsName(func.Params[size_t(i)].Name));
    text += u"function "_s + func.Name() + u"("_s + params.join(u", "_s) + u"){"_s + eol + indent;
  }
  // 2. The locals of the var sections, with their initial values.
  const qint32 firstLocal = func.ParamCount + (func.ResultType != 0 ? 1 : 0);
  for (qint32 i = firstLocal; i < func.LocalVars.Count(); ++i) {
    const TExVariable* cell = func.LocalVars.GetVar(i);
    text += u"var "_s + JsName(cell->Name);
    const QString initial =
        i < func.LocalVarsValues.size() ? JsInitialValue(func.LocalVarsValues[i], cell->DataType()) : QString();
    if (!initial.isEmpty())
      text += u" = "_s + initial;
    text += u";"_s + eol + indent;
  }
  // 3. The result, the body and the return.
  if (func.ResultType != 0)
    text += u"var result;"_s + eol + indent;
  const QString returnVar = func.ResultType != 0 ? u"result"_s : QString();
  text += func.Body() ? AsJScript(*func.Body(), indent, returnVar) : u";"_s + eol;
  if (func.ResultType != 0)
    text += indent + u"return result;"_s + eol;
  if (!BodyOnly)
    text += u"}"_s;
  return text;
}

QString AsJScript(THtScriptParser& engine)
{
  const std::lock_guard lock(engine.Lock());
  // Parsed and compiled as Run would, so that a later Run finds the engine as its own
  // parse leaves it.
  if (!engine.Tree) {
    engine.Parse();
    engine.Compile();
  }
  const QString eol = QString::fromUtf16(kJsLineEnd);
  QString text;
  for (const std::unique_ptr<TScriptFunc>& func : engine.ProcList.All())
    if (!func->IsExternal && func->Body())
      text += AsJScript(*func, false) + eol + eol;
  if (engine.Tree)
    text += AsJScript(*engine.Tree, QString(), QString());
  return text;
}
