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
[[gnu::always_inline]] inline bool shapeOperands(
    TRead&& read, const std::vector<TExItem>& items, bool binary, TExOperation& op, qint32& left, qint32& right)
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

// An operand item of a shortcut over a frame's cells (all its variables locals of the frame's
// routine): a literal, or a cell holding an integer. Frame cells run no hook.
struct TLocalRead {
  TExVariable* const* cells;
  [[gnu::always_inline]] bool operator()(const TExItem& item, qint32& value) const
  {
    if (item.ItemType == TExItemType::xtInteger) {
      value = item.IntValue;
      return true;
    }
    const TVariant& held = cells[size_t(item.LocalIndex)]->FValue;
    if (held.type() != varInteger)
      return false;
    value = qint32(held.rawInt());
    return true;
  }
};

// The checkpoint gate every evaluation passes: one test of the debugger mode and one of the
// unit's breakpoint count, so that a run without a debugger pays nothing more.
[[gnu::always_inline]] inline void debugGate(THtScriptParser* parser, const THtScriptUnit* unit)
{
  if (parser->DebuggerMode() != THtScriptDebuggerMode::sdmNone || (unit && unit->BreakpointCount() != 0)) [[unlikely]]
    parser->DebugCheckpoint();
}

} // namespace exprstack

// Forced inline into its callers, the shortcuts of Calc, CalcCondition and the assignment.
[[gnu::always_inline]] inline bool
TScriptExpression::fastOperation(const TEvalContext& ctx, TExOperation& op, qint32& left, qint32& right) const
{
  const auto read = [&ctx](const TExItem& item, qint32& value) { return exprstack::fastOperand(ctx, item, value); };
  return exprstack::shapeOperands(read, fItems, fShape == TCalcShape::Binary, op, left, right);
}

// Forced inline into its one caller, the assignment's shortcut.
[[gnu::always_inline]] inline bool TScriptExpression::localInteger(TExVariable* const* cells, qint32& value) const
{
  const exprstack::TLocalRead read{cells};
  switch (fShape) {
  case TCalcShape::Constant: value = fItems.front().IntValue; return true;
  case TCalcShape::Variable: return read(fItems.front(), value);
  case TCalcShape::Binary:
  case TCalcShape::Nested: {
    TExOperation op = eoNone;
    qint32 left = 0;
    qint32 right = 0;
    if (fItems.back().Operation >= eoEq
        || !exprstack::shapeOperands(read, fItems, fShape == TCalcShape::Binary, op, left, right))
      return false;
    value = exprstack::integerResult(op, left, right);
    return true;
  }
  case TCalcShape::Generic: break;
  }
  return false;
}
