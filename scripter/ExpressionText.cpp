// An expression's postfix items as text, a debugging listing: see ScriptExpression.h.
#include "scripter/ScriptExpression.h"

using namespace Qt::StringLiterals;

namespace {

// Uses the operation's numeric value as an index into a static table, so the returned pointer
// stays valid and the caller frees nothing.
const char16_t* operationName(TExOperation op)
{
  // ORDER MATTERS: the order of TExOperation.
  static const char16_t* const kNames[] = {
      u"eoNone",  u"eoPlus",    u"eoMinus", u"eoMul",    u"eoDiv",     u"eoDivInt",   u"eoMod",
      u"eoAnd",   u"eoOr",      u"eoXor",   u"eoShl",    u"eoShr",     u"eoEq",       u"eoNotEQ",
      u"eoAbove", u"eoAboveEq", u"eoLess",  u"eoLessEq", u"eoIndex",   u"eoIs",       u"eoIn",
      u"eoNotIn", u"eoRange",   u"eoNot",   u"eoRef",    u"eoAddress", u"eoUnarMinus"};
  // A value past the table gives an empty string rather than null, so AsString then adds just the
  // separating space.
  return size_t(op) < std::size(kNames) ? kNames[op] : u"";
}

} // namespace

// Walks the items in stored order without evaluating them, each listed one followed by a space:
// integers 2 and 3 with eoPlus give "2 3 eoPlus ", trailing space included.
QString TScriptExpression::AsString() const
{
  QString text;
  for (const TExItem& item : fItems) {
    switch (item.ItemType) {
    case TExItemType::xtOperation: text += QString::fromUtf16(operationName(item.Operation)) + u' '; break;
    case TExItemType::xtString: text += item.StringValue + u' '; break;
    case TExItemType::xtInteger: text += QString::number(item.IntValue) + u' '; break;
    case TExItemType::xtInt64: text += QString::number(item.Int64Value) + u' '; break;
    // Fifteen significant digits keep 0.1 as "0.1", but doubles differing only beyond that print
    // alike.
    case TExItemType::xtFloat: text += QString::number(item.FloatValue, 'g', 15) + u' '; break;
    case TExItemType::xtBoolean: text += (item.BoolValue ? u"-1 "_s : u"0 "_s); break;
    // Other item kinds add nothing, so the listing can have fewer entries than fItems.
    default: break;
    }
  }
  return text;
}
