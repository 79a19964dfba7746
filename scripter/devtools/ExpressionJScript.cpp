// An expression as JavaScript text.
//
// The postfix items are walked with a stack of infix texts, each tagged with the JavaScript
// precedence of the operator that made it. An operand is bracketed when JavaScript would
// otherwise bind it differently from the script's own parse: the left one when its
// precedence is below the operator's, the right one when it is not above. Working with
// JavaScript's precedences (not the script's) keeps "(a and b) = c" meaning what it meant.
#include "scripter/devtools/JScript.h"

#include "core/Exception.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptStatement.h"
#include "scripter/devtools/JScriptText.h"

#include <QStringList>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// JavaScript precedences of what the translation writes (higher binds tighter).
enum TJsPrecedence : int {
  jpOr = 3,
  jpAnd = 4,
  jpXor = 6,
  jpEquality = 8,
  jpRelational = 9,
  jpShift = 10,
  jpAdditive = 11,
  jpMultiplicative = 12,
  jpUnary = 14,
  jpAtom = 20, // literals, names, calls, bracketed texts
};

struct TInfixItem {
  int Precedence = jpAtom;
  QString Expression;
};

class TInfixStack {
public:
  void push(int precedence, QString text) { fItems.push_back({precedence, std::move(text)}); }
  TInfixItem pop()
  {
    if (fItems.empty())
      throw Exception(u"Infix stack is empty"_s);
    TInfixItem item = std::move(fItems.back());
    fItems.pop_back();
    return item;
  }

private:
  std::vector<TInfixItem> fItems;
};

QString bracketed(const TInfixItem& item, bool wrap)
{
  return wrap ? u"("_s + item.Expression + u")"_s : item.Expression;
}

// The binary operators: their text between the operands and their precedence.
struct TBinaryForm {
  const char16_t* Text;
  int Precedence;
};

bool binaryForm(TExOperation op, TBinaryForm& form)
{
  switch (op) {
  case eoPlus: form = {u" + ", jpAdditive}; return true;
  case eoMinus: form = {u" - ", jpAdditive}; return true;
  case eoMul: form = {u" * ", jpMultiplicative}; return true;
  case eoDiv: form = {u" / ", jpMultiplicative}; return true;
  case eoMod: form = {u"%", jpMultiplicative}; return true;
  case eoAnd: form = {u" && ", jpAnd}; return true;
  case eoOr: form = {u" || ", jpOr}; return true;
  case eoXor: form = {u" ^ ", jpXor}; return true;
  case eoShl: form = {u" << ", jpShift}; return true;
  case eoShr: form = {u" >> ", jpShift}; return true;
  case eoEq: form = {u" == ", jpEquality}; return true;
  case eoNotEQ: form = {u" !== ", jpEquality}; return true;
  case eoAbove: form = {u" > ", jpRelational}; return true;
  case eoAboveEq: form = {u" >= ", jpRelational}; return true;
  case eoLess: form = {u" < ", jpRelational}; return true;
  case eoLessEq: form = {u" <= ", jpRelational}; return true;
  case eoIs: form = {u" instanceof ", jpRelational}; return true;
  default: return false;
  }
}

void translateOperation(TInfixStack& stack, TExOperation op)
{
  switch (op) {
  case eoRef: throw Exception(u"Pointer reference is not supported in JS"_s);
  case eoAddress: throw Exception(u"Object is not supported in JS"_s);
  case eoNot:
  case eoUnarMinus: {
    const TInfixItem operand = stack.pop();
    const QString sign = op == eoNot ? u"!"_s : u" -"_s;
    stack.push(jpUnary, sign + bracketed(operand, operand.Precedence < jpUnary));
    return;
  }
  case eoIndex: stack.push(jpAtom, u"["_s + stack.pop().Expression + u"]"_s); return;
  default: break;
  }
  const TInfixItem right = stack.pop();
  const TInfixItem left = stack.pop();
  switch (op) {
  case eoDivInt: stack.push(jpAtom, u"("_s + left.Expression + u" / "_s + right.Expression + u"|0)"_s); return;
  case eoRange: stack.push(jpAtom, u"["_s + left.Expression + u"-"_s + right.Expression + u"]"_s); return;
  // Membership in a set or array: the array's own test (JavaScript's "in" asks for keys).
  case eoIn:
    stack.push(jpAtom, bracketed(right, right.Precedence < jpAtom) + u".includes("_s + left.Expression + u")"_s);
    return;
  case eoNotIn:
    stack.push(jpUnary,
               u"!"_s + bracketed(right, right.Precedence < jpAtom) + u".includes("_s + left.Expression + u")"_s);
    return;
  default: break;
  }
  TBinaryForm form{};
  if (!binaryForm(op, form))
    return; // eoNone: no operation
  stack.push(form.Precedence,
             bracketed(left, left.Precedence < form.Precedence) + QString::fromUtf16(form.Text)
                 + bracketed(right, right.Precedence <= form.Precedence));
}

