// The inline if and case of expressions: see InlineStatements.h.
//
// Deviation: an inline case with no equal label and no else gives Empty.
#include "scripter/InlineStatements.h"

#include "core/VariantConvert.h"
#include "scripter/ExVariable.h"
#include "scripter/ParserTokens_p.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptTokenizer.h"
#include "scripter/Statements.h"

using namespace Qt::StringLiterals;

TTernaryStatement::TTernaryStatement(THtScriptParser* parser, TScriptStatement* parent)
    : TScriptStatement(TScriptStatementType::stIf, parser, parent)
{}

TTernaryStatement::~TTernaryStatement() = default;

void TTernaryStatement::Parse()
{
  const TParseNesting nesting(fParser);
  TScriptTokenizer& t = *fParser->Tokenizer;
  markStart();
  t.NextNonSpace();
  Condition = fParser->CreateExpression();
  if (!isReserved(t, RT::rtThen))
    fParser->SyntaxError(u"then expected"_s);
  t.NextNonSpace();
  StThen = fParser->CreateExpression();
  if (!isReserved(t, RT::rtElse))
    fParser->SyntaxError(u"else expected"_s);
  t.NextNonSpace();
  StElse = fParser->CreateExpression();
}

void TTernaryStatement::Calc(TExVariable& Res)
{
  Res.SetValue(varToBoolean(Condition->Calc()) ? StThen->Calc() : StElse->Calc());
}

void TTernaryStatement::Compile()
{
  Condition->Compile();
  StThen->Compile();
  StElse->Compile();
}

TExCaseStatement::TExCaseStatement(THtScriptParser* parser, TScriptStatement* parent)
    : TScriptStatement(TScriptStatementType::stCase, parser, parent)
{}

TExCaseStatement::~TExCaseStatement() = default;

void TExCaseStatement::Parse()
{
  const TParseNesting nesting(fParser);
  TScriptTokenizer& t = *fParser->Tokenizer;
  markStart();
  t.NextNonSpace();
  Selector = fParser->CreateExpression();
  if (!isReserved(t, RT::rtOf))
    fParser->SyntaxError(u"of expected"_s);
  t.NextNonSpace();
  while (!t.Empty && !isReserved(t, RT::rtEnd)) {
    if (isReserved(t, RT::rtElse)) {
      t.NextNonSpace();
      ElseItem = fParser->CreateExpression();
      continue;
    }
    // label: expression, followed by exactly one separator.
    TExCaseItem item;
    item.Value = fParser->CreateExpression();
    if (item.Value->Empty())
      fParser->SyntaxError(u"Expression expected"_s);
    if (t.Token.TokenType != TT::ttTypePref)
      fParser->SyntaxError(u": expected"_s);
    t.NextNonSpace();
    item.Expression = fParser->CreateExpression();
    if (item.Expression->Empty())
      fParser->SyntaxError(u"Expression expected"_s);
    else
      t.NextNonSpace();
    Cases.push_back(std::move(item));
  }
  t.NextNonSpace();
}

void TExCaseStatement::Calc(TExVariable& Res)
{
  const TVariant selector = Selector->Calc();
  for (const TExCaseItem& item : Cases)
    if (caseLabelEquals(item.Value->Calc(), selector)) {
      Res.SetValue(item.Expression->Calc());
      return;
    }
  Res.SetValue(ElseItem ? ElseItem->Calc() : TVariant());
}

void TExCaseStatement::Compile()
{
  Selector->Compile();
  for (const TExCaseItem& item : Cases) {
    item.Value->Compile();
    item.Expression->Compile();
  }
  if (ElseItem)
    ElseItem->Compile();
}
