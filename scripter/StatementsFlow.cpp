// case, break/continue/exit and raise: see Statements.h.
//
// Deviations, each for soundness:
// - A case branch starting with a reserved word other than else and end is "Unexpected token %s"
//   (it would otherwise be read by no rule).
// - raise of an exception copies it into the exception being thrown, as its own class when the
//   class is described, else as its nearest system base (the script's object, when the engine
//   owned it, is freed); raise of an object that is no exception throws
//   TScriptRaisedObject, which no except block catches.
#include "scripter/Statements.h"

#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantOps.h"
#include "scripter/BranchParse_p.h"
#include "scripter/ParserTokens_p.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptTokenizer.h"
#include "scripter/ScriptUnit.h"

using namespace Qt::StringLiterals;

bool caseLabelEquals(const TVariant& label, const TVariant& selector)
{
  if (label.isObject() || selector.isObject())
    return label.isObject() && selector.isObject() && label.objectAddress() == selector.objectAddress();
  if (label.isNull() != selector.isNull())
    return false;
  return varEqual(label, selector);
}

// --- case -----------------------------------------------------------------------------------------

void TCaseStatement::Parse()
{
  TScriptTokenizer& t = *fParser->Tokenizer;
  markStart();
  const auto parseBranch = [this] { return fParser->ParseStatement(this); };
  parseCaseParts(*fParser, Selector, ElseItem, parseBranch, [&] {
    if (t.Token.ReservedType != RT::rtNone) {
      t.RaiseError(u"Unexpected token %s"_s, {t.Token.Name});
      t.NextNonSpace();
      return;
    }
    // Labels up to ":", then the branch's statement.
    TCaseItem item;
    while (!t.Empty) {
      item.Values.push_back(fParser->CreateExpression());
      if (item.Values.back()->Empty())
        fParser->SyntaxError(u"Expression expected"_s);
      if (t.Token.TokenType == TT::ttParamdiv) {
        t.NextNonSpace();
        continue;
      }
      const bool colon = t.Token.TokenType == TT::ttTypePref;
      if (!colon)
        fParser->SyntaxError(u": expected"_s);
      t.NextNonSpace();
      if (colon)
        break;
    }
    item.Statement = parseBranch();
    if (t.Token.TokenType == TT::ttDelimiter)
      t.NextNonSpace();
    Cases.push_back(std::move(item));
  });
}

TScriptExitResult TCaseStatement::Run()
{
  const TVariant selector = Selector->Calc();
  for (const TCaseItem& item : Cases)
    for (const std::unique_ptr<TScriptExpression>& label : item.Values)
      if (caseLabelEquals(label->Calc(), selector))
        return item.Statement ? item.Statement->Run() : TScriptExitResult::erNormal;
  return ElseItem ? ElseItem->Run() : TScriptExitResult::erNormal;
}

void TCaseStatement::Compile()
{
  Selector->Compile();
  for (const TCaseItem& item : Cases) {
    for (const std::unique_ptr<TScriptExpression>& label : item.Values)
      label->Compile();
    if (item.Statement)
      item.Statement->Compile();
  }
  if (ElseItem)
    ElseItem->Compile();
}

// --- break, continue, exit ------------------------------------------------------------------------

void TFlowControlStatement::Parse()
{
  TScriptTokenizer& t = *fParser->Tokenizer;
  markStart();
  if (isReserved(t, RT::rtBreak))
    Kind = TScriptExitResult::erBreak;
  else if (isReserved(t, RT::rtContinue))
    Kind = TScriptExitResult::erContinue;
  else if (isReserved(t, RT::rtExit))
    Kind = TScriptExitResult::erExit;
  else
    fParser->SyntaxError(u"break/continue/exit expected"_s);
  if (t.ScriptUnit)
    t.ScriptUnit->MarkCodeLine(Line, quint8(4u << unsigned(Kind)));
  fFunc = fParser->RunState.LocalFunc;
  const qint32 wordEnd = t.Token.EndPos;
  t.NextNonSpace();
  if (Kind == TScriptExitResult::erExit && t.Token.TokenType == TT::ttBracket && t.Token.StartPos == wordEnd + 1)
    ExitExp = fParser->CreateExpression();
  EndPos = t.Token.EndPos;
}

TScriptExitResult TFlowControlStatement::Run()
{
  if (ExitExp) {
    // exit(value) sets the result of the routine it stands in.
    TExVariable* result = nullptr;
    const qint32 index = fFunc ? fFunc->LocalIndex(u"result"_s) : -1;
    if (index >= 0)
      result = frameCell(fFunc, index);
    if (!result)
      result = fParser->Vars->GetVariable(u"result"_s, false);
    if (!result)
      throw EHtScriptException(u"No Result variable found for exit()"_s);
    result->SetValue(ExitExp->Calc());
  }
  return Kind;
}

void TFlowControlStatement::Compile()
{
  if (ExitExp)
    ExitExp->Compile();
  if (Kind != TScriptExitResult::erBreak && Kind != TScriptExitResult::erContinue)
    return;
  for (TScriptStatement* up = fParent; up; up = up->Parent())
    if (up->SType == TScriptStatementType::stFor || up->SType == TScriptStatementType::stWhile
        || up->SType == TScriptStatementType::stRepeat)
      return;
  const QString message = u"BREAK/CONTINUE should be used inside loop only"_s;
  if (!fParser->TolerantMode)
    throw EHtScriptException(message);
  if (THtScriptUnit* unit = fParser->CurrentUnit())
    unit->AddWarning(message, Line, StartPos, EndPos, THtWarningType::swtError);
}

// --- raise ----------------------------------------------------------------------------------------

void TRaiseStatement::Parse()
{
  TScriptTokenizer& t = *fParser->Tokenizer;
  markStart();
  t.NextNonSpace();
  Ex = fParser->CreateExpression();
}

TScriptExitResult TRaiseStatement::Run()
{
  if (Ex->Empty())
    return TScriptExitResult::erRaise; // re-raise the exception being handled
  TObject* object = VarAsObject(Ex->Calc());
  // The engine lets go of the object first, so that it is not freed twice.
  const bool owned = fParser->ReleaseObject(object);
  // A described exception class is thrown as itself, so hosts and handlers see its class.
  for (const TClassInfo* info = ClassInfoOf(object); info; info = info->Parent)
    if (info->Raise && dynamic_cast<Exception*>(object)) {
      try {
        info->Raise(object);
      } catch (...) {
        if (owned)
          delete object;
        throw;
      }
    }
  if (auto* scriptError = dynamic_cast<EHtScriptException*>(object)) {
    EHtScriptException raised(*scriptError);
    if (owned)
      delete object;
    throw raised;
  }
  if (auto* error = dynamic_cast<Exception*>(object)) {
    Exception raised(*error);
    if (owned)
      delete object;
    throw raised;
  }
  TScriptRaisedObject raised;
  raised.Object = owned ? std::shared_ptr<TObject>(object) : std::shared_ptr<TObject>(object, [](TObject*) {});
  throw raised;
}

void TRaiseStatement::Compile()
{
  Ex->Compile();
}
