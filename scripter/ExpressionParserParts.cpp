// The expression parser's actions for operators, names, closing brackets, members and the
// inline routines and statements (the token loop is in ExpressionParser.cpp).
#include "scripter/ScriptExpression.h"

#include "core/ObjectValue.h"
#include "scripter/ExpressionParser_p.h"
#include "scripter/InlineStatements.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptTokenizer.h"
#include "scripter/ScriptUnit.h"
#include "scripter/TypeCodes.h"

#include <initializer_list>

using namespace Qt::StringLiterals;
using TT = TScriptTokenType;

namespace {

int precedenceOf(TExOperation op)
{
  switch (op) {
  case eoPlus:
  case eoMinus:
  case eoOr:
  case eoXor: return 1;
  case eoMul:
  case eoDiv:
  case eoDivInt:
  case eoMod:
  case eoAnd:
  case eoShl:
  case eoShr: return 2;
  case eoNot:
  case eoAddress:
  case eoUnarMinus: return 3;
  default: return 0;
  }
}

bool isPrefix(TExOperation op)
{
  return op == eoNot || op == eoUnarMinus || op == eoAddress;
}

// The operation a token text names, eoNone when none.
TExOperation operationOf(TT type, const QString& text)
{
  const QChar c0 = text.isEmpty() ? QChar() : text.at(0);
  switch (type) {
  case TT::ttOperation:
    if (text == u"*")
      return eoMul;
    if (text == u"+")
      return eoPlus;
    if (text == u"-")
      return eoMinus;
    if (text == u"/")
      return eoDiv;
    if (c0 == u'd')
      return eoDivInt;
    if (c0 == u'i')
      return text.size() > 1 && text.at(1) == u's' ? eoIs : eoIn;
    if (c0 == u'm')
      return eoMod;
    if (c0 == u's')
      return text.size() > 2 && text.at(2) == u'l' ? eoShl : eoShr;
    if (c0 == u'x')
      return eoXor;
    return eoNone;
  case TT::ttRange: return eoRange;
  case TT::ttBool:
    if (text == u"<>")
      return eoNotEQ;
    if (text == u"<=")
      return eoLessEq;
    if (text == u"<")
      return eoLess;
    if (text == u"=")
      return eoEq;
    if (text == u">=")
      return eoAboveEq;
    if (text == u">")
      return eoAbove;
    return eoNone;
  case TT::ttBoolOp:
    if (c0 == u'a')
      return eoAnd;
    if (c0 == u'n')
      return eoNot;
    if (c0 == u'o')
      return eoOr;
    return eoNone;
  default: return eoNone;
  }
}

bool isOperandStart(TT prev)
{
  switch (prev) {
  case TT::ttSpace:
  case TT::ttParamdiv:
  case TT::ttAssign:
  case TT::ttOperation:
  case TT::ttBool:
  case TT::ttBoolOp:
  case TT::ttBracket:
  case TT::ttSquare: return true;
  default: return false;
  }
}

} // namespace

void TScriptExpression::handleOperator(TParseState& state)
{
  const TScriptToken& token = fTokenizer->Token;
  // The tokenizer gives operator tokens their text in lower case: the symbol itself, or the
  // reserved word's own text (a word is found only by its folded name).
  const QString& text = token.Name;
  TExOperation op = operationOf(token.TokenType, text);
  if (op == eoNone) {
    fTokenizer->RaiseError(u"Unknown Operation %s"_s, {token.Name});
    return;
  }

  // 1. "not in" is one operation; 2. a sign in prefix position is unary.
  if (op == eoIn && state.prev == TT::ttBoolOp && !fParseWork->Stack.empty()
      && fParseWork->Stack.back().ItemType == TExItemType::xtOperation && fParseWork->Stack.back().Operation == eoNot) {
    fParseWork->Stack.pop_back();
    op = eoNotIn;
  } else if (isOperandStart(state.prev)) {
    if (op == eoPlus) {
      state.skipAdvance = true;
      return;
    }
    if (op == eoMinus)
      op = eoUnarMinus;
  }

  // 3. Reduce while the top binds at least as tightly; brackets and open calls stop it. A
  // prefix operator has no left operand, so it reduces nothing.
  if (!isPrefix(op)) {
    const int precedence = precedenceOf(op);
    while (!fParseWork->Stack.empty()) {
      const TExItem& top = fParseWork->Stack.back();
      if (top.ItemType == TExItemType::xtBracket || top.ItemType == TExItemType::xtFunction)
        break;
      if (top.ItemType != TExItemType::xtOperation) {
        reportError(u"Invalid item in expression stack"_s);
        fParseWork->Stack.pop_back();
        continue;
      }
      if (precedenceOf(top.Operation) < precedence)
        break;
      moveTopToOutput();
    }
  }

  // 4. The new operation waits on the stack.
  TExItem item;
  item.ItemType = TExItemType::xtOperation;
  item.Operation = op;
  item.ScriptPos = {token.StartPos, token.EndPos};
  switch (op) {
  case eoPlus: item.Proc = &TScriptExpression::FastAdd; break;
  case eoMinus: item.Proc = &TScriptExpression::FastSubtract; break;
  case eoMul: item.Proc = &TScriptExpression::FastMultiply; break;
  case eoDiv: item.Proc = &TScriptExpression::FastDivide; break;
  default: item.Proc = &TScriptExpression::GenericOperation; break;
  }
  pushStack(std::move(item));
}

