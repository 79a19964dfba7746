// The parse skeletons that the statement and the inline forms of if and case share: their
// reserved words, order and errors are written here once, and each form says how it parses a
// branch (a statement, or an expression) and, for case, one labelled branch.
#pragma once

#include "scripter/ParserTokens_p.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptTokenizer.h"

#include <QString>

#include <memory>

// How an if's else part is read.
enum class TElsePart : quint8 {
  // The statement form: else may be left out, and a ";" after either branch is taken with the
  // if (so an else after a ";" does not belong to this if).
  Optional,
  // The inline form: else is required ("else expected"), and no separator follows a branch.
  Required,
};

// if condition then branch [else branch], from the if at the current token; parseBranch()
// parses one branch at the current token and gives it. A syntax error that does not end the
// parse leaves it going on as if the word were there.
template <class TBranch, class TParseBranch>
void parseIfParts(THtScriptParser& parser,
                  std::unique_ptr<TScriptExpression>& condition,
                  TBranch& thenBranch,
                  TBranch& elseBranch,
                  TElsePart elsePart,
                  TParseBranch parseBranch)
{
  TScriptTokenizer& t = *parser.Tokenizer;
  const bool optional = elsePart == TElsePart::Optional;
  t.NextNonSpace();
  condition = parser.CreateExpression();
  if (!isReserved(t, RT::rtThen))
    parser.SyntaxError(QStringLiteral("then expected"));
  t.NextNonSpace();
  thenBranch = parseBranch();
  if (optional && t.Token.TokenType == TT::ttDelimiter) {
    t.NextNonSpace();
    return;
  }
  if (!isReserved(t, RT::rtElse)) {
    if (optional)
      return;
    parser.SyntaxError(QStringLiteral("else expected"));
  }
  t.NextNonSpace();
  elseBranch = parseBranch();
  if (optional && t.Token.TokenType == TT::ttDelimiter)
    t.NextNonSpace();
}

// case selector of items [else branch] end, from the case at the current token; an else may
// stand anywhere among the items, and the last one read counts. parseBranch() parses the else
// branch at the current token and gives it; parseItem() parses one labelled branch.
template <class TBranch, class TParseBranch, class TParseItem>
void parseCaseParts(THtScriptParser& parser,
                    std::unique_ptr<TScriptExpression>& selector,
                    TBranch& elseBranch,
                    TParseBranch parseBranch,
                    TParseItem parseItem)
{
  TScriptTokenizer& t = *parser.Tokenizer;
  t.NextNonSpace();
  selector = parser.CreateExpression();
  if (!isReserved(t, RT::rtOf))
    parser.SyntaxError(QStringLiteral("of expected"));
  t.NextNonSpace();
  while (!t.Empty && !isReserved(t, RT::rtEnd)) {
    if (isReserved(t, RT::rtElse)) {
      t.NextNonSpace();
      elseBranch = parseBranch();
      continue;
    }
    parseItem();
  }
  t.NextNonSpace();
}
