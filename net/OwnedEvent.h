// TOwnedNotifyEvent, a one-handler event of a user or of a user's resources (TUser's rating and
// rank, TResources' counters): it holds either one script routine or one native handler of the
// program. A native handler is known by its code, an identity that every receiver of the same
// handler shares: a second receiver of that code takes the slot over, while a handler of other
// code (a script routine over a native handler, another native code, or another routine over
// a routine) is refused with the event's "No rights to change ..." text.
//
// Main thread only.
#pragma once

#include "scripter/EventAdapters.h"

#include <functional>

class QString;

class TOwnedNotifyEvent : public TNotifyEvent {
public:
  // The identity of native handler code: the address of one static object of its code.
  using TCode = const void*;
  using THandler = std::function<void(TObject* Sender)>;

  // Binds aFunc when the slot is empty or holds aFunc; raises Exception(aRefusal) when it
  // holds another routine or a native handler. nullptr binds nothing.
  void WriteScript(TScriptFunc* aFunc, const QString& aRefusal);
  // Installs aHandler of aReceiver under aCode when the slot is empty or holds native code
  // aCode (the new receiver takes it over from the previous one); raises Exception(aRefusal)
  // when it holds a script routine or native code of another identity.
  void WriteNative(TCode aCode, const void* aReceiver, THandler aHandler, const QString& aRefusal);
  // The code of the native handler held; nullptr when none.
  TCode NativeCode() const noexcept { return fCode; }
  const void* NativeReceiver() const noexcept { return fReceiver; }
  // Removes the native handler when it is aReceiver's of code aCode (a receiver going away
  // leaves the handler of one that took it over).
  void ClearNative(TCode aCode, const void* aReceiver) noexcept;

private:
  TCode fCode = nullptr;
  const void* fReceiver = nullptr;
};
