// Event slots and their adapters: see EventAdapters.h.
#include "scripter/EventAdapters.h"

#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "scripter/ScriptErrorReport.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <QList>

using namespace Qt::StringLiterals;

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

// The native code that fires an event cannot take a script's error: each adapter runs its
// routine as a handler (RunScriptHandler, ScriptErrorReport.h), so an error is reported as the engine's
// script error, and a var parameter's value is taken only from a routine that completed.

void TNotifyEvent::operator()(TObject* Sender) const
{
  if (TScriptFunc* func = runnable())
    RunScriptHandler(*func->Owner, [&] { func->Owner->RunFunction(func, {VarFromObject(Sender)}); });
  else if (!TScriptEventSlot::Assigned() && Program)
    Program(Sender);
}

void TCloseQueryEvent::operator()(TObject* Sender, bool& CanClose) const
{
  TScriptFunc* func = runnable();
  if (!func)
    return;
  RunScriptHandler(*func->Owner, [&] {
    QList<TVariant> params{VarFromObject(Sender), TVariant(CanClose)};
    func->Owner->RunVarFunction(func, params);
    CanClose = varToBoolean(params[1]);
  });
}

void TMouseEvent::operator()(TObject* Sender, TMouseButton Button, quint16 Shift, qint32 X, qint32 Y) const
{
  if (TScriptFunc* func = runnable())
    RunScriptHandler(*func->Owner, [&] {
      func->Owner->RunFunction(
          func, {VarFromObject(Sender), TVariant(qint32(Button)), TVariant::word(Shift), TVariant(X), TVariant(Y)});
    });
}

void TMouseMoveEvent::operator()(TObject* Sender, quint16 Shift, qint32 X, qint32 Y) const
{
  if (TScriptFunc* func = runnable())
    RunScriptHandler(*func->Owner, [&] {
      func->Owner->RunFunction(func, {VarFromObject(Sender), TVariant::word(Shift), TVariant(X), TVariant(Y)});
    });
}

void TMouseWheelEvent::operator()(
    TObject* Sender, quint16 Shift, qint32 WheelDelta, qint32 X, qint32 Y, bool& Handled) const
{
  TScriptFunc* func = runnable();
  if (!func)
    return;
  RunScriptHandler(*func->Owner, [&] {
    QList<TVariant> params{VarFromObject(Sender),
                           TVariant::word(Shift),
                           TVariant(WheelDelta),
                           TVariant(X),
                           TVariant(Y),
                           TVariant(Handled)};
    func->Owner->RunVarFunction(func, params);
    Handled = varToBoolean(params[5]);
  });
}

// The engine's own event types. A library whose class runs the slots of an event type of its
// own declares that type beside the class's registration (TScriptClass::DeclareEventTypes);
// member dispatch accepts those too, and refuses every other type.
bool IsScriptableEventType(const QString& typeName)
{
  for (const char16_t* known : {u"TNotifyEvent", u"TCloseQueryEvent", u"TMouseEvent", u"TMouseMoveEvent"})
    if (typeName.compare(QStringView(known), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}
