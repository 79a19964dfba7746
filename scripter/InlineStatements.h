// The inline if and case of expressions ("s := if n = 1 then 'one' else 'many'"): made by
// the expression parser as one operand item, parsed at once, and calculated into a slot of
// the run stack. They are never run as statements.
#pragma once

#include "scripter/ScriptStatement.h"

#include <memory>
#include <vector>

class TScriptExpression;

// if condition then expression else expression (the else part is required).
class TTernaryStatement : public TScriptStatement {
public:
  TTernaryStatement(THtScriptParser* parser, TScriptStatement* parent);
  ~TTernaryStatement() override;

  void Parse() override;
  TScriptExitResult Run() override { return TScriptExitResult::erNormal; }
  // Only the chosen branch is calculated.
  void Calc(TExVariable& Res) override;
  void Compile() override;

protected:
  void appendParts(std::vector<TObject*>& L) const override;

public:
  std::unique_ptr<TScriptExpression> Condition, StThen, StElse;
};

struct TExCaseItem {
  std::unique_ptr<TScriptExpression> Value;      // the label
  std::unique_ptr<TScriptExpression> Expression; // the branch's value
};

// case selector of label: expression; ... [else expression] end (one label per branch,
// every branch followed by one separator).
class TExCaseStatement : public TScriptStatement {
public:
  TExCaseStatement(THtScriptParser* parser, TScriptStatement* parent);
  ~TExCaseStatement() override;

  void Parse() override;
  TScriptExitResult Run() override { return TScriptExitResult::erNormal; }
  // The first branch whose label equals the selector; the else value; Empty when neither.
  void Calc(TExVariable& Res) override;
  void Compile() override;

protected:
  void appendParts(std::vector<TObject*>& L) const override;

public:
  std::unique_ptr<TScriptExpression> Selector;
  std::vector<TExCaseItem> Cases;
  std::unique_ptr<TScriptExpression> ElseItem;
};
