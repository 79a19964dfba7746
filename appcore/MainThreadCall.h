// Runs main-thread work for a script: at once on the main thread; from a worker (a script's
// asynchronous routine) through a synchronous call of the main loop, with the engine's lock
// let go meanwhile so that the main thread may run the engine's script code (change events).
// The work is a script's call wherever it runs: its changes of parameters carry the script's
// mark (TScriptWriteScope) on the thread that makes them.
#pragma once

#include "config/ScriptWriteScope.h"
#include "core/MainLoop.h"
#include "scripter/ClassBuilder.h"
#include "scripter/EngineUnlock.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptMainLoop.h"

#include <type_traits>

template <class F> void callOnMainThread(THtScriptParser* engine, F&& fn)
{
  MainLoop* loop = ScriptMainLoop();
  if (!loop || loop->isMainThread()) {
    const TScriptWriteScope script(true);
    fn();
    return;
  }
  TEngineUnlock unlock(engine);
  loop->callSync([&fn] {
    const TScriptWriteScope script(true);
    fn();
  });
}

// The engine whose routine runs on the calling thread; nullptr outside script routines.
inline THtScriptParser* runningEngine()
{
  const TEvalContext& context = evalContext();
  return context.Top && context.Top->Func ? context.Top->Func->Owner : nullptr;
}

// F (a free function) run on the main thread, for the thunks of registered methods and
// properties: `.Method<onMainThread<&fn>>(...)`.
template <auto F> struct TOnMainThread;
template <typename R, typename... A, R (*F)(A...)> struct TOnMainThread<F> {
  static R call(A... args)
  {
    if constexpr (std::is_void_v<R>) {
      callOnMainThread(runningEngine(), [&] { F(std::forward<A>(args)...); });
    } else {
      R result{};
      callOnMainThread(runningEngine(), [&] { result = F(std::forward<A>(args)...); });
      return result;
    }
  }
};
template <auto F> inline constexpr auto onMainThread = &TOnMainThread<F>::call;

// The getter Get of the class C read on the main thread, for registered properties that a
// script's asynchronous routine may read: `.Property(name, type, &readOnMainThread<C, &C::Get>,
// setter)`.
template <class C, auto Get> TVariant readOnMainThread(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = classbuilder::resultValue((static_cast<C*>(self)->*Get)()); });
  return value;
}
