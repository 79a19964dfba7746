// The evaluator's handling of the thread's run stack: pushing cells, slot temporaries, and
// the reads of operand cells. Shared by the evaluation and assignment steps of
// TScriptExpression; nothing outside the expression uses it.
#pragma once

#include "scripter/ExVariable.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptExpression.h"

#include <algorithm>
#include <memory>

namespace exprstack {

// Slots added when a push finds the stack full: one allocation covers a typical expression
// and the stack never shrinks.
inline constexpr qint32 kRunStackGrowth = 64;

// Makes sure slot index exists in both arrays.
inline void ensureSlot(TEvalContext& ctx, qint32 index)
{
  if (index < qint32(ctx.RunStack.size()))
    return;
  const std::size_t size = std::size_t(index) + kRunStackGrowth;
  ctx.RunStack.resize(size, nullptr);
  ctx.TempStack.resize(size);
}

// Slot index's temporary cell, made on first use.
inline TExVariable* tempCell(TEvalContext& ctx, qint32 index)
{
  ensureSlot(ctx, index);
  std::unique_ptr<TExVariable>& temp = ctx.TempStack[std::size_t(index)];
  if (!temp)
    temp = std::make_unique<TExVariable>(QString(), 0, true);
  return temp.get();
}

// Puts slot index's temporary cell into the slot (a record it wrapped released first) and
// gives it.
inline TExVariable* newTemp(TEvalContext& ctx, qint32 index)
{
  TExVariable* temp = tempCell(ctx, index);
  if (temp->IsRecord)
    temp->ReleaseRecord();
  ctx.RunStack[std::size_t(index)] = temp;
  return temp;
}

// A named cell in slot index is replaced by the slot's temporary cell holding a copy of its
// value (its read hook runs), so that an operation never changes a variable.
inline TExVariable* makeTemp(TEvalContext& ctx, qint32 index)
{
  TExVariable* current = ctx.RunStack[std::size_t(index)];
  TExVariable* temp = tempCell(ctx, index);
  if (current == temp) {
    if (temp->IsRecord)
      temp->ReleaseRecord();
    return temp;
  }
  if (temp->IsRecord)
    temp->ReleaseRecord();
  if (current)
    current->GetValue(temp->FValue);
  else
    temp->FValue = TVariant();
  ctx.RunStack[std::size_t(index)] = temp;
  return temp;
}

// Pushes the next slot's temporary cell and gives it.
inline TExVariable* pushTemp(TEvalContext& ctx)
{
  TExVariable* temp = newTemp(ctx, ctx.RunStackCount);
  ++ctx.RunStackCount;
  return temp;
}

// Pushes a named cell itself (not a copy).
inline void pushCell(TEvalContext& ctx, TExVariable* cell)
{
  ensureSlot(ctx, ctx.RunStackCount);
  ctx.RunStack[std::size_t(ctx.RunStackCount++)] = cell;
}

// Runs a named cell's read hook so that its value is fresh; temporaries have none.
inline const TVariant& refreshed(TExVariable* cell)
{
  if (!cell->IsTemp())
    (void)cell->GetValue();
  return cell->FValue;
}

// The cell of a variable item: a local's cell in the running activation of its routine (the
// declared cell while the routine is not running), else the item's own cell.
inline TExVariable* variableCell(const TExItem& item)
{
  if (item.LocalFunc) {
    if (TExVariable* live = frameCell(item.LocalFunc, item.LocalIndex))
      return live;
  }
  return item.Variable;
}

// Clears the slots from the fill down to from and sets the fill to from. Raising the fill
// this way (a call with no argument) leaves the new slot to be filled by newTemp.
inline void resetRunStack(TEvalContext& ctx, qint32 from)
{
  const qint32 end = std::min<qint32>(ctx.RunStackCount, qint32(ctx.RunStack.size()));
  if (from < end)
    std::fill(ctx.RunStack.begin() + from, ctx.RunStack.begin() + end, nullptr);
  ctx.RunStackCount = from;
}

} // namespace exprstack
