// try ... except and try ... finally: see Statements.h.
//
// except catches every exception of the system and every other C++ standard exception (as a
// script exception with its message); an object a script raised that is no exception passes on.
// While a handler runs, the exception variable, the engine's ExceptionObject and
// CurrentException hold the exception; afterwards the variable is Null and the engine's fields
// are back to what they were, also when handlers nest. The object a handler holds is the
// thrown one, owned by the exception machinery: scripts cannot free it ("Object %s cannot be
// freed"), in the handler or later. A handled error leaves no error line or
// call-stack text behind for later errors.
#include "scripter/Statements.h"

#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "scripter/ParserTokens_p.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptTokenizer.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The error context of the engine, put back when a handled error is done with.
struct TErrorContext {
  qint32 Line;
  QString LineText, Stack;

  explicit TErrorContext(const THtScriptParser& engine)
      : Line(engine.RunState.ExceptionLine), LineText(engine.RunState.ExceptionLineText),
        Stack(engine.RunState.ExceptionStack)
  {}
  void restore(THtScriptParser& engine) const
  {
    engine.RunState.ExceptionLine = Line;
    engine.RunState.ExceptionLineText = LineText;
    engine.RunState.ExceptionStack = Stack;
  }
};

// Records where an error left the try part: the line and the call-stack text.
void noteError(THtScriptParser& engine)
{
  if (engine.RunState.ExceptionLine == 0)
    engine.RunState.ExceptionLine = engine.CurrentLine() + 1;
  TScriptExpression::BuildExceptionStack(&engine);
}

} // namespace

void TTryExceptStatement::Parse()
{
  TScriptTokenizer& t = *fParser->Tokenizer;
  markStart();
  t.NextNonSpace();
  StTry = std::make_unique<TScriptStatementSequence>(fParser, this);
  StTry->Parse();
  if (!isReserved(t, RT::rtExcept) && !isReserved(t, RT::rtFinally))
    fParser->SyntaxError(u"except of finally expected"_s);
  IsFinally = isReserved(t, RT::rtFinally);
  t.NextNonSpace();
  if (!IsFinally && isReserved(t, RT::rtOn)) {
    // on E: Class do: the class does not filter; E holds whatever was raised.
    t.NextNonSpace();
    ExceptVar.Cell = fParser->FindVariable(t.Token.OriginalName, true, false, &ExceptVar.Func, &ExceptVar.Index);
    t.NextNonSpace();
    if (t.Token.TokenType != TT::ttTypePref)
      fParser->SyntaxError(u": expected"_s);
    t.NextNonSpace();
    if (ExceptVar) {
      ExceptVar.Cell->SetDataType(varObject);
      ExceptVar.Cell->SetDataClass(fParser->FindClass(t.Token.Name));
    }
    t.NextNonSpace();
    if (!isReserved(t, RT::rtDo))
      fParser->SyntaxError(u"do expected"_s);
    t.NextNonSpace();
  }
  StExcept = std::make_unique<TScriptStatementSequence>(fParser, this);
  StExcept->Parse();
  if (!isReserved(t, RT::rtEnd))
    t.RaiseErrorAtToken(u"end expected but '%s' found"_s);
  t.NextNonSpace();
}

TScriptExitResult TTryExceptStatement::Run()
{
  return IsFinally ? runFinally() : runExcept();
}

TScriptExitResult TTryExceptStatement::handle(Exception& exception)
{
  // The handler sees the thrown object itself (so that a bare raise passes on what the
  // handler changed), which the exception machinery owns: scripts may not free it.
  exception.markHandled();
  THtScriptParser& engine = *fParser;
  TExVariable* variable = ExceptVar ? ExceptVar.resolve() : nullptr;
  struct TScope {
    THtScriptParser& engine;
    TExVariable* variable;
    TObject* savedObject = engine.RunState.ExceptionObject;
    TObject* savedCurrent = engine.RunState.CurrentException;
    ~TScope()
    {
      engine.RunState.ExceptionObject = savedObject;
      engine.RunState.CurrentException = savedCurrent;
      if (variable)
        variable->SetNull();
    }
  } scope{engine, variable};
  engine.RunState.ExceptionObject = &exception;
  engine.RunState.CurrentException = &exception;
  if (variable)
    variable->SetValue(VarFromObject(&exception));
  return StExcept->Run();
}

TScriptExitResult TTryExceptStatement::runExcept()
{
  const TErrorContext before(*fParser);
  TScriptExitResult result = TScriptExitResult::erNormal;
  try {
    return StTry->Run();
  } catch (Exception& error) {
    noteError(*fParser);
    result = handle(error);
    if (result == TScriptExitResult::erRaise)
      throw; // the same exception goes on to the enclosing handlers
  } catch (std::exception& error) {
    noteError(*fParser);
    EHtScriptException converted(QString::fromUtf8(error.what()));
    result = handle(converted);
    if (result == TScriptExitResult::erRaise)
      throw converted;
  }
  before.restore(*fParser);
  return result == TScriptExitResult::erExit || result == TScriptExitResult::erBreak ? result
                                                                                     : TScriptExitResult::erNormal;
}

TScriptExitResult TTryExceptStatement::runFinally()
{
  TScriptExitResult result = TScriptExitResult::erNormal;
  try {
    result = StTry->Run();
  } catch (...) {
    noteError(*fParser);
    (void)StExcept->Run();
    throw;
  }
  const TScriptExitResult finallyResult = StExcept->Run();
  if (result == TScriptExitResult::erNormal
      && (finallyResult == TScriptExitResult::erExit || finallyResult == TScriptExitResult::erBreak
          || finallyResult == TScriptExitResult::erRaise))
    return finallyResult;
  return result;
}

void TTryExceptStatement::Compile()
{
  StTry->Compile();
  StExcept->Compile();
}
