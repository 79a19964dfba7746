// The walk over a statement tree that the editor's position queries use: each statement
// kind's direct expressions and sub-statements, and the search for the expression item at a
// source position.
#include "scripter/InlineStatements.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptStatement.h"
#include "scripter/Statements.h"

namespace {

// Optional parts may be null; dropping them here lets every walker use the listed pointers
// unchecked. The list borrows the parts, and the tree keeps owning them.
void add(std::vector<TObject*>& L, TObject* part)
{
  if (part)
    L.push_back(part);
}

// The last item of ex (or of an inline statement inside it) at scriptPos.
bool findInExpression(TScriptExpression* ex, qint32 scriptPos, TScriptExpression*& foundEx, qint32& foundItem)
{
  // foundEx and foundItem are written only on a hit, so an earlier result survives an expression
  // that doesn't cover scriptPos.
  bool found = false;
  const qint32 item = ex->FindItemAt(scriptPos);
  if (item >= 0) {
    foundEx = ex;
    foundItem = item;
    found = true;
  }
  // This runs even after a hit above: an inline statement lies within its outer expression, and
  // its own match must overwrite the wider one.
  for (qint32 i = 0; i < ex->ItemsCount(); ++i) {
    const TExItem& inner = ex->GetItem(i);
    if (inner.ItemType == TExItemType::xtStatement && inner.Statement
        && inner.Statement->FindExpression(scriptPos, foundEx, foundItem))
      found = true;
  }
  return found;
}

} // namespace

// Default for a statement kind without parts to list.
void TScriptStatement::appendParts(std::vector<TObject*>&) const {}

// Appends to L without clearing it, each part ahead of its own descendants. Recursion enters
// statements only; an inline statement held by an expression item isn't listed, and
// findInExpression reaches it instead.
void TScriptStatement::GetStatementsAndExpressions(std::vector<TObject*>& L, bool Recursive) const
{
  std::vector<TObject*> direct;
  appendParts(direct);
  for (TObject* part : direct) {
    L.push_back(part);
    if (Recursive)
      if (const auto* statement = dynamic_cast<const TScriptStatement*>(part))
        statement->GetStatementsAndExpressions(L, true);
  }
}

bool TScriptStatement::FindExpression(qint32 scriptPos, TScriptExpression*& Ex, qint32& ItemIndex) const
{
  std::vector<TObject*> parts;
  GetStatementsAndExpressions(parts, true);
  bool found = false;
  // No early stop: the last matching expression in walk order wins. The call stands left of || so
  // that an earlier hit can't short-circuit it.
  for (TObject* part : parts)
    if (auto* ex = dynamic_cast<TScriptExpression*>(part))
      found = findInExpression(ex, scriptPos, Ex, ItemIndex) || found;
  return found;
}

bool TScriptFunc::FindExpression(qint32 scriptPos, TScriptExpression*& Ex, qint32& ItemIndex) const
{
  return fBody && fBody->FindExpression(scriptPos, Ex, ItemIndex);
}

// Both ends of an item's range count, and the scan runs backwards, so the later item wins a shared
// position: with ranges 3..5 and 5..8, position 5 gives index 1. Returns -1 when no range matches.
qint32 TScriptExpression::FindItemAt(qint32 scriptPos) const
{
  for (qint32 i = ItemsCount() - 1; i >= 0; --i) {
    const TExItemPos& pos = fItems[size_t(i)].ScriptPos;
    if (pos.X <= scriptPos && scriptPos <= pos.Y)
      return i;
  }
  return -1;
}

void TScriptStatementSequence::appendParts(std::vector<TObject*>& L) const
{
  for (const std::unique_ptr<TScriptStatement>& statement : List)
    add(L, statement.get());
}

void TAssignStatement::appendParts(std::vector<TObject*>& L) const
{
  // Right is null when the statement is a lone expression such as a call.
  add(L, Left.get());
  add(L, Right.get());
}

void TIfStatement::appendParts(std::vector<TObject*>& L) const
{
  add(L, Condition.get());
  add(L, StThen.get());
  add(L, StElse.get());
}

void TForStatement::appendParts(std::vector<TObject*>& L) const
{
  // Null for a constant start, which Parse folds into ConstFromValue and discards, so a position
  // on that constant matches nothing here. ToValue is null in the "in" form.
  add(L, FromValue.get());
  add(L, ToValue.get());
  add(L, Loop.get());
}

void TWhileStatement::appendParts(std::vector<TObject*>& L) const
{
  add(L, Condition.get());
  add(L, Loop.get());
}

void TRepeatStatement::appendParts(std::vector<TObject*>& L) const
{
  // The body precedes the condition, as in the source.
  add(L, Loop.get());
  add(L, Condition.get());
}

void TCaseStatement::appendParts(std::vector<TObject*>& L) const
{
  add(L, Selector.get());
  for (const TCaseItem& item : Cases) {
    for (const std::unique_ptr<TScriptExpression>& value : item.Values)
      add(L, value.get());
    add(L, item.Statement.get());
  }
  add(L, ElseItem.get());
}

void TFlowControlStatement::appendParts(std::vector<TObject*>& L) const
{
  add(L, ExitExp.get());
}

void TRaiseStatement::appendParts(std::vector<TObject*>& L) const
{
  add(L, Ex.get());
}

void TTryExceptStatement::appendParts(std::vector<TObject*>& L) const
{
  add(L, StTry.get());
  add(L, StExcept.get());
}

void TTernaryStatement::appendParts(std::vector<TObject*>& L) const
{
  add(L, Condition.get());
  add(L, StThen.get());
  add(L, StElse.get());
}

void TExCaseStatement::appendParts(std::vector<TObject*>& L) const
{
  add(L, Selector.get());
  for (const TExCaseItem& item : Cases) {
    add(L, item.Value.get());
    add(L, item.Expression.get());
  }
  add(L, ElseItem.get());
}
