// The evaluator's handling of the thread's run stack: pushing cells, slot temporaries, and
// the reads of operand cells. Shared by the evaluation and assignment steps of
// TScriptExpression; nothing outside the expression uses it.
#pragma once

#include "core/ValueSize.h"
#include "scripter/ExVariable.h"
#include "scripter/HtRecordWrapper.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptExpression.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace exprstack {

// Slots added when a push finds the stack full: one allocation covers a typical expression
// and the stack never shrinks.
inline constexpr qint32 kRunStackGrowth = 64;

// The evaluator's helpers below are forced inline: each runs once or more per item, and a
// call per push costs as much as the push itself.
#define VYND_EVAL_INLINE [[gnu::always_inline]] inline

// Grows both arrays past index. Every slot gets its temporary cell now, so that reaching
// one later is a plain load.
[[gnu::noinline]] inline void growRunStack(TEvalContext& ctx, qint32 index)
{
  const std::size_t size = std::size_t(index) + kRunStackGrowth;
  const std::size_t made = ctx.TempStack.size();
  ctx.RunStack.resize(size, nullptr);
  ctx.TempStack.resize(size);
  for (std::size_t i = made; i < size; ++i)
    ctx.TempStack[i] = std::make_unique<TExVariable>(QString(), 0, true);
}

// Makes sure slot index exists in both arrays.
VYND_EVAL_INLINE void ensureSlot(TEvalContext& ctx, qint32 index)
{
  if (index >= qint32(ctx.RunStack.size())) [[unlikely]]
    growRunStack(ctx, index);
}

// Slot index's temporary cell.
VYND_EVAL_INLINE TExVariable* tempCell(TEvalContext& ctx, qint32 index)
{
  ensureSlot(ctx, index);
  return ctx.TempStack[std::size_t(index)].get();
}

// Puts slot index's temporary cell into the slot (a record it wrapped released first) and
// gives it.
VYND_EVAL_INLINE TExVariable* newTemp(TEvalContext& ctx, qint32 index)
{
  TExVariable* temp = tempCell(ctx, index);
  if (temp->IsRecord)
    temp->ReleaseRecord();
  ctx.RunStack[std::size_t(index)] = temp;
  return temp;
}

// A named cell in slot index is replaced by the slot's temporary cell holding a copy of its
// value (its read hook runs), so that an operation never changes a variable.
VYND_EVAL_INLINE TExVariable* makeTemp(TEvalContext& ctx, qint32 index)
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
VYND_EVAL_INLINE TExVariable* pushTemp(TEvalContext& ctx)
{
  TExVariable* temp = newTemp(ctx, ctx.RunStackCount);
  ++ctx.RunStackCount;
  return temp;
}

// Pushes a named cell itself (not a copy).
VYND_EVAL_INLINE void pushCell(TEvalContext& ctx, TExVariable* cell)
{
  ensureSlot(ctx, ctx.RunStackCount);
  ctx.RunStack[std::size_t(ctx.RunStackCount++)] = cell;
}

// Runs a named cell's read hook so that its value is fresh; temporaries have none.
VYND_EVAL_INLINE const TVariant& refreshed(TExVariable* cell)
{
  if (!cell->IsTemp())
    (void)cell->GetValue();
  return cell->FValue;
}

// The cell of a variable item: a local's cell in the running activation of its routine (the
// declared cell while the routine is not running), else the item's own cell.
VYND_EVAL_INLINE TExVariable* variableCell(const TEvalContext& ctx, const TExItem& item)
{
  if (item.LocalFunc) {
    // The innermost frame is the routine's own in nearly every read: tested first, inline.
    const TScriptFrame* frame = ctx.Top;
    if (frame && frame->Func == item.LocalFunc && quint32(item.LocalIndex) < frame->CellCount)
      return frame->CellPointers[size_t(item.LocalIndex)];
    if (TExVariable* live = frameCell(ctx, item.LocalFunc, item.LocalIndex))
      return live;
  }
  return item.Variable;
}
inline TExVariable* variableCell(const TExItem& item)
{
  return variableCell(evalContext(), item);
}

// The helper class of a simple value's kind, when one is registered: the global engine's
// own helper (no name lookup on this path, which every member of a simple value takes), else
// a class of the helper's name registered on this engine (MemberDispatch.cpp).
TScriptClass* helperFor(const THtScriptParser* engine, TVarType type);

