// The operators of expressions: the fast paths of "+", "-", "*" and "/" for integers, reals
// and texts, and every other operator over the value model's generic operations.
//
// Protocol of every operator: the right operand is the top cell of the run stack, the left
// the one below; the left slot becomes a temporary that receives the result, and the fill
// drops by one. FastAdd refreshes the left operand first, every other operator the right
// one. A prefix operator refreshes the top cell and writes its result there.
#include "scripter/ScriptExpression.h"

#include "core/ObjectValue.h"
#include "core/ValueSize.h"
#include "core/VariantConvert.h"
#include "core/VariantOps.h"
#include "scripter/ExpressionStack_p.h"
#include "scripter/ScriptClass.h"

#include <limits>

using namespace exprstack;

namespace {

// A 64-bit result of a generic addition narrowed as the fast operators give it: an integer
// when it fits 32 bits, an unsigned 32-bit value up to 4294967294.
void narrowInt64(TVariant& value)
{
  if (value.type() != varInt64)
    return;
  const qint64 v = value.rawInt();
  if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
    value = TVariant(qint32(v));
  else if (v >= 2147483648LL && v <= 4294967294LL)
    value = TVariant(quint32(v));
}

// "+" and "-" with a date on either side give a date.
void applyDateRule(TVariant& result, TVarType leftType, TVarType rightType)
{
  if (leftType != varDate && rightType != varDate)
    return;
  if (result.type() == varDate)
    return;
  result = TVariant::date(result.type() == varDouble ? result.rawDouble() : varToDouble(result));
}

bool isNumberOrDate(TVarType code)
{
  return (code >= varSmallint && code <= varDate) || (code >= varByte && code <= varUInt64);
}

// A text operand of arithmetic read leniently as a number.
TVariant numberOfText(const TVariant& value)
{
  return TVariant(lenientStrToFloat(value.rawStr()));
}

// The payload an object comparison uses: an object's address, the integer payload of the
// integer kinds, 0 for Empty and Null; nothing for the other kinds.
bool referenceWord(const TVariant& value, quint64& word)
{
  if (value.isObject())
    word = value.objectAddress();
  else if (value.isInteger())
    word = value.rawUInt();
  else if (value.isEmpty() || value.isNull())
    word = 0;
  else
    return false;
  return true;
}

bool sameReference(const TVariant& left, const TVariant& right)
{
  quint64 a = 0;
  quint64 b = 0;
  return referenceWord(left, a) && referenceWord(right, b) && a == b;
}

// The operands of "-", "*" and "/": the right one refreshed and copied, then the left slot
// made the temporary that receives the result; the fill drops by one.
[[gnu::always_inline]] inline TVariant& takeOperands(TVariant& right)
{
  TEvalContext& ctx = evalContext();
  const qint32 top = ctx.RunStackCount - 1;
  right = refreshed(ctx.RunStack[std::size_t(top)]);
  TVariant& left = makeTemp(ctx, top - 1)->FValue;
  ctx.RunStackCount = top;
  return left;
}

// Texts among the operands read as numbers: Unicode strings, and wide strings when asked.
void readTextOperands(TVariant& left, TVariant& right, bool wideStrings)
{
  auto isText = [wideStrings](const TVariant& v) {
    return v.type() == varUString || (wideStrings && v.type() == varOleStr);
  };
  if (isText(left))
    left = numberOfText(left);
  if (isText(right))
    right = numberOfText(right);
}

} // namespace

