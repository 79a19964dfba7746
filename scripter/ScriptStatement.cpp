// The statement base and the sequence: see ScriptStatement.h.
#include "scripter/ScriptStatement.h"

#include "scripter/ParserTokens_p.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptTokenizer.h"

void TScriptStatement::Calc(TExVariable&) {}

void TScriptStatement::markStart()
{
  StartPos = fParser->Tokenizer->Token.StartPos;
  Line = fParser->Tokenizer->Token.Line;
}

void TScriptStatementSequence::Parse()
{
  TScriptTokenizer& t = *fParser->Tokenizer;
  markStart();
  while (!t.Empty) {
    if (std::unique_ptr<TScriptStatement> statement = fParser->ParseStatement(this))
      List.push_back(std::move(statement));
    const TT type = t.Token.TokenType;
    if (type == TT::ttDelimiter || type == TT::ttComment || type == TT::ttSpace)
      t.NextNonSpace();
    if (t.Token.TokenType == TT::ttReserved) {
      const RT reserved = t.Token.ReservedType;
      if (reserved == RT::rtEnd || reserved == RT::rtExcept || reserved == RT::rtFinally || reserved == RT::rtUntil)
        break;
    }
  }
  EndPos = t.Token.StartPos - 1;
}

TScriptExitResult TScriptStatementSequence::Run()
{
  TEvalContext& context = evalContext();
  TScriptExitResult result = TScriptExitResult::erNormal;
  for (const std::unique_ptr<TScriptStatement>& statement : List) {
    if (stepLimitReached(context))
      fParser->Halt();
    if (fParser->Halted())
      break;
    result = statement->Run();
    if (result != TScriptExitResult::erNormal || fParser->Halted())
      break;
  }
  return result;
}

void TScriptStatementSequence::Compile()
{
  for (const std::unique_ptr<TScriptStatement>& statement : List)
    statement->Compile();
}