// Clears the slots from the fill down to from and sets the fill to from. Raising the fill
// this way (a call with no argument) leaves the new slot to be filled by newTemp.
VYND_EVAL_INLINE void resetRunStack(TEvalContext& ctx, qint32 from)
{
  // The range is a slot or two, too short for a call of memset: the first slot is cleared on
  // its own, since GCC turns any plain loop over the range into that call (a result's slot,
  // cleared at the end of nearly every evaluation, would pay for it each time).
  const qint32 end = std::min<qint32>(ctx.RunStackCount, qint32(ctx.RunStack.size()));
  TExVariable** slots = ctx.RunStack.data();
  if (from < end) {
    slots[from] = nullptr;
    for (qint32 i = from + 1; i < end; ++i)
      slots[i] = nullptr;
  }
  ctx.RunStackCount = from;
}

// A record wrapper assigned to a variable: the variable gets a copy of its own, which it owns,
// so no two cells ever free one wrapper. False for any other value.
[[gnu::noinline]] inline bool storeRecordCopy(TExVariable* cell, const TVariant& value)
{
  if (!value.isObject() || value.objectAddress() == 0)
    return false;
  auto* record = asRecordWrapper(TObject::liveObject(value.objectAddress(), value.objectSerial()));
  if (!record)
    return false;
  cell->SetAsObject(new THtRecordWrapper(*record));
  return true;
}

// A routine's result into a temporary cell: a record wrapper the routine handed over becomes
// the cell's own, freed when the cell is reused.
[[gnu::noinline]] inline void storeResult(TExVariable* temp, TVariant&& res)
{
  if (res.isObject() && res.objectAddress() != 0)
    if (auto* record = asRecordWrapper(TObject::liveObject(res.objectAddress(), res.objectSerial()))) {
      temp->SetAsObject(record);
      return;
    }
  temp->FValue = std::move(res);
}

// Whether div and mod of two 32-bit integers give a 32-bit integer: a zero divisor raises and
// the lowest integer div -1 widens to 64 bits, both left to the general operation.
VYND_EVAL_INLINE bool plainQuotient(qint32 left, qint32 right)
{
  return right != 0 && !(right == -1 && left == std::numeric_limits<qint32>::min());
}

// --- Appending to a variable's text in place ("s := s + piece", "s += piece") ---

// Whether piece may be appended to the cell's own text in place with the outcome of "+" and
// the write: the cell edits its text in place (TExVariable::EditsTextInPlace), "+"
// concatenates the two, and the write leaves the result of the cell's own kind. That holds
// for two texts of one kind; for a Unicode text and a wide-string piece (the result is
// Unicode); and for a wide string and a Unicode piece in a cell declared a wide string (which
// stores the Unicode result as one). A single-byte text takes only a single-byte piece: with
// a Unicode piece "+" reads the whole text as UTF-8 first, which an invalid byte would change.
inline bool appendsInPlace(const TExVariable& cell, TVarType pieceKind)
{
  const TVarType kind = cell.FValue.type();
  if (pieceKind != kind && !(kind == varUString && pieceKind == varOleStr)
      && !(kind == varOleStr && pieceKind == varUString && cell.DataType() == varOleStr))
    return false;
  return cell.EditsTextInPlace();
}

inline bool appendsInPlace(const TExVariable& cell, const TVariant& piece)
{
  return appendsInPlace(cell, piece.type());
}

// The cap "+" checks before it concatenates ("Out of memory" past it).
inline void requireAppendedSize(const TVariant& text, const TVariant& piece)
{
  if (text.type() == varString)
    requireBytesLength(text.rawBytes().size() + piece.rawBytes().size());
  else
    requireTextLength(text.rawStr().size() + piece.rawStr().size());
}

// Appends a Unicode or wide-string piece (appendsInPlace holds for its kind), never the
// cell's own text, to the cell's text and runs the cell's write hook, as appendInPlace does.
inline void appendTextInPlace(TExVariable& cell, const QString& piece)
{
  // One character goes through Qt's append of a character, which skips the overlap checks
  // and the copy call of a text's append: the piece of most texts built in a loop.
  QString& text = cell.FValue.mutableStr();
  if (piece.size() == 1)
    text.append(piece.front());
  else
    text.append(piece);
  cell.NotifySet();
}

// Appends piece (appendsInPlace holds) to the cell's text, copying it first only when it is
// shared (the buffer grows geometrically, so n appends cost O(n) amortised), then runs the
// cell's write hook as the write would.
inline void appendInPlace(TExVariable& cell, const TVariant& piece)
{
  if (&piece == &cell.FValue) { // "s := s + s": the piece must outlive the append
    const TVariant copy = piece;
    appendInPlace(cell, copy);
    return;
  }
  if (piece.type() != varString) {
    appendTextInPlace(cell, piece.rawStr());
    return;
  }
  cell.EditBytes([&piece](QByteArray& bytes) { bytes.append(piece.rawBytes()); });
  cell.NotifySet();
}

} // namespace exprstack
