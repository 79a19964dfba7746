// The statements of the language, made by the statement factory of the engine:
// - StatementsBasic.cpp: assignment (also the call statement) and if;
// - StatementsLoop.cpp: for (counting, in, parallel), while, repeat;
// - StatementsFlow.cpp: case, break/continue/exit, raise;
// - StatementsTry.cpp: try ... except and try ... finally.
#pragma once

#include "scripter/ScriptContext.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptStatement.h"

#include <memory>
#include <vector>

class Exception;

// An assignment (":=", "+=", "-=", "*=") or, without right side, a call whose
// value is dropped. The right side is evaluated before any part of the target.
class TAssignStatement : public TScriptStatement {
public:
  TAssignStatement(THtScriptParser* parser, TScriptStatement* parent)
      : TScriptStatement(TScriptStatementType::stAssign, parser, parent)
  {}
  void Parse() override;
  TScriptExitResult Run() override;
  void Compile() override;

protected:
  void appendParts(std::vector<TObject*>& L) const override;

public:
  std::unique_ptr<TScriptExpression> Left, Right;
  TExOperation Operation = eoNone;
};

class TIfStatement : public TScriptStatement {
public:
  TIfStatement(THtScriptParser* parser, TScriptStatement* parent)
      : TScriptStatement(TScriptStatementType::stIf, parser, parent)
  {}
  void Parse() override;
  TScriptExitResult Run() override;
  void Compile() override;

protected:
  void appendParts(std::vector<TObject*>& L) const override;

public:
  std::unique_ptr<TScriptExpression> Condition;
  std::unique_ptr<TScriptStatement> StThen, StElse;
};

// Counting loops (to, downto; parallel for runs as an ordinary for from the
// smaller bound to the larger) and for ... in over arrays, texts and objects with an enumerator.
class TForStatement : public TScriptStatement {
public:
  TForStatement(THtScriptParser* parser, TScriptStatement* parent)
      : TScriptStatement(TScriptStatementType::stFor, parser, parent)
  {}
  void Parse() override;
  TScriptExitResult Run() override;
  void Compile() override;

protected:
  void appendParts(std::vector<TObject*>& L) const override;

public:
  TVarRef LoopVar;
  TVarRef IndexVar;
  qint32 ConstFromValue = 0;
  std::unique_ptr<TScriptExpression> FromValue, ToValue;
  bool IsIn = false;
  std::unique_ptr<TScriptStatement> Loop;
  bool IsDownto = false;
  bool IsParallel = false;

private:
  TScriptExitResult runCounting();
  TScriptExitResult runIn();
  // Runs the body once; false when the loop ends (a result that is neither
  // normal nor continue, kept in result, or the halt flag).
  bool runBody(TScriptExitResult& result, TEvalContext& context);
  // Iterations of a counting loop upward whose body is one integer assignment over the
  // running frame's cells, while nothing asks anything of the run: each does what runBody and
  // the counter's step would, without the statement's layers. Stops before an iteration that
  // needs the general way (the step limit in use, the breaker or the debugger's gate asking, a
  // value the shortcut does not take), nothing of it done, and gives the iterations left.
  qint64 runLocalIterations(qint64 left, TExVariable* counter, TEvalContext& context);
  // The loop variable's name token, for its errors.
  QString fVarName;
  // Loop when it is one assignment the frame shortcut takes (Compile): runBody tries the
  // shortcut inline.
  TAssignStatement* fAssignBody = nullptr;
};

class TWhileStatement : public TScriptStatement {
public:
  TWhileStatement(THtScriptParser* parser, TScriptStatement* parent)
      : TScriptStatement(TScriptStatementType::stWhile, parser, parent)
  {}
  void Parse() override;
  TScriptExitResult Run() override;
  void Compile() override;

protected:
  void appendParts(std::vector<TObject*>& L) const override;

public:
  std::unique_ptr<TScriptExpression> Condition;
  std::unique_ptr<TScriptStatement> Loop;
};

class TRepeatStatement : public TScriptStatement {
public:
  TRepeatStatement(THtScriptParser* parser, TScriptStatement* parent)
      : TScriptStatement(TScriptStatementType::stRepeat, parser, parent)
  {}
  void Parse() override;
  TScriptExitResult Run() override;
  void Compile() override;

protected:
  void appendParts(std::vector<TObject*>& L) const override;

public:
  std::unique_ptr<TScriptExpression> Condition;
  std::unique_ptr<TScriptStatement> Loop;
};

struct TCaseItem {
  std::vector<std::unique_ptr<TScriptExpression>> Values;
  std::unique_ptr<TScriptStatement> Statement;
};

// case selector of labels: statement; ... [else statement] end. Labels are
// expressions evaluated in order at run time until one equals the selector.
class TCaseStatement : public TScriptStatement {
public:
  TCaseStatement(THtScriptParser* parser, TScriptStatement* parent)
      : TScriptStatement(TScriptStatementType::stCase, parser, parent)
  {}
  void Parse() override;
  TScriptExitResult Run() override;
  void Compile() override;

protected:
  void appendParts(std::vector<TObject*>& L) const override;

public:
  std::unique_ptr<TScriptExpression> Selector;
  std::vector<TCaseItem> Cases;
  std::unique_ptr<TScriptStatement> ElseItem;
};

// break, continue, exit and exit(value).
class TFlowControlStatement : public TScriptStatement {
public:
  TFlowControlStatement(THtScriptParser* parser, TScriptStatement* parent)
      : TScriptStatement(TScriptStatementType::stSequence, parser, parent)
  {}
  void Parse() override;
  TScriptExitResult Run() override;
  void Compile() override;

protected:
  void appendParts(std::vector<TObject*>& L) const override;

public:
  TScriptExitResult Kind = TScriptExitResult::erExit;
  std::unique_ptr<TScriptExpression> ExitExp;

private:
  TScriptFunc* fFunc = nullptr; // the routine whose "result" exit(value) sets
};

// raise expression, or a bare raise (re-raise the exception being handled).
class TRaiseStatement : public TScriptStatement {
public:
  TRaiseStatement(THtScriptParser* parser, TScriptStatement* parent)
      : TScriptStatement(TScriptStatementType::stRaise, parser, parent)
  {}
  void Parse() override;
  TScriptExitResult Run() override;
  void Compile() override;

protected:
  void appendParts(std::vector<TObject*>& L) const override;

public:
  std::unique_ptr<TScriptExpression> Ex;
};

// try ... except [on E: Class do] ... end, and try ... finally ... end.
class TTryExceptStatement : public TScriptStatement {
public:
  TTryExceptStatement(THtScriptParser* parser, TScriptStatement* parent)
      : TScriptStatement(TScriptStatementType::stTry, parser, parent)
  {}
  void Parse() override;
  TScriptExitResult Run() override;
  void Compile() override;

protected:
  void appendParts(std::vector<TObject*>& L) const override;

public:
  bool IsFinally = false;
  std::unique_ptr<TScriptStatementSequence> StTry, StExcept;
  TVarRef ExceptVar;

private:
  TScriptExitResult runExcept();
  TScriptExitResult runFinally();
  TScriptExitResult handle(Exception& exception);
};

// Whether a case label equals the selector, as "=" compares: objects by
// reference, Null equal only to Null, everything else by the value model's equality.
bool caseLabelEquals(const TVariant& label, const TVariant& selector);
