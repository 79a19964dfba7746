// The expression parser: tokens to a flat list of postfix items by operator precedence, with
// a separate operator stack (shunting-yard). Names are bound as far as they are known while
// parsing: constants become literals, class names class items, variables cells, routines
// call items that carry their argument count.
//
// Deviations from the plain operator-stack rules, each for soundness:
// - A prefix operator ("not", unary "-", "@") is pushed without reducing the stack, so that
//   "not not x" and "- -x" nest and evaluate.
// - An inline routine, "if" or "case" goes straight to the output as the operand it is, so
//   an operator may follow it ("case ... end + 1").
// - ScriptPos is where the expression's first token starts.
// - A constant of kind unsigned 32-bit above 2147483647 becomes a 64-bit literal, not a
//   wrapped 32-bit one.
// - A ":" may follow a closing bracket: it ends the expression, so that a case label (in the
//   statement and in the inline form) may be a call, "f(1): ...".
#include "scripter/ScriptExpression.h"

#include "core/Exception.h"
#include "scripter/ExpressionParser_p.h"
#include "scripter/InlineStatements.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptTokenizer.h"
#include "scripter/ScriptUnit.h"
#include "scripter/TypeCodes.h"

#include <QScopeGuard>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <new>

using namespace Qt::StringLiterals;
using TT = TScriptTokenType;

namespace {

bool isOneOf(TT type, std::initializer_list<TT> types)
{
  for (TT t : types) {
    if (t == type)
      return true;
  }
  return false;
}

// Working lists of the expressions this thread parses: the output and the operator stack of
// an expression grow in one of these, whose memory serves expression after expression, and
// the finished output is moved once into a list of its exact size. An expression parsed
// inside another (an inline "if" or routine) finds the lists in use and grows its own.
struct TParseLists {
  std::vector<TExItem> items;
  std::vector<TExItem> stack;
};

TParseLists& parseLists()
{
  thread_local TParseLists lists;
  return lists;
}

// Lends the thread's working lists to one expression's parse and takes them back at its end,
// also when a parse error unwinds it: the output goes into the expression's own list of its
// exact count, the operator stack is left empty.
class TBorrowedLists {
public:
  TBorrowedLists(TExItemList& output, std::vector<TExItem>& items, std::vector<TExItem>& stack)
      : fOutput(output), fItems(items), fStack(stack)
  {
    TParseLists& lists = parseLists();
    fItems.swap(lists.items);
    fStack.swap(lists.stack);
  }
  TBorrowedLists(const TBorrowedLists&) = delete;
  TBorrowedLists& operator=(const TBorrowedLists&) = delete;
  ~TBorrowedLists()
  {
    // An output of one item is in the expression's list already (addOutput).
    if (!fItems.empty())
      fOutput.Take(fItems);
    giveBack(parseLists().items, fItems);
    giveBack(parseLists().stack, fStack);
  }

private:
  // The larger of the two lists stays with the thread, emptied; the other is freed.
  static void giveBack(std::vector<TExItem>& kept, std::vector<TExItem>& used)
  {
    used.clear();
    if (used.capacity() > kept.capacity())
      kept.swap(used);
    std::vector<TExItem>().swap(used);
  }

  TExItemList& fOutput;
  std::vector<TExItem>& fItems;
  std::vector<TExItem>& fStack;
};

} // namespace

void TExItemList::PutSingle(TExItem&& item)
{
  Q_ASSERT(fSize == 0);
  new (&fSingle) TExItem(std::move(item));
  fData = &fSingle;
  fSize = 1;
}

