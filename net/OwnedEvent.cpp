// TOwnedNotifyEvent: see OwnedEvent.h.
#include "net/OwnedEvent.h"

#include "core/Exception.h"

#include <QString>

// Keeps one slot for a script routine or a native handler, the latter marked by fCode; both
// writers test for conflict before changing anything, so a refusal keeps the holder.
void TOwnedNotifyEvent::WriteScript(TScriptFunc* aFunc, const QString& aRefusal)
{
  if (!aFunc)
    return;
  if (fCode || (Func() && Func() != aFunc))
    throw Exception(aRefusal);
  Bind(aFunc);
}

void TOwnedNotifyEvent::WriteNative(TCode aCode, const void* aReceiver, THandler aHandler, const QString& aRefusal)
{
  if (Func() || (fCode && fCode != aCode))
    throw Exception(aRefusal);
  fCode = aCode;
  fReceiver = aReceiver;
  Program = std::move(aHandler);
}

void TOwnedNotifyEvent::ClearNative(TCode aCode, const void* aReceiver) noexcept
{
  // A slot without native code has a null fCode, so even null arguments leave Program untouched.
  if (!fCode || fCode != aCode || fReceiver != aReceiver)
    return;
  fCode = nullptr;
  fReceiver = nullptr;
  Program = nullptr;
}