void TScriptExpression::FastAdd(TExOperation)
{
  TEvalContext& ctx = evalContext();
  const qint32 top = ctx.RunStackCount - 1;
  TExVariable* left = makeTemp(ctx, top - 1);
  const TVariant& right = refreshed(ctx.RunStack[std::size_t(top)]);
  TVariant& l = left->FValue;
  const TVarType leftType = l.type();
  const TVarType rightType = right.type();
  ctx.RunStackCount = top;

  switch (leftType) {
  case varInteger:
    if (rightType == varInteger)
      l.setRawInt(qint32(quint32(l.rawInt()) + quint32(right.rawInt())));
    else
      l = varOp(l, right, TVarOp::Add);
    break;
  case varDouble:
    if (rightType == varDouble)
      l = TVariant(l.rawDouble() + right.rawDouble());
    else
      l = TVariant(varToDouble(varOp(right, l, TVarOp::Add)));
    break;
  case varLongWord: {
    qint64 sum = 0;
    if (rightType == varInteger)
      sum = l.rawInt() + right.rawInt();
    else if (rightType == varWord || rightType == varLongWord)
      sum = qint64(quint32(quint64(l.rawInt()) + quint64(right.rawInt())));
    else
      sum = varToInt64(varOp(l, right, TVarOp::Add));
    l = (sum < 0 || sum > 4294967295LL) ? TVariant(sum) : TVariant(quint32(sum));
    break;
  }
  case varUString:
    if (isNumberOrDate(rightType)) {
      l = varOp(numberOfText(l), right, TVarOp::Add);
    } else if (rightType == varUString) {
      requireTextLength(l.rawStr().size() + right.rawStr().size());
      l.mutableStr() += right.rawStr();
    } else {
      l = varOp(l, right, TVarOp::Add);
      narrowInt64(l);
    }
    break;
  default:
    l = varOp(l, right, TVarOp::Add);
    narrowInt64(l);
    break;
  }
  applyDateRule(l, leftType, rightType);
}

void TScriptExpression::FastSubtract(TExOperation)
{
  TVariant right;
  TVariant& l = takeOperands(right);
  const TVarType leftType = l.type();
  const TVarType rightType = right.type();
  if (leftType == varInteger && rightType == varInteger) { // the common case, ahead of the text rules
    l.setRawInt(qint32(quint32(l.rawInt()) - quint32(right.rawInt())));
    return;
  }
  readTextOperands(l, right, false);
  if (l.type() == varInteger && right.type() == varInteger)
    l.setRawInt(qint32(quint32(l.rawInt()) - quint32(right.rawInt())));
  else if (l.type() == varDouble && right.type() == varDouble)
    l = TVariant(l.rawDouble() - right.rawDouble());
  else if (l.type() == varDouble)
    l = TVariant(varToDouble(varOp(l, right, TVarOp::Subtract)));
  else
    l = varOp(l, right, TVarOp::Subtract);
  applyDateRule(l, leftType, rightType);
}

void TScriptExpression::FastMultiply(TExOperation)
{
  TVariant right;
  TVariant& l = takeOperands(right);
  if (l.type() == varInteger && right.type() == varInteger) { // the common case, ahead of the text rules
    l.setRawInt(qint32(quint32(l.rawInt()) * quint32(right.rawInt())));
    return;
  }
  readTextOperands(l, right, true);
  if (l.type() == varInteger && right.type() == varInteger)
    l.setRawInt(qint32(quint32(l.rawInt()) * quint32(right.rawInt())));
  else if (l.type() == varDouble && right.type() == varDouble)
    l = TVariant(l.rawDouble() * right.rawDouble());
  else
    l = varOp(l, right, TVarOp::Multiply);
}

void TScriptExpression::FastDivide(TExOperation)
{
  TVariant right;
  TVariant& l = takeOperands(right);
  readTextOperands(l, right, true);
  if (l.type() == varDouble && right.type() == varDouble)
    l = TVariant(l.rawDouble() / right.rawDouble());
  else
    l = varOp(l, right, TVarOp::Divide);
}

bool TScriptExpression::InSet(const TVariant& value, const TVariant& elements)
{
  return varInSet(value, elements);
}

// eoIs: a class on the right tests the left object's class; a type code tests the left
// value's code; anything else leaves the left value as it is.
void TScriptExpression::isOperation(TVariant& left, const TVariant& right)
{
  if (right.isObject()) {
    auto* scriptClass = dynamic_cast<TScriptClass*>(liveObjectOf(right));
    if (!scriptClass)
      varInvalidCast();
    if (!left.isObject()) {
      left = TVariant(false);
      return;
    }
    TObject* object = VarAsObject(left);
    left = TVariant(objectIsOfClass(object, scriptClass));
  } else if (right.isInteger()) {
    left = TVariant(qint64(left.type()) == right.rawInt());
  }
}

