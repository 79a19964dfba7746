// The statement factory: the statement that starts at the current token. See ScriptParser.h.
#include "scripter/ScriptParser.h"

#include "scripter/ParserTokens_p.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptTokenizer.h"
#include "scripter/Statements.h"

using namespace Qt::StringLiterals;

std::unique_ptr<TScriptExpression> THtScriptParser::CreateExpression()
{
  auto expression = std::make_unique<TScriptExpression>(this);
  expression->ParseExpressionItems(this);
  return expression;
}

std::unique_ptr<TScriptStatement> THtScriptParser::ParseStatement(TScriptStatement* parent)
{
  const TParseNesting nesting(this);
  TScriptTokenizer& t = *Tokenizer;
  // At the end of the text the token is one already read: tolerant mode, where the error
  // of a missing statement does not unwind, would otherwise parse it again and again (an
  // "if" at the very end nests one if-statement in the next).
  if (t.Empty && TolerantMode)
    return nullptr;
  std::unique_ptr<TScriptStatement> statement;
  switch (t.Token.TokenType) {
  case TT::ttDelimiter: return nullptr;
  case TT::ttVar:
  case TT::ttFunc: statement = std::make_unique<TAssignStatement>(this, parent); break;
  case TT::ttReserved:
    switch (t.Token.ReservedType) {
    case RT::rtBegin: {
      t.NextNonSpace();
      auto block = std::make_unique<TScriptStatementSequence>(this, parent);
      block->Parse();
      if (!isReserved(t, RT::rtEnd))
        t.RaiseErrorAtToken(u"end expected but '%s' found"_s);
      t.NextNonSpace();
      return block;
    }
    case RT::rtBreak:
    case RT::rtContinue:
    case RT::rtExit: statement = std::make_unique<TFlowControlStatement>(this, parent); break;
    case RT::rtCase: statement = std::make_unique<TCaseStatement>(this, parent); break;
    case RT::rtConst: ParseConstSection(); return nullptr;
    case RT::rtVar: ParseInlineVar(); return nullptr;
    case RT::rtEnd: return nullptr;
    case RT::rtFor:
    case RT::rtParallel: statement = std::make_unique<TForStatement>(this, parent); break;
    case RT::rtFunc:
    case RT::rtProc: statement = std::make_unique<TAssignStatement>(this, parent); break;
    case RT::rtIf: statement = std::make_unique<TIfStatement>(this, parent); break;
    case RT::rtTry: statement = std::make_unique<TTryExceptStatement>(this, parent); break;
    case RT::rtRaise: statement = std::make_unique<TRaiseStatement>(this, parent); break;
    case RT::rtWhile: statement = std::make_unique<TWhileStatement>(this, parent); break;
    case RT::rtRepeat: statement = std::make_unique<TRepeatStatement>(this, parent); break;
    default: break;
    }
    break;
  default: break;
  }
  if (!statement) {
    // Tolerant mode drops the error: the token is skipped.
    t.RaiseError(u"Unexpected token %s"_s, {t.Token.Name});
    t.NextNonSpace();
    return nullptr;
  }
  statement->Parse();
  return statement;
}
