// The evaluator's shortcuts over plain integers, shared by the item evaluator (Calc,
// CalcCondition) and the compiled assignments: reading operands that are literals or cells
// holding integers, the integer operators' and comparisons' results, and the debugger's
// checkpoint gate. Everything here is forced inline: these run once or more per evaluation.
#pragma once

#include "scripter/ExpressionStack_p.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptUnit.h"

namespace exprstack {

// An operand of the binary shortcut: an integer literal, or a variable holding an integer
// whose read runs no hook (so that falling back to the item loop reads it as if first).
[[gnu::always_inline]] inline bool fastOperand(const TEvalContext& ctx, const TExItem& item, qint32& value)
{
  if (item.ItemType == TExItemType::xtInteger) {
    value = item.IntValue;
    return true;
  }
  const TExVariable* cell = variableCell(ctx, item);
  if (!cell || cell->IsTemp() || cell->HasReadHook() || cell->FValue.type() != varInteger)
    return false;
  value = qint32(cell->FValue.rawInt());
  return true;
}

// Both operands of a shortcut as plain integers (read gives an operand item's integer, false
// when it has none), and an operation on them the shortcut gives as the operator does (see
// plainQuotient); false, nothing run, otherwise.
template <typename TRead>
[[gnu::always_inline]] inline bool
shortcutOperands(TRead&& read, const TExItem& a, const TExItem& b, TExOperation op, qint32& left, qint32& right)
{
  return read(a, left) && read(b, right) && ((op != eoDivInt && op != eoMod) || plainQuotient(left, right));
}

// The integer operators' wrapping 32-bit results (div and mod: plainQuotient holds).
[[gnu::always_inline]] inline qint32 integerResult(TExOperation op, qint32 left, qint32 right)
{
  switch (op) {
  case eoPlus: return qint32(quint32(left) + quint32(right));
  case eoMinus: return qint32(quint32(left) - quint32(right));
  case eoMul: return qint32(quint32(left) * quint32(right));
  case eoDivInt: return left / right;
  default: return left % right; // eoMod, the last integer operator classifyShape takes
  }
}

// The comparisons of two integers.
[[gnu::always_inline]] inline bool comparisonResult(TExOperation op, qint32 left, qint32 right)
{
  switch (op) {
  case eoEq: return left == right;
  case eoNotEQ: return left != right;
  case eoAbove: return left > right;
  case eoAboveEq: return left >= right;
  case eoLess: return left < right;
  default: return left <= right; // eoLessEq, the last comparison classifyShape takes
  }
}

// An arithmetic item with TempArithmetic over the two slots below the fill: when they hold
// temporaries of integers, the lower one gets op's result, as the operator's procedure gives
// it, and the fill drops by one; false, nothing changed, otherwise.
[[gnu::always_inline]] inline bool temporaryIntegers(TEvalContext& ctx, TExOperation op)
{
  const qint32 top = ctx.RunStackCount - 1;
  if (top < 1)
    return false;
  TExVariable* left = ctx.RunStack[size_t(top) - 1];
  const TExVariable* right = ctx.RunStack[size_t(top)];
  if (left != ctx.TempStack[size_t(top) - 1].get() || left->IsRecord || !right->IsTemp()
      || left->FValue.type() != varInteger || right->FValue.type() != varInteger)
    return false;
  left->FValue.setRawInt(integerResult(op, qint32(left->FValue.rawInt()), qint32(right->FValue.rawInt())));
  ctx.RunStackCount = top;
  return true;
}

// The binary shortcut's result: the integer operators' results and the comparisons of two
// integers, as the operators give them. ORDER: the comparisons follow the integer operators
// in TExOperation.
[[gnu::always_inline]] inline TVariant binaryResult(TExOperation op, qint32 left, qint32 right)
{
  return op < eoEq ? TVariant(integerResult(op, left, right)) : TVariant(comparisonResult(op, left, right));
}

// The outer operator of a Binary (binary) or Nested shape of items and its two integer
// operands, each operand item read by read (a Nested shape's inner operation done); false
// when an operand is no integer or the shortcut does not take the operation (nothing run).
template <typename TRead>
[[gnu::always_inline]] inline bool
shapeOperands(TRead&& read, const TExItemList& items, bool binary, TExOperation& op, qint32& left, qint32& right)
{
  if (binary) {
    op = items[2].Operation;
    return shortcutOperands(read, items[0], items[1], op, left, right);
  }
  // Nested: "a b inner c op" is (a inner b) op c; "a b c inner op" is a op (b inner c).
  op = items[4].Operation;
  qint32 a = 0;
  qint32 b = 0;
  if (items[2].ItemType == TExItemType::xtOperation) {
    if (!shortcutOperands(read, items[0], items[1], items[2].Operation, a, b) || !read(items[3], right))
      return false;
    left = integerResult(items[2].Operation, a, b);
  } else {
    if (!read(items[0], left) || !shortcutOperands(read, items[1], items[2], items[3].Operation, a, b))
      return false;
    right = integerResult(items[3].Operation, a, b);
  }
  return (op != eoDivInt && op != eoMod) || plainQuotient(left, right);
}

// An operand of a local form: its literal, the frame cell holding an integer, or the length
// of the Unicode or wide text the cell holds (localLengthServed checked). Frame cells run no
// hook. WithLength: the form has a Length operand (the test is left out of the others).
template <bool WithLength>
[[gnu::always_inline]] inline bool
localOperand(TExVariable* const* cells, const TScriptExpression::TLocalForm::TOperand& operand, qint32& value)
{
  if (operand.Index < 0) {
    value = operand.Constant;
    return true;
  }
  const TVariant& held = cells[size_t(operand.Index)]->FValue;
  if (WithLength && operand.Length) {
    if (held.type() != varUString && held.type() != varOleStr)
      return false;
    value = qint32(held.rawStr().size());
    return true;
  }
  if (held.type() != varInteger)
    return false;
  value = qint32(held.rawInt());
  return true;
}

// Whether an integer operation op of left and right is one the shortcuts give as the operator
// does (div and mod: see plainQuotient).
[[gnu::always_inline]] inline bool plainOperation(TExOperation op, qint32 left, qint32 right)
{
  return (op != eoDivInt && op != eoMod) || plainQuotient(left, right);
}

// The checkpoint gate every evaluation passes: one test of the debugger mode and one of the
// unit's breakpoint count, so that a run without a debugger pays nothing more.
// gateQuiet: the gate's test, true when it lets the evaluation pass without the checkpoint.
[[gnu::always_inline]] inline bool gateQuiet(const THtScriptParser* parser, const THtScriptUnit* unit)
{
  return parser->DebuggerMode() == THtScriptDebuggerMode::sdmNone && (!unit || unit->BreakpointCount() == 0);
}
[[gnu::always_inline]] inline void debugGate(THtScriptParser* parser, const THtScriptUnit* unit)
{
  if (!gateQuiet(parser, unit)) [[unlikely]]
    parser->DebugCheckpoint();
}

} // namespace exprstack