// A name: a constant, a class, a routine after "@", else a variable (declared on first use).
void TScriptExpression::handleName(TParseState&)
{
  const TScriptToken& token = fTokenizer->Token;
  TExItem item;
  item.ScriptPos = {token.StartPos, token.EndPos};

  TVariant value;
  if (fParser->FindConst(token.Name, value)) {
    switch (value.type()) {
    case varEmpty:
    case varNull:
      item.ItemType = TExItemType::xtString;
      item.IsNullString = true;
      break;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
      item.ItemType = TExItemType::xtInteger;
      item.IntValue = qint32(value.rawInt());
      break;
    case varLongWord:
      if (value.rawInt() > 2147483647LL) {
        item.ItemType = TExItemType::xtInt64;
        item.Int64Value = value.rawInt();
      } else {
        item.ItemType = TExItemType::xtInteger;
        item.IntValue = qint32(value.rawInt());
      }
      break;
    case varSingle:
    case varDouble:
    case varDate:
      item.ItemType = TExItemType::xtFloat;
      item.FloatValue = value.rawDouble();
      break;
    case varCurrency:
      item.ItemType = TExItemType::xtFloat;
      item.FloatValue = double(value.rawCurrency()) / 10000.0;
      break;
    case varOleStr:
    case varUString:
      item.ItemType = TExItemType::xtString;
      item.StringValue = value.rawStr();
      break;
    case varString:
      item.ItemType = TExItemType::xtString;
      item.StringValue = QString::fromUtf8(value.rawBytes());
      break;
    case varBoolean:
      item.ItemType = TExItemType::xtBoolean;
      item.BoolValue = value.rawBool();
      break;
    case varInt64:
    case varUInt64:
      item.ItemType = TExItemType::xtInt64;
      item.Int64Value = value.rawInt();
      break;
    case varObject:
      if (value.objectAddress() == 0) {
        item.ItemType = TExItemType::xtInteger;
        item.IntValue = 0;
        break;
      }
      reportError(u"Incorrect const type"_s);
      return;
    default: reportError(u"Incorrect const type"_s); return;
    }
    addOutput(std::move(item));
    return;
  }

  if (TScriptClass* scriptClass = fParser->FindClass(token.Name)) {
    item.ItemType = TExItemType::xtClass;
    item.ScriptClass = scriptClass;
    addOutput(std::move(item));
    return;
  }

  if (!fParseWork->Stack.empty() && fParseWork->Stack.back().ItemType == TExItemType::xtOperation
      && fParseWork->Stack.back().Operation == eoAddress) {
    if (TScriptFunc* func = fParser->FindProc(token.Name)) {
      fParseWork->Stack.pop_back();
      item.ItemType = TExItemType::xtProcRef;
      item.SF = func;
      addOutput(std::move(item));
      return;
    }
  }

  item.ItemType = TExItemType::xtVar;
  item.Variable = fParser->FindVariable(token.Name, true, false, &item.LocalFunc, &item.LocalIndex);
  addOutput(std::move(item));
}

// ")" or "]": reduces to the innermost open bracket and closes the call it opened. False
// when no bracket is open: the bracket belongs to an enclosing construct.
bool TScriptExpression::handleClose(TParseState&)
{
  const TScriptToken& token = fTokenizer->Token;
  while (!fParseWork->Stack.empty() && fParseWork->Stack.back().ItemType != TExItemType::xtBracket)
    moveTopToOutput();
  if (fParseWork->Stack.empty())
    return false;

  const bool closesRound = token.TokenType == TT::ttCloseBr;
  if (closesRound && fParseWork->Stack.back().Bracket == TExBracketKind::Square)
    reportError(u"] expected"_s);
  else if (!closesRound && fParseWork->Stack.back().Bracket == TExBracketKind::Round)
    reportError(u") expected"_s);
  fParseWork->Stack.pop_back();

  if (!fParseWork->Stack.empty() && fParseWork->Stack.back().ItemType == TExItemType::xtFunction
      && !fParseWork->FuncStack.empty() && fParseWork->FuncStack.back() == qint32(fParseWork->Stack.size()) - 1) {
    const TExItem& call = fParseWork->Stack.back();
    const TScriptFunc* func = call.Func;
    if (func && func->ParamCount >= 0
        && (call.ParamCount < func->MinParamCount || call.ParamCount > func->ParamCount)) {
      // The declaration is appended after formatting, so a "%" in it stays as written.
      const QString message = FormatErrorText(u"Parameter count mismatch for function %s. Expected %d found %d"_s,
                                              {func->Name(), func->ParamCount, call.ParamCount})
                              + u"\r\n"_s + func->Declaration;
      reportError(message);
    }
    moveTopToOutput();
    fParseWork->FuncStack.pop_back();
  }
  return true;
}

