// The statement base and the sequence: see ScriptStatement.h.
#include "scripter/ScriptStatement.h"

#include "scripter/ParserTokens_p.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptTokenizer.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>

namespace {

// The statements a sequence gathers before they join its list (TScriptStatementSequence::Parse).
constexpr size_t kGatheredStatements = 8;

} // namespace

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
  // The statements gather in this frame and join List when the gathering is full and when
  // the parse ends (by an error too): most sequences hold a few, and their list is then
  // made once, of their count, instead of growing statement by statement.
  std::array<std::unique_ptr<TScriptStatement>, kGatheredStatements> gathered;
  size_t gatheredCount = 0;
  const auto join = [&] {
    // Exact for the first join; a long sequence joins again and again, and grows by doubling.
    if (List.size() + gatheredCount > List.capacity())
      List.reserve(std::max(List.size() + gatheredCount, 2 * List.capacity()));
    for (size_t i = 0; i < gatheredCount; ++i)
      List.push_back(std::move(gathered[i]));
    gatheredCount = 0;
  };
  const auto joinAtEnd = qScopeGuard(join);
  while (!t.Empty) {
    if (std::unique_ptr<TScriptStatement> statement = fParser->ParseStatement(this)) {
      if (gatheredCount == gathered.size())
        join();
      gathered[gatheredCount++] = std::move(statement);
    }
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