// Forced inline into its one caller, the condition's shortcut.
[[gnu::always_inline]] inline TExVariable* const* TScriptExpression::localCells(const TEvalContext& ctx) const
{
  const TScriptFrame* frame = ctx.Top;
  if (!frame || !fLocalsOf || frame->Func != fLocalsOf || fLocalsEnd > frame->CellCount)
    return nullptr;
  return frame->CellPointers.data();
}

// Forced inline into its callers, the shortcuts of Calc, CalcCondition and the assignment.
[[gnu::always_inline]] inline bool
TScriptExpression::fastOperation(const TEvalContext& ctx, TExOperation& op, qint32& left, qint32& right) const
{
  const auto read = [&ctx](const TExItem& item, qint32& value) { return exprstack::fastOperand(ctx, item, value); };
  return exprstack::shapeOperands(read, fItems, fShape == TCalcShape::Binary, op, left, right);
}

namespace exprstack {

// The outer operation of a local form and its two integer operands (see localOperands).
template <bool WithLength>
[[gnu::always_inline]] inline bool formOperands(
    TExVariable* const* cells, const TScriptExpression::TLocalForm& form, TExOperation& op, qint32& left, qint32& right)
{
  op = form.Outer;
  if (form.Count == 2)
    return localOperand<WithLength>(cells, form.A, left) && localOperand<WithLength>(cells, form.B, right)
           && plainOperation(op, left, right);
  qint32 a = 0;
  qint32 b = 0;
  qint32 c = 0;
  if (form.Count != 3 || !localOperand<WithLength>(cells, form.A, a) || !localOperand<WithLength>(cells, form.B, b)
      || !localOperand<WithLength>(cells, form.C, c))
    return false;
  if (form.InnerFirst) {
    if (!plainOperation(form.Inner, a, b))
      return false;
    left = integerResult(form.Inner, a, b);
    right = c;
  } else {
    if (!plainOperation(form.Inner, b, c))
      return false;
    left = a;
    right = integerResult(form.Inner, b, c);
  }
  return plainOperation(op, left, right);
}

} // namespace exprstack

