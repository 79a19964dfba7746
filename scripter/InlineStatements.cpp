// The inline if and case of expressions: see InlineStatements.h.
//
// Deviation: an inline case with no equal label and no else gives Empty.
#include "scripter/InlineStatements.h"

#include "core/VariantConvert.h"
#include "scripter/BranchParse_p.h"
#include "scripter/ExVariable.h"
#include "scripter/ParserTokens_p.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptTokenizer.h"
#include "scripter/Statements.h"

using namespace Qt::StringLiterals;

// Parses, calculates and compiles the two conditional operands of an expression. Parse builds a
// small tree of subexpressions, Compile passes through the whole tree, and Calc picks one branch
// by value and stores its result in the cell it is given. Calc and Compile dereference the parts
// without a null check, so Parse has to come first.
TTernaryStatement::TTernaryStatement(THtScriptParser* parser, TScriptStatement* parent)
    : TScriptStatement(TScriptStatementType::stIf, parser, parent)
{}

TTernaryStatement::~TTernaryStatement() = default;

void TTernaryStatement::Parse()
{
  const TParseNesting nesting(fParser);
  markStart();
  parseIfParts(
      *fParser, Condition, StThen, StElse, TElsePart::Required, [this] { return fParser->CreateExpression(); });
}

void TTernaryStatement::Calc(TExVariable& Res)
{
  Res.SetValue(varToBoolean(Condition->Calc()) ? StThen->Calc() : StElse->Calc());
}

void TTernaryStatement::Compile()
{
  // Both branches are compiled, since the condition's value is known only in Calc.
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
  const auto parseBranch = [this] { return fParser->CreateExpression(); };
  // label: expression, followed by exactly one separator.
  parseCaseParts(*fParser, Selector, ElseItem, parseBranch, [&] {
    TExCaseItem item;
    item.Value = fParser->CreateExpression();
    // An expression with no content still comes back as an object, so it is tested with Empty(),
    // not for null.
    if (item.Value->Empty())
      fParser->SyntaxError(u"Expression expected"_s);
    if (t.Token.TokenType != TT::ttTypePref)
      fParser->SyntaxError(u": expected"_s);
    t.NextNonSpace();
    item.Expression = parseBranch();
    if (item.Expression->Empty())
      fParser->SyntaxError(u"Expression expected"_s);
    else
      t.NextNonSpace();
    Cases.push_back(std::move(item));
  });
}

void TExCaseStatement::Calc(TExVariable& Res)
{
  // Calculated once and kept, so a selector with side effects runs them a single time however many
  // labels are compared.
  const TVariant selector = Selector->Calc();
  // Labels are expressions calculated in written order until one matches: with selector 2 and
  // labels 1, 2, 2, the second branch gives the value and the third label is never calculated.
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
  // Null when the case has no else, unlike StElse of the inline if, which is required.
  if (ElseItem)
    ElseItem->Compile();
}
