// Delete, Insert and Format.
#include "scripter/lib/MagicText.h"

#include "core/FormatText.h"
#include "core/ValueSize.h"
#include "core/VariantConvert.h"
#include "core/VariantErrors.h"
#include "scripter/MagicArgs.h"

using namespace Qt::StringLiterals;

// Delete(s, start, count): s loses count characters from the 1-based position start; a start
// outside the text or a count below 1 removes nothing, a count past the end removes to the
// end. The text is written through s's cell.
void MagicDelete(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant&)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(3, u"Delete"_s);
  TExVariable* cell = args.Variable(ParamCount - 3, u"Delete"_s);
  QString text = varToStr(cell->GetValue());
  const qint64 start = varToInt64(args.Value(ParamCount - 2));
  const qint64 count = varToInt64(args.Value(ParamCount - 1));
  if (start >= 1 && start <= text.size() && count >= 1)
    text.remove(start - 1, qMin<qint64>(count, text.size() - start + 1));
  cell->SetValue(TVariant(std::move(text)));
}

// Insert(source, dest, index): source goes into dest before the 1-based position index (below
// 1: at the start; past the end: appended), written through dest's cell.
void MagicInsert(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant&)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(3, u"Insert"_s);
  const QString source = varToStr(args.Value(ParamCount - 3));
  TExVariable* cell = args.Variable(ParamCount - 2, u"Insert"_s);
  if (cell->FValue.type() == varUString && cell->EditsTextInPlace()) {
    // The cell's own text grows in place (copied first only when shared), so that inserting
    // n pieces costs O(n) amortised where the text's tail has room.
    QString& text = cell->FValue.mutableStr();
    const qint64 index = qBound<qint64>(1, varToInt64(args.Value(ParamCount - 1)), text.size() + 1);
    requireTextLength(text.size() + source.size());
    text.insert(index - 1, source);
    cell->NotifySet();
    return;
  }
  QString text = varToStr(cell->GetValue());
  const qint64 index = qBound<qint64>(1, varToInt64(args.Value(ParamCount - 1)), text.size() + 1);
  requireTextLength(text.size() + source.size());
  text.insert(index - 1, source);
  cell->SetValue(TVariant(std::move(text)));
}

// Format(f, values): values must be an array; its elements are the arguments of f.
void MagicFormat(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(2, u"Format"_s);
  const TVariant values = args.Value(ParamCount - 1);
  if (!values.isArray())
    throw EVariantNotAnArrayError(u"Variant is not an array"_s);
  Res = TVariant(FormatText(varToStr(args.Value(ParamCount - 2)), values.items()));
}
