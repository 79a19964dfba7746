// A routine and a whole engine's program as JavaScript.
#include "scripter/JScriptText.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptStatement.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString TScriptFunc::AsJScript(bool BodyOnly) const
{
  const QString eol = QString::fromUtf16(kJsLineEnd);
  const QString indent = u"  "_s;
  QString text;
  // 1. The header. Parameters are named as the body names them (case-folded), so that the
  //    body's reads of them reach them.
  if (!BodyOnly) {
    QStringList params;
    for (qint32 i = 0; i < ParamCount; ++i)
      params.append(JsName(Params[size_t(i)].Name));
    text += u"function "_s + Name() + u"("_s + params.join(u", "_s) + u"){"_s + eol + indent;
  }
  // 2. The locals of the var sections, with their initial values.
  const qint32 firstLocal = ParamCount + (ResultType != 0 ? 1 : 0);
  for (qint32 i = firstLocal; i < LocalVars.Count(); ++i) {
    const TExVariable* cell = LocalVars.GetVar(i);
    text += u"var "_s + JsName(cell->Name);
    const QString initial =
        i < LocalVarsValues.size() ? JsInitialValue(LocalVarsValues[i], cell->DataType()) : QString();
    if (!initial.isEmpty())
      text += u" = "_s + initial;
    text += u";"_s + eol + indent;
  }
  // 3. The result, the body and the return.
  if (ResultType != 0)
    text += u"var result;"_s + eol + indent;
  const QString returnVar = ResultType != 0 ? u"result"_s : QString();
  text += fBody ? fBody->AsJScript(indent, returnVar) : u";"_s + eol;
  if (ResultType != 0)
    text += indent + u"return result;"_s + eol;
  if (!BodyOnly)
    text += u"}"_s;
  return text;
}

QString THtScriptParser::AsJScript()
{
  const std::lock_guard lock(fLock);
  // Parsed and compiled as Run would, so that a later Run finds the engine as its own
  // parse leaves it.
  if (!Tree) {
    Parse();
    Compile();
  }
  const QString eol = QString::fromUtf16(kJsLineEnd);
  QString text;
  for (const std::unique_ptr<TScriptFunc>& func : ProcList.All())
    if (!func->IsExternal && func->Body())
      text += func->AsJScript(false) + eol + eol;
  if (Tree)
    text += Tree->AsJScript(QString(), QString());
  return text;
}
