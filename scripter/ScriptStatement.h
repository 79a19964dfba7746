// TScriptStatement, the base of every statement of a script's tree, and the sequence (the
// main program, routine bodies, begin ... end blocks).
#pragma once

#include "core/Object.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class THtScriptParser;
class TExVariable;
class TScriptExpression;

// What kind of statement an object is; recorded at creation, never read at run time.
enum class TScriptStatementType : quint8 {
  stSequence,
  stAssign,
  stIf,
  stFor,
  stWhile,
  stRepeat,
  stCase,
  stTry,
  stRaise
};

// How a statement ended. Anything but erNormal travels up the tree: loops consume erBreak and
// erContinue, try handles erRaise, a routine body ends at the first non-normal result.
enum class TScriptExitResult : quint8 { erNormal, erExit, erBreak, erContinue, erRaise };

class TScriptStatement : public TObject {
public:
  // No script value ever holds a statement: it stays out of the live-object table.
  TScriptStatement(TScriptStatementType type, THtScriptParser* parser, TScriptStatement* parent)
      : TObject(TUnlisted{}), fParser(parser), fParent(parent), SType(type)
  {}
  TScriptStatement(const TScriptStatement&) = delete;
  TScriptStatement& operator=(const TScriptStatement&) = delete;

  // Reads the statement from the engine's tokenizer, standing on its first token, and leaves
  // the tokenizer on the first token after it.
  virtual void Parse() = 0;
  virtual TScriptExitResult Run() = 0;
  // The value of an inline statement (if, case inside an expression); nothing for others.
  virtual void Calc(TExVariable& Res);
  // Binds the expressions of the statement and its sub-statements.
  virtual void Compile() = 0;

  // Editor support (StatementsWalk.cpp): appends the statement's direct expressions and
  // sub-statements to L in source order; with Recursive each sub-statement's own contents
  // follow right after it.
  void GetStatementsAndExpressions(std::vector<TObject*>& L, bool Recursive) const;
  // The expression and item whose source range holds scriptPos, the last one met in a
  // depth-first walk (inline statements inside expressions included); false when none.
  bool FindExpression(qint32 scriptPos, TScriptExpression*& Ex, qint32& ItemIndex) const;

  THtScriptParser* Parser() const noexcept { return fParser; }
  TScriptStatement* Parent() const noexcept { return fParent; }

  qint32 StartPos = 0;
  qint32 EndPos = 0;
  qint32 Line = 0; // 0-based line of the first token

protected:
  // Records the current token's start and line as the statement's.
  void markStart();
  // The direct expressions and sub-statements, in source order (absent ones skipped).
  virtual void appendParts(std::vector<TObject*>& L) const;

  THtScriptParser* fParser;
  TScriptStatement* fParent;

public:
  TScriptStatementType SType;
};

// Statements run in order; the first non-normal result, or the engine's halt flag, stops it.
// Final: a routine's body is one, and its call runs it without a virtual call.
class TScriptStatementSequence final : public TScriptStatement {
public:
  TScriptStatementSequence(THtScriptParser* parser, TScriptStatement* parent)
      : TScriptStatement(TScriptStatementType::stSequence, parser, parent)
  {}

  // Parses statements until the text ends or one of end, except, finally, until (left
  // current for the statement that opened the sequence).
  void Parse() override;
  TScriptExitResult Run() override;
  void Compile() override;

  std::vector<std::unique_ptr<TScriptStatement>> List;

protected:
  void appendParts(std::vector<TObject*>& L) const override;
};
