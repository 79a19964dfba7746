// The one cap on how large a text or an array of a script may grow: see ValueSize.h.
#include "core/ValueSize.h"

#include "core/ScriptException.h"

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void outOfMemory()
{
  throw EHtScriptException(u"Out of memory"_s);
}

} // namespace

void requireTextLength(qsizetype characters)
{
  if (characters > kMaxValueBytes / qsizetype(sizeof(QChar)))
    outOfMemory();
}

void requireBytesLength(qsizetype bytes)
{
  if (bytes > kMaxValueBytes)
    outOfMemory();
}

void requireArrayLength(qsizetype elements)
{
  if (elements > kMaxValueBytes / qsizetype(sizeof(TVariant)))
    outOfMemory();
}

void requireValueSize(const TVariant& value)
{
  if (value.isArray())
    requireArrayLength(value.items().size());
  else if (value.type() == varString)
    requireBytesLength(value.rawBytes().size());
  else if (value.isString())
    requireTextLength(value.rawStr().size());
}
