// Event slots and the notification adapter: see ScriptEventSlot.h.
#include "scripter/ScriptEventSlot.h"

#include "core/ObjectValue.h"
#include "scripter/ScriptErrorReport.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

void TScriptEventSlot::Bind(TScriptFunc* func)
{
  fFunc = func;
  fSerial = func ? func->objectSerial() : 0;
}

void TScriptEventSlot::Clear() noexcept
{
  fFunc = nullptr;
  fSerial = 0;
}

THtScriptParser* TScriptEventSlot::Engine() const noexcept
{
  TScriptFunc* func = runnable();
  return func ? func->Owner : nullptr;
}

TScriptFunc* TScriptEventSlot::runnable() const
{
  if (!fFunc || !TObject::liveObject(quintptr(fFunc), fSerial))
    return nullptr;
  return fFunc->Owner ? fFunc : nullptr;
}

// Run as a handler, as every adapter runs its routine: an error is the engine's script error
// and never reaches the native code that fired the event.

void TNotifyEvent::operator()(TObject* Sender) const
{
  if (TScriptFunc* func = runnable())
    RunScriptHandler(*func->Owner, [&] { func->Owner->RunFunction(func, {VarFromObject(Sender)}); });
}
