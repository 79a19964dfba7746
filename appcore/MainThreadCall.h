// Runs main-thread work for a script: at once on the main thread; from a worker (a script's
// asynchronous routine) through a synchronous call of the main loop, with the engine's lock
// let go meanwhile so that the main thread may run the engine's script code (change events).
#pragma once

#include "appcore/CoreGlobals.h"
#include "core/MainLoop.h"
#include "scripter/EngineUnlock.h"

template <class F> void callOnMainThread(THtScriptParser* engine, F&& fn)
{
  MainLoop* loop = CoreMainLoop;
  if (!loop || loop->isMainThread()) {
    fn();
    return;
  }
  TEngineUnlock unlock(engine);
  loop->callSync([&fn] { fn(); });
}