// "." and the member name after it: opens a member call item. Gives the kind the loop
// records as previous: ttBracket when "(" follows (the arguments open), ttMethod otherwise.
TScriptTokenType TScriptExpression::parseMember(TParseState& state)
{
  const qint32 dotStart = fTokenizer->Token.StartPos;
  fTokenizer->NextNonSpace();
  const TScriptToken& token = fTokenizer->Token;
  if (fTokenizer->Empty || (token.TokenType != TT::ttVar && token.TokenType != TT::ttFunc)) {
    reportError(u"Method name expected"_s);
    state.ended = fTokenizer->Empty;
    return TT::ttMethod;
  }
  TExItem item;
  item.FuncType = TFuncType::ftMethod;
  item.MethodName = token.OriginalName;
  item.ScriptPos = {dotStart, token.EndPos};
  if (TExItem* last = lastOutput(); last && last->ItemType == TExItemType::xtClass) {
    item.ScriptClass = last->ScriptClass;
    last->ItemType = TExItemType::xtNone;
  }
  const TT recorded = token.TokenType == TT::ttFunc ? TT::ttBracket : TT::ttMethod;
  openCall(state, std::move(item));
  return recorded;
}

TScriptExpression::TOwned& TScriptExpression::owned()
{
  if (!fOwned)
    fOwned = std::make_unique<TOwned>();
  return *fOwned;
}

// An inline "if" or "case": parsed by its own statement, which leaves the tokenizer on the
// first token after it.
void TScriptExpression::parseInlineStatement(TParseState&, bool isCase)
{
  std::unique_ptr<TScriptStatement> statement;
  if (isCase)
    statement = std::make_unique<TExCaseStatement>(fParser, nullptr);
  else
    statement = std::make_unique<TTernaryStatement>(fParser, nullptr);
  statement->Parse();
  TExItem item;
  item.ItemType = TExItemType::xtStatement;
  item.Statement = statement.get();
  item.ScriptPos = {statement->StartPos, statement->EndPos};
  owned().Statements.push_back(std::move(statement));
  addOutput(std::move(item));
}

// An inline routine ("function ... end" used as a value); the expression owns it.
void TScriptExpression::parseInlineRoutine()
{
  const TScriptToken& token = fTokenizer->Token;
  TExItem item;
  item.ScriptPos = {token.StartPos, token.EndPos};
  std::unique_ptr<TScriptFunc> func(fParser->ParseFunctionDeclaration(false, true));
  if (!func)
    return;
  item.ItemType = TExItemType::xtProcRef;
  item.SF = func.get();
  item.IsAnonymous = true;
  owned().Funcs.push_back(std::move(func));
  addOutput(std::move(item));
}

QString TScriptExpression::GetStringAt(qint32& scriptPos) const
{
  const qint32 count = ItemsCount();
  const auto isString = [this](qint32 i) { return fItems[std::size_t(i)].ItemType == TExItemType::xtString; };
  const auto isOperation = [this](qint32 i) { return fItems[std::size_t(i)].ItemType == TExItemType::xtOperation; };
  const auto isPlus = [this, &isOperation](qint32 i) {
    return isOperation(i) && fItems[std::size_t(i)].Operation == eoPlus;
  };

  // 1. The first item at the position.
  qint32 found = 0;
  while (
      found < count
      && !(fItems[std::size_t(found)].ScriptPos.X <= scriptPos && scriptPos <= fItems[std::size_t(found)].ScriptPos.Y))
    ++found;
  if (found == count)
    return {};

  // 2. The window of literals joined by "+" around it.
  qint32 end = found;
  while (end + 1 < count && (isString(end + 1) || isOperation(end + 1)))
    ++end;
  qint32 start = end;
  while (start > 0 && (isString(start - 1) || isPlus(start - 1)))
    --start;
  while (end + 1 < count && (isString(end + 1) || isPlus(end + 1)))
    ++end;

  // 3. No operation at either end.
  if (start <= end && isOperation(start))
    ++start;
  if (start <= end && isOperation(end))
    --end;

  // 4. The joined text and the offset of the position in it.
  QString text;
  qint32 offset = 0;
  for (qint32 i = start; i <= end; ++i) {
    if (!isString(i))
      continue;
    const TExItem& item = fItems[std::size_t(i)];
    if (item.ScriptPos.X <= scriptPos && scriptPos <= item.ScriptPos.Y)
      offset = qint32(text.size()) + scriptPos - item.ScriptPos.X;
    text += item.StringValue;
  }
  scriptPos = offset;
  return text;
}