void TScriptExpression::GenericOperation(TExOperation op)
{
  TEvalContext& ctx = evalContext();
  const qint32 top = ctx.RunStackCount - 1;
  switch (op) {
  case eoNot:
  case eoUnarMinus:
  case eoRef:
  case eoAddress: {
    refreshed(ctx.RunStack[std::size_t(top)]);
    TVariant& v = makeTemp(ctx, top)->FValue;
    if (op == eoNot)
      v = varNot(v);
    else if (op == eoUnarMinus)
      v = v.type() == varUString ? TVariant(-lenientStrToFloat(v.rawStr())) : varNegate(v);
    return;
  }
  case eoNone:
  case eoPlus:
  case eoMinus:
  case eoMul:
  case eoDiv:
  case eoIndex: return;
  default: break;
  }

  const TVariant right = refreshed(ctx.RunStack[std::size_t(top)]);
  TVariant& l = makeTemp(ctx, top - 1)->FValue;
  ctx.RunStackCount = top;
  if (l.type() == varInteger && right.type() == varInteger) {
    // Two integers, the common case, as the general operations give them.
    const qint32 a = qint32(l.rawInt());
    const qint32 b = qint32(right.rawInt());
    switch (op) {
    case eoDivInt:
    case eoMod:
      if (plainQuotient(a, b)) {
        l.setRawInt(op == eoDivInt ? a / b : a % b);
        return;
      }
      break;
    case eoEq: l = TVariant(a == b); return;
    case eoNotEQ: l = TVariant(a != b); return;
    case eoAbove: l = TVariant(a > b); return;
    case eoAboveEq: l = TVariant(a >= b); return;
    case eoLess: l = TVariant(a < b); return;
    case eoLessEq: l = TVariant(a <= b); return;
    default: break;
    }
  }
  switch (op) {
  case eoDivInt: l = varOp(l, right, TVarOp::IntDivide); break;
  case eoMod: l = varOp(l, right, TVarOp::Modulus); break;
  case eoAnd: l = varOp(l, right, TVarOp::And); break;
  case eoOr:
    // Both sides were evaluated already: "or" never short-circuits.
    if (l.type() == varBoolean)
      l = TVariant(l.rawBool() || varToBoolean(right));
    else
      l = varOp(l, right, TVarOp::Or);
    break;
  case eoXor: l = varOp(l, right, TVarOp::Xor); break;
  case eoShl: l = varOp(l, right, TVarOp::Shl); break;
  case eoShr: l = varOp(l, right, TVarOp::Shr); break;
  case eoEq:
  case eoNotEQ: {
    bool equal = false;
    if (l.isObject() || right.isObject())
      equal = sameReference(l, right);
    else if (l.isNull() != right.isNull())
      equal = false;
    else
      equal = varCompareOp(l, right, TVarCompareOp::Equal);
    l = TVariant(op == eoEq ? equal : !equal);
    break;
  }
  case eoAbove: l = TVariant(varCompareOp(l, right, TVarCompareOp::Greater)); break;
  case eoAboveEq: l = TVariant(varCompareOp(l, right, TVarCompareOp::GreaterEqual)); break;
  case eoLess: l = TVariant(varCompareOp(l, right, TVarCompareOp::Less)); break;
  case eoLessEq: l = TVariant(varCompareOp(l, right, TVarCompareOp::LessEqual)); break;
  case eoIs: isOperation(l, right); break;
  case eoIn:
    if (right.isObject())
      l = TVariant(objectContains(l, VarAsObject(right)));
    else
      l = TVariant(InSet(l, right));
    break;
  case eoNotIn: l = TVariant(!InSet(l, right)); break;
  case eoRange:
    if (l.type() == varUString && right.type() == varUString && l.rawStr().size() == 1 && right.rawStr().size() == 1)
      l = TVariant::range(l.rawStr().at(0).unicode(), right.rawStr().at(0).unicode());
    else
      l = TVariant::range(qint32(varToInt64(l)), varToInteger(right));
    break;
  default: break;
  }
}