void TExItemList::Take(std::vector<TExItem>& items)
{
  releaseSingle();
  fMany = {};
  fData = nullptr;
  fSize = 0;
  if (items.size() == 1) {
    PutSingle(std::move(items.front()));
    return;
  }
  fMany = std::vector<TExItem>(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  fData = fMany.data();
  fSize = items.size();
}

void TExItemList::GiveTo(std::vector<TExItem>& items)
{
  std::move(begin(), end(), std::back_inserter(items));
  releaseSingle();
  fMany = {};
  fSize = 0;
  fData = nullptr;
}

// No script value ever holds an expression: it stays out of the live-object table.
TScriptExpression::TScriptExpression(THtScriptParser* parser) : TObject(TUnlisted{}), fParser(parser) {}

TScriptExpression::~TScriptExpression() = default;

std::unique_ptr<TScriptExpression> TScriptExpression::CreateAndParse(const QString& text)
{
  auto expression = std::make_unique<TScriptExpression>();
  expression->fInternalParser = std::make_unique<THtScriptParser>(text);
  THtScriptParser* parser = expression->fInternalParser.get();
  parser->Tokenizer->NextNonSpace();
  expression->ParseExpressionItems(parser);
  return expression;
}

bool TScriptExpression::IsConstant() const
{
  if (fItems.size() != 1)
    return false;
  switch (fItems.front().ItemType) {
  case TExItemType::xtString:
  case TExItemType::xtInteger:
  case TExItemType::xtInt64:
  case TExItemType::xtFloat:
  case TExItemType::xtBoolean: return true;
  default: return false;
  }
}

const TExItem& TScriptExpression::GetItem(qint32 index) const
{
  if (index < 0 || index >= ItemsCount())
    throw ERangeError(u"Item index out of range"_s);
  return fItems[std::size_t(index)];
}

void TScriptExpression::reportError(const QString& message)
{
  fTokenizer->RaiseErrorMsg(message);
}

// The first item goes straight into the expression's own list, where an output of one item
// (most expressions) stays; a second item moves it to the working list the thread lends.
void TScriptExpression::addOutput(TExItem&& item)
{
  fEverAdded = true;
  std::vector<TExItem>& items = fParseWork->Items;
  if (items.empty()) {
    if (fItems.empty()) {
      fItems.PutSingle(std::move(item));
      return;
    }
    fItems.GiveTo(items);
  }
  items.push_back(std::move(item));
}

TExItem* TScriptExpression::lastOutput()
{
  std::vector<TExItem>& items = fParseWork->Items;
  if (!items.empty())
    return &items.back();
  return fItems.empty() ? nullptr : &fItems.back();
}

void TScriptExpression::pushStack(TExItem&& item)
{
  fParseWork->Stack.push_back(std::move(item));
}

void TScriptExpression::moveTopToOutput()
{
  addOutput(std::move(fParseWork->Stack.back()));
  fParseWork->Stack.pop_back();
}

void TScriptExpression::openCall(TParseState& state, TExItem&& item)
{
  item.ItemType = TExItemType::xtFunction;
  pushStack(std::move(item));
  fParseWork->FuncStack.push_back(qint32(fParseWork->Stack.size()) - 1);
  state.callOpened = true;
}

void TScriptExpression::ParseExpressionItems(THtScriptParser* parser)
{
  fParser = parser;
  fTokenizer = parser->Tokenizer;
  TParseNesting nesting(parser);
  const TScriptToken& token = fTokenizer->Token;
  Line = fTokenizer->Line;
  ScriptPos = fTokenizer->Empty ? fTokenizer->Position() : token.StartPos;
  ScriptUnit = fTokenizer->ScriptUnit;
  if (ScriptUnit)
    ScriptUnit->MarkCodeLine(Line, 1);

  // The output and the operator stack grow in lists the thread lends; the output goes to
  // the expression's own list at the end. Items of an earlier parse stay first.
  TParseWork work;
  fParseWork = &work;
  const auto unbind = qScopeGuard([this] { fParseWork = nullptr; });
  TBorrowedLists lists(fItems, work.Items, work.Stack);
  if (!fItems.empty())
    fItems.GiveTo(work.Items);
  TParseState state;
  if (!fTokenizer->Empty)
    parseLoop(state);

  // Whatever is left on the operator stack goes to the output, top first.
  while (!work.Stack.empty()) {
    if (work.Stack.back().ItemType == TExItemType::xtBracket) {
      work.Stack.pop_back();
      reportError(u") expected"_s);
      continue;
    }
    moveTopToOutput();
  }
  ScriptEnd = fTokenizer->Empty ? qint32(fTokenizer->Text().size()) : token.StartPos - 1;
}

// The token loop: checks on the pair (previous kind, current token), the token's action,
// then on to the next significant token.
void TScriptExpression::parseLoop(TParseState& state)
{
  const TScriptToken& token = fTokenizer->Token;
  while (!fTokenizer->Empty && !state.ended) {
    const TT tok = token.TokenType;
    const TT prev = state.prev;

    // 1. Checks on the pair.
    if (prev == TT::ttCloseBr
        && !isOneOf(tok,
                    {TT::ttReserved,
                     TT::ttDelimiter,
                     TT::ttTypePref,
                     TT::ttParamdiv,
                     TT::ttOperation,
                     TT::ttBool,
                     TT::ttBoolOp,
                     TT::ttCloseBr,
                     TT::ttSquare,
                     TT::ttCloseSquare,
                     TT::ttRef,
                     TT::ttMethod,
                     TT::ttComment,
                     TT::ttSpace}))
      reportError(u"; expected"_s);
    const bool prevOperand = isOneOf(prev, {TT::ttVar, TT::ttStr, TT::ttNum, TT::ttInt, TT::ttBoolValue});
    if (prevOperand && isOneOf(tok, {TT::ttVar, TT::ttStr, TT::ttNum, TT::ttInt, TT::ttFunc, TT::ttBoolValue})
        && token.Name.compare(u"index"_s, Qt::CaseInsensitive) != 0)
      fTokenizer->RaiseErrorAtToken(u"Operation expected but %s found"_s);
    if (prev == TT::ttBool && tok == TT::ttBool)
      reportError(u"Expression expected"_s);
    if (isOneOf(
            prev,
            {TT::ttVar, TT::ttStr, TT::ttNum, TT::ttInt, TT::ttBoolValue, TT::ttVarType, TT::ttTypePref, TT::ttMethod})
        && isOneOf(tok, {TT::ttVar, TT::ttStr, TT::ttNum, TT::ttInt, TT::ttBoolValue, TT::ttVarType}))
      break;
    if (prev == TT::ttMethod && tok != TT::ttBracket && tok != TT::ttSquare && !fParseWork->FuncStack.empty()
        && fParseWork->FuncStack.back() == qint32(fParseWork->Stack.size()) - 1) {
      moveTopToOutput();
      fParseWork->FuncStack.pop_back();
    }
    if (state.callOpened && (prev == TT::ttBracket || prev == TT::ttSquare)
        && !isOneOf(tok, {TT::ttBracket, TT::ttCloseBr, TT::ttCloseSquare}) && !fParseWork->FuncStack.empty())
      fParseWork->Stack[std::size_t(fParseWork->FuncStack.back())].ParamCount = 1;
    if (tok != TT::ttBracket && tok != TT::ttSquare)
      state.callOpened = false;

    // 2. The token's action; it may rewrite the kind recorded as previous.
    TT recorded = tok;
    bool advance = true;
    switch (tok) {
    case TT::ttReserved:
      switch (token.ReservedType) {
      case TReservedType::rtFunc:
      case TReservedType::rtProc: parseInlineRoutine(); break;
      case TReservedType::rtCase:
      case TReservedType::rtIf:
        parseInlineStatement(state, token.ReservedType == TReservedType::rtCase);
        advance = false;
        break;
      case TReservedType::rtFor:
      case TReservedType::rtTry:
      case TReservedType::rtWhile:
      case TReservedType::rtRepeat:
        reportError(u"; expected"_s);
        state.ended = true;
        break;
      default: state.ended = true; break;
      }
      break;
    case TT::ttDelimiter:
    case TT::ttAssign:
    case TT::ttTypePref: state.ended = true; break;
    case TT::ttParamdiv:
      while (!fParseWork->Stack.empty() && fParseWork->Stack.back().ItemType != TExItemType::xtBracket)
        moveTopToOutput();
      if (fParseWork->FuncStack.empty()) {
        state.ended = true;
      } else {
        TExItem& call = fParseWork->Stack[std::size_t(fParseWork->FuncStack.back())];
        if (call.FuncType == TFuncType::ftMethod && call.MethodName == u"[")
          reportError(u"Multidimension arrays are not supported"_s);
        else
          ++call.ParamCount;
      }
      break;
    case TT::ttOperation:
    case TT::ttRange:
    case TT::ttBool:
    case TT::ttBoolOp:
      handleOperator(state);
      if (state.skipAdvance) {
        // A "+" in prefix position: skipped, the previous kind stays.
        state.skipAdvance = false;
        fTokenizer->NextNonSpace();
        continue;
      }
      break;
    case TT::ttVar: handleName(state); break;
    case TT::ttStr: {
      TExItem item;
      item.ItemType = TExItemType::xtString;
      item.StringValue = token.Name;
      item.ScriptPos = {token.StartPos, token.EndPos};
      addOutput(std::move(item));
      break;
    }
    case TT::ttNum: {
      TExItem item;
      item.ItemType = TExItemType::xtFloat;
      item.FloatValue = token.AsNumber;
      item.ScriptPos = {token.StartPos, token.EndPos};
      addOutput(std::move(item));
      break;
    }
    case TT::ttInt: {
      TExItem item;
      const qint64 v = token.AsInt64;
      if (v > -2147483647LL && v < 2147483647LL) {
        item.ItemType = TExItemType::xtInteger;
        item.IntValue = qint32(v);
      } else {
        item.ItemType = TExItemType::xtInt64;
        item.Int64Value = v;
      }
      item.ScriptPos = {token.StartPos, token.EndPos};
      addOutput(std::move(item));
      break;
    }
    case TT::ttBracket:
    case TT::ttSquare: {
      if (tok == TT::ttSquare) {
        if (isOneOf(prev, {TT::ttVar, TT::ttCloseBr, TT::ttCloseSquare})) {
          TExItem item;
          item.FuncType = TFuncType::ftMethod;
          item.MethodName = u"["_s;
          item.ScriptPos = {token.StartPos, token.EndPos};
          openCall(state, std::move(item));
        } else if (prev != TT::ttTypePref && prev != TT::ttMethod) {
          TExItem item;
          item.FuncType = TFuncType::ftFunction;
          item.Func = fParser->FindProc(u"_createarray"_s);
          item.ScriptPos = {token.StartPos, token.EndPos};
          if (!item.Func)
            item.MethodName = u"_createarray"_s;
          openCall(state, std::move(item));
        }
      }
      if (fParser->ParseDepth + state.bracketDepth >= kMaxParseNesting)
        reportError(u"Nesting too deep"_s);
      ++state.bracketDepth;
      TExItem bracket;
      bracket.ItemType = TExItemType::xtBracket;
      bracket.Bracket = tok == TT::ttSquare ? TExBracketKind::Square : TExBracketKind::Round;
      bracket.ScriptPos = {token.StartPos, token.EndPos};
      pushStack(std::move(bracket));
      break;
    }
    case TT::ttCloseBr:
    case TT::ttCloseSquare:
      if (!handleClose(state))
        state.ended = true;
      else
        --state.bracketDepth;
      break;
    case TT::ttFunc: {
      TExItem item;
      item.FuncType = TFuncType::ftFunction;
      item.Func = fParser->FindProc(token.Name);
      if (!item.Func)
        item.MethodName = token.OriginalName;
      item.ScriptPos = {token.StartPos, token.EndPos};
      openCall(state, std::move(item));
      break;
    }
    case TT::ttRef: {
      const TExItem* lastItem = lastOutput();
      if (!lastItem) {
        reportError(u"Item index out of range"_s);
        break;
      }
      const TExItemType last = lastItem->ItemType;
      if (last != TExItemType::xtVar && last != TExItemType::xtFunction) {
        reportError(u"Variable expected"_s);
        break;
      }
      TExItem item;
      item.ItemType = TExItemType::xtOperation;
      item.Operation = eoRef;
      item.Proc = &TScriptExpression::GenericOperation;
      item.ScriptPos = {token.StartPos, token.EndPos};
      addOutput(std::move(item));
      break;
    }
    case TT::ttAddress: {
      TExItem item;
      item.ItemType = TExItemType::xtOperation;
      item.Operation = eoAddress;
      item.Proc = &TScriptExpression::GenericOperation;
      item.ScriptPos = {token.StartPos, token.EndPos};
      pushStack(std::move(item));
      break;
    }
    case TT::ttBoolValue: {
      TExItem item;
      item.ItemType = TExItemType::xtBoolean;
      item.BoolValue = token.Name.compare(u"true"_s, Qt::CaseInsensitive) == 0;
      item.ScriptPos = {token.StartPos, token.EndPos};
      addOutput(std::move(item));
      break;
    }
    case TT::ttVarType: {
      TExItem item;
      item.ScriptPos = {token.StartPos, token.EndPos};
      if (fTokenizer->PeekChar() == u'(') {
        // A type name called like a routine: a conversion by that name.
        recorded = TT::ttFunc;
        item.FuncType = TFuncType::ftFunction;
        item.Func = fParser->FindProc(token.Name);
        if (!item.Func)
          item.MethodName = token.OriginalName;
        openCall(state, std::move(item));
      } else {
        item.ItemType = TExItemType::xtInteger;
        item.IntValue = TypeNameToVarType(token.Name);
        addOutput(std::move(item));
      }
      break;
    }
    case TT::ttMethod: recorded = parseMember(state); break;
    default: break; // comments, blanks, generic brackets
    }

    // 3. On to the next significant token.
    if (state.ended)
      break;
    if (advance) {
      state.prev = recorded;
      fTokenizer->NextNonSpace();
    } else {
      state.prev = TT::ttReserved;
    }
  }
}
