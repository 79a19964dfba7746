// The editor's queries of an engine: see EditorQueries.h.
#include "scripter/devtools/EditorQueries.h"

#include "scripter/ScriptClass.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptStatement.h"
#include "scripter/ScriptTokenizer.h"

using namespace Qt::StringLiterals;

namespace {

// Answers an editor's questions about a source position by searching the routine bodies of the
// parsed program and, for expressions, the main block. GetExpressionAt is the common base: the
// call hint and both completion lists start from the expression and postfix item it finds. General
// completion falls back to the names in scope when that item leads to no class. Results point into
// the engine's own objects, so they must not be used after the engine has freed its program.
bool hasBodyIn(const TScriptFunc& func, const THtScriptUnit* unit)
{
  return !func.IsExternal && func.Body() && func.ScriptUnit == unit;
}

void addVariableLines(QStringList& L, const TExVariables& vars, qint32 from)
{
  for (qint32 i = from; i < vars.Count(); ++i) {
    const TExVariable* cell = vars.GetVar(i);
    L.append(u"var "_s + cell->Name + u": "_s + cell->DataTypeAsString());
  }
}

// The comparison is case-sensitive, so the caller passes filter already in lower case. An empty
// filter matches every routine that has a declaration text.
void addFunctionLines(QStringList& L, const THtProcList& procs, const QString& filter)
{
  for (const std::unique_ptr<TScriptFunc>& func : procs.All())
    if (!func->Declaration.isEmpty() && func->FunName.startsWith(filter))
      L.append(func->Declaration);
}

void addClassLines(QStringList& L, const std::vector<TScriptClass*>& classes, const QString& filter)
{
  for (const TScriptClass* cls : classes)
    if (cls->Name.startsWith(filter) && !cls->Name.contains(u'>'))
      L.append(u"class "_s + cls->Declaration);
}

} // namespace

bool GetFunctionAt(const THtScriptParser& engine, THtScriptUnit* AScriptUnit, qint32 ScriptPos, TScriptFunc*& Res)
{
  for (const std::unique_ptr<TScriptFunc>& func : engine.ProcList.All()) {
    // Must come first: it also proves that Body() is not null for the test below.
    if (!hasBodyIn(*func, AScriptUnit))
      continue;
    // Both ends count as inside: a body from 10 to 20 answers for 10 and for 20.
    if (func->Body()->StartPos <= ScriptPos && ScriptPos <= func->Body()->EndPos) {
      Res = func.get();
      return true;
    }
  }
  Res = nullptr;
  return false;
}

bool GetExpressionAt(const THtScriptParser& engine,
                     THtScriptUnit* AScriptUnit,
                     qint32 ScriptPos,
                     TScriptExpression*& Ex,
                     qint32& ItemIndex)
{
  for (const std::unique_ptr<TScriptFunc>& func : engine.ProcList.All())
    if (hasBodyIn(*func, AScriptUnit) && func->FindExpression(ScriptPos, Ex, ItemIndex))
      return true;
  // Reached only when no routine body had the position. Tree may be null, and on a false result
  // the caller must not use Ex or ItemIndex.
  return AScriptUnit == engine.MainUnit && engine.Tree && engine.Tree->FindExpression(ScriptPos, Ex, ItemIndex);
}

QString GetFunctionHintAt(const THtScriptParser& engine, THtScriptUnit* AUnit, qint32 ScriptPos)
{
  TScriptExpression* ex = nullptr;
  qint32 index = -1;
  if (!GetExpressionAt(engine, AUnit, ScriptPos, ex, index))
    return {};
  // The call the item belongs to follows its arguments in postfix order; the position on
  // the routine's own name stands on the call item itself.
  for (qint32 i = index; i < ex->ItemsCount(); ++i) {
    // For f(a, b) the items are a, b, f: a position on a starts at index 0 and reaches f at index
    // 2. In g(f(a), b), stored as a, f, b, g, a position on b starts past f and so finds g.
    const TExItem& item = ex->GetItem(i);
    if (item.ItemType == TExItemType::xtFunction && item.Func)
      return item.Func->Declaration;
  }
  return {};
}

void GetCompletionAt(
    const THtScriptParser& engine, THtScriptUnit* AScriptUnit, qint32 ScriptPos, QStringList& L, const QString& Filter)
{
  // 1. Members of the class the item at the position stands for.
  TScriptExpression* ex = nullptr;
  qint32 index = -1;
  if (GetExpressionAt(engine, AScriptUnit, ScriptPos, ex, index)) {
    const TExItem* item = &ex->GetItem(index);
    // An empty item without a class says nothing itself, so the item before it is asked; index > 0
    // keeps that step inside the expression.
    if (item->ItemType == TExItemType::xtNone && !item->ContextClass && index > 0)
      item = &ex->GetItem(index - 1);
    // ContextClass is tried before ScriptClass. Either one ends the query, so that members are not
    // mixed with the names in scope.
    if (item->ContextClass) {
      item->ContextClass->GetDeclarations(L, false, Filter);
      return;
    }
    if (item->ScriptClass) {
      item->ScriptClass->GetDeclarations(L, true, Filter);
      return;
    }
  }

  // 2. Everything in scope: the routine's locals, the globals, routines, classes.
  const QString filter = Filter.toLower();
  TScriptFunc* func = nullptr;
  // Outside every routine body there are no locals, and the list starts with the engine's
  // variables.
  if (GetFunctionAt(engine, AScriptUnit, ScriptPos, func))
    addVariableLines(L, func->LocalVars, 0);
  addVariableLines(L, *engine.Vars, 0);
  addFunctionLines(L, engine.ProcList, filter);
  const THtScriptParser* global = engine.ScriptGlobal();
  // The engine asked may be the global one itself; without this test its routines would be listed
  // twice.
  if (global && global != &engine)
    addFunctionLines(L, global->ProcList, filter);
  addClassLines(L, engine.OwnClasses(), filter);
  if (global && global != &engine)
    addClassLines(L, global->OwnClasses(), filter);
}

void GetVariableCompletionAt(
    const THtScriptParser& engine, THtScriptUnit* AUnit, qint32 ScriptPos, QStringList& L, const QString& Filter)
{
  TScriptExpression* ex = nullptr;
  qint32 index = -1;
  // Unlike GetCompletionAt there is no fallback to the names in scope: without an expression or a
  // context class, L stays as the caller passed it.
  if (!GetExpressionAt(engine, AUnit, ScriptPos, ex, index))
    return;
  if (TScriptClass* context = ex->GetItem(index).ContextClass)
    context->GetDeclarations(L, true, Filter);
}

TScriptToken GetTokenAt(const THtScriptParser&, THtScriptUnit*, qint32)
{
  return {};
}