// A call item: its arguments (and, for a member, its receiver) come off the stack. func is
// the routine the item calls (nullptr: a name no engine knows).
void translateCall(TInfixStack& stack, const TExItem& item, const TScriptFunc* func, const QString& assignExp)
{
  QStringList args;
  for (qint32 i = 0; i < item.ParamCount; ++i)
    args.prepend(stack.pop().Expression);
  const bool isMember = item.FuncType != TFuncType::ftFunction;
  if (isMember && item.MethodName == u"[") {
    const TInfixItem object = stack.pop();
    stack.push(jpAtom, bracketed(object, object.Precedence < jpAtom) + u"["_s + args.join(u", "_s) + u"]"_s);
    return;
  }
  if (!assignExp.isEmpty())
    args.append(assignExp);
  const QString joined = args.join(u", "_s);
  if (!isMember) {
    if (func && func->FunName == u"_createarray")
      stack.push(jpAtom, u"["_s + joined + u"]"_s);
    else
      stack.push(jpAtom, (func ? func->Name() : item.MethodName) + u"("_s + joined + u")"_s);
    return;
  }
  const QString call = item.MethodName + u"("_s + joined + u")"_s;
  // A member reached through a class name has no receiver on the stack: the class is it.
  if (item.ScriptClass) {
    stack.push(jpAtom, item.ScriptClass->Declaration + u"."_s + call);
    return;
  }
  const TInfixItem object = stack.pop();
  stack.push(jpAtom, bracketed(object, object.Precedence < jpAtom) + u"."_s + call);
}

} // namespace

QString AsJScript(const TScriptExpression& expression, const QString& Offset, const QString& AssignExp)
{
  TInfixStack stack;
  const qint32 count = expression.ItemsCount();
  for (qint32 i = 0; i < count; ++i) {
    const TExItem& item = expression.GetItem(i);
    switch (item.ItemType) {
    case TExItemType::xtString:
      if (item.IsNullString)
        stack.push(jpAtom, u"null"_s);
      else
        stack.push(jpAtom, item.StringValue.isEmpty() ? u"''"_s : u"'"_s + JsEscape(item.StringValue) + u"'"_s);
      break;
    case TExItemType::xtInteger:
      stack.push(item.IntValue < 0 ? jpUnary : jpAtom, QString::number(item.IntValue));
      break;
    case TExItemType::xtInt64:
      stack.push(item.Int64Value < 0 ? jpUnary : jpAtom, QString::number(item.Int64Value));
      break;
    case TExItemType::xtFloat: {
      const QString text = JsFloat(item.FloatValue, 8);
      stack.push(text.startsWith(u'-') ? jpUnary : jpAtom, text);
      break;
    }
    case TExItemType::xtBoolean: stack.push(jpAtom, item.BoolValue ? u"true"_s : u"false"_s); break;
    case TExItemType::xtVar: stack.push(jpAtom, JsName(item.Variable ? item.Variable->Name : item.MethodName)); break;
    case TExItemType::xtClass: stack.push(jpAtom, item.ScriptClass->Declaration); break;
    case TExItemType::xtFunction: {
      // A call of a routine declared after it is bound only when the program is compiled:
      // the routine is looked up here, so that the call is written with its declared name.
      const TScriptFunc* func = item.Func;
      if (!func && expression.Parser() && item.FuncType == TFuncType::ftFunction)
        func = expression.Parser()->FindProc(item.MethodName);
      translateCall(stack, item, func, i == count - 1 ? AssignExp : QString());
      break;
    }
    case TExItemType::xtProcRef:
      // An inline routine is written out; a named one is referred to by its name.
      if (item.IsAnonymous)
        stack.push(jpAtom, u"("_s + AsJScript(*item.SF, false) + u")"_s);
      else
        stack.push(jpAtom, item.SF->Name());
      break;
    case TExItemType::xtStatement: stack.push(jpAtom, AsJScript(*item.Statement, Offset, QString())); break;
    case TExItemType::xtOperation: translateOperation(stack, item.Operation); break;
    case TExItemType::xtNone:
    case TExItemType::xtBracket: break;
    }
  }
  return stack.pop().Expression;
}
