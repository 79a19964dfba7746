// Event slots of native objects that scripts bind their routines to, and the notification
// adapter that runs the bound routine with the sender. Apart from the other adapters
// (EventAdapters.h), whose mouse types name what native controls name too.
#pragma once

#include "core/Object.h"

#include <QString>

class THtScriptParser;
class TScriptFunc;

// One event property's binding: the script routine it runs (nullptr: none). A slot is
// cleared by its engine when the engine goes, so it never runs a routine that is gone.
class TScriptEventSlot {
public:
  TScriptEventSlot() = default;
  TScriptEventSlot(const TScriptEventSlot&) = delete;
  TScriptEventSlot& operator=(const TScriptEventSlot&) = delete;

  void Bind(TScriptFunc* func);
  void Clear() noexcept;
  // The bound routine while it lives; nullptr when none is bound or it is gone.
  TScriptFunc* Func() const noexcept
  {
    return fFunc && TObject::liveObject(quintptr(fFunc), fSerial) ? fFunc : nullptr;
  }
  bool Assigned() const noexcept { return fFunc != nullptr; }
  // The engine that owns the bound routine; nullptr when none.
  THtScriptParser* Engine() const noexcept;

protected:
  // The bound routine when it is still alive and has an engine; else nullptr (the event then
  // does nothing).
  TScriptFunc* runnable() const;

private:
  TScriptFunc* fFunc = nullptr;
  quint64 fSerial = 0;
};

class TNotifyEvent : public TScriptEventSlot {
public:
  void operator()(TObject* Sender) const;
};
