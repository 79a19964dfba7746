// The assignment (also the call statement) and if: see Statements.h.
#include "scripter/Statements.h"

#include "core/VariantConvert.h"
#include "scripter/BranchParse_p.h"
#include "scripter/ExpressionShortcuts_p.h"
#include "scripter/ParserTokens_p.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptTokenizer.h"

using namespace Qt::StringLiterals;

// Parses, compiles and runs assignments, calls and if-statements. Parse builds the expressions,
// Compile prepares them and Run evaluates them; a null Right marks a call in all three steps. An
// if-statement gets its branches from ParseStatement, so nested statements are handled by
// recursion.
void TAssignStatement::Parse()
{
  TScriptTokenizer& t = *fParser->Tokenizer;
  markStart();
  Left = fParser->CreateExpression();
  if (t.Empty || t.Token.TokenType != TT::ttAssign)
    return; // a call, or any expression whose value is dropped
  const QChar op = t.Token.Name.isEmpty() ? QChar() : t.Token.Name.front();
  // The first character decides: "+=" gives eoPlus, while ":=" matches none and gives eoNone, a
  // plain store.
  Operation = op == u'*' ? eoMul : op == u'+' ? eoPlus : op == u'-' ? eoMinus : op == u'/' ? eoDiv : eoNone;
  t.NextNonSpace();
  Right = fParser->CreateExpression();
  if (t.Empty)
    return;
  const TT next = t.Token.TokenType;
  // A reserved word may follow directly, so "end" or "else" needs no semicolon before it.
  if (next != TT::ttReserved && next != TT::ttDelimiter && next != TT::ttComment && next != TT::ttSpace)
    t.RaiseErrorAtToken(u"; expected but %s found"_s);
}

TScriptExitResult TAssignStatement::Run()
{
  if (Right) {
    // The append first: its test is the cheapest, and a text built in a loop passes here
    // on every piece.
    if (!Left->AppendFrom(*Right, Operation) && !Left->AssignLocal(*Right, Operation)
        && !Left->AssignFrom(*Right, Operation))
      Left->Assign(Right->Calc(), Operation);
  } else
    (void)Left->Calc();
  return TScriptExitResult::erNormal;
}

void TAssignStatement::Compile()
{
  if (Right) {
    // The target's flags are set before Left compiles, so its Compile can see them; the bindings
    // below come after both sides are compiled.
    Right->Compile();
    Left->fIsAssign = true;
    Left->fAssignOperation = Operation;
  }
  Left->Compile();
  if (Right) {
    Left->BindAppend(*Right);
    Left->BindLocalAssign(*Right);
  }
}

void TIfStatement::Parse()
{
  markStart();
  parseIfParts(
      *fParser, Condition, StThen, StElse, TElsePart::Optional, [this] { return fParser->ParseStatement(this); });
}

TScriptExitResult TIfStatement::Run()
{
  if (fParser->Halted())
    return TScriptExitResult::erNormal;
  // The branch's result is passed up unchanged, so a break inside an if reaches the enclosing
  // loop.
  TScriptStatement* branch = Condition->CalcCondition() ? StThen.get() : StElse.get();
  return branch ? branch->Run() : TScriptExitResult::erNormal;
}

void TIfStatement::Compile()
{
  Condition->Compile();
  if (StThen)
    StThen->Compile();
  if (StElse)
    StElse->Compile();
}