// Forced inline into its callers, the frame shortcuts of the assignment and the condition.
[[gnu::always_inline]] inline bool
TScriptExpression::localOperands(TExVariable* const* cells, TExOperation& op, qint32& left, qint32& right) const
{
  if (fLocalForm.HasLength) [[unlikely]]
    return localLengthServed() && exprstack::formOperands<true>(cells, fLocalForm, op, left, right);
  return exprstack::formOperands<false>(cells, fLocalForm, op, left, right);
}

[[gnu::always_inline]] inline bool TScriptExpression::localInteger(TExVariable* const* cells, qint32& value) const
{
  if (fLocalForm.Count == 1) {
    if (fLocalForm.HasLength) [[unlikely]]
      return localLengthServed() && exprstack::localOperand<true>(cells, fLocalForm.A, value);
    return exprstack::localOperand<false>(cells, fLocalForm.A, value);
  }
  TExOperation op = eoNone;
  qint32 left = 0;
  qint32 right = 0;
  if (fLocalForm.Outer >= eoEq || !localOperands(cells, op, left, right))
    return false;
  value = exprstack::integerResult(op, left, right);
  return true;
}

// Forced inline: the assignment statement's and the loop's shortcuts.
[[gnu::always_inline]] inline TExVariable* const* TScriptExpression::AssignLocalCells(const TEvalContext& ctx) const
{
  const TScriptFrame* frame = ctx.Top;
  if (!fAssignLocalsOf || !frame || frame->Func != fAssignLocalsOf || fAssignLocalsEnd > frame->CellCount)
    return nullptr;
  return frame->CellPointers.data();
}

[[gnu::always_inline]] inline bool TScriptExpression::AssignLocalValue(TExVariable* const* cells,
                                                                       TScriptExpression& right,
                                                                       TExVariable*& target,
                                                                       qint32& value) const
{
  target = cells[size_t(fLocalForm.A.Index)];
  return target->TakesIntegerInPlace() && right.localInteger(cells, value);
}

// The assignment "this := right" of an integer over the running frame's cells, when Bind
// LocalAssign found both sides to name only locals of one routine: the value goes straight
// into the target's cell, and the engine is left as right's Calc and this Assign leave it.
// False, with nothing read, run or written, when the frame is another routine's, the run is
// halted, the target does not take an integer in place or the right side gives none.
// Forced inline into the assignment statement, and the loop's body.
[[gnu::always_inline]] inline bool TScriptExpression::AssignLocal(TScriptExpression& right, TExOperation operation)
{
  if (!fAssignLocalsOf || operation != eoNone)
    return false;
  TExVariable* const* cells = AssignLocalCells(evalContext());
  THtScriptParser* parser = fParser;
  TExVariable* target = nullptr;
  qint32 integer = 0;
  if (!cells || parser->Halted() || !AssignLocalValue(cells, right, target, integer))
    return false;
  fIsAssign = true;
  fAssignOperation = operation;
  parser->RunState.CurrentExpression = this;
  exprstack::debugGate(parser, ScriptUnit);
  if (parser->Halted())
    return true; // as Assign leaves a halted target: nothing written
  parser->SetLastExecuted(ScriptPos);
  target->FValue.setRawInt(integer); // a frame cell runs no write hook
  return true;
}
