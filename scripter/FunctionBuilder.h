// RegisterFunction, the short way to publish a C++ function to scripts as a global routine:
//
//   RegisterFunction<&sqr>(engine, u"Sqr(X: double): double;"_s);
//
// The thunk converts the script values to the C++ parameter types and the result back, as a
// described method's does (scripter/ClassBuilder.h), so the declaration text and the C++
// signature must agree.
#pragma once

#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

// Registers F on engine from its declaration text (without the routine keyword); the routine
// joins the engine's routine list.
template <auto F> TScriptFunc* RegisterFunction(THtScriptParser& engine, const QString& declaration)
{
  TScriptFunc* func = engine.RegisterFunc(declaration, {}, nullptr, true, false, false);
  func->NativeThunk = &classbuilder::functionThunk<F>;
  return func;
}
