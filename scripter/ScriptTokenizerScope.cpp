// The tokenizer's scope stack and the scope rules of reserved words and ";".
#include "scripter/ScriptTokenizer.h"

#include "scripter/ReservedWords.h"

using enum TScriptTokenType;
using enum TReservedType;

// Keeps the stack of open syntactic constructs that reserved words, brackets and ";" push and pop.
// fScope mirrors the top entry, or is rtUnit when the stack is empty, so the rules test it without
// touching the vector. PushScope and PopScope keep fScope and the bracket count in step with the
// stack, so changes to it must go through them. The rules for words and ";" choose by the current
// scope, the token before and the parse block.
TReservedType TScriptTokenizer::GetScope(qint32 levelsUp) const noexcept
{
  const qint64 index = qint64(fScopeStack.size()) - 1 + levelsUp;
  if (index < 0 || index >= qint64(fScopeStack.size()))
    return rtUnit;
  return fScopeStack[size_t(index)];
}

void TScriptTokenizer::PushScope(TReservedType value)
{
  fScopeStack.push_back(value);
  fScope = value;
  if (value == rtBracket)
    ++fBracketScopes;
}

void TScriptTokenizer::PopScope() noexcept
{
  if (fScopeStack.empty())
    return;
  if (fScopeStack.back() == rtBracket)
    --fBracketScopes;
  fScopeStack.pop_back();
  fScope = fScopeStack.empty() ? rtUnit : fScopeStack.back();
}

// ")" and "]": the scopes opened inside the bracket end with it.
void TScriptTokenizer::closeBracket() noexcept
{
  // The count guarantees the loop below an rtBracket to stop at; on an emptied stack PopScope does
  // nothing and the loop would never end.
  if (fBracketScopes == 0)
    return;
  while (fScope != rtBracket)
    PopScope();
  PopScope();
}

// ---------------------------------------------------------------------------------------
// Scope rules. The stack only records structure; no error comes from it. LastTokenType and
// LastReservedType still describe the token before the current one here.

void TScriptTokenizer::applyReservedScope(TReservedType reserved)
{
  const auto popDeclarationSection = [this] {
    if (fScope == rtConst || fScope == rtVar || fScope == rtType)
      PopScope();
  };
  switch (reserved) {
  case rtClass:
  case rtObject:
  case rtRecord:
    // "T = class" opens a scope, while a class word after other tokens, as in "class procedure",
    // does not.
    if ((LastTokenType == ttBool || LastReservedType == rtPacked) && fScope != reserved)
      PushScope(reserved);
    break;
  case rtBegin:
  case rtExcept:
  case rtFinally: PushScope(reserved); break;
  case rtCase:
    // A case inside a record has no "end" of its own, so a scope pushed here would take the
    // record's "end".
    if (fScope != rtRecord)
      PushScope(reserved);
    break;
  case rtConst:
  case rtVar:
    if (fScope == rtBracket)
      break; // parameter modifiers
    popDeclarationSection();
    PushScope(reserved);
    break;
  case rtEnd: PopScope(); break;
  case rtFunc:
  case rtProc:
  case rtConstructor:
  case rtDestructor:
    // In "T = function" or "reference to function" the routine is part of a type, so the enclosing
    // section stays open beneath it.
    if (LastTokenType != ttBool && LastReservedType != rtTo)
      popDeclarationSection();
    PushScope(rtProc);
    break;
  case rtOf:
    // "T = class of X" has no body or "end", so the scope that "class" pushed is dropped again.
    if (LastReservedType == rtClass)
      PopScope();
    break;
  case rtUses: PushScope(reserved); break;
  case rtInterface:
    if (fScopeStack.empty() && ParseBlock == THtTokenizerParseBlock::tpbMain)
      ParseBlock = THtTokenizerParseBlock::tpbInterface;
    else if (LastTokenType == ttBool && fScope != rtInterface)
      PushScope(reserved);
    break;
  case rtImplementation: ParseBlock = THtTokenizerParseBlock::tpbImplementation; break;
  case rtType:
    popDeclarationSection();
    PushScope(reserved);
    break;
  default: break;
  }
}

void TScriptTokenizer::applyDelimiterScope() noexcept
{
  // Routines in the interface block are headers without a body, so ";" ends them whatever token
  // came before.
  if (ParseBlock == THtTokenizerParseBlock::tpbInterface && fScope == rtProc) {
    PopScope();
    return;
  }
  switch (fScope) {
  case rtClass:
  case rtObject:
  case rtProc:
  case rtInterface: {
    // "T = class(TBase);" ends here through the bracket, "T = class;" through the reserved word.
    bool ends = LastTokenType == ttCloseBr;
    switch (LastReservedType) {
    case rtClass:
    case rtObject:
    case rtFunc:
    case rtProc:
    case rtInterface:
    case rtConstructor:
    case rtDestructor: ends = true; break;
    default: break;
    }
    if (!ends && fScope == rtProc) {
      // A routine declared directly in a class, object, interface or record has no body there;
      // elsewhere, "procedure P;" stays open.
      const TReservedType below = GetScope(-1);
      ends = below == rtClass || below == rtObject || below == rtInterface || below == rtRecord;
    }
    if (ends)
      PopScope();
    break;
  }
  case rtUses: PopScope(); break;
  default: break;
  }
}
